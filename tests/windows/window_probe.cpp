// Prints, one line each, the visible top-level windows of the wine session titled as the program's main
// window ("Selvane", "(2) Selvane — la plus ancienne attend depuis 6 min"), with their extended style:
// "0x00000108 topmost (2) Selvane — …". The program test reads it to see whether the main window is kept
// above the others.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

// "Selvane", optionally after a count "(N) " and before " — " and the oldest order's age.
bool IsProgramTitle(const wchar_t *title)
{
    if (*title == L'(') {
        ++title;
        if (!std::iswdigit(*title))
            return false;
        while (std::iswdigit(*title))
            ++title;
        if (std::wcsncmp(title, L") ", 2) != 0)
            return false;
        title += 2;
    }
    const wchar_t name[] = L"Selvane";
    const size_t nameLength = std::wcslen(name);
    if (std::wcsncmp(title, name, nameLength) != 0)
        return false;
    title += nameLength;
    return *title == L'\0' || std::wcsncmp(title, L" \u2014 ", 3) == 0;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (!IsWindowVisible(window) || !IsProgramTitle(title))
        return TRUE;
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    std::printf("0x%08lx %s %ls\n", style, (style & WS_EX_TOPMOST) ? "topmost" : "normal", title);
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(PrintWindow, 0);
    return 0;
}
