#pragma once
// Typed getters for values of parsed JSON documents (QVariant trees as
// QJsonDocument::toVariant gives them). The screens read answers of the
// appointment service and list cells through them, so that a value of an
// unexpected type never turns into a crash or a "null" on screen.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

class JSONFormatFunc {
public:
    JSONFormatFunc() = delete;

    // A text as it is, a number (or boolean) as its decimal text ("12",
    // "1.5"), anything else (null, missing, lists, dictionaries) as "".
    static QString formatJsonValue(const QVariant& value);
    // formatJsonValue of the dictionary's value; never a null QString.
    static QString strValueForKey(const QString& key, const QVariantMap& dict);
    // The value when it is a number (or boolean); a text that is wholly a
    // number in the C locale ("12", "-1.5", "2e3") as that number (an integer
    // when it has no fraction or exponent); an invalid QVariant otherwise.
    static QVariant numberValueForKey(const QString& key, const QVariantMap& dict);
    // The value when it is a dictionary.
    static std::optional<QVariantMap> dictionaryValueForKey(const QString& key, const QVariantMap& dict);
};
