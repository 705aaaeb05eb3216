#pragma once

#include <QList>
#include <QString>

// A new-order ringtone the merchant can choose: its stored id, its name on screen and its asset.
struct Ringtone
{
    QString id;
    QString name;
    QString asset;

    friend bool operator==(const Ringtone &, const Ringtone &) = default;
};

// The ringtones on offer, the default first.
const QList<Ringtone> &ringtones();
// The ringtone of `id`; the default one for an id no longer offered.
const Ringtone &ringtoneById(const QString &id);
