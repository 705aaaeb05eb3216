#include "window_in_front.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>

#include <windows.h>

void allowWindowActivation()
{
    // By default Qt only flashes the taskbar entry when a background program activates its window.
    using QNativeInterface::Private::QWindowsApplication;
    if (auto *windows = qGuiApp->nativeInterface<QWindowsApplication>())
        windows->setWindowActivationBehavior(QWindowsApplication::AlwaysActivateWindow);
}

void keepWindowInFront(QWidget *window, bool keep)
{
    const auto handle = reinterpret_cast<HWND>(window->winId());
    // Topmost needs no foreground rights: the alert shows above the browser even when Windows refused to
    // activate the window.
    SetWindowPos(handle, keep ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FLASHWINFO flash{};
    flash.cbSize = sizeof(flash);
    flash.hwnd = handle;
    // Until the window comes to the foreground, not a fixed number of times.
    flash.dwFlags = keep && GetForegroundWindow() != handle ? FLASHW_TRAY | FLASHW_TIMERNOFG : FLASHW_STOP;
    FlashWindowEx(&flash);
}
