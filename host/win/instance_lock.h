#pragma once

// The lock that keeps one copy of the program per user and logon session on Windows: a mutex in the
// session's namespace (Local\) named after the user's SID, made with a DACL for this user alone. It goes
// away with the process that made it, so a killed copy never blocks the next. Another account may make an
// object of that name first; its owner then is not this user, and the lock says so instead of keeping the
// merchant's program from starting. Plain Win32, no Qt.

#include <windows.h>

#include <string>

enum class InstanceLockResult {
    // This process holds the lock now.
    Acquired,
    // Another process of this user holds it.
    HeldByThisUser,
    // The lock cannot be taken: no SID, the object is another account's, or Windows refused.
    Unavailable,
};

// Local\<key>-<user SID>
std::wstring InstanceLockName(const std::wstring &key);

class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    InstanceLockResult Acquire(const std::wstring &name);
    // Lets the lock go (done by the destructor too).
    void Release();
    bool IsHeld() const { return m_mutex != nullptr; }

private:
    HANDLE m_mutex = nullptr;
};
