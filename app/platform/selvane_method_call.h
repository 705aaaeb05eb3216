#pragma once

#include <QString>
#include <QVariant>

// One call on a method channel: the method's name and its single argument (null when there is none).
struct SelvaneMethodCall
{
    QString method;
    QVariant argument;
};
