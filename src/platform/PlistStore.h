#pragma once
// Property-list files (XML form) read into and written from QVariant trees.
//
// Types: dict <-> QVariantMap, array <-> QVariantList, string <-> QString,
// integer <-> qint64 (quint64 above INT64_MAX), real <-> double,
// true/false <-> bool, date <-> QDateTime (UTC), data <-> QByteArray.
// Reading also accepts binary plists. A missing, unreadable or malformed
// file reads as nothing; callers fall back to their defaults.
//
// Details of the mapping:
// - Writing also takes QVariantHash (as dict), QStringList (as array), every
//   integer type and float. Anything else (an invalid QVariant, QDate, QUrl,
//   a string holding U+0000, a date outside 1932-12-13..2069-01-19, the
//   32-bit range of seconds from 2001) cannot be carried.
// - Dates are kept to the whole second (the XML form has no fractions);
//   written dates are cut down to the second.
// - A keyed-archive reference (binary UID) reads as the dict {"CF$UID": n},
//   which is also how it is written back.
// - Nesting deeper than 256 levels is treated as malformed.
//
// A save that cannot be written whole (a full disk, a file-size limit) keeps
// the old file and returns false. Its value is not lost: readFile of that
// path answers with it, and it is written again before the next writeFile
// of any file, by retryPendingWrites(), every kRetryDelay seconds while one
// waits (on the main thread, on the platform Clock), and when the
// application quits (which ends those retries). A file that cannot be
// written is logged once until it is written again, and
// kSaveFailedNotification is posted (on the main thread) once while saves
// keep failing: again only after every waiting save went through.
//
// Files are written private to the user (0600), in folders made private
// (0700) when a save creates them.
//
// Thread safety: every function is reentrant; two threads must not write the
// same file at once.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

class PlistStore {
public:
    PlistStore() = delete;

    // Posted when saves start failing; userInfo "path": the first file.
    static inline const QString kSaveFailedNotification = QStringLiteral("QNVSaveFailedNotification");
    // A save writes "<file>" + kTemporaryMark + six letters or digits, then
    // renames it over the file.
    static constexpr char kTemporaryMark[] = ".qnvsave-";
    // Seconds from a failed save, or a retry that still failed, to the next
    // retry of the saves that wait.
    static constexpr double kRetryDelay = 2.0;

    [[nodiscard]] static std::optional<QVariant> fromData(const QByteArray& data);
    // XML form; an empty array when the value holds a type a plist cannot carry.
    [[nodiscard]] static QByteArray toXml(const QVariant& value);
    // Whether the whole tree can be written.
    [[nodiscard]] static bool canStore(const QVariant& value);

    [[nodiscard]] static std::optional<QVariant> readFile(const QString& path);
    // atomically: write to a temporary file and rename it over the old one,
    // so a crash never leaves half a file. Without it the same is tried, but
    // when no temporary file can be made next to the target (a folder that
    // is not writable, a file that is) the target is overwritten in place.
    // A value that cannot be carried writes nothing and returns false; the
    // old file stays. The parent folder is created when missing.
    static bool writeFile(const QString& path, const QVariant& value, bool atomically);

    // Writes the saves that failed earlier; true when none is left.
    static bool retryPendingWrites();
    [[nodiscard]] static bool hasPendingWrite(const QString& path);
    // Whether any save waits for its retry.
    [[nodiscard]] static bool hasPendingWrites();
    // Removes what a save killed half-way leaves in the folder: the
    // temporary files "<name>.qnvsave-XXXXXX" our saves make. Call it at
    // start-up, before anything is saved.
    static void removeStaleTemporaryFiles(const QString& folder);

    // Whether a value read from a property list is an integer or a real
    // (a boolean is not).
    [[nodiscard]] static bool isNumber(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }
};
