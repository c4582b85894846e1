#pragma once
// The application's saved files by name: property lists in the documents
// folder (Util::getFilePath), read and written whole. A file that is missing
// or not what it should be reads as nothing, with one warning in the
// caller's log category; callers fall back to their defaults.

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <optional>

namespace savedfile {

[[nodiscard]] std::optional<QVariant> read(const QString& name);
// The file's root array; nothing when the file is missing or not an array.
[[nodiscard]] std::optional<QVariantList> readArray(const QString& name, const QLoggingCategory& log);
// Atomically; a failure is logged (the store keeps the value and retries).
void write(const QString& name, const QVariant& value, const QLoggingCategory& log);

[[nodiscard]] inline bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}
// A text, or the decimal text of an integer; nothing for other values.
[[nodiscard]] std::optional<QString> textOf(const QVariant& v);
// The empty text for a null one (a property list has no null).
[[nodiscard]] inline QString nonNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace savedfile
