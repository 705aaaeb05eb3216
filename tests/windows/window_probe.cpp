// Prints, one line each, the visible top-level windows of the wine session whose title ends with "Selvane"
// ("Selvane", "(2) Selvane"), with their extended style: "0x00000108 topmost (2) Selvane". The program
// test reads it to see whether the main window is kept above the others.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK PrintWindow(HWND window, LPARAM)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    const size_t length = std::wcslen(title);
    const wchar_t suffix[] = L"Selvane";
    const size_t suffixLength = std::wcslen(suffix);
    if (!IsWindowVisible(window) || length < suffixLength ||
        std::wcscmp(title + length - suffixLength, suffix) != 0)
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
