/*
 * Keeps a shadow widget aligned with its target by watching the target's events. Each relevant
 * change runs follow(), which settles parent, visibility, geometry and stacking together; painting
 * then only needs the target's size and the shadow's extent.
 */
#include "widgets/shadow_underlay.h"

#include <QEvent>
#include <QPainter>

ShadowUnderlay::ShadowUnderlay(QWidget *target, qreal radius, const SoftShadow &shadow)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_radius(radius)
    , m_shadow(shadow)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

ShadowUnderlay::~ShadowUnderlay()
{
    // The target may already be destroyed, in which case the QPointer is null.
    if (m_target)
        m_target->removeEventFilter(this);
}

bool ShadowUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    // The event is only observed; the target still receives it.
    return QWidget::eventFilter(watched, event);
}

void ShadowUnderlay::follow()
{
    if (!m_target)
        return;
    QWidget *parent = m_target->parentWidget();
    // setParent also hides the widget, so the show() at the end is needed after a move to another
    // parent.
    if (parentWidget() != parent) {
        // Without a parent the underlay would become a window of its own: stay hidden until adopted.
        setParent(parent);
    }
    if (!parent || m_target->isHidden()) {
        hide();
        return;
    }
    setGeometry(m_target->geometry().marginsAdded(m_shadow.extent()));
    stackUnder(m_target);
    show();
}

void ShadowUnderlay::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter painter(this);
    const QMargins extent = m_shadow.extent();
    // The underlay starts left and above the target by the extent, so this offset puts the shape
    // exactly behind the target.
    const QRectF shape(extent.left(), extent.top(), m_target->width(), m_target->height());
    m_shadow.paint(painter, shape, m_radius);
}
