/*
 * Keeps one child view on screen and swaps it as the pending result changes state. The constructor
 * shows the current state at once, then again on `finished`; showState chooses the widget and
 * setView puts it in place of the last one.
 */
#include "widgets/async_page.h"

#include "widgets/loading_state.h"
#include "widgets/state_message_panel.h"

#include <QVBoxLayout>

AsyncPage::AsyncPage(PendingResultState *state, std::function<QWidget *(QWidget *parent)> build,
                     QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_build(std::move(build))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (state)
        connect(state, &PendingResultState::finished, this, &AsyncPage::showState);
    showState();
}

void AsyncPage::showState()
{
    using Status = PendingResultState::Status;
    // A null or already destroyed state reads as Loading, so the Failed branch can use m_state
    // without testing it again.
    const Status status = m_state ? m_state->status() : Status::Loading;
    switch (status) {
    case Status::Loading:
        setView(new LoadingState(this));
        break;
    case Status::Failed: {
        auto *error = new ErrorState(m_state->errorMessage(), this);
        connect(error, &ErrorState::retryRequested, this, &AsyncPage::retryRequested);
        setView(error);
        break;
    }
    case Status::Ready:
        setView(m_build(this));
        break;
    }
}

void AsyncPage::setView(QWidget *view)
{
    if (m_view) {
        layout()->removeWidget(m_view);
        // Later: the old view may be the sender of what led here (a click inside it).
        m_view->hide();
        // The pointer moves on to the new view while the old one waits for the event loop.
        m_view->deleteLater();
    }
    m_view = view;
    layout()->addWidget(view);
}
