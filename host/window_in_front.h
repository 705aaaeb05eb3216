#pragma once

class QWidget;

// Bringing the main window in front of the merchant's other windows, as far as the desktop allows. One
// implementation per OS: window_in_front.cpp (Qt alone) and win/window_in_front_win.cpp.

// Once, at start: the program's requests to activate its window are to be granted where the desktop lets
// the program choose.
void allowWindowActivation();

// While `keep`: the window stays above other windows and its taskbar entry asks for attention until the
// window is in front; false returns it to a normal window.
void keepWindowInFront(QWidget *window, bool keep);
