#pragma once

#include <functional>

class QWidget;

// Calls `callback` once the window that holds `widget` has drawn its next frame, so that whatever was
// changed before the call is on screen first. A window that draws nothing (hidden, minimised, not
// exposed) has no next frame: the callback then runs on the next turn of the event loop. It never runs
// during this call, and it is dropped when `widget` is destroyed first.
void afterNextFrame(QWidget *widget, std::function<void()> callback);
