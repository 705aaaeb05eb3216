#include "program_icon.h"

#include <QImage>
#include <QPixmap>

QIcon programIcon()
{
    // Decoded and let go: a 512-pixel copy kept in the icon (and in Qt's pixmap cache) would weigh a
    // megabyte for a size no desktop asks a running window for.
    const QImage artwork(QStringLiteral(":/branding/quenordis-light.png"));
    QIcon icon;
    for (const int size : {16, 20, 22, 24, 32, 40, 48, 64, 128, 256})
        icon.addPixmap(
            QPixmap::fromImage(artwork.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}
