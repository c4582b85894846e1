/*
 * Locates resource files and serves values from Info.plist. Callers share the one instance from
 * mainBundle(). Its state is reached under m_mutex, and the helpers ending in Locked expect the
 * caller to hold it already, since a QMutex is not recursive. The dictionary is loaded by the
 * first call that asks for it and kept until setResourcePath() drops it.
 */
#include "platform/Bundle.h"

#include "platform/PlatformLog.h"
#include "platform/PlistStore.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#ifndef QNV_SOURCE_RESOURCES_DIR
#error "QNV_SOURCE_RESOURCES_DIR must name the resources folder of the source tree"
#endif

namespace {
// Judges the text without touching the disk. Whole parts are compared, so "a/../b" is refused
// while "a..b" passes; an empty text means no subfolder and is accepted.
bool staysInside(const QString& relative)
{
    if (relative.isEmpty())
        return true;
    if (QDir::isAbsolutePath(relative) || relative.startsWith(u'/') || relative.startsWith(u'\\'))
        return false;
    const QStringList parts = QDir::fromNativeSeparators(relative).split(u'/');
    return !parts.contains(QStringLiteral(".."));
}
} // namespace

Bundle& Bundle::mainBundle()
{
    static Bundle bundle;
    return bundle;
}

QString Bundle::resourcePathLocked() const
{
    if (!m_override.isEmpty())
        return m_override;
    const QString fromEnv = qEnvironmentVariable("QNV_RESOURCES_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QString::fromUtf8(QNV_SOURCE_RESOURCES_DIR);
}

QString Bundle::resourcePath() const
{
    QMutexLocker lock(&m_mutex);
    return resourcePathLocked();
}

void Bundle::setResourcePath(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_override = path;
    // The cached dictionary belongs to the former folder, so the next query must read again.
    m_infoLoaded = false;
    m_info.clear();
}

QString Bundle::pathForResource(const QString& name, const QString& type,
                                const QString& directory) const
{
    if (name.isEmpty() || !staysInside(name) || !staysInside(directory)) {
        if (!name.isEmpty())
            qCWarning(lcBundle) << "resource name leaves the bundle:" << directory << name;
        return QString();
    }
    QString fileName = name;
    // The type may come with or without its dot: "png" and ".png" give the same file name.
    if (!type.isEmpty())
        fileName += type.startsWith(u'.') ? type : u'.' + type;
    QString path = resourcePath();
    if (!directory.isEmpty())
        path += u'/' + directory;
    path += u'/' + fileName;
    return QFileInfo::exists(path) ? path : QString();
}

void Bundle::ensureInfoLocked() const
{
    if (m_infoLoaded)
        return;
    // Set before reading, so a missing or malformed file is tried and warned about once, not on
    // each query.
    m_infoLoaded = true;
    const QString path = resourcePathLocked() + QStringLiteral("/Info.plist");
    const auto root = PlistStore::readFile(path);
    if (root && root->typeId() == QMetaType::QVariantMap) {
        m_info = root->toMap();
    } else {
        qCWarning(lcBundle) << "no information dictionary at" << path;
        m_info.clear();
    }
}

QVariantMap Bundle::infoDictionary() const
{
    QMutexLocker lock(&m_mutex);
    ensureInfoLocked();
    return m_info;
}

QVariant Bundle::infoValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureInfoLocked();
    return m_info.value(key);
}

QString Bundle::infoString(const QString& key) const
{
    const QVariant v = infoValue(key);
    // toString() alone would also turn numbers and booleans into text.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void Bundle::resetForTesting()
{
    setResourcePath(QString());
}
