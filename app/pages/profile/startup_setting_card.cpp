#include "pages/profile/startup_setting_card.h"

#include "pages/dashboard/icon_badge.h"
#include "platform/selvane_host_exception.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/snackbar_host.h"
#include "widgets/spinner.h"
#include "widgets/toggle_switch.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTileSide = 48;

QLabel *textLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new WrappedLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style.applyTo(label);
    return label;
}

// The message of a failure as the user reads it: the host's own words when it gave some.
QString failureMessage(std::exception_ptr failure)
{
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
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_controller(controller)
    , m_tileHolder(new QWidget(child()))
    , m_status(new WrappedLabel(child()))
    , m_switch(new ToggleSwitch(child()))
    , m_spinner(new Spinner(24, 2.6, AppColors::kNavy, child()))
{
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_tileHolder->setFixedSize(kTileSide, kTileSide);
    new QHBoxLayout(m_tileHolder);
    m_tileHolder->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_tileHolder, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(textLabel(u"Lancer Selvane au démarrage"_s, AppTheme::headlineSmall(), child()));
    texts->addWidget(
        textLabel(u"Ouvre automatiquement Selvane à la connexion pour recevoir les alertes de commande."_s,
                  AppTheme::bodyMedium(), child()));
    texts->addSpacing(2);
    m_status->setTextFormat(Qt::PlainText);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);

    m_switch->setAccessibleName(u"Lancer Selvane au démarrage"_s);
    // The switch shows what the host holds: a flip only asks for a change.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) { updateSetting(checked); });
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);

    render();
}

void StartupSettingCard::showEvent(QShowEvent *event)
{
    Panel::showEvent(event);
    if (!m_loadStarted) {
        m_loadStarted = true;
        load();
    }
}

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
    const bool busy = m_loading || m_updating;
    m_spinner->setVisible(busy);
    m_switch->setVisible(!busy);
    m_switch->setEnabled(m_supported);
    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_enabled);
    }

    const QColor accent = m_enabled ? AppColors::kGreen : AppColors::kNavy;
    const QColor tint = m_enabled ? AppColors::kGreenTint : AppColors::kNavyTint;
    if (!m_tile || m_tile->accent() != accent) {
        delete m_tile;
        m_tile = new IconBadge(u"power_settings_new"_s, kTileSide, 14, 26, tint, accent, m_tileHolder);
        m_tileHolder->layout()->addWidget(m_tile);
    }

    const QColor statusColor = m_errorMessage                           ? AppColors::kRed
                               : m_supported && m_enabled && !m_loading ? AppColors::kGreen
                                                                        : AppColors::kGrey;
    TextStyle{statusColor, 12, 800}.applyTo(m_status);
    const QString text = statusText();
    if (m_status->text() != text) {
        const bool first = m_status->text().isEmpty();
        m_status->setText(text);
        if (!first) {
            QAccessibleEvent alert(m_status, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
            Q_EMIT statusAnnounced(text);
        }
    }
}

QCoro::Task<> StartupSettingCard::load()
{
    QPointer<StartupSettingCard> self(this);
    const SelvaneWindowController &controller = m_controller;
    std::optional<SelvaneStartupState> state;
    std::exception_ptr failure;
    try {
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

void StartupSettingCard::showFailure(const QString &message)
{
    m_errorMessage = message;
    render();
    if (SnackbarHost *messages = SnackbarHost::of(this))
        messages->showMessage(message, SnackbarHost::kDefaultDuration, AppColors::kRed);
}
