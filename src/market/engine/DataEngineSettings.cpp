// The settings file user.plist, the saved market password and the list-column settings.
#include "market/engine/DataEngineSettings.h"

#include "crypto/Crypto.h"
#include "market/engine/DataEngine.h"
#include "market/net/IMarketApplication.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "util/Util.h"
#include "market/engine/EngineFiles.h"

#include <QtCore/QFile>
#include <QtCore/QStringDecoder>

#include <array>
#include <charconv>
#include <cmath>

// Together with marketPasswordKey() this names an entry of the secret store; with another value,
// passwords already saved would no longer be found.
const QString DataEngineSettings::kMarketSecretService = QStringLiteral("qnv.market");
const QString DataEngineSettings::kLegacyPasswordKeyDefaultsKey = QStringLiteral("QNVLegacyPasswordKey");

namespace {

const QString kFieldSettingsFile = QStringLiteral("FieldSettings.plist");
const QString kDefaultStartUpTitle = QStringLiteral("朔衡证券手机版");

// capText() therefore keeps at most 63 bytes, while decodeLegacyPassword() uses all 64 as eight
// blocks of 8.
constexpr qsizetype kUserFieldBytes = 64;  // the user fields of earlier versions, terminator included
constexpr double kMinTimerSeconds = 1.0;
constexpr double kMaxTimerSeconds = 86400.0;

// --- property-list values read the way the platform's accessors read them ---------

// Leading decimal integer of a text (spaces, a sign, digits), 0 when none.
qint64 leadingInteger(const QString& text)
{
    // Characters outside Latin-1 cannot turn into digits here, so they end the number like any
    // other text: "12abc" gives 12.
    const QByteArray latin = text.trimmed().toLatin1();
    qint64 value = 0;
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    // std::from_chars accepts a minus sign but no plus sign.
    if (begin != end && *begin == '+')
        ++begin;
    // Without digits, or with a number too large for 64 bits, value is left untouched and stays 0.
    std::from_chars(begin, end, value);
    return value;
}

// Numbers, booleans and texts; nothing for absent keys and other types.
std::optional<qint64> intOf(const QVariantMap& dict, const QString& key)
{
    const QVariant v = dict.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Converting a double outside the qint64 range is undefined, and 9.2e18 lies just below
        // that limit. Fractions are cut (3.9 gives 3); NaN, infinities and larger values give 0.
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qint64(d) : 0;
    }
    if (PlistStore::isNumber(v))
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString)
        return leadingInteger(v.toString());
    // Kept apart from 0, so that callers can leave a field alone or choose their own default when
    // the key is absent.
    return std::nullopt;
}

// Absent keys and other types give nothing, so each caller decides the default with value_or(). As
// texts, "007" and "-1" are true, while "0", "no" and an empty text are false.
std::optional<bool> boolOf(const QVariantMap& dict, const QString& key)
{
    const QVariant v = dict.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (PlistStore::isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        // Spaces, an optional sign and leading zeros are skipped; then Y, y,
        // T, t or a digit 1-9 means true.
        const QString text = v.toString().trimmed();
        qsizetype i = 0;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        while (i < text.size() && text.at(i) == u'0')
            ++i;
        if (i >= text.size())
            return false;
        const QChar c = text.at(i);
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return std::nullopt;
}

std::optional<QString> stringOf(const QVariantMap& dict, const QString& key)
{
    const QVariant v = dict.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    // A value that was saved as a number, such as a phone number, still comes back as text.
    if (PlistStore::isNumber(v))
        return v.toString();
    return std::nullopt;
}

// A refresh interval from the file: a number of seconds in a sane range.
std::optional<float> timerOf(const QVariantMap& dict, const QString& key)
{
    const QVariant v = dict.value(key);
    // An absent key is normal and gives no warning; a present but unusable value does.
    if (!v.isValid())
        return std::nullopt;
    // A value that is no number becomes -1, which the range test below rejects.
    const double seconds = PlistStore::isNumber(v) ? v.toDouble() : -1;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected as well.
    if (!(seconds >= kMinTimerSeconds && seconds <= kMaxTimerSeconds)) {
        qCWarning(lcDataEngine) << "user.plist:" << key << "is no usable interval; default kept";
        return std::nullopt;
    }
    return float(seconds);
}

} // namespace

// Converts through the shortest decimal text that identifies the float, so the file shows the
// number as people write it. A direct cast of 0.1f would store 0.10000000149011612; this stores
// 0.1.
double DataEngineSettings::plistReal(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, result.ptr, out);
    return out;
}

namespace {

// --- the scrambled "Pwd" of earlier versions ----------------------------------------

// Mac OS Roman, bytes 0x80-0xFF. Earlier versions turned the scrambled bytes
// into text through this encoding, so it is the way back to the bytes.
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Values below 0x80 are the same in both encodings. Others are searched in the table, where the
// position gives the byte: a match at index 5 is 0x85. Nothing is returned for a character the
// encoding does not have.
std::optional<char> macRomanByte(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c == 0x00A4)  // the currency sign held 0xDB before the euro did
        return char(0xDB);
    for (size_t i = 0; i < kMacRomanHigh.size(); ++i) {
        if (kMacRomanHigh[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

void wipe(char* data, qsizetype size)
{
    // Writes through a volatile pointer must be carried out; plain writes to memory that is not
    // read again could be optimized away.
    volatile char* p = data;
    for (qsizetype i = 0; i < size; ++i)
        p[i] = 0;
}

// --- FieldSettings.plist ---------------------------------------------------------------

const char* const kListPrefixes[] = {"rank", "sel", "history"};

bool isIntegerList(const QVariant& v, qsizetype size)
{
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = v.toList();
    // The arrays are matched by position, so flags and sort ids must be exactly as many as the
    // names.
    if (list.size() != size)
        return false;
    for (const QVariant& item : list) {
        if (!PlistStore::isNumber(item) && item.typeId() != QMetaType::Bool)
            return false;
    }
    return true;
}

// The three lists each with a names array of texts and, as long, arrays of
// shown flags and sort ids.
bool isValidFieldSettings(const QVariantMap& dic)
{
    // An absent key yields an invalid variant and fails the type tests, so one missing array
    // rejects the whole dictionary. Empty arrays pass when all three of a list are empty.
    for (const char* prefix : kListPrefixes) {
        const QString p = QLatin1String(prefix);
        const QVariant names = dic.value(p + QStringLiteral("Name"));
        if (names.typeId() != QMetaType::QVariantList)
            return false;
        const QVariantList list = names.toList();
        for (const QVariant& name : list) {
            if (name.typeId() != QMetaType::QString)
                return false;
        }
        if (!isIntegerList(dic.value(p + QStringLiteral("DspType")), list.size())
            || !isIntegerList(dic.value(p + QStringLiteral("Sort")), list.size()))
            return false;
    }
    return true;
}

// --- reading user.plist ------------------------------------------------------------------

std::optional<QVariant> readUserFile(const QString& path)
{
    // No path counts the same as no readable file. Callers still check the type of the result,
    // because the root of a property list need not be a dictionary.
    if (path.isEmpty())
        return std::nullopt;
    return PlistStore::readFile(path);
}

} // namespace

DataEngineSettings::~DataEngineSettings()
{
    // Overwrites the password before its memory is released, provided no other QByteArray shares
    // it.
    wipeBytes(reg_userpws);
}

// --- user.plist ----------------------------------------------------------------------------

void DataEngineSettings::InitUserInfo()
{
    const DataEngine& engine = self();
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    if (path.isEmpty())
        return;
    const std::optional<QVariant> file = readUserFile(path);
    // A readable dictionary is left as it is, even with keys missing; applyUserSettings() has an
    // answer for each absent key. Anything else is replaced as a whole.
    if (file && file->typeId() == QMetaType::QVariantMap)
        return;
    if (QFile::exists(path))
        qCWarning(lcDataEngine) << "user.plist cannot be read; replaced by the first values";
    // These first values are not in every case the defaults for absent keys: EnableRealInfo is
    // false here, but applyUserSettings() reads an absent key as true. verNo is the running
    // version, so applyUserVersion() does not take a fresh file for an upgrade.
    const QVariantMap user{
        {QStringLiteral("Phone"), QStringLiteral("")},
        {QStringLiteral("Name"), QStringLiteral("")},
        {QStringLiteral("Pwd"), QStringLiteral("")},
        {QStringLiteral("DeviceID"), QStringLiteral("")},
        {QStringLiteral("userid"), 0},
        {QStringLiteral("Timer1"), plistReal(engine.t1)},
        {QStringLiteral("Timer2"), plistReal(engine.t2)},
        {QStringLiteral("Timer3"), plistReal(engine.t3)},
        {QStringLiteral("Timer4"), plistReal(engine.t4)},
        {QStringLiteral("SuperSPool1"), 1},
        {QStringLiteral("SuperSPool2"), 1},
        {QStringLiteral("SuperSPoolNewer"), 1},
        {QStringLiteral("MsgSuperSPool"), 0},
        {QStringLiteral("UI_CRC"), 0},
        {QStringLiteral("spNewerId"), 0},
        {QStringLiteral("SaveUserName"), true},
        {QStringLiteral("AutoLogin"), true},
        {QStringLiteral("ChargeTag"), false},
        {QStringLiteral("startUpTitle"), kDefaultStartUpTitle},
        {QStringLiteral("EnableRealInfo"), false},
        {QStringLiteral("HomePageID"), 5},
        {QStringLiteral("F10Settings"), 1},
        {QStringLiteral("F10SettingAlert"), true},
        {QStringLiteral("kShowOperation"), 1},
        {QStringLiteral("verNo"), engine.strCurVerNo.isNull() ? QStringLiteral("") : engine.strCurVerNo},
        {QStringLiteral("DisAutoLockScreen"), true},
    };
    if (!PlistStore::writeFile(path, user, true))
        qCWarning(lcDataEngine) << "user.plist could not be written";
}

void DataEngineSettings::loadUserBaseInfoData()
{
    IMarketApplication* app = marketApplication();
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    const std::optional<QVariant> file = readUserFile(path);
    if (!file || file->typeId() != QMetaType::QVariantMap) {
        // Without a usable file the fields keep the values they have; only the announcement flag
        // is set, as for a user without a device id.
        if (app)
            app->setBAnnouncement(true);
        return;
    }
    QVariantMap user = file->toMap();
    // Must come first: applyUserCredentials() decides by bAutoLogin and bSaveUserName, which are
    // read here.
    applyUserSettings(user);
    // Both run: each may change the dictionary.
    const bool movedPassword = applyUserCredentials(user);
    const bool newVersion = applyUserVersion(user);
    // One write covers both changes, and an ordinary start writes nothing.
    if ((movedPassword || newVersion) && !PlistStore::writeFile(path, user, true))
        qCWarning(lcDataEngine) << "user.plist could not be written";
}

void DataEngineSettings::applyUserSettings(const QVariantMap& user)
{
    DataEngine& engine = self();
    reg_mobilephone = capText(stringOf(user, QStringLiteral("Phone")).value_or(QString()));
    // The fields set under an if keep their present value when the key is absent; those read with
    // value_or() go back to the default given there.
    if (const auto v = intOf(user, QStringLiteral("userid")))
        vaild_userid = int(*v);
    if (const auto v = intOf(user, QStringLiteral("SuperSPool1")))
        nSuperSPool1 = int(*v);
    if (const auto v = intOf(user, QStringLiteral("SuperSPool2")))
        nSuperSPool2 = int(*v);
    if (const auto v = intOf(user, QStringLiteral("SuperSPoolNewer")))
        nSuperSPoolNewer = int(*v);
    if (const auto v = intOf(user, QStringLiteral("MsgSuperSPool")))
        nMsgSuperSPool = int(*v);
    if (const auto v = intOf(user, QStringLiteral("UI_CRC"))) {
        // Only the low 16 bits are kept, as a signed number: 40000 becomes -25536. An absent key
        // clears isEntureAlert but leaves nCrcText alone.
        nCrcText = qint16(*v);
        isEntureAlert = *v != 0;
    } else {
        isEntureAlert = false;
    }
    spNewerStatusId = int(intOf(user, QStringLiteral("spNewerId")).value_or(0));
    bSaveUserName = boolOf(user, QStringLiteral("SaveUserName")).value_or(true);
    bAutoLogin = boolOf(user, QStringLiteral("AutoLogin")).value_or(true);
    // The sense is reversed: ChargeTag true gives 0, false or absent gives 1. requestServerlist()
    // sends its last byte as 1 when this is 0.
    bUserStatus = boolOf(user, QStringLiteral("ChargeTag")).value_or(false) ? 0 : 1;
    engine.strStartUpTitle = stringOf(user, QStringLiteral("startUpTitle")).value_or(kDefaultStartUpTitle);
    isEnableRealInfo = boolOf(user, QStringLiteral("EnableRealInfo")).value_or(true);
    nHomePageIndex = int(intOf(user, QStringLiteral("HomePageID")).value_or(5));
    nF10InfoIndex = int(intOf(user, QStringLiteral("F10Settings")).value_or(1));
    isShowF10Alert = boolOf(user, QStringLiteral("F10SettingAlert")).value_or(true);
    subextend = quint32(intOf(user, QStringLiteral("SubExtend")).value_or(0));
    isShowUpgradeTip = boolOf(user, QStringLiteral("kShowUpgradeTip")).value_or(true);
    isShowOperation = boolOf(user, QStringLiteral("kShowOperation")).value_or(true);
    isDisAutoLockScreen = boolOf(user, QStringLiteral("DisAutoLockScreen")).value_or(true);

    // No saved device id marks a first start. While isonce is set, requestServerlist() appends an
    // R to the device id; a good server-list answer clears it.
    const bool noDeviceId = stringOf(user, QStringLiteral("DeviceID")).value_or(QString()).isEmpty();
    if (IMarketApplication* app = marketApplication())
        app->setBAnnouncement(noDeviceId);
    engine.isonce = noDeviceId;
}

// Returns whether the dictionary was changed and has to be written back by the caller.
bool DataEngineSettings::applyUserCredentials(QVariantMap& user)
{
    DataEngine& engine = self();
    const QString name = stringOf(user, QStringLiteral("Name")).value_or(QString());
    const QString pwdText = stringOf(user, QStringLiteral("Pwd")).value_or(QString());
    // A scrambled password of an earlier version moves to the secret store
    // and leaves the file; otherwise the store is asked.
    std::optional<QString> legacy;
    bool moved = false;
    if (!pwdText.isEmpty()) {
        legacy = decodeLegacyPassword(pwdText);
        // Cleared even when decoding failed, so a damaged password is not tried again at the next
        // start.
        user.insert(QStringLiteral("Pwd"), QStringLiteral(""));
        moved = true;
        // Without a name there is no key to store the password under, so it is dropped.
        if (legacy && !name.isEmpty())
            moveLegacyMarketPassword(name, *legacy);
    }
    if (bAutoLogin && bSaveUserName) {
        // A password decoded just now is used directly, without waiting for the secret store.
        // Otherwise the name is set with an empty password, which loadSavedMarketPassword() fills
        // in once its read has finished.
        engine.saveCurrenUserName(name, legacy.value_or(QString()));
        if (!legacy && !name.isEmpty())
            loadSavedMarketPassword(name);
    } else {
        // With either switch off, the session starts without a user. A password of an earlier
        // version has still been moved to the store by then.
        engine.saveCurrenUserName(QString(), QString());
    }
    return moved;
}

bool DataEngineSettings::applyUserVersion(QVariantMap& user)
{
    DataEngine& engine = self();
    const QString verNo = stringOf(user, QStringLiteral("verNo")).value_or(QString());
    // A null and an empty QString compare equal, so an unset version matches the empty text
    // InitUserInfo() writes for it.
    if (verNo == engine.strCurVerNo) {
        // Timer1 to Timer4 belong to t1 to t4 in this order; an interval that timerOf() refuses
        // leaves the engine's value standing.
        float* intervals[] = {&engine.t1, &engine.t2, &engine.t3, &engine.t4};
        for (int i = 0; i < 4; ++i) {
            if (const auto t = timerOf(user, QStringLiteral("Timer%1").arg(i + 1)))
                *intervals[i] = *t;
        }
        return false;
    }
    // First run of a new version: intervals, prompts and columns start over.
    user.insert(QStringLiteral("kShowUpgradeTip"), true);
    // The intervals in the file are overwritten with the engine's own, not read, so values saved
    // under the old version end here.
    user.insert(QStringLiteral("Timer1"), plistReal(engine.t1));
    user.insert(QStringLiteral("Timer2"), plistReal(engine.t2));
    user.insert(QStringLiteral("Timer3"), plistReal(engine.t3));
    user.insert(QStringLiteral("Timer4"), plistReal(engine.t4));
    user.insert(QStringLiteral("verNo"), engine.strCurVerNo.isNull() ? QStringLiteral("") : engine.strCurVerNo);
    isShowUpgradeTip = true;
    isShowOperation = true;
    // Forced, so the user's column choice in FieldSettings.plist is replaced by the defaults.
    InitFieldSettings(true);
    return true;
}

void DataEngineSettings::changeUpgradeTip(bool value)
{
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    const std::optional<QVariant> file = readUserFile(path);
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return;
    // Reached only with a readable file; otherwise neither the field nor the file changes. The
    // file is read afresh so that its other keys are written back as they stand.
    isShowUpgradeTip = value;
    QVariantMap user = file->toMap();
    user.insert(QStringLiteral("kShowUpgradeTip"), value);
    if (!PlistStore::writeFile(path, user, true))
        qCWarning(lcDataEngine) << "user.plist could not be written";
}

// --- the saved market password ----------------------------------------------------

QString DataEngineSettings::marketPasswordKey(const QString& name)
{
    // The user name is part of the key, so each name has its own saved password.
    return QStringLiteral("Pwd/") + name;
}

void DataEngineSettings::storeMarketPassword(const QString& name, const QString& password)
{
    if (name.isEmpty())
        return;
    // An empty password means removal, which is how forgetSavedMarketPassword() uses this method.
    if (password.isEmpty()) {
        SecretStore::removeSecret(kMarketSecretService, marketPasswordKey(name));
        return;
    }
    SecretStore::writeSecret(kMarketSecretService, marketPasswordKey(name), password, nullptr, [](bool ok) {
        if (!ok)
            qCInfo(lcDataEngine) << "market password not kept: no secret store; it will be asked for again";
    });
}

void DataEngineSettings::forgetSavedMarketPassword()
{
    const DataEngine& engine = self();
    const std::optional<QVariant> file = readUserFile(Util::getFilePath(enginefiles::kUserFile));
    // The name in the file and the one in memory can differ, for example after a login under
    // another name or when a long name was capped, so both entries are removed.
    const QString saved = file ? stringOf(file->toMap(), QStringLiteral("Name")).value_or(QString()) : QString();
    const QString kept = QString::fromUtf8(engine.reg_username);
    storeMarketPassword(saved, QString());
    if (kept != saved)
        storeMarketPassword(kept, QString());
}

void DataEngineSettings::loadSavedMarketPassword(const QString& name)
{
    DataEngine& engine = self();
    // Set before the read starts, so that the callback's reset comes last even if it were to run
    // at once.
    m_passwordPending = true;
    SecretStore::readSecret(kMarketSecretService, marketPasswordKey(name), &engine,
                            [this, name](std::optional<QString> password) {
        // Reset before the waiting functions run: one that calls whenSavedPasswordRead() again is
        // then served directly instead of being queued.
        m_passwordPending = false;
        // Only while the loaded user is still the one waiting for it: a login
        // typed meanwhile, or the switches turned off, win.
        if (password && !password->isEmpty() && bAutoLogin && bSaveUserName && reg_username == capText(name)
            && reg_userpws.isEmpty())
            self().saveCurrenUserName(name, *password);
        else if (!password)
            qCInfo(lcDataEngine) << "no saved market password could be read: the automatic login goes without the user";
        // The queue is moved out first, so a function that adds to it cannot disturb this loop.
        // Entries whose context is gone are skipped. The functions run whether or not a password
        // was found.
        for (auto& [context, fn] : std::exchange(m_afterPasswordRead, {})) {
            if (context)
                fn();
        }
    });
}

void DataEngineSettings::whenSavedPasswordRead(QObject* context, std::function<void()> fn)
{
    // No read under way, finished or never started, means there is nothing to wait for, and fn
    // runs before this call returns.
    if (!m_passwordPending) {
        fn();
        return;
    }
    // Queued functions run in the order they were added.
    m_afterPasswordRead.emplace_back(context, std::move(fn));
}

void DataEngineSettings::moveLegacyMarketPassword(const QString& name, const QString& password)
{
    // Unlike storeMarketPassword(), this does not check for empty values; the caller passes a
    // non-empty name, and decodeLegacyPassword() never returns an empty text. If the write fails,
    // the password still serves this session.
    SecretStore::writeSecret(kMarketSecretService, marketPasswordKey(name), password, &self(), [](bool ok) {
        if (!ok)
            qCInfo(lcDataEngine) << "saved market password of an earlier version dropped: no secret store";
    });
}

std::optional<QString> DataEngineSettings::decodeLegacyPassword(const QString& pwdText)
{
    if (pwdText.isEmpty())
        return std::nullopt;
    // Earlier versions scrambled whole 8-byte blocks and kept the bytes up to
    // the first zero; a text whose length is not a whole number of blocks was
    // cut by a zero byte and cannot be unscrambled.
    char buffer[kUserFieldBytes] = {};
    // Counts UTF-16 units, which here equal scrambled bytes, because each character of the
    // encoding is a single unit.
    const qsizetype length = pwdText.size();
    // A length of 16 is two blocks and goes on; 13 or 72 is damaged. The upper limit also keeps
    // the loop below inside the buffer.
    bool damaged = length > kUserFieldBytes || length % 8 != 0;
    for (qsizetype i = 0; i < length && !damaged; ++i) {
        const std::optional<char> byte = macRomanByte(pwdText.at(i).unicode());
        if (!byte || *byte == '\0')
            damaged = true;
        else
            buffer[i] = *byte;
    }
    // The user default overrides the build's key (the bundle's info key of
    // the same name).
    QString key = UserDefaults::standardUserDefaults().stringForKey(kLegacyPasswordKeyDefaultsKey);
    // The bundle is asked only when the user default is absent or empty. With no key from either,
    // the password counts as damaged.
    if (key.isEmpty())
        key = Bundle::mainBundle().infoString(kLegacyPasswordKeyDefaultsKey);
    if (key.isEmpty())
        damaged = true;
    std::optional<QString> clear;
    if (!damaged && Ddes(std::span<char>(buffer, sizeof buffer), key.toUtf8(), length)) {
        // Ddes() leaves its result in the same buffer. Clear text may fill all 64 bytes without a
        // terminator, so the search for the zero byte is bounded.
        const QByteArray bytes(buffer, qstrnlen(buffer, sizeof buffer));
        // Stateless makes an incomplete sequence at the end an error, instead of holding it back
        // for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // A wrong key mostly yields bytes that are no valid UTF-8, and this test is what notices
        // it.
        if (!utf8.hasError() && !text.isEmpty())
            clear = text;
        else
            damaged = true;
    }
    // Placed after the branches so that the damaged cases clear the buffer too.
    wipe(buffer, sizeof buffer);
    if (damaged)
        qCWarning(lcDataEngine) << "user.plist: saved password of an earlier version is damaged; dropped";
    return clear;
}

QByteArray DataEngineSettings::capText(QStringView text)
{
    QByteArray bytes = text.toUtf8();
    // With 62 ASCII letters and one 3-byte character there are 65 bytes. The cut starts at 63,
    // which is inside the character, and moves back to its first byte at 62, so the letters alone
    // remain.
    qsizetype n = std::min<qsizetype>(bytes.size(), kUserFieldBytes - 1);
    // Back off to the start of a character rather than keep half of one.
    while (n > 0 && n < bytes.size() && (uchar(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    if (n < bytes.size()) {
        // truncate() only shortens the array; the cut bytes would stay readable in its memory.
        wipe(bytes.data() + n, bytes.size() - n);
        bytes.truncate(n);
    }
    return bytes;
}

void DataEngineSettings::wipeBytes(QByteArray& bytes)
{
    // On shared data, data() would first make a private copy and only that copy would be
    // overwritten. Shared bytes are therefore just let go, and the other holders keep them.
    if (bytes.isDetached())
        wipe(bytes.data(), bytes.size());
    bytes.clear();
}

// --- list columns -------------------------------------------------------------------

QVariantMap DataEngineSettings::defaultFieldSettings()
{
    static const char16_t* const names[] = {u"最新", u"涨幅", u"涨跌", u"昨收", u"成交量",
                                            u"成交额", u"最高", u"最低", u"振幅", u"涨速",
                                            u"换手", u"量比", u"委比", u"市盈", u"市净"};
    // Matched to names by position, 15 entries each; a column added to one array needs its entry
    // in the other.
    static const int sortIds[] = {4, 1, -1, -1, 2, 3, -1, -1, 22, 25, 21, 20, 26, 23, 24};
    QVariantList nameList, shown, sort;
    for (size_t i = 0; i < std::size(names); ++i) {
        nameList.append(QString::fromUtf16(names[i]));
        shown.append(1);
        sort.append(sortIds[i]);
    }
    QVariantMap dic;
    // The three lists start out identical. The key names, such as rankName and rankSort, are the
    // ones isValidFieldSettings() looks for.
    for (const char* prefix : kListPrefixes) {
        const QString p = QLatin1String(prefix);
        dic.insert(p + QStringLiteral("Name"), nameList);
        dic.insert(p + QStringLiteral("DspType"), shown);
        dic.insert(p + QStringLiteral("Sort"), sort);
    }
    return dic;
}

void DataEngineSettings::InitFieldSettings(bool force)
{
    const QString path = Util::getFilePath(kFieldSettingsFile);
    const std::optional<QVariant> file = path.isEmpty() ? std::nullopt : PlistStore::readFile(path);
    const QVariantMap loaded = file ? file->toMap() : QVariantMap();
    // A missing or unreadable file leads to the defaults without a warning; only a file of the
    // wrong shape is reported.
    bool useDefaults = force || loaded.isEmpty();
    if (!useDefaults && !isValidFieldSettings(loaded)) {
        qCWarning(lcDataEngine) << "FieldSettings.plist is not of the expected shape; defaults used";
        useDefaults = true;
    }
    if (useDefaults) {
        // The defaults take effect in memory even when there is no path or the write fails.
        fieldSettingsDic = defaultFieldSettings();
        if (!path.isEmpty() && !PlistStore::writeFile(path, fieldSettingsDic, true))
            qCWarning(lcDataEngine) << "FieldSettings.plist could not be written";
    } else {
        fieldSettingsDic = loaded;
    }
    // The masks are derived from the dictionary, so they are recomputed whichever way it was
    // obtained.
    setRankField(fieldSettingsDic);
    setSelfSelField(fieldSettingsDic);
    setHistoryField(fieldSettingsDic);
}

void DataEngineSettings::setRankField(const QVariantMap& dic)
{
    // Absent keys give empty lists, for which getFieldPropertyVal() has a fixed answer.
    nRankField = getFieldPropertyVal(dic.value(QStringLiteral("rankName")).toList(),
                                     dic.value(QStringLiteral("rankDspType")).toList());
}

void DataEngineSettings::setSelfSelField(const QVariantMap& dic)
{
    nSelfSelField = getFieldPropertyVal(dic.value(QStringLiteral("selName")).toList(),
                                        dic.value(QStringLiteral("selDspType")).toList());
}

void DataEngineSettings::setHistoryField(const QVariantMap& dic)
{
    nHistoryField = getFieldPropertyVal(dic.value(QStringLiteral("historyName")).toList(),
                                        dic.value(QStringLiteral("historyDspType")).toList());
}

qint16 DataEngineSettings::getFieldPropertyVal(const QVariantList& names, const QVariantList& dspFlags)
{
    // 253 is the full mask 509 without bit 8, the same result as for a list that shows neither
    // ratio column.
    if (names.isEmpty())
        return 253;
    // Hidden columns whose field group the answers can leave out.
    struct Optional {
        const char16_t* name;
        int bit;
    };
    // A group's bit is cleared only by a column that is listed and hidden. The default names do
    // not include 现手, so bit 2 stays set with them.
    static const Optional kGroups[] = {
        {u"现手", 2}, {u"量比", 3}, {u"换手", 4}, {u"涨速", 5}, {u"委比", 6},
    };
    // 509 has bits 0 and 2 to 8 set. Hiding 量比 alone clears bit 3, which gives 501.
    int mask = 509;
    bool ratiosShown = false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toString();
        // A name without a flag of its own counts as shown.
        const bool shown = i < dspFlags.size() ? dspFlags.at(i).toDouble() != 0 : true;
        for (const Optional& group : kGroups) {
            if (!shown && name == QStringView(group.name))
                mask &= ~(1 << group.bit);
        }
        if (shown && (name == u"市盈" || name == u"市净"))
            ratiosShown = true;
    }
    // Bit 8 serves 市盈 and 市净 together, so it is cleared only when neither is shown.
    if (!ratiosShown)
        mask &= ~0x100;
    // Bit 7 is set in each result, and the largest one, 509, fits easily in a qint16.
    return qint16(mask | 0x80);
}
