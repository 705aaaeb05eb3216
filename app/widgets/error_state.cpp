#include "widgets/error_state.h"

#include "widgets/action_button.h"

ErrorState::ErrorState(const QString &message, QWidget *parent)
    : StateMessagePanel(QStringLiteral("cloud_off"), QStringLiteral("Données indisponibles"), message, parent)
    , m_retry(new ActionButton(QStringLiteral("Réessayer")))
{
    limitPanelWidth(480);
    m_retry->setIconName(QStringLiteral("refresh"));
    // The retry usually replaces this very state: run it after the click has been handled, never
    // while the button is still inside its own click.
    connect(m_retry, &QPushButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &ErrorState::retryRequested, Qt::QueuedConnection); });
    addBelow(m_retry, 20);
}
