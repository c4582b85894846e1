/*
 * Keeps settings in an in-memory map that is filled from a property list on first access and
 * written back later. The typed getters take a copy through objectForKey() and convert it after
 * the lock is released. The typed setters go through setObject(), which ends in markDirtyLocked();
 * that queues one save on the main loop and hooks the application's quit, and both lead to
 * synchronize(). One mutex guards the map, the path and the flags. Functions ending in "Locked"
 * expect the caller to hold it, and since QMutex is not recursive, they must not call a public
 * method that locks again.
 */
#include "platform/UserDefaults.h"

#include "platform/Documents.h"
#include "platform/PlatformLog.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <limits>

namespace {
const QString kFileName = QStringLiteral("UserDefaults.plist");

// Bool is left out on purpose of the conversions: getters that accept booleans test for them
// first, and stringForKey() answers a null string for one. An invalid QVariant, which is what an
// absent key gives, lands in the default branch too.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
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

// Drops the fraction towards zero, so -3.7 gives -3. NaN and both infinities give 0, while finite
// values beyond the range stop at its ends.
qint64 truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The constant is 2^63 as a double, one more than the largest qint64. Casting a value outside
    // the range is undefined behaviour, so the limits are handled before the cast.
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Leading number of a text, as the platform's text-to-number conversion
// did it: leading spaces skipped, "12abc" is 12, "abc" is 0.
double leadingNumber(const QString& text)
{
    // The scan accepts one sign, ASCII digits and one point: "-1.5.2" stops at the second point
    // and gives -1.5, and "1e3" gives 1 because exponents are not read.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    bool seenDigit = false;
    bool seenPoint = false;
    for (; end < t.size(); ++end) {
        if (t[end].isDigit() && t[end].unicode() < 128) {
            seenDigit = true;
        } else if (t[end] == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no number in it and counts as 0.
    if (!seenDigit)
        return 0;
    return t.left(end).toDouble();
}
} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::resetStandardUserDefaults()
{
    standardUserDefaults().reset();
}

// m_saveQueued and m_quitHooked stay as they are, because a queued save or the quit connection
// outlives the reset. If that save runs before anything new is set, synchronize() finds nothing
// dirty and writes nothing.
void UserDefaults::reset()
{
    QMutexLocker lock(&m_mutex);
    m_loaded = false;
    m_values.clear();
    m_path.clear();
    m_dirty = false;
}

void UserDefaults::ensureLoadedLocked() const
{
    if (m_loaded)
        return;
    // Set before reading, so a missing or malformed file is not tried again on every access. The
    // path is also fixed here until reset().
    m_loaded = true;
    m_path = Documents::filePath(kFileName);
    m_values.clear();
    if (const auto root = PlistStore::readFile(m_path)) {
        if (root->typeId() == QMetaType::QVariantMap)
            m_values = root->toMap();
        else
            qCWarning(lcDefaults) << m_path << "does not hold a dictionary; starting empty";
    }
}

QString UserDefaults::filePath() const
{
    QMutexLocker lock(&m_mutex);
    ensureLoadedLocked();
    return m_path;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoadedLocked();
    return m_values.value(key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    ensureLoadedLocked();
    return m_values;
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    // 17 significant digits are enough to get the same double back from the text, at the price of
    // 0.1 reading "0.10000000000000001".
    if (isNumber(v))
        return isFloating(v) ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    return QString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isFloating(v))
        return truncated(v.toDouble());
    if (isNumber(v))
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Whole numbers are parsed directly because a double would lose digits above 2^53:
        // "9007199254740993" would end in 2. Other texts such as "42.9" fail here and are cut to
        // 42 by way of leadingNumber().
        const qint64 whole = v.toString().trimmed().toLongLong(&ok);
        return ok ? whole : truncated(leadingNumber(v.toString()));
    }
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString)
        return leadingNumber(v.toString());
    return 0;
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        // A sign and leading zeros are skipped, then one character decides: "007" is true by its
        // 7, "-0" runs out and is false. The text "0.5" stops at the point and is false, although
        // the number 0.5 is true.
        const QString t = v.toString().trimmed();
        qsizetype i = 0;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        while (i < t.size() && t[i] == u'0')
            ++i;
        if (i >= t.size())
            return false;
        const QChar c = t[i];
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
        return v.toList();
    return QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void UserDefaults::setObject(const QVariant& value, const QString& forKey)
{
    if (!value.isValid()) {
        removeObjectForKey(forKey);
        return;
    }
    // Checked before anything changes, so a refused value leaves the key's earlier value in place.
    if (!PlistStore::canStore(value)) {
        qCWarning(lcDefaults) << "refusing a value of type" << value.typeName() << "for" << forKey;
        return;
    }
    QMutexLocker lock(&m_mutex);
    ensureLoadedLocked();
    m_values.insert(forKey, value);
    markDirtyLocked();
}

void UserDefaults::setInteger(qint64 value, const QString& forKey)
{
    setObject(QVariant::fromValue(value), forKey);
}

void UserDefaults::setDouble(double value, const QString& forKey)
{
    setObject(QVariant(value), forKey);
}

void UserDefaults::setBool(bool value, const QString& forKey)
{
    setObject(QVariant(value), forKey);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    ensureLoadedLocked();
    // Removing an absent key causes no write.
    if (m_values.remove(key) > 0)
        markDirtyLocked();
}

void UserDefaults::markDirtyLocked()
{
    m_dirty = true;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no loop to save on; the change stays dirty until
    // synchronize() is called or a later change queues a save.
    if (!app)
        return;
    if (!m_quitHooked) {
        m_quitHooked = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            standardUserDefaults().synchronize();
        });
    }
    // Many changes in a row share one queued save. The lambda locks m_mutex itself, so it must not
    // run inside this call, where the setter still holds it.
    if (!m_saveQueued) {
        m_saveQueued = true;
        runOnMain([] {
            UserDefaults& defaults = standardUserDefaults();
            {
                QMutexLocker lock(&defaults.m_mutex);
                // Cleared before saving, so that a change made during or after the write queues a
                // new save. The inner scope frees the mutex for synchronize(), which locks it
                // again.
                defaults.m_saveQueued = false;
            }
            defaults.synchronize();
        });
    }
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    if (!m_loaded || !m_dirty)
        return true;
    // The lock is held during the write, so other threads wait and the saved map matches the flag.
    // On failure m_dirty stays set and the next call tries again.
    if (!PlistStore::writeFile(m_path, m_values, true))
        return false;
    m_dirty = false;
    return true;
}
