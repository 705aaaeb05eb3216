#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// Where the main window opens, in logical pixels. Geometries are the window's content (what Qt calls the
// geometry); `frame` is what the title bar and borders add around it.
namespace WindowPlacement {

// The first start: this size at this distance from the top left of the screen's free area, where it fits.
inline constexpr QSize kFirstSize{1280, 720};
inline constexpr QPoint kFirstOffset{10, 10};
// Smaller than this the pages and the alert no longer fit; only a smaller screen makes it smaller.
inline constexpr QSize kMinimumSize{800, 560};

struct Screen
{
    QRect geometry;
    QRect available; // without the taskbar and docks
};

struct Place
{
    QRect geometry;
    bool maximized = false;
    friend bool operator==(const Place &, const Place &) = default;
};

// Where the window opens on `screens` (the primary first):
// - at the remembered place, on the screen that holds most of it, moved and shrunk into its free area as
//   little as needed, and maximised there again if it was;
// - the remembered place on a screen that is gone: its size, centred in the free area of the primary;
// - the first start: kFirstSize at kFirstOffset in the primary's free area when the window fits there,
//   otherwise kFirstSize as far as the free area allows, centred in it.
// Never larger than the free area, nor smaller than minimumSize() allows.
Place place(const std::optional<Place> &remembered, const QList<Screen> &screens, QMargins frame);

// kMinimumSize, or less on a screen whose free area cannot hold it.
QSize minimumSize(const Screen &screen, QMargins frame);

} // namespace WindowPlacement
