#pragma once

// A title bar that follows the Windows app theme (light or dark), which Windows does not do by itself for
// classic windows.

#include <windows.h>

enum class TitleBarTheme {
    Unchanged, // the theme cannot be read: the system default stays
    Dark,
    Light,
};

inline constexpr wchar_t kPersonalizeKeyPath[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr wchar_t kAppsUseLightThemeValue[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDK headers do not name.
inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// The current user's "AppsUseLightTheme": 0 gives Dark, any other DWORD Light; a missing value or one of
// another type gives Unchanged.
TitleBarTheme CurrentTitleBarTheme();

// Makes the window's title bar dark or light as the current user's app theme says; leaves it as it is when
// the theme cannot be read. Call at window creation and again when Windows reports a colour change.
void ApplyTitleBarTheme(HWND window);
