#include "count_badge.h"

#include "theme/app_colors.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

QString countBadgeText(int count)
{
    return count > 9 ? u"9+"_s : QString::number(count);
}

QIcon iconWithCountBadge(const QIcon &base, int count)
{
    if (count <= 0)
        return base;
    QList<QSize> sizes = base.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
    const QString text = countBadgeText(count);
    QIcon badged;
    for (const QSize &size : std::as_const(sizes)) {
        QPixmap pixmap = base.pixmap(size);
        if (pixmap.isNull())
            continue;
        pixmap.setDevicePixelRatio(1);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // More than half the icon: at 16 pixels the digit must still be read.
        const qreal diameter = std::max<qreal>(9, pixmap.height() * 0.62);
        const qreal width = text.size() > 1 ? diameter * 1.35 : diameter;
        const QRectF disc(pixmap.width() - width, 0, width, diameter);
        // Red in a white ring: it must stand out from the orange and navy of the logo below it.
        painter.setPen(QPen(AppColors::kWhite, std::max<qreal>(1.2, diameter / 8)));
        painter.setBrush(AppColors::kRed);
        painter.drawRoundedRect(disc, diameter / 2, diameter / 2);
        QFont font = painter.font();
        font.setPixelSize(std::max(7, int(diameter * 0.72)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(AppColors::kWhite);
        painter.drawText(disc, Qt::AlignCenter, text);
        painter.end();
        badged.addPixmap(pixmap);
    }
    return badged;
}
