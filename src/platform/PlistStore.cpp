#include "platform/PlistStore.h"

#include "platform/NotificationCenter.h"
#include "platform/PlatformLog.h"
#include "platform/PrivateFiles.h"
#include "platform/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>

#include <plist/plist.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plist dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistEpochOffsetSecs = 978307200;
// Larger files are not ours; libplist also takes a 32-bit length.
constexpr qint64 kMaxPlistBytes = 64 * 1024 * 1024;
constexpr int kMaxDepth = 256;
const QString kUidKey = QStringLiteral("CF$UID");

// libplist reads <real> with strtod(), which follows LC_NUMERIC; the
// application object sets the user's locale, and under one with a decimal
// comma "15.1" would read as 15. Parse and write under the C locale, for
// this thread only.
class CNumericLocale {
public:
    CNumericLocale()
    {
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        if (cLocale)
            m_previous = uselocale(cLocale);
    }
    ~CNumericLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_previous = locale_t(nullptr);
};

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

QByteArray nodeToXml(plist_t node)
{
    const CNumericLocale cLocale;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    QByteArray out(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return out;
}

// ---- reading ---------------------------------------------------------------

// libplist keeps integers as 64-bit patterns and remembers only internally
// whether a value above INT64_MAX was written unsigned; its XML writer shows
// which, so the rare values with the top bit set are decided by that text.
QVariant integerValue(plist_t node)
{
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    if (raw <= static_cast<uint64_t>(std::numeric_limits<qint64>::max()))
        return QVariant::fromValue(static_cast<qint64>(raw));
    PlistPtr copy(plist_copy(node));
    if (nodeToXml(static_cast<plist_t>(copy.get())).contains("<integer>-"))
        return QVariant::fromValue(static_cast<qint64>(raw));
    return QVariant::fromValue(static_cast<quint64>(raw));
}

std::optional<QVariant> toVariant(plist_t node, int depth)
{
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return QVariant(v != 0);
    }
    case PLIST_UINT:
        return integerValue(node);
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QVariant(v);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text)
            return QVariant(QString());
        return QVariant(QString::fromUtf8(text, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        const qint64 ms = (qint64(sec) + kPlistEpochOffsetSecs) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QVariant(bytes ? QByteArray(bytes, static_cast<qsizetype>(length)) : QByteArray());
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QVariant(QVariantMap{{kUidKey, QVariant::fromValue(static_cast<qint64>(v))}});
    }
    case PLIST_ARRAY: {
        const uint32_t count = plist_array_get_size(node);
        QVariantList list;
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return std::nullopt;
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key && !value)
                break;
            auto item = key ? toVariant(value, depth + 1) : std::nullopt;
            if (item)
                map.insert(QString::fromUtf8(key), std::move(*item));
            std::free(key);
            if (!item) {
                ok = false;
                break;
            }
        }
        std::free(it);
        if (!ok)
            return std::nullopt;
        return QVariant(map);
    }
    case PLIST_KEY:
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}

// libplist's XML reader repairs truncated, unbalanced or half-filled
// documents instead of refusing them, so a half-written file would come back
// as half a value. Check the document's structure (and the nesting limit)
// before handing it over.
bool isWellFormedPlistXml(const QByteArray& input, QString* why)
{
    // Property-list writers (libplist, and the phone platform before it) put
    // control characters of strings into the XML as raw bytes, which XML 1.0
    // forbids, and so are the non-characters U+FFFE and U+FFFF (EF BF BE,
    // EF BF BF). libplist reads them back; for the structure check they are
    // plain text, so they stand in as spaces here.
    QByteArray data = input;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = uchar(data[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            data[i] = ' ';
        } else if (b == 0xEF && i + 2 < data.size() && uchar(data[i + 1]) == 0xBF
                   && (uchar(data[i + 2]) == 0xBE || uchar(data[i + 2]) == 0xBF)) {
            data[i] = data[i + 1] = data[i + 2] = ' ';
            i += 2;
        }
    }
    enum class Kind { Plist, Dict, Array, Key, Scalar };
    struct Frame {
        Kind kind;
        bool expectKey = true;  // Dict: the next child must be a <key>
        int children = 0;
    };
    std::vector<Frame> stack;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.name();
            if (stack.empty()) {
                if (name != QLatin1String("plist")) {
                    *why = QStringLiteral("root element is not <plist>");
                    return false;
                }
                stack.push_back({Kind::Plist});
                break;
            }
            Frame& parent = stack.back();
            const bool isKey = name == QLatin1String("key");
            switch (parent.kind) {
            case Kind::Key:
            case Kind::Scalar:
                *why = QStringLiteral("element inside a value");
                return false;
            case Kind::Plist:
                if (parent.children > 0 || isKey) {
                    *why = QStringLiteral("<plist> holds more than one value");
                    return false;
                }
                break;
            case Kind::Dict:
                if (isKey != parent.expectKey) {
                    *why = isKey ? QStringLiteral("key without value") : QStringLiteral("value without key");
                    return false;
                }
                parent.expectKey = !parent.expectKey;
                break;
            case Kind::Array:
                if (isKey) {
                    *why = QStringLiteral("key inside an array");
                    return false;
                }
                break;
            }
            ++parent.children;
            Kind kind;
            if (isKey)
                kind = Kind::Key;
            else if (name == QLatin1String("dict"))
                kind = Kind::Dict;
            else if (name == QLatin1String("array"))
                kind = Kind::Array;
            else if (name == QLatin1String("string") || name == QLatin1String("integer")
                     || name == QLatin1String("real") || name == QLatin1String("true")
                     || name == QLatin1String("false") || name == QLatin1String("date")
                     || name == QLatin1String("data"))
                kind = Kind::Scalar;
            else {
                *why = QStringLiteral("unknown element <%1>").arg(name);
                return false;
            }
            if (stack.size() > static_cast<size_t>(kMaxDepth)) {
                *why = QStringLiteral("nested too deeply");
                return false;
            }
            stack.push_back({kind});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (stack.empty())
                break;  // the reader reports the mismatch itself
            if (stack.back().kind == Kind::Dict && !stack.back().expectKey) {
                *why = QStringLiteral("key without value");
                return false;
            }
            if (stack.back().kind == Kind::Plist && stack.back().children == 0) {
                *why = QStringLiteral("empty <plist>");
                return false;
            }
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty() && !reader.isWhitespace()
                && (stack.back().kind == Kind::Dict || stack.back().kind == Kind::Array
                    || stack.back().kind == Kind::Plist)) {
                *why = QStringLiteral("stray text between elements");
                return false;
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *why = reader.errorString();
        return false;
    }
    return true;
}

// ---- writing ---------------------------------------------------------------

PlistPtr fromVariant(const QVariant& value, int depth);

PlistPtr newString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.contains('\0'))
        return nullptr;
    return PlistPtr(plist_new_string(utf8.constData()));
}

PlistPtr newUnsigned(quint64 v)
{
    if (v <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return PlistPtr(plist_new_uint(v));
    // plist_new_uint would mark the value signed and write it negative; a
    // parsed literal above INT64_MAX is kept unsigned.
    const QByteArray xml = "<plist version=\"1.0\"><integer>" + QByteArray::number(v)
        + "</integer></plist>";
    plist_t node = nullptr;
    const CNumericLocale cLocale;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    return PlistPtr(node);
}

PlistPtr newDate(const QDateTime& when)
{
    if (!when.isValid())
        return nullptr;
    const qint64 ms = when.toMSecsSinceEpoch();
    // floor division: a date before 2001 must not round towards it
    const qint64 secs = (ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000)) - kPlistEpochOffsetSecs;
    if (secs < std::numeric_limits<int32_t>::min() || secs > std::numeric_limits<int32_t>::max())
        return nullptr;
    return PlistPtr(plist_new_date(static_cast<int32_t>(secs), 0));
}

template <typename Map>
PlistPtr newDict(const Map& map, int depth)
{
    PlistPtr dict(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QByteArray key = it.key().toUtf8();
        if (key.contains('\0'))
            return nullptr;
        PlistPtr item = fromVariant(it.value(), depth + 1);
        if (!item)
            return nullptr;
        plist_dict_set_item(static_cast<plist_t>(dict.get()), key.constData(),
                            static_cast<plist_t>(item.release()));
    }
    return dict;
}

template <typename List>
PlistPtr newArray(const List& list, int depth)
{
    PlistPtr array(plist_new_array());
    for (const auto& element : list) {
        PlistPtr item = fromVariant(QVariant(element), depth + 1);
        if (!item)
            return nullptr;
        plist_array_append_item(static_cast<plist_t>(array.get()),
                                static_cast<plist_t>(item.release()));
    }
    return array;
}

PlistPtr fromVariant(const QVariant& value, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // plist integers are 64-bit patterns; a negative value written this
        // way comes back negative.
        return PlistPtr(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return newUnsigned(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return PlistPtr(plist_new_real(value.toDouble()));
    case QMetaType::QString:
        return newString(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
    }
    case QMetaType::QDateTime:
        return newDate(value.toDateTime());
    case QMetaType::QVariantMap:
        return newDict(value.toMap(), depth);
    case QMetaType::QVariantHash:
        return newDict(value.toHash(), depth);
    case QMetaType::QVariantList:
        return newArray(value.toList(), depth);
    case QMetaType::QStringList:
        return newArray(value.toStringList(), depth);
    default:
        return nullptr;
    }
}

} // namespace

namespace {
// libplist's binary reader keeps a UTF-16 key that holds U+0000 whole, and
// its key accessor then stops the process on an assertion. Only a damaged
// or foreign file has such a key (our writer cannot make one, and the XML
// reader ends a key at U+0000); its XML form shows it.
bool hasKeyHoldingNul(plist_t root)
{
    const QByteArray xml = nodeToXml(root);
    if (!xml.contains('\0'))
        return false;
    static const QByteArray open = QByteArrayLiteral("<key>");
    static const QByteArray close = QByteArrayLiteral("</key>");
    for (qsizetype at = xml.indexOf(open); at >= 0; at = xml.indexOf(open, at)) {
        at += open.size();
        const qsizetype end = xml.indexOf(close, at);
        if (end < 0 || QByteArrayView(xml).sliced(at, end - at).contains('\0'))
            return true;
        at = end;
    }
    return false;
}

std::optional<QVariant> parse(const QByteArray& data, QString* why)
{
    if (data.isEmpty()) {
        *why = QStringLiteral("no bytes");
        return std::nullopt;
    }
    if (data.size() > kMaxPlistBytes) {
        *why = QStringLiteral("%1 bytes is too large").arg(data.size());
        return std::nullopt;
    }
    const auto length = static_cast<uint32_t>(data.size());
    plist_t root = nullptr;
    const CNumericLocale cLocale;
    const bool binary = plist_is_binary(data.constData(), length) != 0;
    if (binary) {
        plist_from_bin(data.constData(), length, &root);
    } else {
        if (!isWellFormedPlistXml(data, why))
            return std::nullopt;
        plist_from_xml(data.constData(), length, &root);
    }
    PlistPtr owner(root);
    if (!root) {
        *why = QStringLiteral("not a property list");
        return std::nullopt;
    }
    if (binary && hasKeyHoldingNul(root)) {
        *why = QStringLiteral("a key holding U+0000");
        return std::nullopt;
    }
    auto value = toVariant(root, 0);
    if (!value)
        *why = QStringLiteral("malformed or too deeply nested node");
    return value;
}
} // namespace

std::optional<QVariant> PlistStore::fromData(const QByteArray& data)
{
    QString why;
    auto value = parse(data, &why);
    if (!value)
        qCWarning(lcPlist) << "unreadable property list:" << why;
    return value;
}

bool PlistStore::canStore(const QVariant& value)
{
    return fromVariant(value, 0) != nullptr;
}

QByteArray PlistStore::toXml(const QVariant& value)
{
    PlistPtr root = fromVariant(value, 0);
    if (!root) {
        qCWarning(lcPlist) << "value of type" << value.typeName()
                           << "cannot be written as a property list";
        root.reset(plist_new_array());
    }
    return nodeToXml(static_cast<plist_t>(root.get()));
}

namespace {

// Saves that failed, by absolute path: the value, and whether it was to be
// written atomically.
struct PendingWrite {
    QVariant value;
    bool atomically = true;
};

QMutex g_pendingMutex;
QHash<QString, PendingWrite> g_pending;  // guarded by g_pendingMutex
bool g_quitHooked = false;               // guarded by g_pendingMutex
// The next retry of the waiting saves; main thread only.
DelayedCall g_retryCall;
// Files whose last write failed (logged once until one succeeds), and
// whether the user has been told since every save last went through.
QSet<QString> g_failing;                 // guarded by g_pendingMutex
bool g_failureReported = false;          // guarded by g_pendingMutex

QString pendingKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

std::optional<QVariant> pendingValue(const QString& path)
{
    QMutexLocker lock(&g_pendingMutex);
    const auto it = g_pending.constFind(pendingKey(path));
    if (it == g_pending.constEnd())
        return std::nullopt;
    return it->value;
}

// Writes the saves that failed; true when none is left.
bool writeWaitingSaves();

// Saves that wait for room are tried again kRetryDelay after a failure,
// and again after each retry that leaves one waiting, so that what the
// user changed reaches the disk soon after room comes back, with or
// without another save. Each file's failure is logged once already: the
// retries are quiet. Main thread only.
void scheduleRetry()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_retryCall.isPending() || !PlistStore::hasPendingWrites())
        return;
    g_retryCall = runAfterDelay(PlistStore::kRetryDelay, [] {
        writeWaitingSaves();
        scheduleRetry();
    }, app);
}

void keepPending(const QString& path, const QVariant& value, bool atomically)
{
    {
        QMutexLocker lock(&g_pendingMutex);
        g_pending.insert(pendingKey(path), PendingWrite{value, atomically});
        QCoreApplication* app = QCoreApplication::instance();
        if (app && !g_quitHooked) {
            g_quitHooked = true;
            // The quit writes what waits (its last chance) and ends the
            // retries: the event loop that ran them has stopped.
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                PlistStore::retryPendingWrites();
                g_retryCall.cancel();
            });
        }
    }
    if (isOnMainThread())
        scheduleRetry();
    else
        runOnMain(&scheduleRetry);
}

void dropPending(const QString& path)
{
    QMutexLocker lock(&g_pendingMutex);
    g_pending.remove(pendingKey(path));
}

// A write failed: one warning per file until it is written, and the
// notification once while saves keep failing.
void noteWriteFailed(const QString& path, const char* what, int error)
{
    bool tell = false;
    {
        QMutexLocker lock(&g_pendingMutex);
        const QString key = pendingKey(path);
        if (!g_failing.contains(key)) {
            g_failing.insert(key);
            qCWarning(lcPlist) << "cannot" << what << path << ":" << std::strerror(error)
                               << "; kept in memory and written again later";
        }
        tell = !g_failureReported;
        g_failureReported = true;
    }
    if (tell)
        runOnMain([path] {
            NotificationCenter::defaultCenter().postNotificationName(
                PlistStore::kSaveFailedNotification, {{QStringLiteral("path"), path}});
        });
}

void noteWritten(const QString& path)
{
    QMutexLocker lock(&g_pendingMutex);
    if (g_failing.remove(pendingKey(path)))
        qCInfo(lcPlist) << "written again:" << path;
    if (g_failing.isEmpty() && g_pending.isEmpty())
        g_failureReported = false;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes the bytes whole or not at all. Atomically: into a temporary file
// of our own name (PlistStore::kTemporaryMark, made private) next to the
// target, flushed to the disk and renamed over it, so a crash or a full
// disk leaves the old file whole. Without it the same is tried, and when no
// temporary file can be made there the target is overwritten in place. The
// file is private to the user either way.
bool writeBytes(const QString& path, const QByteArray& bytes, bool atomically)
{
    const QString folder = QFileInfo(path).absolutePath();
    PrivateFiles::makeFolder(folder);
    QByteArray temporary = QFile::encodeName(path) + PlistStore::kTemporaryMark + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
    if (fd >= 0) {
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        const int error = errno;
        if (::close(fd) == 0 && written && ::rename(temporary.constData(), QFile::encodeName(path).constData()) == 0) {
            noteWritten(path);
            return true;
        }
        const int failure = written ? errno : error;
        ::unlink(temporary.constData());
        noteWriteFailed(path, "write", failure);
        return false;
    }
    if (atomically) {
        noteWriteFailed(path, "make a temporary file for", errno);
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    const int direct = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (direct < 0) {
        noteWriteFailed(path, "write", errno);
        return false;
    }
    const bool written = ::fchmod(direct, 0600) == 0 && writeAll(direct, bytes) && ::fsync(direct) == 0;
    const int error = errno;
    if (::close(direct) != 0 || !written) {
        noteWriteFailed(path, "write", written ? errno : error);
        return false;
    }
    noteWritten(path);
    return true;
}

bool writeWaitingSaves()
{
    QHash<QString, PendingWrite> pending;
    {
        QMutexLocker lock(&g_pendingMutex);
        pending.swap(g_pending);
    }
    bool all = true;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        PlistPtr root = fromVariant(it->value, 0);
        if (root && writeBytes(it.key(), nodeToXml(static_cast<plist_t>(root.get())), it->atomically))
            continue;
        all = false;
        QMutexLocker lock(&g_pendingMutex);
        // A newer save of the same file that came in meanwhile wins.
        if (!g_pending.contains(it.key()))
            g_pending.insert(it.key(), *it);
    }
    if (all && isOnMainThread() && !PlistStore::hasPendingWrites())
        g_retryCall.cancel();  // nothing left to retry
    return all;
}

} // namespace

std::optional<QVariant> PlistStore::readFile(const QString& path)
{
    if (auto unsaved = pendingValue(path))
        return unsaved;
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlist) << "cannot open" << path << file.errorString();
        return std::nullopt;
    }
    if (file.size() > kMaxPlistBytes) {
        qCWarning(lcPlist) << "ignoring" << path << ": too large for a property list";
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return std::nullopt;
    QString why;
    auto value = parse(data, &why);
    if (!value)
        qCWarning(lcPlist) << "ignoring" << path << ":" << why;
    return value;
}

bool PlistStore::writeFile(const QString& path, const QVariant& value, bool atomically)
{
    PlistPtr root = fromVariant(value, 0);
    if (!root) {
        qCWarning(lcPlist) << "not writing" << path << ": the value cannot be carried by a property list";
        return false;
    }
    const QByteArray xml = nodeToXml(static_cast<plist_t>(root.get()));
    dropPending(path);
    retryPendingWrites();
    if (!writeBytes(path, xml, atomically)) {
        keepPending(path, value, atomically);
        return false;
    }
    return true;
}

bool PlistStore::retryPendingWrites()
{
    const bool all = writeWaitingSaves();
    if (!all)
        qCDebug(lcPlist) << "unsaved property lists are still waiting for their files";
    return all;
}

bool PlistStore::hasPendingWrite(const QString& path)
{
    return pendingValue(path).has_value();
}

bool PlistStore::hasPendingWrites()
{
    QMutexLocker lock(&g_pendingMutex);
    return !g_pending.isEmpty();
}

void PlistStore::removeStaleTemporaryFiles(const QString& folder)
{
    // Only the names our own saves give their temporary files: no file of
    // the user's that merely looks like one.
    static const QRegularExpression temporary(QStringLiteral("^.+%1[A-Za-z0-9]{6}$")
                                                  .arg(QRegularExpression::escape(QLatin1String(kTemporaryMark))));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (QFile::remove(dir.filePath(name)))
            qCInfo(lcPlist) << "removed" << name << "left by an interrupted save";
    }
}
