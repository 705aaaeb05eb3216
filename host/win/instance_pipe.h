#pragma once

// The channel between copies of the program on Windows: the first copy (the one holding the instance lock,
// instance_lock.h) owns the pipe's first instance; a later copy connects to it, asks for the window (or,
// with --quit, for the program to end) and leaves. The pipe ends with the process that made it.
// Pipe names are machine-wide and anyone may make one, so the name alone proves nothing: the pipe is made
// first-instance-only with a DACL for the current user alone and without remote clients, and a later copy
// talks only to a pipe whose server process runs as the same user. Plain Win32, no Qt.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

// The current process's user SID as text ("S-1-5-21-…"), empty when it cannot be read.
std::wstring CurrentUserSid();

// \\.\pipe\<key>-<user SID>-<session id>: another account, or the same account in another logon session
// (fast user switching, remote desktop), gets a name of its own.
std::wstring InstancePipeName(const std::wstring &key);

// The first copy's end of the pipe. Not copyable: it owns the pipe.
class InstancePipeServer
{
public:
    InstancePipeServer() = default;
    ~InstancePipeServer();
    InstancePipeServer(const InstancePipeServer &) = delete;
    InstancePipeServer &operator=(const InstancePipeServer &) = delete;

    // Makes the pipe's first instance. ERROR_SUCCESS, or the error: ERROR_ACCESS_DENIED when a pipe of
    // that name exists already, whoever made it.
    DWORD Create(const std::wstring &name);

    // Signalled when a client has connected (for a message loop to wait on).
    HANDLE ConnectedEvent() const { return m_connected; }

    // Starts waiting for the next client; true when one is connected already (the event is then not set).
    bool Accept();

    // Serves the connected client: reads one line no longer than the longest of `requests`, answers `reply`
    // when it is one of them, lets the client read it, and disconnects it. Every wait is bounded by
    // `timeoutMs`. Returns the request answered; empty for anything else.
    std::string_view Serve(std::initializer_list<std::string_view> requests, std::string_view reply,
                           DWORD timeoutMs);

private:
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    HANDLE m_connected = nullptr;
    OVERLAPPED m_connect{};
};

enum class RunningCopyAnswer {
    // The copy of this user answered with the expected reply.
    Shown,
    // No pipe of that name: nobody runs (or the holder just ended).
    NoCopy,
    // The pipe refuses us or its server runs as another user: never talk to it.
    OtherUser,
    // The pipe is busy, silent, or answered something else.
    NoAnswer,
};

// Asks the copy that holds the pipe for `reply` to `request`, after checking that the pipe's server process
// runs as `expectedUserSid` (the current user's in the program). That process may then take the foreground
// (a copy started by the merchant is in front; the one it asks is not). Every wait is bounded by
// `timeoutMs`. With `processToWaitFor`, a handle to that process that can be waited on is left there when the
// answer is Shown (the caller closes it).
RunningCopyAnswer AskRunningCopy(const std::wstring &name, std::string_view request, std::string_view reply,
                                 DWORD timeoutMs, const std::wstring &expectedUserSid = CurrentUserSid(),
                                 HANDLE *processToWaitFor = nullptr);
