#include "window_in_front.h"

// X11 and Wayland desktops raise the window on request (HostWindow::restoreAndActivate) and leave the
// program no activation setting to change.
void allowWindowActivation() {}

// Changing a shown window's stay-on-top flag makes X11 map it again, which would flicker and take the
// focus in the middle of an alert; the request for attention is made by HostWindow::notifyNewOrder.
void keepWindowInFront(QWidget *, bool) {}
