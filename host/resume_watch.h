#pragma once

#include <QObject>

#include <memory>

// Tells when the computer has woken from sleep. One implementation file per OS, chosen by CMake:
// resume_watch_logind.cpp (logind's PrepareForSleep(false) on the system bus), resume_watch_win.cpp
// (WM_POWERBROADCAST with a resume event, seen among the program's window messages),
// resume_watch_null.cpp (never).
class ResumeWatch : public QObject
{
    Q_OBJECT

public:
    explicit ResumeWatch(QObject *parent = nullptr);
    ~ResumeWatch() override;

Q_SIGNALS:
    void resumed();

private:
    struct Listener;
    std::unique_ptr<Listener> m_listener;
};
