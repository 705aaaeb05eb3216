#pragma once

#include "theme/text_style.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// The one look of the application: a light theme in the brand's navy and orange. `light()` builds it
// the same way at every call; `apply()` installs it on the application once, at start, before any
// screen is built. Widgets that set no colour or text style of their own take it from here.
struct AppTheme
{
    QPalette palette;
    QFont font;
    QString styleSheet;

    static AppTheme light();

    // Installs light() with its style (tooltip delay, indicators, focus outline), the icon font and the
    // accessible face of the painted buttons.
    static void apply(QApplication &application);

    // Text styles (sizes in logical pixels).
    static TextStyle displaySmall();   // page titles, the sign-in greeting
    static TextStyle headlineMedium(); // panel titles
    static TextStyle headlineSmall();  // card titles
    static TextStyle titleMedium();
    static TextStyle bodyLarge();
    static TextStyle bodyMedium(); // ordinary text
    static TextStyle labelLarge(); // button labels

    // The heaviest weight the pages ask for.
    static constexpr int kHeaviest = 900;
};
