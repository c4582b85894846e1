#pragma once
// The application bundle: the resources folder and the information
// dictionary (Info.plist in that folder) with the build configuration.
//
// The resources folder is, in order: a path given to setResourcePath(), the
// environment variable QNV_RESOURCES_DIR, or the source tree's resources/
// folder compiled in. Info.plist is read once, on first use; a missing or
// malformed one gives an empty dictionary. Thread-safe.

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

class Bundle {
public:
    static Bundle& mainBundle();

    [[nodiscard]] QString resourcePath() const;
    // Empty path: back to the environment or the built-in folder.
    void setResourcePath(const QString& path);

    // "<resources>[/directory]/name[.type]" when that file or folder exists,
    // else a null QString. Names and folders must stay inside the resources
    // folder: absolute paths and ".." parts give a null QString.
    [[nodiscard]] QString pathForResource(const QString& name, const QString& type,
                                          const QString& directory = QString()) const;

    [[nodiscard]] QVariantMap infoDictionary() const;
    // Invalid QVariant when the key is missing.
    [[nodiscard]] QVariant infoValue(const QString& key) const;
    // Null QString when the key is missing or not a text.
    [[nodiscard]] QString infoString(const QString& key) const;

    // Forgets the path override and the cached dictionary (for tests).
    void resetForTesting();

private:
    Bundle() = default;
    QString resourcePathLocked() const;
    void ensureInfoLocked() const;

    mutable QMutex m_mutex;
    QString m_override;                 // guarded by m_mutex
    mutable bool m_infoLoaded = false;  // guarded by m_mutex
    mutable QVariantMap m_info;         // guarded by m_mutex
};
