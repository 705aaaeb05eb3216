#include "widgets/soft_shadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtWidgets/qdrawutil.h>

#include <cmath>
#include <vector>

namespace {

qreal sigmaOf(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

int reachOf(qreal blurRadius)
{
    return int(std::ceil(sigmaOf(blurRadius) * 3));
}

// Blurs the alpha channel of a premultiplied image in place with a separable Gaussian kernel.
void blurAlpha(QImage &image, qreal sigma)
{
    if (sigma <= 0)
        return;
    const int reach = int(std::ceil(sigma * 3));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double &weight : kernel)
        weight /= sum;

    const int w = image.width();
    const int h = image.height();
    std::vector<double> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<double> pass(alpha.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double value = 0;
            for (int k = -reach; k <= reach; ++k)
                value += kernel[k + reach] * alpha[size_t(y) * w + qBound(0, x + k, w - 1)];
            pass[size_t(y) * w + x] = value;
        }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double value = 0;
            for (int k = -reach; k <= reach; ++k)
                value += kernel[k + reach] * pass[size_t(qBound(0, y + k, h - 1)) * w + x];
            const int a = qBound(0, int(std::lround(value)), 255);
            line[x] = qRgba(0, 0, 0, a);
        }
    }
}

// The shadow of a (2r+1)-square rounded shape with room for the blur, ready for nine-slice drawing.
QPixmap ninePatch(qreal radius, qreal blurRadius, const QColor &color)
{
    static QCache<QString, QPixmap> cache(64);
    const QString key = QStringLiteral("%1/%2/%3").arg(radius).arg(blurRadius).arg(color.rgba());
    if (const QPixmap *hit = cache.object(key))
        return *hit;

    const int reach = reachOf(blurRadius);
    const int r = int(std::ceil(radius));
    const int side = 2 * (reach + r) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(reach, reach, 2 * r + 1, 2 * r + 1), radius, radius);
    }
    blurAlpha(image, sigmaOf(blurRadius));
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    cache.insert(key, pixmap);
    return *pixmap;
}

} // namespace

QMargins SoftShadow::extent() const
{
    const int reach = reachOf(blurRadius);
    const int dx = int(std::ceil(std::abs(offset.x())));
    const int dy = int(std::ceil(std::abs(offset.y())));
    return QMargins(reach + (offset.x() < 0 ? dx : 0), reach + (offset.y() < 0 ? dy : 0),
                    reach + (offset.x() > 0 ? dx : 0), reach + (offset.y() > 0 ? dy : 0));
}

void SoftShadow::paint(QPainter &painter, const QRectF &shape, qreal radius) const
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    const int reach = reachOf(blurRadius);
    const int corner = reach + int(std::ceil(radius));
    const QPixmap patch = ninePatch(radius, blurRadius, color);
    const QRect target = shape.translated(offset).toAlignedRect().adjusted(-reach, -reach, reach, reach);
    const QMargins slices(corner, corner, corner, corner);
    qDrawBorderPixmap(&painter, target, slices, patch, patch.rect(), slices, QTileRules(Qt::StretchTile));
}
