#pragma once

// The channel between copies of the program on Windows: the first copy (the one holding the instance lock,
// instance_lock.h) owns the pipe's first instance; a later copy connects to it, asks for the window (or,
// with --quit, for the program to end) and leaves. The pipe ends with the process that made it.
// Pipe names are machine-wide and anyone may make one, so the name alone proves nothing: the pipe is made
// first-instance-only with a DACL for the current user alone and without remote clients, and a later copy
// talks only to a pipe whose server process runs as the same user. Plain Win32, no Qt.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The current process's user SID as text ("S-1-5-21-…"), empty when it cannot be read.
std::wstring CurrentUserSid();

// \\.\pipe\<key>-<user SID>-<session id>: another account, or the same account in another logon session
// (fast user switching, remote desktop), gets a name of its own.
std::wstring InstancePipeName(const std::wstring &key);

// The first copy's end of the pipe, served without ever waiting, so that the window's thread can serve it
// from its event loop: every operation is overlapped, and Advance() only takes what has completed and starts
// the next step. One client is served at a time: it sends one request line, gets its reply, and is
// disconnected once it has read it; a client that takes longer than its time limit (silent, or reading
// nothing) is dropped. Not copyable: it owns the pipe.
class InstancePipeServer
{
public:
    // The reply to one of the requests, asked for when the request has come.
    using Reply = std::function<std::string(std::string_view request)>;

    InstancePipeServer() = default;
    ~InstancePipeServer();
    InstancePipeServer(const InstancePipeServer &) = delete;
    InstancePipeServer &operator=(const InstancePipeServer &) = delete;

    // Makes the pipe's first instance. ERROR_SUCCESS, or the error: ERROR_ACCESS_DENIED when a pipe of
    // that name exists already, whoever made it.
    DWORD Create(const std::wstring &name);

    // Starts waiting for clients: each may send one of `requests` (a line, "\n" included) and gets
    // `reply(request)`; each has `clientLimitMs` in all.
    void Serve(std::vector<std::string> requests, Reply reply, DWORD clientLimitMs);

    // Signalled when a step has completed: call Advance().
    HANDLE Event() const { return m_event; }
    // How long until the client being served runs out of time (INFINITE while none is): call Advance()
    // then too.
    DWORD MillisecondsToDeadline() const;

    // Takes what has completed and starts what follows; never waits. The request of a client whose reply
    // has just been written, or empty.
    std::string Advance();

private:
    enum class Step { Idle, Listening, Reading, Writing, Draining };

    void Listen();
    void Connected();
    void Read(size_t bytes);
    // Drops the client (and whatever it is doing) and waits for the next one.
    void EndClient();
    size_t LongestRequest() const;

    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    HANDLE m_event = nullptr;
    OVERLAPPED m_io{};
    Step m_step = Step::Idle;
    std::vector<std::string> m_requests;
    Reply m_reply;
    DWORD m_clientLimitMs = 0;
    ULONGLONG m_deadline = 0;
    char m_buffer[64]{};
    std::string m_line;
    std::string m_answer;
};

enum class RunningCopyAnswer {
    // The copy of this user answered with one of the expected replies.
    Shown,
    // No pipe of that name: nobody runs (or the holder just ended).
    NoCopy,
    // The pipe refuses us or its server runs as another user: never talk to it.
    OtherUser,
    // The pipe is busy, silent, or answered something else.
    NoAnswer,
};

// Asks the copy that holds the pipe for one of `replies` to `request`, after checking that the pipe's server
// process runs as `expectedUserSid` (the current user's in the program). That process may then take the
// foreground (a copy started by the merchant is in front; the one it asks is not). Every wait is bounded by
// `timeoutMs`. With `processToWaitFor`, a handle to that process that can be waited on is left there when the
// answer is Shown (the caller closes it); with `replied`, the reply it gave.
RunningCopyAnswer AskRunningCopy(const std::wstring &name, std::string_view request,
                                 std::initializer_list<std::string_view> replies, DWORD timeoutMs,
                                 const std::wstring &expectedUserSid = CurrentUserSid(),
                                 HANDLE *processToWaitFor = nullptr, std::string *replied = nullptr);
