#include "program_icon.h"

#include <QPixmap>

QIcon programIcon()
{
    const QPixmap artwork(QStringLiteral(":/branding/quenordis-light.png"));
    QIcon icon;
    for (const int size : {16, 20, 22, 24, 32, 40, 48, 64, 128, 256})
        icon.addPixmap(artwork.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon.addPixmap(artwork);
    return icon;
}
