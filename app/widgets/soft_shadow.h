#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>

class QPainter;
class QRectF;

// A blurred shadow under a rounded shape: colour, offset and blur radius (the blur radius is turned
// into a Gaussian sigma the usual way, sigma = radius * 0.57735 + 0.5).
struct SoftShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;

    // How far the shadow may reach beyond the shape on each side.
    QMargins extent() const;

    // Paints the shadow of a rounded rect `shape` with corner `radius`. The blurred corner pieces are
    // cached, so painting many shadows of one kind costs a few image copies.
    void paint(QPainter &painter, const QRectF &shape, qreal radius) const;
};
