/*
 * Holds the fixed list of ringtones, built on first use, and looks them up by id.
 */
#include "data/ringtones.h"

using namespace Qt::StringLiterals;

const QList<Ringtone> &ringtones()
{
    static const QList<Ringtone> all{
        {u"chime"_s, u"Carillon"_s, u"audio/new_delivery_notification.mp3"_s},
        {u"double-beep"_s, u"Double bip"_s, u"audio/ringtone_double_beep.mp3"_s},
        {u"low-bell"_s, u"Cloche grave"_s, u"audio/ringtone_low_bell.mp3"_s},
    };
    return all;
}

const Ringtone &ringtoneById(const QString &id)
{
    for (const Ringtone &ringtone : ringtones())
        if (ringtone.id == id)
            return ringtone;
    // The list is never empty, so front() is valid; an empty or unknown id gives "chime".
    return ringtones().front();
}
