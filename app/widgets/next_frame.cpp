#include "widgets/next_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool drawsFrames(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return window->isVisible() && !window->isMinimized() && handle && handle->isExposed();
}

// Lives as a child of the waiting widget, so the callback goes away with it. Widgets paint their window
// while it handles UpdateRequest; a call queued from the filter therefore runs once that frame is done.
class NextFrameWaiter : public QObject
{
public:
    NextFrameWaiter(QWidget *widget, std::function<void()> callback)
        : QObject(widget)
        , m_window(widget->window())
        , m_callback(std::move(callback))
    {
        if (!drawsFrames(m_window)) {
            fireSoon();
            return;
        }
        m_window->installEventFilter(this);
        // Asks for a frame without repainting more than what has changed already: one pixel of the widget
        // (of the window when the widget itself is hidden) is enough to have the window draw.
        (widget->isVisible() ? widget : m_window.data())->update(QRect(0, 0, 1, 1));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && !m_firing &&
            (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Hide)) {
            m_window->removeEventFilter(this);
            fireSoon();
        }
        return false;
    }

private:
    void fireSoon()
    {
        m_firing = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto callback = std::move(m_callback);
                deleteLater();
                callback();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_callback;
    bool m_firing = false;
};

} // namespace

void afterNextFrame(QWidget *widget, std::function<void()> callback)
{
    new NextFrameWaiter(widget, std::move(callback));
}
