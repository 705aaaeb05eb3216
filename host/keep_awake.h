#pragma once

#include "platform/machine_events.h"

#include <QObject>

#include <memory>

// Keeps the computer from going to sleep on its own while held; the display may still sleep. One
// implementation file per OS, chosen by CMake: keep_awake_linux.cpp (the desktop portal's Inhibit where a
// portal answers on the session bus, otherwise logind's idle inhibitor on the system bus),
// keep_awake_win.cpp (the UI thread's execution state), keep_awake_null.cpp (unsupported). Every call runs
// on the UI thread; the system may answer later, and every change of the state is told once.
class KeepAwake : public QObject
{
    Q_OBJECT

public:
    explicit KeepAwake(QObject *parent = nullptr);
    // Lets the computer go.
    ~KeepAwake() override;

    // Asks the system to keep the computer awake; nothing while held or asked.
    void hold();
    // Lets the computer sleep again; an answer still to come is dropped (and what it holds let go).
    void release();

    const SelvaneKeepAwakeState &state() const { return m_state; }

Q_SIGNALS:
    void stateChanged(const SelvaneKeepAwakeState &state);

private:
    // What the system holds for us, and the requests under way: the OS's own.
    struct Request;

    void setState(SelvaneKeepAwakeState::Status status, const QString &reason = {});

    std::unique_ptr<Request> m_request;
    SelvaneKeepAwakeState m_state;
};
