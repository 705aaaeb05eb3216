#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Icons come from one icon font (Material Icons, shipped in the resources). An icon is named by its
// ligature, e.g. "lock", "visibility_off", "cloud_off", "storefront", "refresh".
namespace AppIcons {

inline constexpr auto kFontFamily = "Material Icons";

// Registers the icon font with the application; safe to call more than once.
void registerFont();

// The icon font at `pixelSize`.
QFont font(int pixelSize);

// Draws the icon `name` centred in `rect`, as large as the rect's smaller side.
void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);

// The icon drawn at `pixelSize` logical pixels for a screen of `devicePixelRatio`.
QPixmap pixmap(const QString &name, int pixelSize, const QColor &color, qreal devicePixelRatio = 1.0);

// A scalable QIcon for buttons and actions; disabled forms are drawn at 38 % opacity.
QIcon icon(const QString &name, const QColor &color);

} // namespace AppIcons
