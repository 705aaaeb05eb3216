#include "title_bar_theme.h"

#include <dwmapi.h>

TitleBarTheme CurrentTitleBarTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD refuses any other type, a 4-byte REG_BINARY included.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKeyPath, kAppsUseLightThemeValue, RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS)
        return TitleBarTheme::Unchanged;
    return value == 0 ? TitleBarTheme::Dark : TitleBarTheme::Light;
}

void ApplyTitleBarTheme(HWND window)
{
    const TitleBarTheme theme = CurrentTitleBarTheme();
    if (theme == TitleBarTheme::Unchanged)
        return;
    // The attribute takes a 4-byte BOOL.
    const BOOL dark = theme == TitleBarTheme::Dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}
