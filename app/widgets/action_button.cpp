/*
 * Paints a push button entirely by itself, without QPushButton's own painting, so the style
 * sheet's button backgrounds and borders do not show on it. The label and icon are drawn in
 * paintEvent(), while the busy spinner is a separate widget that placeSpinner() moves into the
 * spot paintEvent() leaves free. The two must therefore agree on the sizes and the centring, and
 * sizeHint() must reserve the same widths.
 */
#include "widgets/action_button.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/spinner.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kRadius = 14;
constexpr int kHeight = 48;
constexpr int kHorizontalPadding = 22;
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;
constexpr int kSpinnerSize = 20;

} // namespace

// The spinner is given m_content, so m_content has to stay declared before m_spinner in the class:
// members are initialised in declaration order.
ActionButton::ActionButton(const QString &text, Variant variant, QWidget *parent)
    : QPushButton(text, parent)
    , m_variant(variant)
    , m_fill(AppColors::kNavy)
    , m_content(variant == Variant::Filled ? AppColors::kWhite : AppColors::kNavy)
    , m_spinner(new Spinner(kSpinnerSize, 2.4, m_content, this))
{
    setFont(AppTheme::labelLarge().font());
    setCursor(Qt::PointingHandCursor);
    // Hover repaints the button when the mouse enters or leaves, which the underMouse() test in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    m_spinner->hide();
}

void ActionButton::setIconName(const QString &name)
{
    m_iconName = name;
    // An icon beside a label adds 28 pixels to the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

void ActionButton::setColors(const QColor &fill, const QColor &content)
{
    m_fill = fill;
    m_content = content;
    m_spinner->setColor(content);
    update();
}

// Ending the busy state enables the button whatever it was before; a caller that wants it disabled
// has to do so afterwards. m_busy and m_busyText are set first because placeSpinner() reads them.
void ActionButton::setBusy(bool busy, const QString &busyText)
{
    m_busy = busy;
    m_busyText = busyText;
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    placeSpinner();
    updateGeometry();
    update();
}

QString ActionButton::shownText() const
{
    return m_busy ? m_busyText : text();
}

QSize ActionButton::sizeHint() const
{
    // While busy with a text of its own, the button fits that text.
    const QString label = m_busy && !m_busyText.isEmpty() ? m_busyText : text();
    const bool hasIcon = !m_iconName.isEmpty() || (m_busy && !m_busyText.isEmpty());
    const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(label)));
    if (label.isEmpty())
        return {kHeight, kHeight};
    // With an icon and a label 80 pixels wide this is 44 + 80 + 28 = 152. The text width was
    // rounded up so that a fraction of a pixel does not cause the label to be elided.
    const int width = kHorizontalPadding * 2 + textWidth + (hasIcon ? kIconSize + kIconGap : 0);
    return {width, kHeight};
}

// A labelled button may shrink to 48 by 48, since paintEvent() elides what does not fit.
QSize ActionButton::minimumSizeHint() const
{
    return text().isEmpty() ? sizeHint() : QSize(kHeight, kHeight);
}

QColor ActionButton::contentColor() const
{
    // Busy also means disabled, yet the button keeps its normal colours then.
    if (isEnabled() || m_busy)
        return m_content;
    return m_variant == Variant::Filled ? AppColors::kGrey : AppColors::withAlpha(AppColors::kGrey, 160);
}

QRect ActionButton::contentRect() const
{
    return rect().adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1-pixel outline on pixel centres, which keeps it sharp.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(kRadius, height() / 2.0);

    // Fill and outline.
    QColor fill = Qt::transparent;
    QPen outline = Qt::NoPen;
    if (m_variant == Variant::Filled) {
        fill = isEnabled() || m_busy ? m_fill : AppColors::kBorder;
    } else if (m_variant == Variant::Outlined) {
        fill = AppColors::kWhite;
        outline = QPen(AppColors::kBorder, 1);
    }
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, radius, radius);

    // Hover and press feedback.
    if (isEnabled()) {
        const bool onDark = m_variant == Variant::Filled;
        int alpha = isDown() ? 36 : underMouse() ? 22 : 0;
        if (alpha > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(onDark ? AppColors::withAlpha(AppColors::kWhite, alpha)
                                    : AppColors::withAlpha(AppColors::kNavy, alpha / 2));
            painter.drawRoundedRect(shape, radius, radius);
        }
    }
    if (m_keyboardFocus && hasFocus()) {
        painter.setPen(QPen(AppColors::kOrange, 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel pen centred one pixel inside the edge covers the outermost two pixels, so the
        // widget's bounds cut nothing off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    // Icon (or spinner) and label, centred together.
    const QString label = shownText();
    const bool spinnerAsIcon = m_busy && !label.isEmpty();
    const bool hasIcon = spinnerAsIcon || (!m_busy && !m_iconName.isEmpty());
    const QFontMetricsF metrics(font());
    const QRect area = contentRect();
    const qreal room = area.width() - (hasIcon ? kIconSize + kIconGap : 0);
    const qreal natural = metrics.horizontalAdvance(label);
    // An icon-only button is narrower than its padding: no room, and no text to make room for.
    const qreal textWidth = label.isEmpty() ? 0 : qMax<qreal>(0, qMin(natural, room));
    const qreal total = (hasIcon ? kIconSize + (label.isEmpty() ? 0 : kIconGap) : 0) + textWidth;
    // QRect::center() rounds down at even widths, hence the + 1. For a width of 152 and a total of
    // 108 it gives 75 + 1 - 54 = 22, exactly the left padding.
    qreal x = rect().center().x() + 1 - total / 2;
    if (hasIcon && !spinnerAsIcon) {
        const QRectF iconRect(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
        AppIcons::paint(painter, iconRect, m_iconName, contentColor());
    }
    // The step is taken for the spinner too, leaving its place empty for the child widget.
    if (hasIcon)
        x += kIconSize + kIconGap;
    if (!label.isEmpty()) {
        painter.setPen(contentColor());
        const QString shown = natural <= room ? label : metrics.elidedText(label, Qt::ElideRight, room);
        painter.drawText(QRectF(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

void ActionButton::placeSpinner()
{
    if (!m_busy)
        return;
    const int y = (height() - kSpinnerSize) / 2;
    if (m_busyText.isEmpty()) {
        m_spinner->setGeometry((width() - kSpinnerSize) / 2, y, kSpinnerSize, kSpinnerSize);
        return;
    }
    const QFontMetrics metrics(font());
    const int total = kSpinnerSize + kIconGap + metrics.horizontalAdvance(m_busyText);
    // Same sum as in paintEvent(): a busy text of 80 pixels in a button 152 wide puts the spinner
    // at x = 22. The lower bound of 0 keeps it inside when the text is wider than the button.
    m_spinner->setGeometry(qMax(0, rect().center().x() - total / 2 + 1), y, kSpinnerSize, kSpinnerSize);
}

void ActionButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void ActionButton::focusInEvent(QFocusEvent *event)
{
    // Any other reason, such as a click or the window becoming active again, leaves the outline
    // off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QPushButton::focusInEvent(event);
}

void ActionButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
}
