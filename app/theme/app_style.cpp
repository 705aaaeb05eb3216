/*
 * Lays the portal's look over Fusion: each override answers the few cases it restyles and hands
 * the rest to QProxyStyle. Qt asks for a control's size, the places of its parts and its drawing
 * in separate calls, so the combo box answers share the constants below and have to change
 * together. The private drawing methods work on the caller's painter and therefore save and
 * restore its state.
 */
#include "theme/app_style.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr int kIndicatorSize = 20;
constexpr int kFieldRadius = 14;
constexpr int kFieldInset = 16;
constexpr int kComboArrowWidth = 40;
constexpr int kFieldHeight = 48;
constexpr int kToolTipRadius = 8;

// A region has no partly covered pixels, so the curve is flattened to a polygon with whole-number
// points and its edge is not smoothed.
QRegion roundedRegion(const QRect &rect, int radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

// The proxy style takes ownership of the Fusion style created here.
AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return kToolTipDelayMs;
    case SH_ToolTip_Mask:
        // The region goes back through returnData, and the 1 says that it was filled in. Without a
        // mask to fill or an option to measure, Fusion answers.
        if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData); mask && option) {
            mask->region = roundedRegion(option->rect, kToolTipRadius);
            return 1;
        }
        break;
    case SH_ScrollBar_Transient:
        return 0; // the thumb stays visible, not only while scrolling
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // Width and height are the same, and the tick's drawing counts on a square box.
        return kIndicatorSize;
    case PM_CheckBoxLabelSpacing:
        return 12;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        // Check boxes and checkable rows of item views share one drawing, which reads only the
        // option, not the widget.
        drawCheckIndicator(option, painter);
        return;
    case PE_FrameFocusRect:
        drawFocusOutline(option, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// Drop-downs look like the text fields: filled, rounded, outlined (navy and 2 wide with focus), with
// a chevron at their end. Editable ones keep Fusion's drawing around their own text field.
void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ComboBox) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && !combo->editable) {
            // Only the frame and the chevron are drawn here; the current text is a separate
            // element of the style, placed by the edit field's rect.
            drawComboBoxFrame(combo, painter);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Has to agree with drawComboBoxFrame, or text and clicks would miss what is painted. Editable
// combo boxes get Fusion's places, as they get its drawing.
QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                               SubControl subControl, const QWidget *widget) const
{
    if (control == CC_ComboBox) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && !combo->editable) {
            const QRect rect = option->rect;
            switch (subControl) {
            case SC_ComboBoxEditField:
                // In a rect 200 wide starting at 0, the text runs from 16 to 159 and the arrow's
                // area starts at 160.
                return rect.adjusted(kFieldInset, 0, -kComboArrowWidth, 0);
            case SC_ComboBoxArrow:
                // QRect::right() is the last pixel inside, hence the 1 added: 199 - 40 + 1 = 160.
                return QRect(rect.right() - kComboArrowWidth + 1, rect.top(), kComboArrowWidth,
                             rect.height());
            case SC_ComboBoxFrame:
            case SC_ComboBoxListBoxPopup:
                return rect;
            default:
                break;
            }
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                 const QWidget *widget) const
{
    if (type == CT_ComboBox) {
        // Fusion's answer counts for the height only, so that a large font can still grow the
        // field beyond 48. The width is built from the bare contents: 100 becomes 156.
        const QSize fusion = QProxyStyle::sizeFromContents(type, option, size, widget);
        return QSize(size.width() + kFieldInset + kComboArrowWidth, qMax(kFieldHeight, fusion.height()));
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void AppStyle::drawComboBoxFrame(const QStyleOptionComboBox *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool focused = option->state & State_HasFocus;
    const bool hovered = option->state & State_MouseOver;
    // A disabled field keeps the thin outline even if its state also says focused.
    const qreal width = focused && enabled ? 2 : 1;
    QColor outline = AppColors::kBorder;
    if (enabled && focused)
        outline = AppColors::kNavy;
    else if (enabled && hovered)
        outline = QColor::fromRgba(0xFFB9C8DA);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, width));
    painter->setBrush(enabled ? AppColors::kQuietSurface : QColor::fromRgba(0xFFF1F4F8));
    // A pen is centred on its path, so moving the path in by half the width keeps the outline
    // inside the rect, whether it is 1 or 2 wide.
    const qreal half = width / 2;
    painter->drawRoundedRect(QRectF(option->rect).adjusted(half, half, -half, -half), kFieldRadius,
                             kFieldRadius);
    // Ten narrower than the clickable area, which moves the chevron 5 to the left, away from the
    // rounded end.
    const QRect arrow(option->rect.right() - kComboArrowWidth + 1, option->rect.top(), kComboArrowWidth - 10,
                      option->rect.height());
    QColor chevron = AppColors::kGrey;
    if (!enabled)
        chevron.setAlphaF(0.38);
    AppIcons::paint(*painter, QRectF(arrow.center().x() - 11, arrow.center().y() - 11, 22, 22),
                    QStringLiteral("expand_more"), chevron);
    painter->restore();
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Rounded popups need a see-through window behind their painted corners.
    if (qobject_cast<QMenu *>(widget)) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        // The window itself stays rectangular, so a shadow made by the system would not follow the
        // rounded corners.
        widget->setWindowFlag(Qt::NoDropShadowWindowHint);
    }
}

void AppStyle::drawCheckIndicator(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool checked = option->state & State_On;
    // For a rect of 20 the sizes nest: the focus halo fills all 20, this box is 18, and the
    // outline's path is 16, whose pen reaches out to 18. The halo thus shows as a ring 1 wide.
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option->state & State_HasFocus) {
        // Drawn first, so that the box covers the halo's middle.
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::kFocusHighlight);
        painter->drawRoundedRect(box.adjusted(-1, -1, 1, 1), 7, 7);
    }
    QColor fill = checked ? AppColors::kNavy : AppColors::kWhite;
    QColor outline = checked ? AppColors::kNavy : AppColors::kGrey;
    if (!enabled) {
        // An alpha of 97 out of 255 is 38 %, the opacity of disabled icons too.
        fill = checked ? AppColors::withAlpha(AppColors::kNavy, 97) : AppColors::kQuietSurface;
        // No outline here: a see-through one would overlap the see-through fill and show as a
        // darker band.
        outline = checked ? Qt::transparent : AppColors::kBorder;
    } else if (option->state & State_MouseOver && !checked) {
        outline = AppColors::kNavy;
    }
    painter->setPen(QPen(outline, 2));
    painter->setBrush(fill);
    painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);

    if (checked) {
        QPainterPath tick;
        // Both axes are scaled by the width. In a box 18 wide the tick goes from about (4.7, 9.4)
        // down to (7.7, 12.2) and up to (13.5, 6.1).
        const qreal w = box.width();
        tick.moveTo(box.left() + w * 0.26, box.top() + w * 0.52);
        tick.lineTo(box.left() + w * 0.43, box.top() + w * 0.68);
        tick.lineTo(box.left() + w * 0.75, box.top() + w * 0.34);
        painter->setPen(QPen(AppColors::kWhite, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath fills open paths as well, so the brush left from the box would fill the tick's
        // angle.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

void AppStyle::drawFocusOutline(const QStyleOption *option, QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(AppColors::kOrange, 2));
    painter->setBrush(AppColors::kFocusHighlight);
    // The inset of 1 is half the pen's width, so the outline is not cut off at the rect's edge.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 8, 8);
    painter->restore();
}
