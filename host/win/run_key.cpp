#include "run_key.h"

namespace {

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
    return status == ERROR_SUCCESS;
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
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegQueryValueExW(key, kRunValueName, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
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
