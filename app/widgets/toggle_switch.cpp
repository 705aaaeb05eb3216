/*
 * Paints a checkable button as a sliding switch. Each toggle points one animation from 0 to 1
 * forward or backward, and its value changes request repaints. paintEvent turns that progress into
 * track colour, thumb size and thumb position; at rest the checked state alone decides the
 * picture.
 */
#include "widgets/toggle_switch.h"

#include "theme/app_colors.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Includes a 3 px rim kept for the focus ring, so the filled track is 46 by 26.
constexpr QSize kTrackSize(52, 32);

} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Repaints on enter and leave, which the thumb's growth under the mouse relies on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // The direction comes before start(), which begins at the end it implies. A toggle in
        // mid-slide turns round from the current position, as start() does nothing on a running
        // animation. A hidden switch jumps straight to its final state.
        m_slide->setDirection(on ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        if (isVisible())
            m_slide->start();
        else
            m_slide->setCurrentTime(on ? m_slide->duration() : 0);
    });
}

QSize ToggleSwitch::sizeHint() const
{
    return kTrackSize;
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::focusInEvent(QFocusEvent *event)
{
    // Focus loss leaves this flag as it is, so paintEvent also tests hasFocus().
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const qreal progress = m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toReal()
                                                                           : (isChecked() ? 1.0 : 0.0);
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF track =
        QRectF(QPointF(0, 0), QSizeF(kTrackSize)).translated(0, (height() - kTrackSize.height()) / 2.0);
    const qreal radius = track.height() / 2;
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(AppColors::kOrange, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen is centred 1 px inside the edge, so the ring covers pixels 0 to 2 and
        // leaves a 1 px gap before the fill.
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    const QColor onColor = enabled ? AppColors::kGreen : AppColors::withAlpha(AppColors::kGreen, 97);
    const QColor offColor = AppColors::kBorder;
    QColor fill;
    fill.setRgbF(offColor.redF() + (onColor.redF() - offColor.redF()) * progress,
                 offColor.greenF() + (onColor.greenF() - offColor.greenF()) * progress,
                 offColor.blueF() + (onColor.blueF() - offColor.blueF()) * progress,
                 offColor.alphaF() + (onColor.alphaF() - offColor.alphaF()) * progress);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track.adjusted(3, 3, -3, -3), radius - 3, radius - 3);

    // The diameter grows from 16 to 22, plus 2 under the mouse; the largest, 24, still fits the 26
    // px fill. The centre travels from x = 16 to x = 36.
    const qreal thumb = 16 + 6 * progress + (underMouse() && enabled ? 2 : 0);
    const qreal left = track.left() + radius;
    const qreal right = track.right() - radius;
    const QPointF centre(left + (right - left) * progress, track.center().y());
    painter.setBrush(progress > 0.5 ? AppColors::kWhite
                                    : (enabled ? AppColors::kGrey : AppColors::kBorder.darker(115)));
    painter.drawEllipse(centre, thumb / 2, thumb / 2);
}
