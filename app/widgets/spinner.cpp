/*
 * Draws a circular arc that grows, shrinks and turns while the widget is shown. A looping
 * animation supplies the elapsed milliseconds and requests repaints; paintEvent() derives the
 * whole picture from that one number. The show and hide events start and stop the animation, so a
 * hidden spinner causes no repaints.
 */
#include "widgets/spinner.h"

#include "theme/app_colors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// One turn of the arc: it grows to 270 degrees, then its tail catches up, while the whole turns.
constexpr int kCycleMs = 1333;
constexpr int kCycles = 4;
constexpr qreal kMaxSweep = 270.0;
constexpr qreal kMinSweep = 12.0;

} // namespace

Spinner::Spinner(QWidget *parent)
    : Spinner(36, 4, AppColors::kNavy, parent)
{}

Spinner::Spinner(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_strokeWidth(strokeWidth)
    , m_color(color)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0);
    // The value runs to the same number as the duration, so the current value is the elapsed time
    // in milliseconds.
    m_animation->setEndValue(kCycleMs * kCycles);
    m_animation->setDuration(kCycleMs * kCycles);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

bool Spinner::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize Spinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void Spinner::paintEvent(QPaintEvent *)
{
    const int elapsed = m_animation->currentValue().toInt();
    const int cycle = elapsed / kCycleMs;
    const qreal phase = qreal(elapsed % kCycleMs) / kCycleMs;
    static const QEasingCurve easing(QEasingCurve::InOutCubic);
    // The head moves in the first half of a cycle and the tail in the second. At phase 0.25 they
    // stand at 135 and 0 degrees, at 0.75 at 270 and 135: a sweep of 135 both times.
    const qreal head = easing.valueForProgress(qMin(1.0, phase * 2)) * kMaxSweep;
    const qreal tail = easing.valueForProgress(qMax(0.0, phase * 2 - 1)) * kMaxSweep;
    // A cycle ends with head and tail both at 270 and the next begins with both at 0; the added
    // 270 per cycle keeps the arc from jumping back.
    const qreal rotation = elapsed * 360.0 / 1568.0 + cycle * kMaxSweep;
    const qreal sweep = qMax(kMinSweep, head - tail);

    // The pen is centred on the arc, so half its width must fit on each side: 36 across with a
    // stroke of 4 gives an arc of 32, inset by 2.
    const qreal side = qMin(width(), height()) - m_strokeWidth;
    const QRectF arc((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt angles run counter-clockwise in 1/16 degree; the arc turns clockwise.
    painter.drawArc(arc, qRound(-(rotation + tail) * 16), qRound(-sweep * 16));
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}
