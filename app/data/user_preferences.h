#pragma once

#include <QObject>
#include <QSettings>

#include <chrono>

// The merchant's choices on this computer, kept apart for each account that signs in here, in an INI file
// of the user's. Read afresh at every use, so that every part of the portal sees a change at once.
class UserPreferences : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::minutes kReminderIntervals[] = {std::chrono::minutes(1), std::chrono::minutes(3),
                                                                 std::chrono::minutes(5), std::chrono::minutes(10)};
    static constexpr int kMinimumVolume = 20;
    static constexpr int kMaximumVolume = 100;

    // In the user's configuration folder.
    static QString defaultPath();

    UserPreferences(const QString &path, qint64 accountId, QObject *parent = nullptr);

    // An order left waiting after its alert was closed rings again every reminderInterval (on, 3 min).
    bool remindsWaitingOrders() const;
    void setRemindsWaitingOrders(bool on);
    std::chrono::minutes reminderInterval() const;
    void setReminderInterval(std::chrono::minutes interval);

    // A validated order's ticket goes to `ticketPrinter` without a dialog (off, no printer).
    bool printsTicketAtValidation() const;
    void setPrintsTicketAtValidation(bool on);
    QString ticketPrinter() const;
    void setTicketPrinter(const QString &printerName);

    // The ringtone's id (see ringtones()) and its volume in percent (20 to 100; 100).
    QString ringtoneId() const;
    void setRingtoneId(const QString &id);
    int ringtoneVolume() const;
    void setRingtoneVolume(int percent);

Q_SIGNALS:
    void changed();

private:
    QVariant value(const QString &key, const QVariant &fallback) const;
    void setValue(const QString &key, const QVariant &value);

    QSettings m_settings;
};
