/*
 * Draws icons as text: the icon's name is written in the icon font, whose ligature turns it into
 * one glyph. The font is registered on first use, pixmaps go through the same painting as widgets,
 * and a QIcon leaves its drawing to an engine.
 */
#include "theme/app_icons.h"

#include "theme/glyph_icon_engine.h"

#include <QFontDatabase>
#include <QPainter>

namespace AppIcons {

void registerFont()
{
    static const bool registered = [] {
        return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")) >= 0;
    }();
    Q_UNUSED(registered)
}

QFont font(int pixelSize)
{
    registerFont();
    QFont result(QString::fromLatin1(kFontFamily));
    result.setPixelSize(pixelSize);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    // A font's pixel size must be above zero, even for an empty rect.
    const int size = qMax(1, qRound(qMin(rect.width(), rect.height())));
    painter.save();
    painter.setFont(font(size));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, name);
    painter.restore();
}

QPixmap pixmap(const QString &name, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    // 24 logical pixels at a ratio of 1.5 give 36 device pixels; painting below stays in logical
    // ones.
    QPixmap result(QSize(pixelSize, pixelSize) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, pixelSize, pixelSize), name, color);
    return result;
}

QIcon icon(const QString &name, const QColor &color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(name, color));
}

} // namespace AppIcons
