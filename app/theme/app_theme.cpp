/*
 * Gathers the palette, base font and style sheet into one value and installs them on the whole
 * application, and supplies the fixed text styles. Those are plain values made at each call, in
 * the order colour, pixel size, weight, letter spacing and line height: displaySmall() is 34
 * pixels high with a line height of 34 * 1.12, about 38 pixels.
 */
#include "theme/app_theme.h"

#include "theme/accessibility.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_style.h"
#include "theme/app_style_sheet.h"

#include <QApplication>

using namespace AppColors;

namespace {

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, kPageBackground);
    palette.setColor(QPalette::WindowText, kInk);
    palette.setColor(QPalette::Base, kWhite);
    palette.setColor(QPalette::AlternateBase, kQuietSurface);
    palette.setColor(QPalette::Text, kInk);
    palette.setColor(QPalette::Button, kWhite);
    palette.setColor(QPalette::ButtonText, kInk);
    palette.setColor(QPalette::BrightText, kWhite);
    palette.setColor(QPalette::Highlight, kNavy);
    palette.setColor(QPalette::HighlightedText, kWhite);
    palette.setColor(QPalette::Link, kNavy);
    palette.setColor(QPalette::LinkVisited, kNavy);
    palette.setColor(QPalette::PlaceholderText, kGrey);
    palette.setColor(QPalette::ToolTipBase, kTooltip);
    palette.setColor(QPalette::ToolTipText, kWhite);
    palette.setColor(QPalette::Light, kWhite);
    palette.setColor(QPalette::Midlight, kQuietSurface);
    palette.setColor(QPalette::Mid, kBorder);
    palette.setColor(QPalette::Dark, kGrey);
    palette.setColor(QPalette::Shadow, kInk);
    // setColor() without a group writes the colour for all groups, so the disabled colours have to
    // come after the general ones, which would otherwise overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, withAlpha(kGrey, 160));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, kQuietSurface);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, kBorder);
    return palette;
}

QFont defaultFont()
{
    // Starting from the application's current font keeps its family; only size and weight are
    // replaced.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

AppTheme AppTheme::light()
{
    return AppTheme{lightPalette(), defaultFont(), appStyleSheet()};
}

void AppTheme::apply(QApplication &application)
{
    AppIcons::registerFont();
    const AppTheme theme = light();
    // The style goes in before the palette because changing the application's style can reset the
    // palette. QApplication takes ownership of the style object.
    QApplication::setStyle(new AppStyle);
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    application.setStyleSheet(theme.styleSheet);
    installAccessibleFaces();
}

TextStyle AppTheme::displaySmall()
{
    return {kInk, 34, 800, -1.1, 1.12};
}

TextStyle AppTheme::headlineMedium()
{
    return {kInk, 25, 800, -0.5, 1.2};
}

TextStyle AppTheme::headlineSmall()
{
    return {kInk, 20, 700, 0, 1.25};
}

TextStyle AppTheme::titleMedium()
{
    return {kInk, 16, 700, 0, 1.35};
}

TextStyle AppTheme::bodyLarge()
{
    return {kInk, 16, 500, 0, 1.5};
}

TextStyle AppTheme::bodyMedium()
{
    return {kGrey, 14, 500, 0, 1.45};
}

TextStyle AppTheme::labelLarge()
{
    return {kNavy, 14, 700, 0, 1.2};
}
