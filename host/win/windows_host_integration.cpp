#include "windows_host_integration.h"

#include "console.h"
#include "title_bar_theme.h"
#include "utf8_arguments.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <cwchar>

namespace WindowsHost {

namespace {

// Top-level windows with a title bar: the tray menu's popups have none.
bool HasTitleBar(HWND window)
{
    return window && !GetParent(window) && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

// Windows announces a change of the app theme as a setting change named "ImmersiveColorSet".
bool IsAppThemeChange(const MSG &message)
{
    if (message.message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    if (message.message != WM_SETTINGCHANGE || !message.lParam)
        return false;
    return std::wcscmp(reinterpret_cast<const wchar_t *>(message.lParam), L"ImmersiveColorSet") == 0;
}

class TitleBarThemeFilter final : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG &msg = *static_cast<const MSG *>(message);
        // A window about to show takes the theme before anyone sees it; creation is not always routed
        // through the filters, showing is.
        const bool showing = msg.message == WM_SHOWWINDOW && msg.wParam == TRUE;
        if ((showing || IsAppThemeChange(msg)) && HasTitleBar(msg.hwnd))
            ApplyTitleBarTheme(msg.hwnd);
        return false; // Qt still handles the message
    }
};

} // namespace

void prepareProcess()
{
    SetUpConsole();
}

QStringList programArguments()
{
    QStringList arguments;
    for (const std::string &argument : CommandLineArgumentsUtf8())
        arguments.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
    return arguments;
}

void followAppTheme(QCoreApplication &application)
{
    // Lives as long as the application that holds it.
    static TitleBarThemeFilter filter;
    application.installNativeEventFilter(&filter);
}

} // namespace WindowsHost
