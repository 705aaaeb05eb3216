// The host's power pieces under Windows or wine: the resume broadcast read from a real window's messages,
// and the execution-state request that keeps the computer awake, seen both through a recording stand-in and
// through Windows' own answer.

#include "execution_state.h"
#include "host_checks.h"
#include "power_broadcast.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Sends chosen power messages to a real hidden window and asks for execution-state holds and
// releases, handing each result to Check(). The window procedure and the recording function have
// no parameter for a case's own data, so they leave what they saw in file-level globals; the cases
// reset these before acting and read them right after, on the same thread. PowerCases() runs the
// three groups in turn, while BroadcastResume() only sends and checks nothing.
int g_resumes = 0;
int g_powerChanges = 0;

// Both questions are put to each message, so an event taken for both kinds raises both counters
// and fails its row. The messages of creating the window pass through here too, which is why the
// counters are reset before each send.
LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsResumeBroadcast(message, wParam))
        ++g_resumes;
    if (IsPowerStatusBroadcast(message, wParam))
        ++g_powerChanges;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<EXECUTION_STATE> g_requests;
// SetThreadExecutionState returns the previous state, or 0 when it fails: ES_CONTINUOUS therefore
// plays a request that was taken, and 0 a refused one.
EXECUTION_STATE g_answer = ES_CONTINUOUS;

// Keeps the signature and calling convention of SetThreadExecutionState, whose place it takes as
// an argument of KeepSystemAwake().
EXECUTION_STATE WINAPI RecordingSetExecutionState(EXECUTION_STATE request)
{
    g_requests.push_back(request);
    return g_answer;
}

// The broadcasts a top-level window receives: only the two resume events count.
void ResumeBroadcastCases()
{
    const std::string name = "resume broadcast";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SelvanePowerChecks";
    Check(RegisterClassW(&windowClass) != 0, name, "window class registered");
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"power", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    Check(window != nullptr, name, "hidden top-level window created");
    if (!window)
        return;

    struct Sent
    {
        UINT message;
        WPARAM wParam;
        int resumes;
        int powerChanges;
        const char *what;
    };
    const Sent cases[] = {
        {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 1, 0, "PBT_APMRESUMEAUTOMATIC is a resume"},
        {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 1, 0, "PBT_APMRESUMESUSPEND is a resume"},
        {WM_POWERBROADCAST, PBT_APMSUSPEND, 0, 0, "PBT_APMSUSPEND is neither"},
        {WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0, 1, "PBT_APMPOWERSTATUSCHANGE is a power change"},
        {WM_TIMER, PBT_APMRESUMEAUTOMATIC, 0, 0, "another message with the same parameter is neither"},
        {WM_TIMER, PBT_APMPOWERSTATUSCHANGE, 0, 0, "nor with the power change's parameter"},
    };
    for (const Sent &sent : cases) {
        g_resumes = 0;
        g_powerChanges = 0;
        // The window belongs to this thread, so SendMessageW calls its procedure directly and
        // returns after it: the counters are final here without any message loop.
        SendMessageW(window, sent.message, sent.wParam, 0);
        Check(g_resumes == sent.resumes && g_powerChanges == sent.powerChanges, name, sent.what);
    }
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

// The power status read as Windows gives it: only an AC line that is offline means battery.
void PowerStatusCases()
{
    const std::string name = "power status";
    const struct
    {
        BYTE acLine;
        bool onBattery;
        const char *what;
    } cases[] = {
        {0, true, "AC line offline: on battery"},
        {1, false, "AC line online: on mains"},
        {255, false, "AC line unknown (a desktop PC): not on battery"},
    };
    for (const auto &c : cases) {
        SYSTEM_POWER_STATUS status{};
        status.ACLineStatus = c.acLine;
        Check(IsOnBatteryStatus(status) == c.onBattery, name, c.what);
    }
    // The live status depends on the machine, so the two ways of reading it are compared with each
    // other instead of with a fixed value.
    SYSTEM_POWER_STATUS now{};
    Check(GetSystemPowerStatus(&now) != 0 && IsOnBattery() == IsOnBatteryStatus(now), name,
          "the status now reads as its fields say");
}

void ExecutionStateCases()
{
    const std::string name = "execution state";
    g_requests.clear();
    g_answer = ES_CONTINUOUS;
    Check(KeepSystemAwake(true, RecordingSetExecutionState), name, "a hold Windows takes succeeds");
    Check(KeepSystemAwake(false, RecordingSetExecutionState), name, "a release Windows takes succeeds");
    // The whole list is compared, so a second call for one request would fail the case as surely
    // as a wrong flag.
    const std::vector<EXECUTION_STATE> expected = {ES_CONTINUOUS | ES_SYSTEM_REQUIRED, ES_CONTINUOUS};
    Check(
        g_requests == expected, name,
        "hold asks ES_CONTINUOUS | ES_SYSTEM_REQUIRED (the display may sleep), release ES_CONTINUOUS alone");
    g_answer = 0;
    Check(!KeepSystemAwake(true, RecordingSetExecutionState), name, "a request Windows refuses fails");

    // Windows' own: the state this thread asked for is the one the next request replaces.
    Check(KeepSystemAwake(true), name, "SetThreadExecutionState takes the hold");
    // The call returns the state it replaces, so asking again for the same state reads what
    // KeepSystemAwake() left without changing it. The state belongs to the thread: these calls
    // must all stay on one.
    const EXECUTION_STATE held = SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    Check(held == (ES_CONTINUOUS | ES_SYSTEM_REQUIRED), name, "the thread holds the system awake");
    Check(KeepSystemAwake(false), name, "SetThreadExecutionState takes the release");
    Check(SetThreadExecutionState(ES_CONTINUOUS) == ES_CONTINUOUS, name, "the thread holds nothing any more");
}

} // namespace

void PowerCases()
{
    ResumeBroadcastCases();
    PowerStatusCases();
    ExecutionStateCases();
}

int BroadcastResume()
{
    DWORD_PTR answer = 0;
    // With a broadcast the 5000 ms apply to each window in turn, not to the whole call; a window
    // already seen as hung is skipped without that wait.
    const LRESULT sent = SendMessageTimeoutW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0,
                                             SMTO_ABORTIFHUNG, 5000, &answer);
    return sent ? 0 : 1;
}
