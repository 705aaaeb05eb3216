// Keeping the computer awake on Windows: the UI thread's execution state, through the Win32 core in
// win/execution_state. The request lasts until it is reset or the thread ends.

#include "keep_awake.h"

#include "win/execution_state.h"

using Status = SelvaneKeepAwakeState::Status;

struct KeepAwake::Request
{
};

KeepAwake::KeepAwake(QObject *parent)
    : QObject(parent)
{}

KeepAwake::~KeepAwake()
{
    release();
}

void KeepAwake::hold()
{
    if (m_state.status == Status::Held)
        return;
    if (KeepSystemAwake(true))
        setState(Status::Held);
    else
        setState(Status::Refused, QStringLiteral("Windows n’a pas accepté la demande."));
}

void KeepAwake::release()
{
    if (m_state.status == Status::Held)
        KeepSystemAwake(false);
    setState(Status::Released);
}
