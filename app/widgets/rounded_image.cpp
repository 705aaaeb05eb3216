/*
 * Decodes pictures near the size they are drawn at and paints them through a textured brush, which
 * gives the rounded corners smooth edges. The widget decodes once in its constructor; later paints
 * reuse the scaled copy while Qt's pixmap cache still holds it.
 */
#include "widgets/rounded_image.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// Smooth down-scaling is costly; the few pictures we draw are scaled once per size.
QPixmap scaledOnce(const QPixmap &image, const QSize &pixels)
{
    // cacheKey identifies the pixmap's content, and the pixel size keeps copies for different
    // targets or screens apart.
    const QString key =
        QStringLiteral("rounded:%1:%2x%3").arg(image.cacheKey()).arg(pixels.width()).arg(pixels.height());
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}

} // namespace

void paintRoundedImage(QPainter &painter, const QRectF &target, const QPixmap &image, double radius)
{
    if (image.isNull() || target.isEmpty())
        return;
    // Scaling happens in device pixels: a 40-wide target at ratio 2 needs 80. Setting the ratio on
    // the result brings it back to 40 logical units.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap scaled = scaledOnce(image, (target.size() * ratio).toSize());
    scaled.setDevicePixelRatio(ratio);

    QBrush brush(scaled);
    // A texture starts at the painter's origin, not at the shape; without this shift the picture
    // would be misaligned and repeat inside the target.
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(target, radius, radius);
    painter.restore();
}

QPixmap imageAtSize(const QString &path, int size)
{
    const qreal ratio = qApp->devicePixelRatio();
    QImageReader reader(path);
    const int pixels = qRound(size * ratio);
    // Wider pictures are reduced while decoding, and smaller ones keep their size. If reading
    // fails the pixmap is null, and paintRoundedImage draws nothing.
    if (reader.size().isValid() && reader.size().width() > pixels)
        reader.setScaledSize(reader.size().scaled(pixels, pixels, Qt::KeepAspectRatio));
    QPixmap image = QPixmap::fromImage(reader.read());
    image.setDevicePixelRatio(ratio);
    return image;
}

RoundedImage::RoundedImage(const QString &path, int size, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_image(imageAtSize(path, size))
    , m_size(size)
    , m_radius(radius)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize RoundedImage::sizeHint() const
{
    return {m_size, m_size};
}

void RoundedImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedImage(painter, QRectF((width() - m_size) / 2.0, (height() - m_size) / 2.0, m_size, m_size),
                      m_image, m_radius);
}
