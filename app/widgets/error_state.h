#pragma once

#include "widgets/state_message_panel.h"

class ActionButton;

// The full-page state of a failed load: "Données indisponibles", the failure's message and the
// always-enabled "Réessayer" button that asks for `retryRequested` (on the next turn of the event loop, so
// the retry may destroy this state at once). At most 480 wide, centred.
class ErrorState : public StateMessagePanel
{
    Q_OBJECT

public:
    explicit ErrorState(const QString &message, QWidget *parent = nullptr);

    ActionButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    ActionButton *m_retry;
};
