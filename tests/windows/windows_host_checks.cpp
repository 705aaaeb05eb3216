// The host's Windows pieces, run for real under Windows or wine: the Run key, UTF-8 arguments, the title-bar
// theme decision, the single-instance pipe (instance_pipe_checks.cpp), the resume broadcast and the
// execution state (power_checks.cpp) and the resources embedded in this very program (it links the
// program's resource script).
// Plain C++ without Qt, so it builds with mingw-w64. Changes only the current user's registry: run it in a
// throw-away wine prefix (tests/windows/run_under_wine.sh).
//
// Usage: windows_host_checks.exe [--expect-arguments "Crème brûlée" "" "deux mots" fin]
//        (windows_host_checks.exe --hold-pipe NAME READY_EVENT is the killed copy of the pipe cases;
//        windows_host_checks.exe --broadcast-resume plays a wake from sleep for the program's road;
//        windows_host_checks.exe --hold-file PATH MS keeps a file open with no sharing for MS milliseconds,
//        so that another program's read of it fails for that long.)
// With --expect-arguments, the program also checks its own command line as CommandLineArgumentsUtf8() reads
// it: the runner must pass exactly those arguments (in UTF-8, from a UTF-8 locale).

#include "host_checks.h"
#include "run_key.h"
#include "title_bar_theme.h"
#include "utf8_arguments.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the host's pieces against the real registry, command line, windows and embedded resources,
// printing a line for each failed check and ending with status 1 if there was any. Check() alone
// raises g_failures, and the pipe and power cases report through it too. The registry cases
// prepare a state with raw helpers, call the code under test and read the result back raw, so that
// a mistake shared by its reader and writer still shows. main() deals first with the modes that
// play another process's part, and only then runs the groups one after another; the registry
// groups do not put back what they overwrite.
int g_failures = 0;

} // namespace

// A failure is counted but stops nothing, so a case that needs a handle or a pointer afterwards
// has to test it again itself. The counter is a plain int: call this from one thread at a time.
// The threads of the pipe cases follow this by storing their results for the main thread to check.
void Check(bool ok, const std::string &caseName, const std::string &what)
{
    if (ok)
        return;
    ++g_failures;
    std::printf("FAIL  %s: %s\n", caseName.c_str(), what.c_str());
}

namespace {

std::string Quote(const std::string &text)
{
    return '"' + text + '"';
}

// Each item keeps its own quotes so that an empty argument stays visible: first, nothing, last
// prints as {"first", "", "last"}.
std::string Describe(const std::vector<std::string> &list)
{
    std::string out = "{";
    for (size_t index = 0; index < list.size(); ++index)
        out += (index ? ", " : "") + Quote(list[index]);
    return out + "}";
}

std::string Narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t unit : text)
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// Both arguments must have exactly the same type, or T cannot be deduced; hence the casts to WORD
// and DWORD in the callers. The values are not printed, so `what` has to say enough by itself.
template <typename T>
void CheckEqual(const T &actual, const T &expected, const std::string &caseName, const std::string &what)
{
    Check(actual == expected, caseName, what);
}

void CheckText(const std::string &actual, const std::string &expected, const std::string &caseName,
               const std::string &what)
{
    Check(actual == expected, caseName, what + ": got " + Quote(actual) + ", expected " + Quote(expected));
}

// ---------------------------------------------------------------------------------------------------------
// Registry helpers for the cases: they read and write with the raw API, independently of the code tested.

struct RawValue
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// nullopt stands for a missing key, a missing value and any other failure to read. A value that
// exists but holds no bytes comes back as a RawValue with empty data.
std::optional<RawValue> ReadRaw(const wchar_t *keyPath, const wchar_t *name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    // Without a buffer this call only reports the type and the size in bytes, which the second
    // call needs to have room for the data.
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
        // The second call sets `size` to the bytes it really delivered; the vector follows it, so
        // that a comparison of data is also one of stored length.
        value.data.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Creates the key when it is missing and opens it otherwise. `size` counts bytes, not characters.
// A failure is reported under "registry set-up", apart from the case's own checks, and the case
// then goes on with whatever state there is.
void WriteRaw(const wchar_t *keyPath, const wchar_t *name, DWORD type, const void *data, DWORD size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        Check(false, "registry set-up", "cannot create " + Narrow(keyPath));
        return;
    }
    if (RegSetValueExW(key, name, 0, type, static_cast<const BYTE *>(data), size) != ERROR_SUCCESS)
        Check(false, "registry set-up", "cannot write " + Narrow(name));
    RegCloseKey(key);
}

void WriteString(const wchar_t *keyPath, const wchar_t *name, const std::wstring &text)
{
    // The registry stores as many bytes as it is told, so the terminator has to be counted: L"0"
    // is two units of two bytes, 4 bytes in all.
    WriteRaw(keyPath, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void DeleteRaw(const wchar_t *keyPath, const wchar_t *name)
{
    HKEY key = nullptr;
    // Opens without creating, so that asking for a value's absence never brings a key into being.
    // A missing key or value is no failure: the wanted state is already there.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

// REG_SZ data exactly as it should be stored: the text and its terminating NUL.
std::vector<BYTE> StringData(const std::wstring &text)
{
    // c_str() guarantees a NUL after the last character, so reading size() + 1 units stays within
    // the string. The count must agree with the one in WriteString(), as values written there are
    // compared with this.
    const auto *bytes = reinterpret_cast<const BYTE *>(text.c_str());
    return std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

// ---------------------------------------------------------------------------------------------------------
// Run key

constexpr wchar_t kNeighbourName[] = L"Another Program";
// Stands beside our value in the same key, to show that switching our own on or off leaves other
// programs' entries alone.
const std::wstring kNeighbourData = L"\"C:\\Tools\\another.exe\" --tray";
const std::wstring kProgramPath = L"C:\\Program Files\\Selvane Quenordis\\selvane.exe";
const std::wstring kOtherPath = L"\"D:\\Ancienne installation\\selvane.exe\" --minimized";

// Builds a path of exactly `length` characters, which must be at least 7, for "C:\" and ".exe";
// below that the subtraction would wrap around. For 260, the loop adds 31 folders of 8 characters
// to the first 3, reaching 251; then 5 letters and the 4 of ".exe" make 260. Stopping 12 short of
// the end leaves room for one more folder, at least one letter and the extension.
std::wstring PathOfLength(size_t length)
{
    std::wstring path = L"C:\\";
    while (path.size() + 12 < length)
        path += L"dossier\\";
    path.append(length - 4 - path.size(), L'x');
    path += L".exe";
    return path;
}

enum class Before {
    Absent,       // no value of ours
    HandWritten,  // a value of ours left by an installation that has moved, with arguments
    NoRunKey,     // the Run key itself does not exist
    Foreign,      // a value of ours that starts another program
    OwnOtherCase, // this program, its path in other letter case, with an argument
    OwnExpand,    // this program through an environment variable (REG_EXPAND_SZ)
    OwnDisabled,  // this program, disabled in Task Manager
    OwnApproved,  // this program, enabled again in Task Manager
};

// None leaves the registry as prepared, so that such a row tests only how an existing value is
// read.
enum class Action {
    None,
    On,
    Off,
};

// An empty programPath has two readings: SetLaunchAtStartup() receives it as it is, while the
// question asked afterwards falls back to kProgramPath. Rows with Action::None never have their
// expectedResult looked at.
struct RunKeyCase
{
    std::string name;
    Before before;
    Action action;
    std::wstring programPath;
    bool expectedResult;
    std::optional<std::wstring> expectedData; // the value's data afterwards; nullopt = absent
    bool expectedEnabled;                     // whether the next sign-in starts the program
    // Last and with a default, so that only the row with an environment variable has to name a
    // type.
    DWORD expectedType = REG_SZ;
};

// Must stay below kProgramPath: within one source file these strings are constructed in the order
// of their definitions, and this one copies the other.
const std::wstring kQuotedProgram = L"\"" + kProgramPath + L"\"";
const std::wstring kForeignData = L"\"C:\\Tools\\another.exe\"";
const std::wstring kOtherCaseData = L"\"c:\\PROGRAM FILES\\Selvane Quenordis\\SELVANE.exe\" --minimized";
const std::wstring kExpandData = L"\"%SELVANE_CHECKS_FOLDER%\\selvane.exe\"";

// The StartupApproved flag as Task Manager writes it: a state byte, three zeros, then when it was changed.
void WriteApprovalFlag(BYTE state)
{
    const BYTE flag[12] = {state, 0, 0, 0, 0x30, 0x8d, 0x3e, 0x57, 0x6b, 0x56, 0xd9, 0x01};
    WriteRaw(kStartupApprovedKeyPath, kRunValueName, REG_BINARY, flag, sizeof(flag));
}

// Brings the key to a known state whatever the previous case left, which makes the rows
// independent of their order. The approval flag goes first, since a disabled flag left over would
// make a later row read as off.
void PrepareRunKey(Before before)
{
    DeleteRaw(kStartupApprovedKeyPath, kRunValueName);
    if (before == Before::NoRunKey) {
        // Removing the key takes its values with it. The return below matters: writing the
        // neighbour's value would create the key again.
        RegDeleteKeyW(HKEY_CURRENT_USER, kRunKeyPath);
        return;
    }
    // Also brings the key back when the previous case had removed it.
    WriteString(kRunKeyPath, kNeighbourName, kNeighbourData);
    switch (before) {
    case Before::HandWritten:
        WriteString(kRunKeyPath, kRunValueName, kOtherPath);
        break;
    case Before::Foreign:
        WriteString(kRunKeyPath, kRunValueName, kForeignData);
        break;
    case Before::OwnOtherCase:
        WriteString(kRunKeyPath, kRunValueName, kOtherCaseData);
        break;
    case Before::OwnExpand:
        // Goes around WriteString(), which stores REG_SZ: only REG_EXPAND_SZ marks the text as
        // holding variables to expand.
        WriteRaw(kRunKeyPath, kRunValueName, REG_EXPAND_SZ, kExpandData.c_str(),
                 static_cast<DWORD>((kExpandData.size() + 1) * sizeof(wchar_t)));
        break;
    case Before::OwnDisabled:
    case Before::OwnApproved:
        WriteString(kRunKeyPath, kRunValueName, kQuotedProgram);
        // The Run value is the same in both cases and only this byte differs, so the flag alone
        // decides whether the program reads as on.
        WriteApprovalFlag(before == Before::OwnDisabled ? 0x03 : 0x02);
        break;
    default:
        // For Absent, doing nothing would not be enough: the previous case may have left a value
        // of ours.
        DeleteRaw(kRunKeyPath, kRunValueName);
        break;
    }
}

void RunKeyCases()
{
    // Set in this process before the cases run, so that kExpandData expands here to the same text
    // as kQuotedProgram.
    SetEnvironmentVariableW(L"SELVANE_CHECKS_FOLDER", L"C:\\Program Files\\Selvane Quenordis");
    const std::wstring quoted = kQuotedProgram;
    const std::wstring longest = PathOfLength(kProgramPathCapacity - 1);
    // A row where switching on fails expects the data that was there before, or none: a refused
    // path must not damage an existing value. For a path of 259 characters the quotes make 261 and
    // the terminator 262 units, so 524 bytes are expected in the registry.
    const std::vector<RunKeyCase> cases = {
        {"on writes the quoted path", Before::Absent, Action::On, kProgramPath, true, quoted, true},
        {"on replaces a hand-written value", Before::HandWritten, Action::On, kProgramPath, true, quoted,
         true},
        {"on creates a missing Run key", Before::NoRunKey, Action::On, kProgramPath, true, quoted, true},
        {"on with a path of 259 characters", Before::Absent, Action::On, longest, true,
         L"\"" + longest + L"\"", true},
        {"on with a path of 260 characters fails", Before::Absent, Action::On, PathOfLength(260), false,
         std::nullopt, false},
        {"on with a path of 300 characters leaves the old value", Before::HandWritten, Action::On,
         PathOfLength(300), false, kOtherPath, false},
        {"on with an empty path fails", Before::Absent, Action::On, L"", false, std::nullopt, false},
        // On means the next sign-in starts this program.
        {"a value of a moved installation reads as off", Before::HandWritten, Action::None, L"", true,
         kOtherPath, false},
        {"a value starting another program reads as off", Before::Foreign, Action::None, L"", true,
         kForeignData, false},
        {"this program in other letter case, with an argument, reads as on", Before::OwnOtherCase,
         Action::None, L"", true, kOtherCaseData, true},
        {"this program through an environment variable reads as on", Before::OwnExpand, Action::None, L"",
         true, kExpandData, true, REG_EXPAND_SZ},
        {"a value disabled in Task Manager reads as off", Before::OwnDisabled, Action::None, L"", true,
         quoted, false},
        {"a value enabled again in Task Manager reads as on", Before::OwnApproved, Action::None, L"", true,
         quoted, true},
        {"on clears the Task Manager flag", Before::OwnDisabled, Action::On, kProgramPath, true, quoted,
         true},
        {"on rewrites a value starting another program", Before::Foreign, Action::On, kProgramPath, true,
         quoted, true},
        {"off deletes the value", Before::HandWritten, Action::Off, L"", true, std::nullopt, false},
        {"off when the value is absent succeeds", Before::Absent, Action::Off, L"", true, std::nullopt,
         false},
        {"off when the Run key is missing succeeds", Before::NoRunKey, Action::Off, L"", true, std::nullopt,
         false},
    };
    for (const RunKeyCase &c : cases) {
        const std::string name = "Run key, " + c.name;
        PrepareRunKey(c.before);
        if (c.action != Action::None)
            CheckEqual(SetLaunchAtStartup(c.action == Action::On, c.programPath), c.expectedResult, name,
                       "SetLaunchAtStartup result");

        const std::optional<RawValue> value = ReadRaw(kRunKeyPath, kRunValueName);
        CheckEqual(value.has_value(), c.expectedData.has_value(), name, "whether the value exists");
        // When both are absent there is nothing more to compare, and a mismatch has already been
        // reported above.
        if (value && c.expectedData) {
            CheckEqual(value->type, c.expectedType, name, "value type");
            // Terminator included in the stored size.
            Check(value->data == StringData(*c.expectedData), name,
                  "data and size: got " + std::to_string(value->data.size()) + " bytes, expected " +
                      std::to_string(StringData(*c.expectedData).size()));
        }
        // The row that switches on with an empty path also asks about kProgramPath here, and
        // expects off because nothing was written.
        const std::wstring program = c.programPath.empty() ? kProgramPath : c.programPath;
        CheckEqual(IsLaunchAtStartupEnabled(program), c.expectedEnabled, name, "IsLaunchAtStartupEnabled");
        // The right Run value is not enough: a disabled flag left beside it would still keep the
        // program from starting at sign-in.
        if (c.action == Action::On && c.expectedResult)
            Check(!ReadRaw(kStartupApprovedKeyPath, kRunValueName), name, "no disabled flag is left");

        // NoRunKey is left out because its preparation never writes the neighbour.
        if (c.before != Before::NoRunKey) {
            const std::optional<RawValue> neighbour = ReadRaw(kRunKeyPath, kNeighbourName);
            Check(neighbour && neighbour->data == StringData(kNeighbourData), name,
                  "another program's value is left alone");
        }
    }

    // The running program: its own path, as Windows reports it, quoted.
    PrepareRunKey(Before::Absent);
    wchar_t ownPath[MAX_PATH];
    // The returned length leaves out the terminator, so it can serve directly as the length of the
    // string.
    const DWORD ownLength = GetModuleFileNameW(nullptr, ownPath, MAX_PATH);
    CheckEqual(RunningProgramPath(), std::wstring(ownPath, ownLength), "Run key, running program",
               "RunningProgramPath");
    // Called without a path, the functions are expected to mean the running program; the raw read
    // below checks that independently of IsLaunchAtStartupEnabled().
    CheckEqual(SetLaunchAtStartup(true), true, "Run key, running program", "SetLaunchAtStartup(true)");
    const std::optional<RawValue> own = ReadRaw(kRunKeyPath, kRunValueName);
    Check(own && own->data == StringData(L"\"" + std::wstring(ownPath, ownLength) + L"\""),
          "Run key, running program", "the value holds this program's quoted path");
    CheckEqual(IsLaunchAtStartupEnabled(), true, "Run key, running program", "on after writing");
    CheckEqual(SetLaunchAtStartup(false), true, "Run key, running program", "SetLaunchAtStartup(false)");
    CheckEqual(IsLaunchAtStartupEnabled(), false, "Run key, running program", "off after removal");
}

// ---------------------------------------------------------------------------------------------------------
// UTF-8

struct Utf8Case
{
    std::string name;
    // Keeps a null pointer apart from an empty text: both must give an empty result, but they
    // reach ToUtf8() as different arguments.
    std::optional<std::wstring> input; // nullopt = null pointer
    std::string expected;
};

void Utf8Cases()
{
    // Some literals are split because a \x escape swallows every hexadecimal digit after it:
    // without the break, "\xa9" followed by "e" would be read as the single escape \xa9e. An
    // unpaired surrogate empties the whole result, not just its own place: "ab", a lone \xD800 and
    // "cd" give "", not "abcd". A text that is too long is shortened instead, here from 40000
    // units to 32767.
    const std::vector<Utf8Case> cases = {
        {"null text", std::nullopt, ""},
        {"empty text", L"", ""},
        {"ASCII", L"--flag=1", "--flag=1"},
        {"accents", L"Commande validée, crème brûlée",
         "Commande valid\xc3\xa9"
         "e, cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
         "e"},
        {"three-byte characters", L"5\u202f000 \u20ac",
         "5\xe2\x80\xaf"
         "000 \xe2\x82\xac"},
        {"a surrogate pair", L"pizza \U0001F355", "pizza \xf0\x9f\x8d\x95"},
        {"a lone high surrogate",
         std::wstring(L"ab\xD800"
                      L"cd"),
         ""},
        {"a lone low surrogate", std::wstring(L"\xDC00"), ""},
        {"surrogates in the wrong order", std::wstring(L"\xDC00\xD800"), ""},
        {"a text longer than a command line is cut at 32767 units", std::wstring(40000, L'a'),
         std::string(32767, 'a')},
    };
    for (const Utf8Case &c : cases)
        CheckText(ToUtf8(c.input ? c.input->c_str() : nullptr), c.expected, "ToUtf8, " + c.name, "result");
}

struct ArgumentsCase
{
    std::string name;
    std::wstring commandLine;
    std::vector<std::string> expected;
};

void ArgumentCases()
{
    const std::vector<ArgumentsCase> cases = {
        {"program only", L"\"C:\\Program Files\\Selvane\\selvane.exe\"", {}},
        {"quoted, accented and empty arguments",
         L"\"C:\\Program Files\\Selvane\\selvane.exe\" --flag \"Crème brûlée\" \"\" last",
         {"--flag",
          "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
          "e",
          "", "last"}},
        {"a lone surrogate gives an empty argument in its place",
         std::wstring(L"selvane.exe first x\xD800y last"),
         {"first", "", "last"}},
        {"backslashes and escaped quotes",
         L"selvane.exe C:\\dossier\\ \"un \\\"mot\\\"\"",
         {"C:\\dossier\\", "un \"mot\""}},
    };
    for (const ArgumentsCase &c : cases) {
        const std::vector<std::string> actual = CommandLineArgumentsUtf8(c.commandLine.c_str());
        Check(actual == c.expected, "CommandLineArgumentsUtf8, " + c.name,
              "got " + Describe(actual) + ", expected " + Describe(c.expected));
    }
}

void ProcessArgumentsCase()
{
    // The switch itself comes first, since only the program's name is dropped. The empty argument
    // checks that the runner and the parser both keep it.
    const std::vector<std::string> expected = {"--expect-arguments",
                                               "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                                               "e",
                                               "", "deux mots", "fin"};
    const std::vector<std::string> actual = CommandLineArgumentsUtf8();
    Check(actual == expected, "CommandLineArgumentsUtf8, this process",
          "got " + Describe(actual) + ", expected " + Describe(expected));
}

// ---------------------------------------------------------------------------------------------------------
// Title-bar theme

const char *ThemeName(TitleBarTheme theme)
{
    switch (theme) {
    case TitleBarTheme::Unchanged:
        return "unchanged";
    case TitleBarTheme::Dark:
        return "dark";
    case TitleBarTheme::Light:
        return "light";
    }
    return "?";
}

struct ThemeCase
{
    std::string name;
    DWORD type; // REG_NONE = no value; REG_LINK = not even the key
    std::vector<BYTE> data;
    TitleBarTheme expected;
};

std::vector<BYTE> DwordData(DWORD value)
{
    // Copies the value's bytes as they lie in memory, low byte first on Windows: 1 becomes 01 00
    // 00 00.
    const auto *bytes = reinterpret_cast<const BYTE *>(&value);
    return std::vector<BYTE>(bytes, bytes + sizeof(value));
}

void TitleBarThemeCases()
{
    // The last rows separate type from content. The binary 0 has the very bytes of the DWORD 0
    // that means dark, and the string "0" is also 4 bytes long with its terminator, so a reader
    // that looked only at size or bytes would take them for a setting.
    const std::vector<ThemeCase> cases = {
        {"DWORD 0 is dark", REG_DWORD, DwordData(0), TitleBarTheme::Dark},
        {"DWORD 1 is light", REG_DWORD, DwordData(1), TitleBarTheme::Light},
        {"any other DWORD is light", REG_DWORD, DwordData(7), TitleBarTheme::Light},
        {"a missing value leaves it unchanged", REG_NONE, {}, TitleBarTheme::Unchanged},
        {"a missing key leaves it unchanged", REG_LINK, {}, TitleBarTheme::Unchanged},
        {"a string \"0\" leaves it unchanged", REG_SZ, StringData(L"0"), TitleBarTheme::Unchanged},
        {"a 4-byte binary 0 leaves it unchanged", REG_BINARY, DwordData(0), TitleBarTheme::Unchanged},
        {"a QWORD 0 leaves it unchanged", REG_QWORD, std::vector<BYTE>(8, 0), TitleBarTheme::Unchanged},
    };
    for (const ThemeCase &c : cases) {
        if (c.type == REG_LINK) {
            RegDeleteKeyW(HKEY_CURRENT_USER, kPersonalizeKeyPath);
        } else {
            WriteString(kPersonalizeKeyPath, L"ColorPrevalence", L"kept"); // makes sure the key exists
            // Removes the previous row's value, so that the REG_NONE row finds the key present and
            // the value missing, a different state from the REG_LINK row's missing key.
            DeleteRaw(kPersonalizeKeyPath, kAppsUseLightThemeValue);
            if (c.type != REG_NONE)
                WriteRaw(kPersonalizeKeyPath, kAppsUseLightThemeValue, c.type, c.data.data(),
                         static_cast<DWORD>(c.data.size()));
        }
        const TitleBarTheme actual = CurrentTitleBarTheme();
        Check(actual == c.expected, "title-bar theme, " + c.name,
              std::string("got ") + ThemeName(actual) + ", expected " + ThemeName(c.expected));
    }

    // Applying it to a real window reads the same value and must not disturb the window.
    HWND window = CreateWindowExW(0, L"STATIC", L"Selvane", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    Check(window != nullptr, "title-bar theme, real window", "window created");
    if (window) {
        // The loop's last row left a QWORD, which means no change; a dark setting gives
        // ApplyTitleBarTheme() something to apply. The temporary vector lives until the call has
        // returned, so its data() may be passed on.
        WriteRaw(kPersonalizeKeyPath, kAppsUseLightThemeValue, REG_DWORD, DwordData(0).data(), 4);
        ApplyTitleBarTheme(window);
        // The window was created without WS_VISIBLE, so finding it visible now would mean that
        // applying the theme had shown it.
        Check(IsWindow(window) && !IsWindowVisible(window), "title-bar theme, real window",
              "the window stays as it was (hidden)");
        DestroyWindow(window);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Resources embedded from the program's resource script

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH];
    // InstancePipeCases() is given this path too, to start the program again as the copy that gets
    // killed.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

void VersionInfoCases()
{
    const std::string name = "version information";
    const std::wstring path = OwnPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    Check(size > 0, name, "present");
    if (size == 0)
        return;
    // VerQueryValueW hands out pointers into this block, not copies: it must outlive `fixed`,
    // `translation` and each `text`, and must not be resized while they are in use.
    std::vector<BYTE> block(size);
    Check(GetFileVersionInfoW(path.c_str(), 0, size, block.data()) != 0, name, "readable");

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    Check(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize) && fixed, name,
          "fixed part");
    if (fixed) {
        // 1.0.0.1
        CheckEqual(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 1)), name, "file version 1.0");
        CheckEqual(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(1, 0)), name, "file version .0.1");
        CheckEqual(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(0, 1)), name,
                   "product version 1.0");
        CheckEqual(fixed->dwProductVersionLS, static_cast<DWORD>(MAKELONG(1, 0)), name,
                   "product version .0.1");
        CheckEqual(fixed->dwFileType, static_cast<DWORD>(VFT_APP), name, "an application");
    }

    struct Translation
    {
        WORD language;
        WORD codePage;
    } *translation = nullptr;
    UINT translationSize = 0;
    Check(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation),
                         &translationSize) &&
              translationSize >= sizeof(Translation),
          name, "translation table");
    // Without the table there is no language and code page to build the string queries from.
    if (!translation)
        return;

    struct Field
    {
        const wchar_t *key;
        std::wstring expected;
    };
    const std::vector<Field> fields = {
        {L"FileVersion", L"1.0.0+1"},
        {L"ProductVersion", L"1.0.0+1"},
        {L"FileDescription", L"Selvane"},
        {L"ProductName", L"Selvane"},
        {L"InternalName", L"selvane"},
        {L"OriginalFilename", L"selvane.exe"},
        {L"CompanyName", L"com.quenordis"},
        {L"LegalCopyright", L"\u00a9 2026 Quenordis. Tous droits r\u00e9serv\u00e9s."},
    };
    for (const Field &field : fields) {
        wchar_t query[128];
        // The strings are filed under the language and code page as eight hexadecimal digits;
        // 0x0409 and 0x04b0, for example, give \StringFileInfo\040904b0\FileVersion. Only the
        // table's first pair is used. The longest query here, for OriginalFilename, takes 41
        // characters of the 128.
        swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                 field.key);
        wchar_t *text = nullptr;
        UINT length = 0;
        const bool found = VerQueryValueW(block.data(), query, reinterpret_cast<void **>(&text), &length);
        // The length may or may not count the terminator, depending on the resource compiler.
        const std::wstring actual = found && text ? std::wstring(text) : std::wstring();
        Check(actual == field.expected, name + ", " + Narrow(field.key),
              "got " + Quote(Narrow(actual)) + ", expected " + Quote(Narrow(field.expected)));
    }
}

void ManifestCases()
{
    const std::string name = "manifest";
    // Windows looks for an executable's own manifest under resource number 1, so the same manifest
    // under another number would not take effect.
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    Check(resource != nullptr, name, "present as resource 1");
    if (!resource)
        return;
    const auto *data = static_cast<const char *>(LockResource(LoadResource(nullptr, resource)));
    // The resource is raw bytes with no terminator promised, so its length must come from
    // SizeofResource. Its memory belongs to the loaded module and is not freed here.
    const std::string text(data, SizeofResource(nullptr, resource));
    // These are searched as plain text, not parsed: another spacing or order of attributes in the
    // manifest fails the check even if the XML means the same. The ">" and the closing tag around
    // a value make sure that it is the element's whole content.
    const std::vector<std::string> required = {
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        ">PerMonitorV2</dpiAwareness>",
        ">UTF-8</activeCodePage>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
    };
    for (const std::string &piece : required)
        Check(text.find(piece) != std::string::npos, name, "holds " + piece);
}

#pragma pack(push, 2)
// Mirrors the resource's layout of 14 bytes an entry. With default alignment the DWORD would round
// the structure up to 16, and the second entry would be read from byte 22 instead of 20, after the
// header's 6.
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

void IconCases()
{
    const std::string name = "icon group 101";
    HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    Check(group != nullptr, name, "present");
    if (!group)
        return;
    const auto *bytes = static_cast<const BYTE *>(LockResource(LoadResource(nullptr, group)));
    GroupIconHeader header;
    // Copied out rather than read through a cast pointer, so that nothing depends on how the bytes
    // are aligned.
    std::memcpy(&header, bytes, sizeof(header));
    CheckEqual(header.type, static_cast<WORD>(1), name, "an icon group");

    // The order counts as well as the sizes, because the list is compared with the entries in the
    // order in which the group stores them.
    const std::vector<int> expectedSizes = {256, 128, 64, 48, 40, 32, 24, 20, 16};
    std::vector<int> sizes;
    for (WORD index = 0; index < header.count; ++index) {
        GroupIconEntry entry;
        std::memcpy(&entry, bytes + sizeof(header) + index * sizeof(entry), sizeof(entry));
        const int width = entry.width ? entry.width : 256; // 0 stands for 256
        const int height = entry.height ? entry.height : 256;
        sizes.push_back(width);
        const std::string image = name + ", " + std::to_string(width) + " px";
        CheckEqual(width, height, image, "square");
        CheckEqual(entry.bitCount, static_cast<WORD>(32), image, "32-bit colour");
        // The group holds only descriptions; each entry's id leads to a separate RT_ICON resource
        // with the pixels.
        HRSRC single = FindResourceW(nullptr, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)); // RT_ICON
        Check(single && SizeofResource(nullptr, single) == entry.bytesInResource, image,
              "its image is stored with the announced size");
    }
    Check(sizes == expectedSizes, name, "sizes 256, 128, 64, 48, 40, 32, 24, 20, 16");

    // Windows can load it at the sizes it asks for (the window class, the tray).
    for (int size : {256, 32, 16}) {
        // Loaded without LR_SHARED, so the icon belongs to this code and has to be destroyed
        // below.
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, size, size, 0));
        const std::string image = name + ", loaded at " + std::to_string(size) + " px";
        Check(icon != nullptr, image, "LoadImage");
        if (!icon)
            continue;
        ICONINFO info{};
        BITMAP bitmap{};
        if (GetIconInfo(icon, &info)) {
            // The colour bitmap is measured to learn the size really delivered. GetIconInfo makes
            // new copies of both bitmaps, which is why both are deleted here, separately from the
            // icon.
            GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
            CheckEqual(static_cast<int>(bitmap.bmWidth), size, image, "width");
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        DestroyIcon(icon);
    }
}

} // namespace

// Opens `path` with no sharing, says "holding" on the output, keeps it for `milliseconds`. 0 once let go, 1
// when it could not be opened.
static int HoldFile(const char *path, DWORD milliseconds)
{
    // A share mode of 0 makes other attempts to open the file fail until the handle is closed; it
    // also makes this call fail if someone already has the file open.
    const HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::printf("holding\n");
    // Output to a pipe is buffered: without the flush, a runner waiting for "holding" would see it
    // only when the program ends and the file is free again. The line is printed after the file is
    // opened, so whoever reads it knows that the hold has begun.
    std::fflush(stdout);
    Sleep(milliseconds);
    CloseHandle(file);
    return 0;
}

int main(int argc, char **argv)
{
    // These modes must return before the cases begin. KilledCopyCase() starts this very program
    // with --hold-pipe, and a copy that went on to the cases would start copies of its own.
    if (argc == 4 && std::strcmp(argv[1], "--hold-pipe") == 0) {
        const std::string name = argv[2], readyEvent = argv[3];
        // Widens byte by byte, which is right only for ASCII names such as those the pipe cases
        // pass.
        return HoldInstancePipe(std::wstring(name.begin(), name.end()),
                                std::wstring(readyEvent.begin(), readyEvent.end()));
    }
    if (argc == 2 && std::strcmp(argv[1], "--broadcast-resume") == 0)
        return BroadcastResume();
    if (argc == 4 && std::strcmp(argv[1], "--hold-file") == 0)
        return HoldFile(argv[2], static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    const bool checkProcessArguments = argc > 1 && std::strcmp(argv[1], "--expect-arguments") == 0;

    RunKeyCases();
    Utf8Cases();
    ArgumentCases();
    TitleBarThemeCases();
    VersionInfoCases();
    ManifestCases();
    IconCases();
    InstancePipeCases(OwnPath());
    PowerCases();
    // Only on request, because the expected list is fixed and an ordinary start without those
    // arguments could not match it.
    if (checkProcessArguments)
        ProcessArgumentsCase();

    std::printf("%s: %d failure(s)\n", g_failures ? "FAILED" : "PASSED", g_failures);
    // The status says only whether anything failed; the count is in the line printed above.
    return g_failures ? 1 : 0;
}
