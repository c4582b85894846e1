/*
 * Creates and tears down the single market engine, runs its refresh timers and keeps the device
 * identifier and traffic counts. Instance() builds the engine and init() attaches it to the market
 * connection, which hands its answers back to it. InitTimer() starts the timers, whose ticks pass
 * through updatehandleTimer() to the observers. Timer intervals and the device identifier share
 * one user file, which is read, changed and written back whole so that its other entries survive.
 */
#include "market/engine/DataEngine.h"

#include "market/net/IMarketApplication.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/Timer.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/WTConfigLoader.h"
#include "util/Util.h"
#include "market/engine/EngineFiles.h"

#include <QtCore/QMutex>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>

Q_LOGGING_CATEGORY(lcDataEngine, "qnv.market.engine")

QNV_DATAENGINE_FAMILY(DataEngineSettings)
QNV_DATAENGINE_FAMILY(DataEngineLists)
QNV_DATAENGINE_FAMILY(DataEngineServerList)
QNV_DATAENGINE_FAMILY(DataEngineLogin)
QNV_DATAENGINE_FAMILY(DataEngineIndex)
QNV_DATAENGINE_FAMILY(DataEngineInfo)
QNV_DATAENGINE_FAMILY(DataEngineQuotes)
QNV_DATAENGINE_FAMILY(DataEngineKLine)
QNV_DATAENGINE_FAMILY(DataEngineStockList)
QNV_DATAENGINE_FAMILY(DataEngineLevel2)
QNV_DATAENGINE_FAMILY(DataEngineFund)
QNV_DATAENGINE_FAMILY(DataEngineOption)
QNV_DATAENGINE_FAMILY(DataEngineStockPool)
QNV_DATAENGINE_FAMILY(DataEngineRelInfo)
QNV_DATAENGINE_FAMILY(DataEngineAttention)
QNV_DATAENGINE_FAMILY(DataEngineRegister)
QNV_DATAENGINE_FAMILY(DataEngineJson)

namespace {

QMutex g_instanceMutex;
DataEngine* g_instance = nullptr;  // guarded by g_instanceMutex for creation

// Settings of the deployment: where the home screen's news pages live.
const QString kNewsSiteKey = QStringLiteral("QNVNewsSite");
const QString kDefaultNewsSite = QStringLiteral("http://wap.shqnv.cn");

// The variable is read on each call, and unset and empty both give the default. Callers append
// paths that begin with a slash, so the value should not end in one.
QString newsSite()
{
    const QString fromEnv = qEnvironmentVariable("QNV_NEWS_SITE");
    return fromEnv.isEmpty() ? kDefaultNewsSite : fromEnv;
}

} // namespace

// The mutex is not recursive, so a nested call during init() would deadlock if the lock were still
// held. Such a call gets an engine whose later init() steps have not run yet.
DataEngine* DataEngine::Instance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new DataEngine;
        // init() may call back into Instance() (the families reach the engine through
        // it), so the pointer is published before it runs.
        lock.unlock();
        g_instance->init();
    }
    return g_instance;
}

// The pointer is cleared before the delete, and the engine goes before the connection so that its
// destructor can still detach from it.
void DataEngine::resetInstance()
{
    DataEngine* engine = nullptr;
    {
        QMutexLocker lock(&g_instanceMutex);
        engine = std::exchange(g_instance, nullptr);
    }
    delete engine;
    NetDataComm::resetInstance();
}

DataEngine::DataEngine() = default;

DataEngine::~DataEngine()
{
    // The observer block and the timer callbacks capture this, so both must be gone before the
    // members are destroyed.
    NotificationCenter::defaultCenter().removeObservers(this);
    InvalidTimer();
    if (NetDataComm* comm = NetDataComm::existingInstance()) {
        comm->setAnswerSink(nullptr);
        // The delegate is cleared only if it is still this engine, so one set by someone else
        // stays in place.
        if (comm->delegate == this)
            comm->delegate = nullptr;
    }
}

void DataEngine::init()
{
    // The connection, with the engine as its answer sink and JSON delegate.
    NetDataComm* comm = NetDataComm::Instance();
    comm->packetTag().reset();
    comm->setAnswerSink(this);
    comm->delegate = this;

    // The build configuration.
    {
        // setDeviceID() starts new identifiers with flag, so none may be generated before this
        // block has run.
        WTConfigLoader config;
        ProName = config.hasAPPNAME();
        QSName = config.hasQSNAME();
        flag = config.hasQSFLAG();
        qCInfo(lcDataEngine) << "broker" << QSName << "code" << flag;
    }
    PROTECTOR::setDefaults();

    strCurVerNo = Bundle::mainBundle().infoString(QStringLiteral("CFBundleShortVersionString"));
    m_strMainPageURL = newsSite() + QStringLiteral("/wap/news/news/gaoduan/syxw/xwtt.html");
    strStartUpTitle = QStringLiteral("朔衡证券手机版");
    // updatehandleTimer() uses observer without a null check, so it must exist before a timer can
    // tick.
    observer = std::make_unique<DataEngineObserver>();
    initQuotes();

    InitUserInfo();
    InitFieldSettings(false);
    loadUserData();
    initNetData();
    loadMainPageBtnList();
    // Fills resignYear, resignMonth and resignDay, which the next three lines copy as the starting
    // server date.
    setResignDate();
    nYear = short(resignYear);
    nMonth = short(resignMonth);
    nDay = short(resignDay);

    NotificationCenter::defaultCenter().addObserver(
        kRequestAgainNotif, [this](const Notification&) { requsetAgainAction(); }, this);
}

// --- refresh timers ---------------------------------------------------------------

void DataEngine::startTimer(int n, double interval)
{
    m_timers[n - 1] = Timer::scheduled(interval, true, [this](Timer& timer) { updatehandleTimer(timer); });
}

// Restarts the whole set. The network kind is sampled here only, so a later change of network
// reaches the traffic split at the next call.
void DataEngine::InitTimer()
{
    m_onWifi = NetDataComm::Instance()->nNetWorkType == 1;
    InvalidTimer();
    // Timer n takes entry n - 1. The 0 for timer 8 is a placeholder, as its interval comes from
    // nTimeVal.
    const float intervals[] = {t1, t2, t3, t4, t5, t6, t7, 0, t9};
    for (int n = 1; n <= 9; ++n) {
        if (n != 8)
            startTimer(n, intervals[n - 1]);
    }
    startUsageReportTimer();
}

void DataEngine::startUsageReportTimer()
{
    // The slot is emptied first, so with nTimeVal 0 updatetimer(8) returns null. With nTimeVal 60
    // the timer runs every 60.81 seconds.
    m_timers[7].reset();
    if (nTimeVal != 0)
        startTimer(8, nTimeVal + 0.81);
}

void DataEngine::InvalidTimer()
{
    for (auto& timer : m_timers) {
        if (timer)
            timer->invalidate();
        timer.reset();
    }
}

Timer* DataEngine::updatetimer(int n) const
{
    return n >= 1 && n <= 9 ? m_timers[n - 1].get() : nullptr;
}

// Matches by address, so a timer that has been replaced in its slot is no longer recognised.
int DataEngine::timerIndex(const Timer& timer) const
{
    for (int n = 0; n < 9; ++n) {
        if (m_timers[n].get() == &timer)
            return n + 1;
    }
    return 0;
}

void DataEngine::updatehandleTimer(Timer& timer)
{
    // Ticks while the connection still works from the management servers
    // are dropped: the start-up chain owns the link then.
    NetDataComm* comm = NetDataComm::Instance();
    if (comm->bInitStatus || !timer.isValid())
        return;
    // Timers 1 to 4 are the screens' refresh rates: what a screen asks for
    // on their ticks repeats every interval, and a link that leaves it
    // unanswered for two of them is silent.
    const int n = timerIndex(timer);
    // The scope object must stay alive across fireUpdate(), so that requests made by observers
    // fall inside it. A tick of timer 2 at its default passes 5.2; timers 5 to 9 pass 0.
    NetDataComm::RefreshScope refresh(*comm, n >= 1 && n <= 4 ? timer.timeInterval() : 0);
    observer->fireUpdate(timer);
}

// Only the timers now held in slots 1 to 4 are accepted; null or any other timer changes nothing.
void DataEngine::changeTimertime(Timer* timer, float time)
{
    int n = 0;
    for (int i = 1; i <= 4 && n == 0; ++i) {
        if (timer && m_timers[i - 1].get() == timer)
            n = i;
    }
    if (n == 0)
        return;
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    QVariantMap user = PlistStore::readFile(path).value_or(QVariant()).toMap();
    bool allEqual = true;
    for (int i = 1; i <= 4; ++i) {
        // The saved intervals are compared as whole numbers. Saved values 5, 5, 5 and 15 with a
        // new time of 5 lead to a write; four saved 5s do not.
        const int saved = user.value(QStringLiteral("Timer%1").arg(i)).toInt();
        allEqual = allEqual && saved == int(time);
    }
    user.insert(QStringLiteral("Timer%1").arg(n), plistReal(time));
    // This replaces the object that the timer argument points to, so the argument must not be used
    // afterwards.
    startTimer(n, time);
    if (!allEqual)
        PlistStore::writeFile(path, user, true);
}

// --- dates and addresses -----------------------------------------------------------

void DataEngine::setResignDate()
{
    const QDate today = Util::exchangeDateTime().date();
    resignYear = today.year();
    resignMonth = today.month();
    resignDay = today.day();
}

// The date comes from the engine's fields and the time from the clock. The minute is rounded down
// to a multiple of n, and nothing is zero-padded: 7 March 2024, 9:37 with n = 5 gives "20243" +
// "7" + "9" + "35". With n of 0 or less the minute is kept as it is.
QString DataEngine::getServerTimeMinuteModNVal(int n) const
{
    const QTime now = Clock::currentDateTime().time();
    const int minute = n > 0 ? now.minute() - now.minute() % n : now.minute();
    return QString::number(nYear) + QString::number(nMonth) + QString::number(nDay)
        + QString::number(now.hour()) + QString::number(minute);
}

// A null address counts as a match, while an empty but non-null one ends in false. Paths are
// matched as substrings, so text after them, such as a query, does not matter.
bool DataEngine::checkUseKeytimeInURL(const QString& address) const
{
    if (address.isNull())
        return true;
    const QString site = newsSite();
    const auto has = [&](const char* path) { return address.contains(site + QLatin1String(path)); };
    // The first three tests check a prefix and an ending separately, because the part between them
    // varies.
    if (has("/wap/html/1/stock/") && address.contains(QLatin1String("index.html")))
        return true;
    if (has("/wap/news/stock/") && address.contains(QLatin1String("index_gaoduan_qs.html")))
        return true;
    if (has("/wap/html/1/") && address.contains(QLatin1String("/news/tide.html")))
        return true;
    static const char* const kFull[] = {
        "/wap/html/1/market/index.html",          "/wap/news/news/gaoduan/index.html",
        "/wap/news/news/gaoduan/syxw/xwtt.html",  "/wap/data/ipad/news/ssxw/ssxw.html",
        "/wap/news/news/gaoduan/jryw/jryw.html",  "/wap/news/news/gaoduan/yjbg/yjbg.html",
        "/wap/news/news/gaoduan/index60.html",    "/staticize/index_91_ip.html",
        "/wap/html/1/market/indexqhtouch.html",
    };
    for (const char* path : kFull) {
        if (address.contains(site + QLatin1String(path)))
            return true;
    }
    return false;
}

void DataEngine::readStringAddress(QStringView text, QString* address, QString* port)
{
    NetDataComm::readStringAddress(text, address, port);
}

// --- device identity, traffic, network --------------------------------------------

QString DataEngine::getUUIDString()
{
    // Without hyphens the UUID has 32 digits, of which the last 12 are kept.
    QString text = QUuid::createUuid().toString(QUuid::WithoutBraces);
    text.remove(u'-');
    return text.size() > 12 ? text.right(12) : text;
}

// Returns the saved identifier if there is one, so it stays the same across runs. The number
// conversion drops leading zeros: a code "0012" gives 2 + 12 characters, and five random digits
// fill up to 19.
QString DataEngine::setDeviceID()
{
    const QString path = Util::getFilePath(enginefiles::kUserFile);
    QVariantMap user = PlistStore::readFile(path).value_or(QVariant()).toMap();
    const QString saved = user.value(QStringLiteral("DeviceID")).toString();
    if (!saved.isEmpty())
        return saved;
    // The build's four-digit broker code, then 12 hexadecimal digits of a
    // fresh UUID, then random decimal digits up to 19 characters.
    QString id = QString::number(flag.toInt()) + getUUIDString();
    QRandomGenerator* random = QRandomGenerator::system();
    while (id.size() < 19)
        id += QChar(u'0' + char16_t(random->bounded(10)));
    user.insert(QStringLiteral("DeviceID"), id);
    PlistStore::writeFile(path, user, true);
    return id;
}

// Only reads: a missing file or entry gives a null string and nothing is generated. Saved text of
// 20 or more characters is cut to 19.
QString DataEngine::getCurrentDeviceID() const
{
    const auto user = PlistStore::readFile(Util::getFilePath(enginefiles::kUserFile));
    if (!user)
        return {};
    const QVariant id = user->toMap().value(QStringLiteral("DeviceID"));
    if (!id.isValid())
        return {};
    const QString text = id.toString();
    return text.size() >= 20 ? text.left(19) : text;
}

// The total and the per-network counter are two separate atomic additions, so a reader on another
// thread may briefly see them disagree.
void DataEngine::appendSendData(quint32 bytes)
{
    sendDataTotal += bytes;
    (m_onWifi ? wifi_sendDataTotal : notwifi_sendDataTotal) += bytes;
}

void DataEngine::appendRecvData(quint32 bytes)
{
    recvDataTotal += bytes;
    (m_onWifi ? wifi_recvDataTotal : notwifi_recvDataTotal) += bytes;
}

bool DataEngine::checkNetworkStatus(int* isNotTransient)
{
    return NetDataComm::Instance()->checkNetworkStatus(isNotTransient);
}

// --- small services ----------------------------------------------------------------

void DataEngine::loadMainPageBtnList()
{
    mainPageBtnFuncArray = {1025, 1002, 1028, 1026, 1005, 1008, 1011, 1003, 1001, 1004};
}

// Without an application object the value is dropped.
void DataEngine::setProgressBarValue(int value)
{
    if (IMarketApplication* app = marketApplication())
        app->setProgFlag(value);
}
