/*
 * Reads loosely typed values out of a parsed JSON map as text, number or nested map. Lookups go
 * through QVariantMap::value(), so a missing key arrives as an invalid QVariant and ends as an
 * empty string, an invalid QVariant or nullopt.
 */
#include "util/JSONFormatFunc.h"

#include <QtCore/QLocale>

#include <cmath>

namespace {

bool isNumberType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QString JSONFormatFunc::formatJsonValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // A float is widened first, so 0.1f prints as 0.1000000014901161.
    case QMetaType::Float:
    case QMetaType::Double:
        // As many digits as a double carries, without trailing zeros.
        return QString::number(value.toDouble(), 'g', 16);
    // Kept apart from the signed path, where values above the qlonglong maximum would not fit.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
        return QString::number(value.toULongLong());
    default:
        if (isNumberType(value))
            return QString::number(value.toLongLong());
        return QStringLiteral("");
    }
}

QString JSONFormatFunc::strValueForKey(const QString& key, const QVariantMap& dict)
{
    return formatJsonValue(dict.value(key));
}

QVariant JSONFormatFunc::numberValueForKey(const QString& key, const QVariantMap& dict)
{
    const QVariant value = dict.value(key);
    if (isNumberType(value))
        return value;
    if (value.typeId() != QMetaType::QString)
        return QVariant();
    const QString text = value.toString();
    QLocale c = QLocale::c();
    // Without this, "1,234" would be read as 1234; now it yields an invalid QVariant.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Whole numbers are tried first to stay exact: 9007199254740993 would lose its last digit as a
    // double.
    const qlonglong whole = c.toLongLong(text, &ok);
    if (ok)
        return whole;
    const double real = c.toDouble(text, &ok);
    // "1e3" gets here and gives 1000.0; "inf" and "nan" parse too, but are turned away.
    if (ok && std::isfinite(real))
        return real;
    return QVariant();
}

std::optional<QVariantMap> JSONFormatFunc::dictionaryValueForKey(const QString& key, const QVariantMap& dict)
{
    const QVariant value = dict.value(key);
    // An empty map still counts as found.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}
