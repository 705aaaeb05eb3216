/*
 * Decides by type id whether a value may cross a channel, descending through nested lists and
 * maps.
 */
#include "platform/selvane_method_codec.h"

#include <QVariant>

#include <algorithm>

bool isMethodCodecValue(const QVariant &value)
{
    switch (value.typeId()) {
    // The type of an invalid QVariant, which is what a call without an argument carries.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        // An empty list passes; one refused element, however deep, refuses the whole.
        return std::all_of(list.cbegin(), list.cend(), isMethodCodecValue);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), isMethodCodecValue);
    }
    default:
        return false;
    }
}
