// The single-instance pipe (host/win/instance_pipe.h) against whoever may hold its name first: our own copy,
// a pipe of another identity answering "ok", a copy answering something else, a silent one, and a copy that
// was killed. Wine runs every process as one user, so "another identity" is shown by telling the asking side
// that its user is another one (the pipe's server then runs as someone else); what only two real accounts
// can show (a DACL that refuses the other account, remote clients refused) is left to Windows.

#include "host_checks.h"
#include "instance_lock.h"
#include "instance_pipe.h"

#include <aclapi.h>
#include <cstdio>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kReply = "ok\n";
constexpr DWORD kTimeoutMs = 3000;
// A well-known account that is not the one wine runs us as.
const std::wstring kLocalSystem = L"S-1-5-18";

std::string Narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

std::wstring TestPipeName(const std::string &caseName)
{
    return InstancePipeName(L"selvane-checks-" + std::to_wstring(GetCurrentProcessId()) + L'-' +
                            std::wstring(caseName.begin(), caseName.end()).substr(0, 40));
}

// A pipe made without any of our care (open to everyone, not first-instance-only), as anyone could make
// it, answering each client once with `answer` (nothing when empty), and remembering what it was sent.
class ForeignPipe
{
public:
    ForeignPipe(const std::wstring &name, std::string answer)
        : m_name(name)
    {
        PSECURITY_DESCRIPTOR everyone = nullptr;
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GA;;;WD)", SDDL_REVISION_1, &everyone,
                                                             nullptr);
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), everyone, FALSE};
        m_pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                  PIPE_UNLIMITED_INSTANCES, 64, 64, 0, &attributes);
        LocalFree(everyone);
        if (answer.empty())
            return; // silent: it never reads
        m_thread = std::thread([this, answer] {
            if (!ConnectNamedPipe(m_pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
                return;
            char buffer[64];
            DWORD bytes = 0;
            if (ReadFile(m_pipe, buffer, sizeof(buffer), &bytes, nullptr))
                m_received.assign(buffer, bytes);
            WriteFile(m_pipe, answer.data(), static_cast<DWORD>(answer.size()), &bytes, nullptr);
            FlushFileBuffers(m_pipe);
            DisconnectNamedPipe(m_pipe);
        });
    }
    ~ForeignPipe()
    {
        if (m_thread.joinable()) {
            // A server still waiting for its client: be that client.
            const HANDLE client = CreateFileW(m_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
            if (client != INVALID_HANDLE_VALUE)
                CloseHandle(client);
            m_thread.join();
        }
        CloseHandle(m_pipe);
    }
    bool made() const { return m_pipe != INVALID_HANDLE_VALUE; }
    // Only once the client is gone.
    std::string received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    std::wstring m_name;
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    std::thread m_thread;
    std::string m_received;
};

using Clock = std::chrono::steady_clock;

// Plays the window's event loop for `server`: waits for its event or its client's deadline, as the program's
// loop does, and advances it, until a request has been answered or `timeoutMs` has passed. The longest
// Advance() call goes to `longestStep`: the time the loop would have been held.
std::string ServeLikeTheEventLoop(InstancePipeServer &server, DWORD timeoutMs,
                                  Clock::duration *longestStep = nullptr,
                                  const std::atomic<bool> *stop = nullptr)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end && !(stop && *stop)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        WaitForSingleObject(server.Event(), std::min<DWORD>({DWORD(std::max<long long>(left, 0)),
                                                             server.MillisecondsToDeadline(), 50}));
        const Clock::time_point before = Clock::now();
        std::string answered = server.Advance();
        if (longestStep)
            *longestStep = std::max(*longestStep, Clock::now() - before);
        if (!answered.empty())
            return answered;
    }
    return {};
}

// Our own first copy, serving one client on a thread of its own.
class OwnCopy
{
public:
    explicit OwnCopy(const std::wstring &name)
        : m_created(m_server.Create(name))
    {
        if (m_created != ERROR_SUCCESS)
            return;
        m_server.Serve({std::string(kRequest)}, [](std::string_view) { return std::string(kReply); }, kTimeoutMs);
        m_thread = std::thread([this] { m_served = ServeLikeTheEventLoop(m_server, kTimeoutMs) == kRequest; });
    }
    ~OwnCopy()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    DWORD created() const { return m_created; }
    bool served()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_served;
    }

private:
    InstancePipeServer m_server;
    DWORD m_created;
    std::thread m_thread;
    bool m_served = false;
};

const char *AnswerName(RunningCopyAnswer answer)
{
    switch (answer) {
    case RunningCopyAnswer::Shown:
        return "shown";
    case RunningCopyAnswer::NoCopy:
        return "no copy";
    case RunningCopyAnswer::OtherUser:
        return "other user";
    case RunningCopyAnswer::NoAnswer:
        return "no answer";
    }
    return "?";
}

void CheckAnswer(RunningCopyAnswer actual, RunningCopyAnswer expected, const std::string &caseName)
{
    Check(actual == expected, caseName,
          std::string("the later copy hears \"") + AnswerName(actual) + "\", expected \"" +
              AnswerName(expected) + '"');
}

// A later start cannot make the pipe while anyone holds its name (it never becomes a second instance).
void CheckNameTaken(const std::wstring &name, const std::string &caseName)
{
    InstancePipeServer later;
    const DWORD error = later.Create(name);
    Check(error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY, caseName,
          "a later start makes the pipe anyway (error " + std::to_string(error) + ")");
}

enum class Holder {
    Nobody,
    OwnCopy,
    ForeignAnsweringOk,    // made first by another identity, answering what our copy would
    OwnUserAnsweringOther, // our user, another answer
    OwnUserSilent,         // our user, never answers
};

struct PipeCase
{
    std::string name;
    Holder holder;
    std::wstring askingUser; // empty: the real one
    RunningCopyAnswer expected;
};

void RunPipeCase(const PipeCase &c)
{
    const std::wstring name = TestPipeName(c.name);
    const std::wstring askingUser = c.askingUser.empty() ? CurrentUserSid() : c.askingUser;
    switch (c.holder) {
    case Holder::Nobody: {
        CheckAnswer(AskRunningCopy(name, kRequest, {kReply}, kTimeoutMs, askingUser), c.expected, c.name);
        InstancePipeServer first;
        Check(first.Create(name) == ERROR_SUCCESS, c.name, "the first start makes the pipe");
        break;
    }
    case Holder::OwnCopy: {
        OwnCopy copy(name);
        Check(copy.created() == ERROR_SUCCESS, c.name, "the first copy makes the pipe");
        CheckNameTaken(name, c.name);
        CheckAnswer(AskRunningCopy(name, kRequest, {kReply}, kTimeoutMs, askingUser), c.expected, c.name);
        Check(copy.served() == (c.expected == RunningCopyAnswer::Shown), c.name,
              "the first copy saw the request only if it was asked");
        break;
    }
    case Holder::ForeignAnsweringOk:
    case Holder::OwnUserAnsweringOther:
    case Holder::OwnUserSilent: {
        const std::string answer = c.holder == Holder::ForeignAnsweringOk      ? std::string(kReply)
                                   : c.holder == Holder::OwnUserAnsweringOther ? std::string("shown\n")
                                                                               : std::string();
        ForeignPipe holder(name, answer);
        Check(holder.made(), c.name, "the holder's pipe is made");
        CheckNameTaken(name, c.name);
        CheckAnswer(AskRunningCopy(name, kRequest, {kReply}, kTimeoutMs, askingUser), c.expected, c.name);
        if (c.expected == RunningCopyAnswer::OtherUser)
            Check(holder.received().empty(), c.name, "the request went to a pipe of another user");
        break;
    }
    }
}

void PipeNameCases()
{
    const std::string name = "pipe name";
    const std::wstring sid = CurrentUserSid();
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const std::wstring expected =
        L"\\\\.\\pipe\\com.quenordis.Selvane-" + sid + L'-' + std::to_wstring(session);
    Check(sid.rfind(L"S-1-", 0) == 0, name, "the user's SID reads as S-1-…: " + Narrow(sid));
    Check(InstancePipeName(L"com.quenordis.Selvane") == expected, name,
          "got " + Narrow(InstancePipeName(L"com.quenordis.Selvane")) + ", expected " + Narrow(expected));
}

// Only the current user may open the pipe: its DACL holds one entry, allowing this user.
void PipeAccessCase()
{
    const std::string name = "pipe DACL";
    const std::wstring pipeName = TestPipeName(name);
    InstancePipeServer server;
    Check(server.Create(pipeName) == ERROR_SUCCESS, name, "made");
    const HANDLE client = CreateFileW(pipeName.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Check(client != INVALID_HANDLE_VALUE, name, "opened to read its security");
    if (client == INVALID_HANDLE_VALUE)
        return;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                         nullptr, &dacl, nullptr, &descriptor);
    Check(status == ERROR_SUCCESS && dacl, name, "readable (status " + std::to_string(status) + ")");
    if (status == ERROR_SUCCESS && dacl) {
        Check(dacl->AceCount == 1, name, std::to_string(dacl->AceCount) + " entries, expected 1");
        void *entry = nullptr;
        if (dacl->AceCount >= 1 && GetAce(dacl, 0, &entry)) {
            const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
            Check(allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE, name, "the entry allows");
            wchar_t *sid = nullptr;
            ConvertSidToStringSidW(const_cast<DWORD *>(&allowed->SidStart), &sid);
            Check(sid && CurrentUserSid() == sid, name, "the entry is the current user's");
            LocalFree(sid);
        }
    }
    LocalFree(descriptor);
    CloseHandle(client);
}

// A copy killed while holding the pipe does not block the next start: the pipe ends with its process.
void KilledCopyCase(const std::wstring &program)
{
    const std::string name = "a killed copy's pipe does not block the next start";
    const std::wstring pipeName = TestPipeName("killed copy");
    const std::wstring readyName = L"Local\\selvane-checks-ready-" + std::to_wstring(GetCurrentProcessId());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    std::wstring commandLine = L'"' + program + L"\" --hold-pipe \"" + pipeName + L"\" \"" + readyName + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION copy{};
    Check(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &copy),
          name, "the copy starts");
    if (!copy.hProcess) {
        CloseHandle(ready);
        return;
    }
    Check(WaitForSingleObject(ready, 30000) == WAIT_OBJECT_0, name, "the copy made the pipe");
    CheckNameTaken(pipeName, name + ", while the copy lives");
    TerminateProcess(copy.hProcess, 9);
    WaitForSingleObject(copy.hProcess, 30000);
    CloseHandle(copy.hProcess);
    CloseHandle(copy.hThread);
    CloseHandle(ready);
    CheckAnswer(AskRunningCopy(pipeName, kRequest, {kReply}, kTimeoutMs), RunningCopyAnswer::NoCopy, name);
    InstancePipeServer next;
    Check(next.Create(pipeName) == ERROR_SUCCESS, name, "the next start makes the pipe");
}

// The lock of one copy per user: taken once, held against a second taker of the same user, free again
// once let go.
void InstanceLockCases()
{
    const std::string name = "instance lock";
    const std::wstring lockName =
        InstanceLockName(L"selvane-checks-" + std::to_wstring(GetCurrentProcessId()));
    Check(lockName.rfind(L"Local\\", 0) == 0 && lockName.find(CurrentUserSid()) != std::wstring::npos, name,
          "is named in the session's namespace after the user's SID: " + Narrow(lockName));
    InstanceLock first;
    Check(first.Acquire(lockName) == InstanceLockResult::Acquired, name, "the first taker holds it");
    InstanceLock second;
    Check(second.Acquire(lockName) == InstanceLockResult::HeldByThisUser, name,
          "a second taker of the same user finds it held");
    Check(!second.IsHeld(), name, "the second taker holds nothing");
    first.Release();
    Check(second.Acquire(lockName) == InstanceLockResult::Acquired, name, "it is free once let go");
}

// A later copy asks to quit: the running copy answers, and the asker gets a handle on which it can wait
// for the end of the running copy's process (here this very process, still running).
void QuitRequestCase()
{
    const std::string name = "quit request";
    const std::wstring pipeName = TestPipeName(name);
    InstancePipeServer server;
    Check(server.Create(pipeName) == ERROR_SUCCESS, name, "the pipe is made");
    // The answer says how the copy's window was: hidden here.
    server.Serve({std::string(kRequest), "quit\n"}, [](std::string_view) { return std::string("hidden\n"); },
                 kTimeoutMs);
    std::string answered;
    std::thread serving([&] { answered = ServeLikeTheEventLoop(server, kTimeoutMs); });
    HANDLE running = nullptr;
    std::string replied;
    const RunningCopyAnswer answer = AskRunningCopy(pipeName, "quit\n", {kReply, "hidden\n"}, kTimeoutMs,
                                                    CurrentUserSid(), &running, &replied);
    serving.join();
    CheckAnswer(answer, RunningCopyAnswer::Shown, name);
    Check(answered == "quit\n", name, "the running copy took the request to quit");
    Check(replied == "hidden\n", name, "the asker got the reply as the copy gave it: " + replied);
    Check(running && WaitForSingleObject(running, 0) == WAIT_TIMEOUT, name,
          "the asker can wait for the running copy's process");
    if (running)
        CloseHandle(running);
}

// Ten later copies in a row that connect and say nothing (hung, or not ours), then one that asks: each silent
// one is dropped at its time limit, the one that asks is answered, and no step of the serving holds the
// event loop for more than 100 ms.
void SilentClientsCase()
{
    const std::string name = "ten silent clients in a row";
    const std::wstring pipeName = TestPipeName(name);
    constexpr DWORD kClientLimitMs = 300;
    InstancePipeServer server;
    Check(server.Create(pipeName) == ERROR_SUCCESS, name, "the pipe is made");
    server.Serve({std::string(kRequest)}, [](std::string_view) { return std::string(kReply); }, kClientLimitMs);

    std::atomic<int> dropped = 0;
    std::atomic<bool> asked = false;
    RunningCopyAnswer answer = RunningCopyAnswer::NoAnswer;
    const Clock::time_point started = Clock::now();
    std::thread clients([&] {
        for (int client = 0; client < 10; ++client) {
            HANDLE silent = INVALID_HANDLE_VALUE;
            for (int attempt = 0; attempt < 50 && silent == INVALID_HANDLE_VALUE; ++attempt) {
                silent = CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     0, nullptr);
                if (silent == INVALID_HANDLE_VALUE)
                    WaitNamedPipeW(pipeName.c_str(), 1000);
            }
            if (silent == INVALID_HANDLE_VALUE)
                continue;
            // Says nothing; the server's dropping it ends this read.
            char byte = 0;
            DWORD bytes = 0;
            if (!ReadFile(silent, &byte, 1, &bytes, nullptr))
                ++dropped;
            CloseHandle(silent);
        }
        WaitNamedPipeW(pipeName.c_str(), kTimeoutMs);
        answer = AskRunningCopy(pipeName, kRequest, {kReply}, kTimeoutMs);
        asked = true;
    });
    Clock::duration longestStep{};
    std::string answered;
    while (!asked && Clock::now() - started < std::chrono::seconds(30)) {
        const std::string request = ServeLikeTheEventLoop(server, 200, &longestStep, &asked);
        if (!request.empty())
            answered = request;
    }
    clients.join();
    // The asker has closed its end: the exchange ends at the next step.
    if (answered.empty())
        answered = ServeLikeTheEventLoop(server, 1000, &longestStep);
    const auto longestMs = std::chrono::duration_cast<std::chrono::milliseconds>(longestStep).count();
    Check(dropped == 10, name, std::to_string(dropped) + " silent clients dropped, expected 10");
    CheckAnswer(answer, RunningCopyAnswer::Shown, name);
    Check(answered == kRequest, name, "the request after them was taken");
    Check(longestMs < 100, name, "the longest step held the loop " + std::to_string(longestMs) + " ms");
    std::printf("ten silent clients: longest step %lld ms, %lld ms in all\n", static_cast<long long>(longestMs),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           Clock::now() - started)
                                           .count()));
}

} // namespace

void InstancePipeCases(const std::wstring &program)
{
    PipeNameCases();
    const std::vector<PipeCase> cases = {
        {"nobody holds the name", Holder::Nobody, {}, RunningCopyAnswer::NoCopy},
        {"our first copy answers", Holder::OwnCopy, {}, RunningCopyAnswer::Shown},
        {"our first copy, but the asker is another account", Holder::OwnCopy, kLocalSystem,
         RunningCopyAnswer::OtherUser},
        {"a pipe of another identity answering ok", Holder::ForeignAnsweringOk, kLocalSystem,
         RunningCopyAnswer::OtherUser},
        {"a pipe of our user answering something else",
         Holder::OwnUserAnsweringOther,
         {},
         RunningCopyAnswer::NoAnswer},
        {"a pipe of our user that never answers", Holder::OwnUserSilent, {}, RunningCopyAnswer::NoAnswer},
    };
    for (const PipeCase &c : cases)
        RunPipeCase(c);
    PipeAccessCase();
    KilledCopyCase(program);
    QuitRequestCase();
    SilentClientsCase();
    InstanceLockCases();
}

int HoldInstancePipe(const std::wstring &name, const std::wstring &readyEvent)
{
    InstancePipeServer server;
    if (server.Create(name) != ERROR_SUCCESS)
        return 1;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyEvent.c_str());
    SetEvent(ready);
    Sleep(INFINITE);
    return 0;
}
