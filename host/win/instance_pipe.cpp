#include "instance_pipe.h"

#include <sddl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Closes a handle when it goes out of scope.
struct OwnedHandle
{
    HANDLE handle = nullptr;
    ~OwnedHandle()
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

std::wstring TokenUserSid(HANDLE process)
{
    OwnedHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token.handle))
        return {};
    DWORD size = 0;
    GetTokenInformation(token.handle, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token.handle, TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

std::wstring ProcessUserSid(ULONG processId)
{
    OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
    return process.handle ? TokenUserSid(process.handle) : std::wstring();
}

// Waits for an overlapped operation that `started` began; cancels it after `timeoutMs`.
bool Finish(HANDLE file, OVERLAPPED &operation, BOOL started, DWORD timeoutMs, DWORD &bytes)
{
    bytes = 0;
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return false;
    if (WaitForSingleObject(operation.hEvent, timeoutMs) != WAIT_OBJECT_0) {
        CancelIoEx(file, &operation);
        GetOverlappedResult(file, &operation, &bytes, TRUE);
        return false;
    }
    return GetOverlappedResult(file, &operation, &bytes, FALSE);
}

// Reads up to a line feed, at most `limit` bytes, for at most `timeoutMs` in all. A closed or broken
// pipe ends the line where it is.
std::string ReadLine(HANDLE pipe, size_t limit, DWORD timeoutMs)
{
    OwnedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::string line;
    while (line.size() < limit && (line.empty() || line.back() != '\n')) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        char chunk[64];
        const DWORD wanted = static_cast<DWORD>(std::min(limit - line.size(), sizeof(chunk)));
        OVERLAPPED operation{};
        operation.hEvent = event.handle;
        DWORD bytes = 0;
        const BOOL started = ReadFile(pipe, chunk, wanted, nullptr, &operation);
        if (!Finish(pipe, operation, started, static_cast<DWORD>(deadline - now), bytes) || bytes == 0)
            break;
        line.append(chunk, bytes);
    }
    return line;
}

bool WriteAll(HANDLE pipe, std::string_view text, DWORD timeoutMs)
{
    OwnedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED operation{};
    operation.hEvent = event.handle;
    DWORD bytes = 0;
    const BOOL started = WriteFile(pipe, text.data(), static_cast<DWORD>(text.size()), nullptr, &operation);
    return Finish(pipe, operation, started, timeoutMs, bytes) && bytes == text.size();
}

} // namespace

std::wstring CurrentUserSid()
{
    return TokenUserSid(GetCurrentProcess());
}

std::wstring InstancePipeName(const std::wstring &key)
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return L"\\\\.\\pipe\\" + key + L'-' + CurrentUserSid() + L'-' + std::to_wstring(session);
}

InstancePipeServer::~InstancePipeServer()
{
    if (m_pipe != INVALID_HANDLE_VALUE) {
        CancelIoEx(m_pipe, nullptr);
        if (m_step != Step::Idle) {
            // The system writes into m_io and m_buffer until the cancelled operation has ended.
            DWORD bytes = 0;
            GetOverlappedResult(m_pipe, &m_io, &bytes, TRUE);
        }
        CloseHandle(m_pipe);
    }
    if (m_event)
        CloseHandle(m_event);
}

DWORD InstancePipeServer::Create(const std::wstring &name)
{
    const std::wstring user = CurrentUserSid();
    if (user.empty())
        return ERROR_INVALID_SID;
    // The name is taken if any pipe answers to it. FILE_FLAG_FIRST_PIPE_INSTANCE below says the same
    // without a gap, but not every implementation of the API honours it (wine does not).
    if (WaitNamedPipeW(name.c_str(), 1) || GetLastError() != ERROR_FILE_NOT_FOUND)
        return ERROR_ACCESS_DENIED;
    // Generic all for this user, nobody else (a protected DACL inherits nothing).
    const std::wstring onlyThisUser = L"D:P(A;;GA;;;" + user + L')';
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(onlyThisUser.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return GetLastError();
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    m_pipe = CreateNamedPipeW(name.c_str(),
                              PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                              64, 64, 0, &attributes);
    const DWORD error = m_pipe == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    LocalFree(descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return m_event ? ERROR_SUCCESS : GetLastError();
}

void InstancePipeServer::Serve(std::vector<std::string> requests, Reply reply, DWORD clientLimitMs)
{
    m_requests = std::move(requests);
    m_reply = std::move(reply);
    m_clientLimitMs = clientLimitMs;
    Listen();
}

DWORD InstancePipeServer::MillisecondsToDeadline() const
{
    if (m_step == Step::Idle || m_step == Step::Listening)
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    return now >= m_deadline ? 0 : static_cast<DWORD>(m_deadline - now);
}

size_t InstancePipeServer::LongestRequest() const
{
    size_t longest = 0;
    for (const std::string &request : m_requests)
        longest = std::max(longest, request.size());
    return longest;
}

void InstancePipeServer::Listen()
{
    while (true) {
        m_io = OVERLAPPED{};
        m_io.hEvent = m_event;
        m_step = Step::Listening;
        if (ConnectNamedPipe(m_pipe, &m_io)) {
            Connected();
            return;
        }
        switch (GetLastError()) {
        case ERROR_IO_PENDING:
            return;
        case ERROR_PIPE_CONNECTED:
            Connected();
            return;
        case ERROR_NO_DATA:
            // A client came and went before we looked: free the instance for the next one.
            DisconnectNamedPipe(m_pipe);
            continue;
        default:
            m_step = Step::Idle;
            return;
        }
    }
}

void InstancePipeServer::Connected()
{
    m_deadline = GetTickCount64() + m_clientLimitMs;
    m_line.clear();
    m_step = Step::Reading;
    Read(std::min(LongestRequest(), sizeof(m_buffer)));
}

void InstancePipeServer::Read(size_t bytes)
{
    m_io = OVERLAPPED{};
    m_io.hEvent = m_event;
    // Completed at once or later, the event is set either way and Advance() takes the result.
    if (!ReadFile(m_pipe, m_buffer, static_cast<DWORD>(bytes), nullptr, &m_io) &&
        GetLastError() != ERROR_IO_PENDING)
        SetEvent(m_event); // the failure is read back by Advance()
}

void InstancePipeServer::EndClient()
{
    if (m_step != Step::Listening && m_step != Step::Idle) {
        CancelIoEx(m_pipe, &m_io);
        DWORD bytes = 0;
        GetOverlappedResult(m_pipe, &m_io, &bytes, TRUE); // a cancelled operation ends at once
    }
    DisconnectNamedPipe(m_pipe);
    Listen();
}

std::string InstancePipeServer::Advance()
{
    std::string answered;
    if (m_step != Step::Idle && m_step != Step::Listening && MillisecondsToDeadline() == 0)
        EndClient();
    while (m_step != Step::Idle) {
        DWORD bytes = 0;
        const bool done = GetOverlappedResult(m_pipe, &m_io, &bytes, FALSE);
        const DWORD error = done ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            break;
        switch (m_step) {
        case Step::Idle:
            break;
        case Step::Listening:
            if (done || error == ERROR_PIPE_CONNECTED)
                Connected();
            else
                EndClient();
            break;
        case Step::Reading: {
            if (!done || bytes == 0) {
                EndClient();
                break;
            }
            m_line.append(m_buffer, bytes);
            const size_t longest = LongestRequest();
            if (m_line.back() != '\n' && m_line.size() < longest) {
                Read(std::min(longest - m_line.size(), sizeof(m_buffer)));
                break;
            }
            if (std::find(m_requests.begin(), m_requests.end(), m_line) == m_requests.end()) {
                EndClient();
                break;
            }
            m_answer = m_reply(m_line);
            m_io = OVERLAPPED{};
            m_io.hEvent = m_event;
            m_step = Step::Writing;
            if (!WriteFile(m_pipe, m_answer.data(), static_cast<DWORD>(m_answer.size()), nullptr, &m_io) &&
                GetLastError() != ERROR_IO_PENDING)
                EndClient();
            break;
        }
        case Step::Writing:
            if (!done || bytes != m_answer.size()) {
                EndClient();
                break;
            }
            // Answered: the request is taken now. Disconnecting would drop what the client has not read
            // yet, so the pipe waits until the client closes its end (or runs out of time).
            answered = m_line;
            m_step = Step::Draining;
            Read(1);
            break;
        case Step::Draining:
            EndClient();
            break;
        }
        // One request per call: what completes next is taken at the next one.
        if (!answered.empty())
            break;
    }
    return answered;
}

RunningCopyAnswer AskRunningCopy(const std::wstring &name, std::string_view request,
                                 std::initializer_list<std::string_view> replies, DWORD timeoutMs,
                                 const std::wstring &expectedUserSid, HANDLE *processToWaitFor, std::string *replied)
{
    OwnedHandle pipe;
    for (int attempt = 0; attempt < 2 && !pipe.handle; ++attempt) {
        // Identification only: the server may learn who we are, never act as us.
        const HANDLE opened =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (opened != INVALID_HANDLE_VALUE) {
            pipe.handle = opened;
            break;
        }
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
            return RunningCopyAnswer::NoCopy;
        case ERROR_ACCESS_DENIED:
            return RunningCopyAnswer::OtherUser;
        case ERROR_PIPE_BUSY:
            // Serving another client: wait for its turn once.
            if (attempt == 0 && WaitNamedPipeW(name.c_str(), timeoutMs))
                continue;
            return RunningCopyAnswer::NoAnswer;
        default:
            return RunningCopyAnswer::NoAnswer;
        }
    }
    if (!pipe.handle)
        return RunningCopyAnswer::NoAnswer;

    ULONG serverProcess = 0;
    if (expectedUserSid.empty() || !GetNamedPipeServerProcessId(pipe.handle, &serverProcess) ||
        ProcessUserSid(serverProcess) != expectedUserSid)
        return RunningCopyAnswer::OtherUser;
    // Opened before the request: the process may end as soon as it has answered.
    OwnedHandle server{processToWaitFor ? OpenProcess(SYNCHRONIZE, FALSE, serverProcess) : nullptr};
    if (processToWaitFor && !server.handle)
        return RunningCopyAnswer::NoAnswer;
    AllowSetForegroundWindow(serverProcess);

    size_t longest = 0;
    for (const std::string_view reply : replies)
        longest = std::max(longest, reply.size());
    if (!WriteAll(pipe.handle, request, timeoutMs))
        return RunningCopyAnswer::NoAnswer;
    const std::string line = ReadLine(pipe.handle, longest, timeoutMs);
    if (std::find(replies.begin(), replies.end(), line) == replies.end())
        return RunningCopyAnswer::NoAnswer;
    if (replied)
        *replied = line;
    if (processToWaitFor)
        *processToWaitFor = std::exchange(server.handle, nullptr);
    return RunningCopyAnswer::Shown;
}
