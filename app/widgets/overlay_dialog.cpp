/*
 * Covers a window with a child widget that dims it, centres a frame with the content and keeps
 * clicks and Tab inside. open() sizes and shows it; from then on event filters on the window and
 * the frame keep the geometry right. Every way of closing by the user goes through done(), which
 * emits closed(), queues the coroutines waiting in exec() and schedules deletion. The destructor
 * does the same for a dialog that was never closed, with m_closed making sure the signal is sent
 * once.
 */
#include "widgets/overlay_dialog.h"

#include "widgets/overlay_dialog_frame.h"
#include "widgets/soft_shadow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

const SoftShadow kDialogShadow{QColor::fromRgba(0x33051633), {0, 18}, 44};

} // namespace

// Suspends exec() until the dialog closes: the handle waits in m_waiters for releaseWaiters().
// With the dialog already closed or gone, the coroutine goes on without suspending.
struct OverlayDialog::CloseAwaiter
{
    QPointer<OverlayDialog> dialog;

    bool await_ready() const noexcept { return !dialog || dialog->m_closed; }
    void await_suspend(std::coroutine_handle<> waiter) { dialog->m_waiters.push_back(waiter); }
    void await_resume() const noexcept {}
};

OverlayDialog::OverlayDialog(QWidget *anchor, OverlayDialogOptions options)
    : QWidget(anchor->window())
    , m_options(std::move(options))
    , m_frame(new OverlayDialogFrame(m_options.radius, this))
{
    m_frame->setAccessibleName(m_options.accessibleName);
    setFocusPolicy(Qt::NoFocus);
    // The window's resizes keep the barrier covering it; the frame's layout requests refit the box
    // when the content's size changes.
    parentWidget()->installEventFilter(this);
    m_frame->installEventFilter(this);
    hide();
}

OverlayDialog::OverlayDialog(QWidget *anchor, QWidget *content, OverlayDialogOptions options)
    : OverlayDialog(anchor, std::move(options))
{
    setContent(content);
}

OverlayDialog::~OverlayDialog()
{
    // The window outlives us and still sends us its events while our QObject part is torn down.
    if (QWidget *window = parentWidget())
        window->removeEventFilter(this);
    // Reached without done(), for instance when the window is destroyed: listeners and waiters
    // still learn of the end.
    if (!m_closed) {
        m_closed = true;
        Q_EMIT closed();
    }
    releaseWaiters();
}

QWidget *OverlayDialog::frame() const
{
    return m_frame;
}

void OverlayDialog::setContent(QWidget *content)
{
    m_content = content;
    m_frame->setContent(content);
}

void OverlayDialog::open()
{
    if (m_closed || isVisible())
        return;
    // Read before the frame takes the focus, or done() would have nothing useful to return to.
    m_previousFocus = QApplication::focusWidget();
    // The geometry comes first, because layoutFrame() works from rect().
    setGeometry(parentWidget()->rect());
    layoutFrame();
    show();
    raise();
    m_frame->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> OverlayDialog::exec()
{
    open();
    // A named awaiter: g++ 12 may destroy a temporary one twice.
    CloseAwaiter closing{this};
    // Nothing may use the dialog after this wait, as it may have been destroyed by then.
    co_await closing;
}

// The search starts at the parent, so a dialog passed in does not find itself. The nearest dialog
// decides: if it has closed, the answer is null even when another one encloses it.
OverlayDialog *OverlayDialog::of(const QWidget *widget)
{
    for (QObject *object = widget ? widget->parentWidget() : nullptr; object; object = object->parent()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(object))
            return dialog->m_closed ? nullptr : dialog;
    }
    return nullptr;
}

void OverlayDialog::done()
{
    if (m_closed)
        return;
    // Set before hiding and signalling, so that a handler calling done() again returns at once.
    m_closed = true;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    Q_EMIT closed();
    releaseWaiters();
    deleteLater();
}

// Swapping the list for an empty one resumes each handle only once, although done() and the
// destructor both come here.
void OverlayDialog::releaseWaiters()
{
    // Waiters resume on a later turn: the closing code (a click handler inside the dialog, or this
    // destructor) finishes first.
    for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
        QMetaObject::invokeMethod(
            qApp, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutFrame();
    } else if (watched == m_frame && event->type() == QEvent::LayoutRequest) {
        layoutFrame();
    }
    return QWidget::eventFilter(watched, event);
}

// Fits the box to the content within the margins and the maximum size. With the default options in
// a window of 1000 x 600, 960 x 560 is available; content that prefers a height of 700 gets 560 x
// 560, placed at x = 20 + (960 - 560) / 2 = 220 and y = 20.
void OverlayDialog::layoutFrame()
{
    if (!m_content)
        return;
    const QRect available = rect().adjusted(m_options.minimumMargin, m_options.minimumMargin,
                                            -m_options.minimumMargin, -m_options.minimumMargin);
    const int width = qMax(0, qMin(m_options.maximumSize.width(), available.width()));
    // Asked of the content itself: a layout item would ask the content's layout and bypass its own
    // height-for-width (the frame adds no margins).
    const int preferred =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    const int wanted = qBound(m_content->minimumHeight(), preferred, m_content->maximumHeight());
    const int height = qMax(0, std::min({wanted, m_options.maximumSize.height(), available.height()}));
    const QRect box(available.x() + (available.width() - width) / 2,
                    available.y() + (available.height() - height) / 2, width, height);
    // The shadow is painted by the dialog around the frame, so a moved box needs the dialog
    // repainted too.
    if (m_frame->geometry() != box) {
        m_frame->setGeometry(box);
        update();
    }
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
    painter.setRenderHint(QPainter::Antialiasing);
    kDialogShadow.paint(painter, m_frame->geometry(), m_options.radius);
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepted in every case, so that no press travels on to the window underneath.
    event->accept();
    if (!m_frame->geometry().contains(event->position().toPoint()) && m_options.closeOnBarrierClick &&
        m_closable)
        done();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_closable)
            done();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go round the dialog's own controls and never leave it.
    QWidget *start = QApplication::focusWidget();
    if (!start || !m_frame->isAncestorOf(start))
        start = m_frame;
    // Goes round the window's focus chain once at most, skipping what lies outside the frame. When
    // nothing qualifies the focus stays put, and true is still returned so that Qt does not look
    // further.
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (m_frame->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisible() && candidate->isEnabled() && !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return true;
}
