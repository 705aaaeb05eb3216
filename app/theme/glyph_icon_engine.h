/*
 * Holds just a glyph name and a base colour and renders them on request, into a painter or a
 * pixmap, so one engine serves the sizes and modes of the QIcon that owns it.
 */
#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

// Draws one icon-font glyph at whatever size a QIcon is asked for.
class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(QString name, QColor color);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_name;
    QColor m_color;
};
