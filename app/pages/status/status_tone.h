#pragma once

#include <QColor>
#include <QString>

// What a status pill shows: its label and its two colours.
struct StatusTone
{
    QString label;
    QColor foreground;
    QColor background;

    friend bool operator==(const StatusTone &, const StatusTone &) = default;
};
