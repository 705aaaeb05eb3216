#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;
class QRectF;
class QString;

// Draws `image` scaled smoothly into `target`, clipped to a rounded rect with anti-aliased corners.
void paintRoundedImage(QPainter &painter, const QRectF &target, const QPixmap &image, double radius);

// The picture at `path` decoded straight to `size` (square, in device-independent pixels, at the screens'
// highest pixel ratio): the 512-pixel branding tiles drawn at 40 to 54 would otherwise each keep a full
// megabyte decoded, in the widget and in Qt's pixmap cache.
QPixmap imageAtSize(const QString &path, int size);

// A picture drawn at a fixed square size with rounded corners, smoothly scaled (logos, avatars).
class RoundedImage : public QWidget
{
    Q_OBJECT

public:
    RoundedImage(const QString &path, int size, qreal radius, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    int m_size;
    qreal m_radius;
};
