#pragma once

#include "pages/profile/switch_setting_card.h"
#include "platform/selvane_startup_state.h"

#include <QCoroTask>

#include <optional>

class SelvaneWindowController;

// Whether the program starts with the user's session, as a card with a switch. It reads the host's
// state when it is first shown and changes it when the switch is flipped, one change at a time; the
// status line (announced to assistive technologies at each change) says what holds, or what failed.
class StartupSettingCard : public SwitchSettingCard
{
    Q_OBJECT

public:
    static inline const QString kFailedText = QStringLiteral("Le réglage de démarrage a échoué.");

    explicit StartupSettingCard(const SelvaneWindowController &controller, QWidget *parent = nullptr);

    // Reads the host's state. Run once, when the card is first shown.
    QCoro::Task<> load();
    // Asks the host to turn launch at startup on or off. Does nothing while a change runs or when the
    // host cannot launch the program at startup.
    QCoro::Task<> updateSetting(bool value);

    bool isLoading() const { return m_loading; }
    bool isUpdating() const { return m_updating; }
    bool isSupported() const { return m_supported; }
    bool isOn() const { return m_enabled; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    // What the status line says now (the failure's message when there is one).
    QString statusText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void showFailure(const QString &message);

    const SelvaneWindowController &m_controller;
    bool m_loadStarted = false;
    bool m_loading = true;
    bool m_updating = false;
    bool m_supported = false;
    bool m_enabled = false;
    std::optional<QString> m_errorMessage;
};
