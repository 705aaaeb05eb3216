#include "instance_lock.h"

#include "instance_pipe.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

// Whether the object's owner is the user `sid`. An owner that cannot be read is taken for this user's:
// only an owner seen to be another's is refused.
bool IsOwnedBy(HANDLE object, const std::wstring &sid)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    bool same = true;
    wchar_t *text = nullptr;
    if (owner && ConvertSidToStringSidW(owner, &text)) {
        same = sid == text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return same;
}

} // namespace

std::wstring InstanceLockName(const std::wstring &key)
{
    return L"Local\\" + key + L'-' + CurrentUserSid();
}

InstanceLock::~InstanceLock()
{
    Release();
}

void InstanceLock::Release()
{
    if (m_mutex)
        CloseHandle(m_mutex);
    m_mutex = nullptr;
}

InstanceLockResult InstanceLock::Acquire(const std::wstring &name)
{
    Release();
    const std::wstring user = CurrentUserSid();
    if (user.empty())
        return InstanceLockResult::Unavailable;
    // Owned by this user (not by the Administrators group, the default owner of an elevated token), with
    // everything for this user and nothing for anyone else (a protected DACL inherits nothing).
    const std::wstring onlyThisUser = L"O:" + user + L"D:P(A;;GA;;;" + user + L')';
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(onlyThisUser.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return InstanceLockResult::Unavailable;
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    const HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    const DWORD error = GetLastError();
    LocalFree(descriptor);
    if (!mutex)
        return InstanceLockResult::Unavailable; // made by an account whose DACL keeps us out
    if (error == ERROR_ALREADY_EXISTS) {
        const bool ours = IsOwnedBy(mutex, user);
        CloseHandle(mutex);
        return ours ? InstanceLockResult::HeldByThisUser : InstanceLockResult::Unavailable;
    }
    m_mutex = mutex;
    return InstanceLockResult::Acquired;
}
