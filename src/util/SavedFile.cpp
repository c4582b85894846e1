/*
 * Reads and writes whole property lists by name, turning the name into a path first and stopping
 * when that path is empty. The array reader builds on the plain read and adds a check of the
 * root's type.
 */
#include "util/SavedFile.h"

#include "platform/PlistStore.h"
#include "util/Util.h"

namespace savedfile {

std::optional<QVariant> read(const QString& name)
{
    const QString path = Util::getFilePath(name);
    if (path.isEmpty())
        return std::nullopt;
    return PlistStore::readFile(path);
}

std::optional<QVariantList> readArray(const QString& name, const QLoggingCategory& log)
{
    const std::optional<QVariant> root = read(name);
    if (!root)
        return std::nullopt;
    // Checked before toList, which would turn a root such as a number into an empty list that
    // looks like a valid file.
    if (root->typeId() != QMetaType::QVariantList) {
        qCWarning(log).noquote() << name << "is not an array; ignored";
        return std::nullopt;
    }
    return root->toList();
}

void write(const QString& name, const QVariant& value, const QLoggingCategory& log)
{
    const QString path = Util::getFilePath(name);
    // An empty path never reaches the store but logs the same warning.
    if (path.isEmpty() || !PlistStore::writeFile(path, value, true))
        qCWarning(log).noquote() << name << "could not be written";
}

std::optional<QString> textOf(const QVariant& v)
{
    if (isText(v))
        return v.toString();
    // Doubles and booleans are refused although toString would convert them: 12 gives "12", 1.5
    // gives nothing.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Int)
        return v.toString();
    return std::nullopt;
}

} // namespace savedfile
