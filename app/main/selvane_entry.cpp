#include "main/selvane_entry.h"

#include <QLabel>

QWidget *createSelvaneRoot(const QStringList &arguments, QWidget *parent)
{
    Q_UNUSED(arguments)
    auto *root = new QLabel(QStringLiteral("Selvane"), parent);
    root->setAlignment(Qt::AlignCenter);
    return root;
}
