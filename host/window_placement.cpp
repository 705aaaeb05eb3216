#include "window_placement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

QSize roomFor(const Screen &screen, QMargins frame)
{
    return screen.available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
}

// `content` shrunk into the screen's free area if it must, and moved into it as little as needed.
QRect fitted(QRect content, const Screen &screen, QMargins frame)
{
    content.setSize(content.size().boundedTo(roomFor(screen, frame)).expandedTo(minimumSize(screen, frame)));
    QRect outer = content.marginsAdded(frame);
    const QRect &area = screen.available;
    outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() - outer.width() + 1)));
    outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1)));
    return outer.marginsRemoved(frame);
}

QRect centred(QSize size, const Screen &screen, QMargins frame)
{
    QRect content(QPoint(), size.boundedTo(roomFor(screen, frame)).expandedTo(minimumSize(screen, frame)));
    QRect outer = content.marginsAdded(frame);
    outer.moveCenter(screen.available.center());
    return fitted(outer.marginsRemoved(frame), screen, frame);
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a & b;
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QSize minimumSize(const Screen &screen, QMargins frame)
{
    return kMinimumSize.boundedTo(roomFor(screen, frame));
}

Place place(const std::optional<Place> &remembered, const QList<Screen> &screens, QMargins frame)
{
    if (screens.isEmpty())
        return {QRect(QPoint() + kFirstOffset, kFirstSize), false};
    const Screen &primary = screens.first();
    if (remembered && remembered->geometry.isValid()) {
        const QRect outer = remembered->geometry.marginsAdded(frame);
        const auto most = std::max_element(screens.begin(), screens.end(), [&](const Screen &a, const Screen &b) {
            return overlap(outer, a.geometry) < overlap(outer, b.geometry);
        });
        if (overlap(outer, most->geometry) > 0)
            return {fitted(remembered->geometry, *most, frame), remembered->maximized};
        // Its screen is gone (a laptop taken from its monitor): the same size on the one that is there.
        return {centred(remembered->geometry.size(), primary, frame), remembered->maximized};
    }
    const QRect first(primary.available.topLeft() + kFirstOffset + QPoint(frame.left(), frame.top()), kFirstSize);
    if (primary.available.contains(first.marginsAdded(frame)))
        return {first, false};
    return {centred(kFirstSize, primary, frame), false};
}

} // namespace WindowPlacement
