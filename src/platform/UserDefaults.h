#pragma once
// The application's user defaults: a dictionary of small settings kept as
// one XML property list, "UserDefaults.plist" in the documents folder.
//
// Contract:
// - The file is read on first use; a missing or malformed file gives empty
//   defaults (and is replaced on the next save).
// - Setters change memory only and mark it dirty; synchronize() writes the
//   whole dictionary atomically. Unsaved changes are also written on a later
//   pass of the main event loop and when the application quits, so nothing
//   set is lost by forgetting synchronize(). A write the full disk held
//   back is retried by the store (PlistStore) until it goes through.
// - Values must be property-list values (see PlistStore); others are refused
//   with a warning and change nothing.
// - Thread-safe. Getters return copies.
//
// The typed getters convert like the phone platform's defaults did: numbers,
// booleans and numeric texts answer integerForKey/doubleForKey/boolForKey;
// numbers answer stringForKey with their decimal text.

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();
    // Forgets the in-memory state without saving it; the next use reads the
    // file again (from the documents folder of that moment). For tests.
    static void resetStandardUserDefaults();

    // Invalid QVariant when absent.
    [[nodiscard]] QVariant objectForKey(const QString& key) const;
    // Null QString when absent or not a text or number.
    [[nodiscard]] QString stringForKey(const QString& key) const;
    // 0 when absent or not convertible.
    [[nodiscard]] qint64 integerForKey(const QString& key) const;
    [[nodiscard]] double doubleForKey(const QString& key) const;
    // false when absent; texts starting with Y, y, T, t or a digit 1-9 are true.
    [[nodiscard]] bool boolForKey(const QString& key) const;
    // Empty when absent or of another type (a QStringList comes back as a list).
    [[nodiscard]] QVariantList arrayForKey(const QString& key) const;
    [[nodiscard]] QVariantMap dictionaryForKey(const QString& key) const;
    [[nodiscard]] QByteArray dataForKey(const QString& key) const;
    [[nodiscard]] QVariantMap dictionaryRepresentation() const;

    // An invalid QVariant removes the key.
    void setObject(const QVariant& value, const QString& forKey);
    void setInteger(qint64 value, const QString& forKey);
    void setDouble(double value, const QString& forKey);
    void setBool(bool value, const QString& forKey);
    void removeObjectForKey(const QString& key);

    // Writes unsaved changes now; true when the file holds them afterwards.
    bool synchronize();
    [[nodiscard]] QString filePath() const;

private:
    UserDefaults() = default;
    void ensureLoadedLocked() const;
    void markDirtyLocked();
    void reset();

    mutable QMutex m_mutex;
    mutable bool m_loaded = false;   // guarded by m_mutex
    mutable QString m_path;          // guarded by m_mutex
    mutable QVariantMap m_values;    // guarded by m_mutex
    bool m_dirty = false;            // guarded by m_mutex
    bool m_saveQueued = false;       // guarded by m_mutex
    bool m_quitHooked = false;       // guarded by m_mutex
};
