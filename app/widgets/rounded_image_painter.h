#pragma once

class QPainter;
class QPixmap;
class QRectF;

// Draws `image` scaled smoothly into `target`, clipped to a rounded rect with anti-aliased corners.
void paintRoundedImage(QPainter &painter, const QRectF &target, const QPixmap &image, double radius);
