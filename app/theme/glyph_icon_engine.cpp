/*
 * Turns each QIcon request into a call to AppIcons with the stored glyph name and a colour chosen
 * by mode. The on/off state has no effect on the result.
 */
#include "theme/glyph_icon_engine.h"

#include "theme/app_icons.h"

#include <QPainter>

GlyphIconEngine::GlyphIconEngine(QString name, QColor color)
    : m_name(std::move(name))
    , m_color(std::move(color))
{}

void GlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state)
    AppIcons::paint(*painter, rect, m_name, colorFor(mode));
}

QPixmap GlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

// Only one side length is passed on, the shorter one, so a request for 24 by 16 asks for a glyph
// of 16.
QPixmap GlyphIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    Q_UNUSED(state)
    return AppIcons::pixmap(m_name, qMin(size.width(), size.height()), colorFor(mode), scale);
}

QIconEngine *GlyphIconEngine::clone() const
{
    return new GlyphIconEngine(m_name, m_color);
}

QString GlyphIconEngine::key() const
{
    return QStringLiteral("selvane-glyph");
}

QColor GlyphIconEngine::colorFor(QIcon::Mode mode) const
{
    if (mode != QIcon::Disabled)
        return m_color;
    QColor faded = m_color;
    // Multiplying the alpha instead of setting it keeps a translucent colour in proportion: 0.5
    // becomes 0.19.
    faded.setAlphaF(m_color.alphaF() * 0.38);
    return faded;
}
