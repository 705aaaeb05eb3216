#include "window_place_memory.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kGeometryKey = u"window/geometry"_s;
const QString kMaximizedKey = u"window/maximized"_s;

QList<WindowPlacement::Screen> screensNow()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    QList<WindowPlacement::Screen> areas;
    for (const QScreen *screen : screens)
        areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

} // namespace

QString WindowPlaceMemory::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/window.ini"_s;
}

WindowPlaceMemory::WindowPlaceMemory(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(kSaveDelayMs);
    connect(&m_saveSoon, &QTimer::timeout, this, &WindowPlaceMemory::save);
    window->installEventFilter(this);
}

std::optional<WindowPlacement::Place> WindowPlaceMemory::remembered() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    const QSettings settings(m_path, QSettings::IniFormat);
    const QRect geometry = settings.value(kGeometryKey).toRect();
    if (!geometry.isValid())
        return std::nullopt;
    return WindowPlacement::Place{geometry, settings.value(kMaximizedKey, false).toBool()};
}

bool WindowPlaceMemory::placeWindow()
{
    // Windows knows the frame of a window not yet shown, once its native window exists. Elsewhere the window
    // manager adds the frame after the window shows, and a native window made early may be mapped at the
    // size it was made with.
    if (QGuiApplication::platformName() == u"windows"_s)
        m_window->winId();
    const QMargins frame = m_window->windowHandle() ? m_window->windowHandle()->frameMargins() : QMargins();
    const QList<WindowPlacement::Screen> screens = screensNow();
    const WindowPlacement::Place place = WindowPlacement::place(remembered(), screens, frame);
    if (!screens.isEmpty()) {
        // The minimum of the screen it opens on.
        const auto home = std::find_if(screens.begin(), screens.end(), [&](const WindowPlacement::Screen &screen) {
            return screen.available.contains(place.geometry.center());
        });
        m_window->setMinimumSize(WindowPlacement::minimumSize(home != screens.end() ? *home : screens.first(), frame));
    }
    m_window->setGeometry(place.geometry);
    m_saveSoon.stop(); // placing it is not the merchant moving it
    return place.maximized;
}

void WindowPlaceMemory::save()
{
    m_saveSoon.stop();
    if (m_path.isEmpty() || m_window->isMinimized())
        return;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kGeometryKey, m_window->normalGeometry());
    settings.setValue(kMaximizedKey, m_window->isMaximized());
}

bool WindowPlaceMemory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_window->isVisible())
            m_saveSoon.start();
        break;
    case QEvent::Hide:
        // To the tray, or the program ends.
        if (m_saveSoon.isActive())
            save();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
