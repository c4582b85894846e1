#pragma once
// DataEngine: the market side's one engine object.
//
// It builds every request of the market packet protocol, receives the whole
// packets the market connection cuts (procResponse), parses each answer into
// its own fields and records, and broadcasts a callback to every registered
// observer (DataEngineObserver). Views and screens never parse anything: they
// call a request operation, wait for the callback and read the fields.
//
// The engine is split by packet family (DataEngine<Family>.h); each
// family's fields and operations are the engine's own. A field that holds an
// answer is replaced whole by the next answer of its kind; readers must not
// keep it beyond the next callback of that kind.
//
// Threads: main thread only, except appendSendData/appendRecvData, which the
// socket threads of the market and trading connections call too.

#include "market/engine/DataEngineLevel2.h"
#include "market/engine/DataEngineFund.h"
#include "market/engine/DataEngineOption.h"
#include "market/engine/DataEngineStockPool.h"
#include "market/engine/DataEngineRelInfo.h"
#include "market/engine/DataEngineAttention.h"
#include "market/engine/DataEngineRegister.h"
#include "market/engine/DataEngineJson.h"
#include "market/engine/DataEngineIndex.h"
#include "market/engine/DataEngineInfo.h"
#include "market/engine/DataEngineKLine.h"
#include "market/engine/DataEngineLists.h"
#include "market/engine/DataEngineLogin.h"
#include "market/engine/DataEngineObserver.h"
#include "market/engine/DataEngineQuotes.h"
#include "market/engine/DataEngineServerList.h"
#include "market/engine/DataEngineSettings.h"
#include "market/engine/DataEngineStockList.h"
#include "market/model/subType103Item.h"
#include "market/net/JSONParserOperation.h"
#include "market/net/NetDataComm.h"

#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <memory>

class Timer;

Q_DECLARE_LOGGING_CATEGORY(lcDataEngine)

class DataEngine final : public QObject,
                         public IMarketAnswerSink,
                         public DataEngineSettings,
                         public DataEngineLists,
                         public DataEngineServerList,
                         public DataEngineLogin,
                         public DataEngineIndex,
                         public DataEngineInfo,
                         public DataEngineQuotes,
                         public DataEngineKLine,
                         public DataEngineStockList,
                         public DataEngineLevel2,
                         public DataEngineFund,
                         public DataEngineOption,
                         public DataEngineStockPool,
                         public DataEngineRelInfo,
                         public DataEngineAttention,
                         public DataEngineRegister,
                         public DataEngineJson {
public:
    static DataEngine* Instance();
    // Tests: destroys the engine (and the market connection) so the next
    // Instance() starts from the documents folder again.
    static void resetInstance();

    ~DataEngine() override;

    // --- lifecycle and refresh timers -----------------------------------------
    void InitTimer();
    void InvalidTimer();
    void updatehandleTimer(Timer& timer);
    // Restarts one of timers 1-4 with a new interval and saves it in user.plist.
    void changeTimertime(Timer* timer, float time);
    // Timer n (1-9), or nullptr when it does not run.
    Timer* updatetimer(int n) const;
    // 1-9 for one of the engine's timers, 0 for any other.
    int timerIndex(const Timer& timer) const;
    // (Re)starts timer 8 from nTimeVal: nTimeVal + 0.81 s, none for 0.
    void startUsageReportTimer();

    // --- dates and addresses ----------------------------------------------------
    // Keeps today's exchange date in resignYear, resignMonth and resignDay
    // (the day the commentary list was last reset; Util::checkDateIsPass).
    void setResignDate();
    QString getServerTimeMinuteModNVal(int n) const;
    bool checkUseKeytimeInURL(const QString& address) const;
    static void readStringAddress(QStringView text, QString* address, QString* port);

    // --- device identity, traffic, network --------------------------------------
    static QString getUUIDString();
    QString setDeviceID();
    QString getCurrentDeviceID() const;
    void appendSendData(quint32 bytes) override;
    void appendRecvData(quint32 bytes) override;
    bool checkNetworkStatus(int* isNotTransient);

    // --- small services ---------------------------------------------------------
    void loadMainPageBtnList();
    void setProgressBarValue(int value);

    // --- answers (DataEngineDispatch.cpp) ----------------------------------------
    // One run of whole packets from the connection; main thread.
    void procResponse(QByteArrayView block) override;
    // The types of the answer catalogue, the universal packets and the
    // empty no-data answer (type 0).
    bool takesAnswerType(quint16 type) const override;
    // Forgets what was kept for requests that will get no answer.
    void requestsDropped(const QList<quint64>& serials) override;

    // --- deferred requests, groups and the usage log ---------------------------
    void addRequestPackage(int type);
    void removeAllAttachPackage();
    void attachRequest();
    void requestPackageByID(int type);
    void beginGroupPack();
    void endGroupPack();
    void requsetAgainAction();
    void addOperationItem(short funcId, int time, const QString& stkCode);
    int isExistFuncId(short funcId) const;

    // --- engine-own state ---------------------------------------------------------
    std::unique_ptr<DataEngineObserver> observer;
    float t1 = 15.1f, t2 = 5.2f, t3 = 15.3f, t4 = 15.4f, t5 = 1801.5f, t6 = 61.6f, t7 = 15.7f, t9 = 300.0f;
    quint16 nTimeVal = 0;            // seconds; base interval of timer 8, 0 = not started
    bool isonce = true;              // no device identifier saved before this run
    QString strCurVerNo;             // the application's short version
    QString m_strMainPageURL;        // the home screen's news page
    QString strStartUpTitle;
    QString ProName, QSName, flag;   // application name, broker name, broker code
    QList<int> mainPageBtnFuncArray;
    int resignYear = 0, resignMonth = 0, resignDay = 0;
    short nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;  // server date and time
    // Bytes sent and received by the market and trading connections; written
    // from socket threads, so atomic. They wrap at 2^32.
    std::atomic<quint32> sendDataTotal{0}, recvDataTotal{0};
    std::atomic<quint32> wifi_sendDataTotal{0}, wifi_recvDataTotal{0};
    std::atomic<quint32> notwifi_sendDataTotal{0}, notwifi_recvDataTotal{0};
    QList<subType103Item> accountCommList;  // usage log, one item per function id
    QList<int> attachRequestList;           // deferred packet types
    QString SelectHostid;                   // chosen management server, as text
    int currentTransactionType = 0;

    // Screen state shared through the engine.
    bool isMinShowTag = true, isKlineShowTag = true, isGetTitleFromStaicData = false;
    bool isBulletinAlert = false, isRisktipBegin = false;
    int nMainScreenPageNumber = 0, nMinViewPageNumber = 0;

private:
    DataEngine();
    void init();

    void startTimer(int n, double interval);

    std::unique_ptr<Timer> m_timers[9];
    // Network kind for the traffic counters, read on socket threads: the
    // connection's nNetWorkType as it was when the timers last started.
    std::atomic<bool> m_onWifi{true};
    int m_requestAgainObserver = 0;
};

// Defines DataEngine<Family>::self() (used once per family in DataEngine.cpp).
#define QNV_DATAENGINE_FAMILY(Family)                                                       \
    DataEngine& Family::self() { return static_cast<DataEngine&>(*this); }                  \
    const DataEngine& Family::self() const { return static_cast<const DataEngine&>(*this); }
