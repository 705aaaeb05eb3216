/*
 * Shows whether the host starts the program with the session and asks it to change that. The first
 * show triggers load(), a flip of the switch triggers updateSetting(), and both replace the card's
 * state with what the host answers. The state lives in a few flags and an optional error, from
 * which render() derives the switch, the spinner and the status line, so each change of them is
 * followed by render(). Both calls are coroutines that may outlast the card, hence the guarded
 * pointer in each.
 */
#include "pages/profile/startup_setting_card.h"

#include "platform/selvane_host_exception.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_colors.h"
#include "widgets/snackbar_host.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The message of a failure as the user reads it: the host's own words when it gave some.
QString failureMessage(std::exception_ptr failure)
{
    // Rethrowing is how the type of a stored exception is found. `failure` must not be null; the
    // callers come here only when no state was received, which means that their catch block has
    // filled it.
    try {
        std::rethrow_exception(failure);
    } catch (const SelvaneHostException &exception) {
        return exception.message();
    } catch (...) {
        return StartupSettingCard::kFailedText;
    }
}

} // namespace

StartupSettingCard::StartupSettingCard(const SelvaneWindowController &controller, QWidget *parent)
    : SwitchSettingCard(
          u"power_settings_new"_s, u"Lancer Selvane au démarrage"_s,
          u"Ouvre automatiquement Selvane à la connexion pour recevoir les alertes de commande."_s, parent)
    , m_controller(controller)
{
    connect(this, &SwitchSettingCard::flipped, this, [this](bool checked) { updateSetting(checked); });
    // `m_loading` starts as true, so the card opens with the spinner and not with a switch that
    // reads off before the host has answered.
    render();
}

void StartupSettingCard::showEvent(QShowEvent *event)
{
    SwitchSettingCard::showEvent(event);
    // A widget gets a show event each time it is shown again, so the flag keeps the host from
    // being asked anew.
    if (!m_loadStarted) {
        m_loadStarted = true;
        load();
    }
}

// The order decides: an error hides all else, and loading comes before support because
// `m_supported` is still false until the host answers. A running change has no text of its own;
// the line keeps describing the last known state beside the spinner.
QString StartupSettingCard::statusText() const
{
    if (m_errorMessage)
        return *m_errorMessage;
    if (m_loading)
        return u"Vérification du réglage système…"_s;
    if (!m_supported)
        return u"Disponible sur Windows et macOS 13 ou version ultérieure."_s;
    if (!m_enabled)
        return u"Désactivé — Selvane devra être ouvert manuellement."_s;
    return u"Activé — Selvane restera prêt à recevoir les commandes."_s;
}

void StartupSettingCard::render()
{
    showControl(m_loading || m_updating, m_enabled, m_supported);
    const QColor statusColor = m_errorMessage                           ? AppColors::kRed
                               : m_supported && m_enabled && !m_loading ? AppColors::kGreen
                                                                        : AppColors::kGrey;
    showStatus(statusText(), statusColor);
}

QCoro::Task<> StartupSettingCard::load()
{
    QPointer<StartupSettingCard> self(this);
    const SelvaneWindowController &controller = m_controller;
    std::optional<SelvaneStartupState> state;
    std::exception_ptr failure;
    try {
        // Filled only if the call succeeds, so an empty `state` below means failure.
        state = co_await controller.launchAtStartupState();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_loading = false;
    if (state) {
        m_supported = state->supported();
        m_enabled = state->enabled();
        m_errorMessage.reset();
    } else {
        // `m_supported` is still false after a failed first read, so the switch is shown disabled
        // with the reason under it. Unlike a failed change, this raises no snackbar.
        m_errorMessage = failureMessage(failure);
    }
    render();
}

QCoro::Task<> StartupSettingCard::updateSetting(bool value)
{
    if (m_updating || !m_supported) {
        // A refused flip leaves the switch where the host's state is.
        render();
        co_return;
    }
    // Set before the first wait, so a second call made meanwhile is refused above. The old error
    // goes now, as it concerned an earlier attempt.
    m_updating = true;
    m_errorMessage.reset();
    render();

    QPointer<StartupSettingCard> self(this);
    const SelvaneWindowController &controller = m_controller;
    std::optional<SelvaneStartupState> state;
    std::exception_ptr failure;
    try {
        state = co_await controller.setLaunchAtStartup(value);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_updating = false;
    // `m_enabled` has not been touched yet, so after a failure the switch returns to its earlier
    // position.
    if (!state) {
        showFailure(failureMessage(failure));
        co_return;
    }
    m_supported = state->supported();
    m_enabled = state->enabled();
    render();
    // The message follows what the host read back, not what was asked for.
    if (SnackbarHost *messages = SnackbarHost::of(this)) {
        messages->showMessage(m_enabled ? u"Selvane démarrera avec votre session."_s
                                        : u"Le démarrage automatique est désactivé."_s);
    }
}

// Reports twice: the snackbar passes, while the status line keeps the error until another change
// starts or a load succeeds.
void StartupSettingCard::showFailure(const QString &message)
{
    m_errorMessage = message;
    render();
    if (SnackbarHost *messages = SnackbarHost::of(this))
        messages->showMessage(message, SnackbarHost::kDefaultDuration, AppColors::kRed);
}
