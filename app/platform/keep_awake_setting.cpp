/*
 * Combines three inputs, the stored wish, the stored mode and the sign-in, with the power source
 * to decide whether the host should keep the computer awake. Each change goes through apply(),
 * which works out the answer afresh and passes it to the controller. The wish and the mode are
 * read from the settings file once, at construction, and written back when they change; the
 * sign-in is not stored.
 */
#include "platform/keep_awake_setting.h"

#include "platform/selvane_window_controller.h"

#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kWantedKey = u"keepAwake"_s;
const QString kModeKey = u"keepAwakeWhen"_s;
const QString kAlwaysValue = u"always"_s;
const QString kOnMainsValue = u"mains"_s;

} // namespace

KeepAwakeSetting::KeepAwakeSetting(const SelvaneWindowController &controller, QString settingsPath,
                                   QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_events(controller.machineEvents())
    , m_settingsPath(std::move(settingsPath))
{
    const QSettings settings(m_settingsPath, QSettings::IniFormat);
    // Without a stored value the wish counts as on.
    m_wanted = settings.value(kWantedKey, true).toBool();
    // Anything but the exact "always" value, a missing key included, reads as OnMains.
    m_mode = settings.value(kModeKey).toString() == kAlwaysValue ? Mode::Always : Mode::OnMains;
    if (m_events) {
        connect(m_events, &MachineEvents::keepAwakeChanged, this, &KeepAwakeSetting::stateChanged);
        // Let go on battery, held again on mains; the card hears of it either way.
        connect(m_events, &MachineEvents::powerSourceChanged, this, [this] {
            apply();
            Q_EMIT stateChanged(state());
        });
    }
}

KeepAwakeSetting::~KeepAwakeSetting()
{
    // The host may already be going: ask it only while its events still exist.
    if (m_asked && m_events)
        m_controller.setKeepAwake(false);
}

QString KeepAwakeSetting::defaultSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/settings.ini"_s;
}

void KeepAwakeSetting::setWanted(bool wanted)
{
    if (wanted != m_wanted) {
        m_wanted = wanted;
        QSettings settings(m_settingsPath, QSettings::IniFormat);
        settings.setValue(kWantedKey, wanted);
    }
    // Applied even when the wish is unchanged, so that setting it again repeats a request the
    // system refused.
    apply();
}

void KeepAwakeSetting::setMode(Mode mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        QSettings settings(m_settingsPath, QSettings::IniFormat);
        settings.setValue(kModeKey, mode == Mode::Always ? kAlwaysValue : kOnMainsValue);
    }
    apply();
    // Told even if the host's state stays the same, because the mode also decides
    // isReleasedOnBattery().
    Q_EMIT stateChanged(state());
}

bool KeepAwakeSetting::isReleasedOnBattery() const
{
    return m_signedIn && m_wanted && m_mode == Mode::OnMains && onBattery();
}

void KeepAwakeSetting::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    apply();
}

SelvaneKeepAwakeState KeepAwakeSetting::state() const
{
    return m_controller.keepAwakeState();
}

void KeepAwakeSetting::apply()
{
    // Signed in, wished and OnMains: unplugging makes this false and sends one release; further
    // calls on battery then stop at the test below, since m_asked is false.
    const bool keep = m_signedIn && m_wanted && !isReleasedOnBattery();
    // Asked again after a refusal: the system may say yes this time.
    if (!keep && !m_asked)
        return;
    m_asked = keep;
    m_controller.setKeepAwake(keep);
}
