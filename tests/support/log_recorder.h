#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// Records the messages of the logging categories while it lives, and still passes them on to the
// handler that was installed before (QtTest's).
class LogRecorder
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    QList<Entry> entries() const;
    // Messages of `category` at `type` that start with `prefix`.
    QStringList messages(const QString &category, QtMsgType type, const QString &prefix = {}) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};
