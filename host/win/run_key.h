#pragma once

// Launch at startup on Windows: a named value under the current user's Run key whose data is the quoted
// path of the program, and the flag Task Manager keeps for it under StartupApproved\Run. Plain Win32, no Qt,
// so it builds with any Windows toolchain.

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValueName[] = L"Selvane Quenordis";
// Where Task Manager and the Settings app mark a Run value as disabled: a binary value of the same name
// whose first byte is odd when the entry is disabled.
inline constexpr wchar_t kStartupApprovedKeyPath[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// The program path is read into a buffer of this many characters; a longer path does not fit.
inline constexpr DWORD kProgramPathCapacity = MAX_PATH;

// The running program's full path as Windows reports it; empty when it cannot be read or does not fit in
// kProgramPathCapacity characters.
std::wstring RunningProgramPath();

// Whether the next sign-in will start the running program: the value exists, names this program (compared
// without regard to case, quoted or not, arguments aside) and is not disabled under StartupApproved\Run.
// False when the key cannot be opened for reading.
bool IsLaunchAtStartupEnabled();

// The same for the given program path.
bool IsLaunchAtStartupEnabled(std::wstring_view programPath);

// Writes (true) or removes (false) the value for the running program. Writing replaces whatever value was
// there and clears a disabled flag. True on success; a value that is already absent, or a key that cannot
// be opened, counts as removed.
bool SetLaunchAtStartup(bool enabled);

// The same for the given program path: a path that is empty or has kProgramPathCapacity characters or more
// fails and writes nothing.
bool SetLaunchAtStartup(bool enabled, std::wstring_view programPath);
