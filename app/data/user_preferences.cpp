/*
 * Keeps one account's choices in an INI file that several accounts can share, each under its own
 * group. The getters read through value() and supply the default or correct what the file holds;
 * the setters go through setValue(), which stores, syncs and then signals changed(), or does
 * nothing when the stored value already compares equal.
 */
#include "data/user_preferences.h"

#include "data/ringtones.h"

#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::minutes kDefaultReminderInterval{3};

} // namespace

QString UserPreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/preferences.ini"_s;
}

UserPreferences::UserPreferences(const QString &path, qint64 accountId, QObject *parent)
    : QObject(parent)
    , m_settings(path, QSettings::IniFormat)
{
    // The group stays open for the object's whole life, so every key below is relative to it:
    // account 42 has its volume under account-42, at ringtone/volume.
    m_settings.beginGroup(u"account-"_s + QString::number(accountId));
}

QVariant UserPreferences::value(const QString &key, const QVariant &fallback) const
{
    return m_settings.value(key, fallback);
}

void UserPreferences::setValue(const QString &key, const QVariant &value)
{
    // A key not stored yet reads as an invalid QVariant, so choosing a default for the first time
    // still writes it.
    if (m_settings.value(key) == value)
        return;
    m_settings.setValue(key, value);
    // Syncs now rather than when the event loop gets to it, and before changed() is told.
    m_settings.sync();
    Q_EMIT changed();
}

bool UserPreferences::remindsWaitingOrders() const
{
    return value(u"reminder/enabled"_s, true).toBool();
}

void UserPreferences::setRemindsWaitingOrders(bool on)
{
    setValue(u"reminder/enabled"_s, on);
}

std::chrono::minutes UserPreferences::reminderInterval() const
{
    // A missing key or text that is not a number gives 0, which is not on offer and so becomes 3
    // minutes; a stored 7 does too, while a stored 5 is kept.
    const std::chrono::minutes stored{value(u"reminder/minutes"_s, 0).toInt()};
    // Only an interval on offer: a hand-edited file cannot make an order ring every second.
    const auto *offered = std::find(std::begin(kReminderIntervals), std::end(kReminderIntervals), stored);
    return offered == std::end(kReminderIntervals) ? kDefaultReminderInterval : *offered;
}

void UserPreferences::setReminderInterval(std::chrono::minutes interval)
{
    setValue(u"reminder/minutes"_s, int(interval.count()));
}

bool UserPreferences::printsTicketAtValidation() const
{
    return value(u"ticket/printAtValidation"_s, false).toBool();
}

void UserPreferences::setPrintsTicketAtValidation(bool on)
{
    setValue(u"ticket/printAtValidation"_s, on);
}

QString UserPreferences::ticketPrinter() const
{
    return value(u"ticket/printer"_s, QString()).toString();
}

void UserPreferences::setTicketPrinter(const QString &printerName)
{
    setValue(u"ticket/printer"_s, printerName);
}

QString UserPreferences::ringtoneId() const
{
    return ringtoneById(value(u"ringtone/id"_s, QString()).toString()).id;
}

void UserPreferences::setRingtoneId(const QString &id)
{
    setValue(u"ringtone/id"_s, ringtoneById(id).id);
}

int UserPreferences::ringtoneVolume() const
{
    // Clamped on reading as well as on writing: a hand-edited 5 gives 20 and 250 gives 100. Text
    // that is not a number converts to 0 and gives 20, whereas a missing key gives 100.
    return std::clamp(value(u"ringtone/volume"_s, kMaximumVolume).toInt(), kMinimumVolume, kMaximumVolume);
}

void UserPreferences::setRingtoneVolume(int percent)
{
    setValue(u"ringtone/volume"_s, std::clamp(percent, kMinimumVolume, kMaximumVolume));
}
