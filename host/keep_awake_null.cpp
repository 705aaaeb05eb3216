// Keeping the computer awake where the program has no way to ask: unsupported.

#include "keep_awake.h"

struct KeepAwake::Request
{
};

KeepAwake::KeepAwake(QObject *parent)
    : QObject(parent)
    , m_state{SelvaneKeepAwakeState::Status::Unsupported, {}}
{}

KeepAwake::~KeepAwake() = default;

void KeepAwake::hold() {}

void KeepAwake::release() {}
