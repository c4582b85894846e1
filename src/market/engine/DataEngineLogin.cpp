// Market login (2936) and user rights.
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/PlistStore.h"
#include "util/Util.h"
#include "util/WireCodec.h"
#include "market/engine/EngineFiles.h"

using market::engine_detail::dropped;
using market::engine_detail::upToNul;

namespace {

constexpr quint16 kTypeLogin = 2936;     // market login and user rights
constexpr int kUserFieldMaxBytes = 63;   // UTF-8 bytes a kept user name or password may have
constexpr int kRightCount = 64;          // bits of the rights mask
// Items 0..kMinRightItems-1 exist in every answer's list.
constexpr int kMinRightItems = 15;
constexpr qsizetype kRightTextMinBytes = 1 + 2;  // right number, empty string


// The result byte of a market login answer.
enum LoginResult : int {
    kLoginPaying = 0,           // accepted with a session; a paying user
    kLoginUserNotSaved = 6,     // accepted with a session; the saved user stays as it is
    kLoginPayingToo = 7,        // accepted with a session; a paying user
    kLoginFree = 9,             // accepted with a session
    kLoginWithoutSession = 10,  // accepted; the session ends (id 0)
    // Every other value refuses the login.
};

bool carriesSession(int result)
{
    return result == kLoginPaying || result == kLoginUserNotSaved || result == kLoginPayingToo
        || result == kLoginFree;
}

bool isAccepted(int result)
{
    return carriesSession(result) || result == kLoginWithoutSession;
}

bool isPaying(int result)
{
    return result == kLoginPaying || result == kLoginPayingToo;
}

QString startUpTitleFor(const UserPower& power)
{
    if (power.isPowerValid(13))
        return QStringLiteral("朔衡望川手机版");
    if (power.isPowerValid(11))
        return QStringLiteral("朔衡锐拓决策手机版");
    if (power.isPowerValid(10))
        return QStringLiteral("朔衡锐拓专业手机版");
    if (power.isPowerValid(7) || power.isPowerValid(8))
        return QStringLiteral("朔衡Level2版");
    return QStringLiteral("朔衡证券手机版");
}

constexpr char kLoginAnswer[] = "market login";  // the answer's name in the log

} // namespace

DataEngineLogin::~DataEngineLogin()
{
    forgetSentPair();
}

void DataEngineLogin::forgetSentPair()
{
    DataEngineSettings::wipeBytes(m_sentName);
    DataEngineSettings::wipeBytes(m_sentPwd);
}

bool DataEngineLogin::saveCurrenUserName(const QString& name, const QString& pwd)
{
    QByteArray newName = upToNul(name).toUtf8();
    QByteArray newPwd = upToNul(pwd).toUtf8();
    if (newName.size() > kUserFieldMaxBytes || newPwd.size() > kUserFieldMaxBytes) {
        DataEngineSettings::wipeBytes(newPwd);
        qCWarning(lcDataEngine) << "market user not kept: user name or password longer than"
                                << kUserFieldMaxBytes << "bytes";
        return false;
    }
    DataEngine& engine = self();
    DataEngineSettings::wipeBytes(engine.reg_userpws);
    engine.reg_username = std::move(newName);
    engine.reg_userpws = std::move(newPwd);
    return true;
}

void DataEngineLogin::requestUserL2Login(int userid, const QString& mobile, const QString& username,
                                         const QString& pws)
{
    DataEngine& engine = self();
    QByteArray name = upToNul(username).toUtf8();
    QByteArray pwd = upToNul(pws).toUtf8();
    if (!name.isEmpty() && !pwd.isEmpty() && name != engine.reg_username && pwd != engine.reg_userpws)
        saveCurrenUserName(QString::fromUtf8(name), QString::fromUtf8(pwd));

    QByteArray body;
    WireWriter writer(&body);
    writer.WriteIntNum(userid);
    writer.WriteString(upToNul(mobile).toUtf8().constData());
    writer.WriteString(name.constData());
    writer.WriteString(pwd.constData());
    QByteArray packet = writer.ok() ? market::makeRequestPacket(kTypeLogin, body) : QByteArray();
    DataEngineSettings::wipeBytes(body);

    // Remember what was sent: an accepted answer saves this pair, not one
    // kept before (typing a new password for the same user name must stick).
    forgetSentPair();
    m_sentName = std::move(name);
    m_sentPwd = std::move(pwd);

    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "market login not sent: body too long";
        return;
    }
    NetDataComm* comm = NetDataComm::Instance();
    comm->builderTag(0, kTypeLogin);
    comm->sendRequest(packet);  // copied by the connection
    DataEngineSettings::wipeBytes(packet);
}

void DataEngineLogin::requestKeptUserLogin(int userid, const QString& mobile)
{
    const DataEngine& engine = self();
    const bool whole = !engine.reg_username.isEmpty() && !engine.reg_userpws.isEmpty();
    if (!whole && !engine.reg_username.isEmpty())
        qCInfo(lcDataEngine) << "market login without the kept user: its password is not known";
    requestUserL2Login(userid, mobile, whole ? QString::fromUtf8(engine.reg_username) : QString(),
                       whole ? QString::fromUtf8(engine.reg_userpws) : QString());
}

bool DataEngineLogin::parseNewMobileLogin(QByteArrayView body)
{
    std::optional<LoginAnswer> answer = parseLoginAnswer(body);
    if (!answer)
        return false;
    const bool savesUser = applyLoginAnswer(std::move(*answer));
    saveLoginToUserFile(savesUser);
    return true;
}

std::optional<DataEngineLogin::LoginAnswer> DataEngineLogin::parseLoginAnswer(QByteArrayView body)
{
    WireReader reader(body);
    LoginAnswer answer;
    answer.power = std::make_unique<UserPower>();
    UserPower& power = *answer.power;
    answer.result = reader.ReadBtye();
    power.login_result = answer.result;
    if (carriesSession(answer.result))
        answer.sessionId = reader.ReadUInt64Num();
    power.login_power = reader.ReadUInt64Num();
    const unsigned short count = reader.ReadUnsignedShortNum();
    if (!reader.ok()) {
        dropped(kLoginAnswer, "shorter than its fixed fields");
        return std::nullopt;
    }

    // Rights 0..14 always get an item; further ones while dated values remain
    // to be read. Only rights whose bit is set have a dated value.
    int datesRead = 0;
    for (int i = 0; i < kRightCount; ++i) {
        if (((power.login_power >> i) & 1) && datesRead < count) {
            answer.dates[i] = reader.ReadIntNum();
            ++datesRead;
        }
        UserPowerItem item;
        Util::parsePowerDate(answer.dates[i], item.beginyear, item.beginmonth, item.beginday, item.endyaer,
                             item.endmonth, item.endday);
        power.powerlist.append(std::move(item));
        if (!(datesRead < count || i < kMinRightItems - 1))
            break;
    }
    if (!reader.ok()) {
        dropped(kLoginAnswer, "dated rights run past the body");
        return std::nullopt;
    }

    if (!reader.atEnd()) {
        const short m = reader.ReadShortNum();
        if (!reader.ok()) {
            dropped(kLoginAnswer, "right texts cut short");
            return std::nullopt;
        }
        if (m >= 1 && m * kRightTextMinBytes > reader.remaining()) {
            dropped(kLoginAnswer, "right texts run past the body");
            return std::nullopt;
        }
        for (int j = 0; j < m && reader.ok(); ++j) {
            const int right = reader.ReadBtye();
            const QString text = reader.ReadString();
            // A right number without an item is ignored.
            if (reader.ok() && right >= 0 && right < power.powerlist.size())
                power.powerlist[right].strprompt = text;
        }
        if (!reader.ok()) {
            dropped(kLoginAnswer, "right texts run past the body");
            return std::nullopt;
        }
    }
    return answer;
}

bool DataEngineLogin::applyLoginAnswer(LoginAnswer answer)
{
    DataEngine& engine = self();
    const int result = answer.result;
    NetDataComm* comm = NetDataComm::Instance();
    if (answer.sessionId) {
        comm->cur_sessionid = *answer.sessionId;
        answer.power->login_sessionid = *answer.sessionId;
    } else if (result == kLoginWithoutSession) {
        comm->cur_sessionid = 0;
    }

    const bool accepted = isAccepted(result);
    isSuccessLogin = accepted;
    engine.bUserStatus = isPaying(result) ? 0 : 1;
    if (!accepted)
        saveCurrenUserName(QString(), QString());
    if (result == kLoginUserNotSaved && engine.reg_username.isEmpty())
        saveCurrenUserName(QString(), QString());

    // Accepted results but kLoginUserNotSaved save the user: the pair this
    // login sent, so that a new password typed for the same name replaces
    // the old one. A pair that cannot be kept whole is not kept at all.
    const bool savesUser = accepted && result != kLoginUserNotSaved;
    if (savesUser && !m_sentName.isEmpty() && !m_sentPwd.isEmpty()) {
        if (!saveCurrenUserName(QString::fromUtf8(m_sentName), QString::fromUtf8(m_sentPwd)))
            saveCurrenUserName(QString(), QString());
    }
    forgetSentPair();

    answer.power->islogin = accepted ? 1 : 0;
    power_datavalue = answer.dates;
    userpower = std::move(answer.power);
    return savesUser;
}

void DataEngineLogin::saveLoginToUserFile(bool savesUser)
{
    DataEngine& engine = self();
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    const std::optional<QVariant> file = path.isEmpty() ? std::nullopt : PlistStore::readFile(path);
    if (!file || file->typeId() != QMetaType::QVariantMap)
        return;  // nothing is written, and no file is created
    QVariantMap user = file->toMap();
    if (savesUser) {
        const QString name = QString::fromUtf8(engine.reg_username);
        const QString oldName = user.value(QStringLiteral("Name")).toString();
        user.insert(QStringLiteral("Name"), name);
        user.insert(QStringLiteral("Pwd"), QStringLiteral(""));
        // The secret belongs to the name in the file: a replaced name's goes.
        if (!oldName.isEmpty() && oldName != name)
            engine.storeMarketPassword(oldName, QString());
        // The password is kept only while the user asked for it to be
        // remembered. An empty kept password is not saved over a stored one:
        // it may only mean that the stored one has not been read back yet.
        if (!engine.bSaveUserName)
            engine.storeMarketPassword(name, QString());
        else if (!name.isEmpty() && !engine.reg_userpws.isEmpty())
            engine.storeMarketPassword(name, QString::fromUtf8(engine.reg_userpws));
    }
    user.insert(QStringLiteral("ChargeTag"), engine.bUserStatus == 0);
    user.insert(QStringLiteral("startUpTitle"), startUpTitleFor(*userpower));
    if (!PlistStore::writeFile(path, user, true))
        qCWarning(lcDataEngine) << "user.plist could not be written after the market login";
}
