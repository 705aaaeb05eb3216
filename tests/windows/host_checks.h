#pragma once

// Shared by the Windows check program's files: one failed check is printed at once and counted in the
// program's exit status.

#include <string>

void Check(bool ok, const std::string &caseName, const std::string &what);

// The single-instance pipe's cases (instance_pipe_checks.cpp); `program` is this program, started again
// with --hold-pipe to play a copy that gets killed.
void InstancePipeCases(const std::wstring &program);
// windows_host_checks.exe --hold-pipe NAME READY_EVENT: makes the pipe, signals the event, waits to be
// killed.
int HoldInstancePipe(const std::wstring &name, const std::wstring &readyEvent);

// The resume broadcast and the execution state (power_checks.cpp).
void PowerCases();
// windows_host_checks.exe --broadcast-resume: tells every top-level window that the computer woke from
// sleep (the program's road plays a wake with it). 0 once sent.
int BroadcastResume();
