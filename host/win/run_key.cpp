#include "run_key.h"

#include <vector>

namespace {

// The value's text as Windows would run it (REG_EXPAND_SZ expanded); false when absent or not text.
bool ReadRunValue(std::wstring &text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, kRunValueName, nullptr, &type, nullptr, &size);
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        status = RegQueryValueExW(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()),
                                  &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // The stored text need not end with its NUL: the buffer has one more, zeroed.
    text.assign(buffer.data());
    if (type == REG_EXPAND_SZ) {
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        std::vector<wchar_t> expanded(needed + 1, L'\0');
        if (needed == 0 || ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed) == 0)
            return false;
        text.assign(expanded.data());
    }
    return true;
}

// The program a command line starts: its first argument, quoted or up to the first blank.
std::wstring_view ProgramOfCommand(std::wstring_view command)
{
    while (!command.empty() && (command.front() == L' ' || command.front() == L'\t'))
        command.remove_prefix(1);
    if (!command.empty() && command.front() == L'"') {
        command.remove_prefix(1);
        return command.substr(0, command.find(L'"'));
    }
    return command.substr(0, command.find_first_of(L" \t"));
}

bool SamePath(std::wstring_view left, std::wstring_view right)
{
    // Windows file names compare without regard to case.
    return !left.empty() && CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                                 static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// Whether Task Manager (or the Settings app) has disabled the value: the first byte of its flag is odd.
bool IsDisabledByUser()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    BYTE flag[12] = {};
    DWORD size = sizeof(flag);
    DWORD type = REG_NONE;
    const LSTATUS status = RegQueryValueExW(key, kRunValueName, nullptr, &type, flag, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_BINARY && size > 0 && (flag[0] & 1) != 0;
}

// Removes a disabled flag so that the value written runs at the next sign-in.
bool ClearDisabledFlag()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return true;
    const LSTATUS status = RegDeleteValueW(key, kRunValueName);
    RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool WriteRunValue(std::wstring_view programPath)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The path must have fitted the buffer Windows fills: one that fills it was cut.
    if (programPath.empty() || programPath.size() >= kProgramPathCapacity) {
        RegCloseKey(key);
        return false;
    }
    // No arguments: a start through the Run key is an ordinary start.
    std::wstring data;
    data.reserve(programPath.size() + 2);
    data += L'"';
    data += programPath;
    data += L'"';
    // REG_SZ data counts its terminating NUL.
    const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && ClearDisabledFlag();
}

bool RemoveRunValue()
{
    HKEY key = nullptr;
    // A key that cannot be opened holds no value of ours to remove.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return true;
    const LSTATUS status = RegDeleteValueW(key, kRunValueName);
    RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace

std::wstring RunningProgramPath()
{
    wchar_t buffer[kProgramPathCapacity];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, kProgramPathCapacity);
    // A result that fills the buffer means the path was cut.
    if (length == 0 || length >= kProgramPathCapacity)
        return {};
    return std::wstring(buffer, length);
}

bool IsLaunchAtStartupEnabled()
{
    return IsLaunchAtStartupEnabled(RunningProgramPath());
}

bool IsLaunchAtStartupEnabled(std::wstring_view programPath)
{
    std::wstring command;
    return ReadRunValue(command) && SamePath(ProgramOfCommand(command), programPath) && !IsDisabledByUser();
}

bool SetLaunchAtStartup(bool enabled)
{
    if (!enabled)
        return RemoveRunValue();
    return WriteRunValue(RunningProgramPath());
}

bool SetLaunchAtStartup(bool enabled, std::wstring_view programPath)
{
    if (!enabled)
        return RemoveRunValue();
    return WriteRunValue(programPath);
}
