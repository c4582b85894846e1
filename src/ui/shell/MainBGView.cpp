#include "ui/shell/MainBGView.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"
#include "util/Util.h"

namespace {

// Answers of the launch and the stage each raises, below which it acts.
constexpr int kStageServerNews = 4;
constexpr int kStageServerNewsBelow = 5;
constexpr int kStageUIText = 6;
constexpr int kStageUITextBelow = 7;
constexpr int kStageBrokers = 7;
constexpr int kStageBrokersBelow = 8;
constexpr int kStageDone = 10;

// The usage report: sub-item 103 of a universal packet of type 3000.
constexpr int kUsageReportType = 3000;

QString textOf(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

MainBGView::MainBGView(const RectF& frame, MainBGViewOwner* owner) : ViewBase(frame, nullptr), m_owner(owner)
{
}

MainBGView::~MainBGView() = default;

bool MainBGView::launching() const
{
    return m_owner && m_owner->bInit();
}

void MainBGView::raiseStage(int stage, int below)
{
    if (launching() && m_owner->progFlag() < below)
        m_owner->setProgFlag(stage);
}

void MainBGView::responseServerList(int kind)
{
    Q_UNUSED(kind);
    DataEngine* engine = DataEngine::Instance();
    if (launching() && !engine->loginnews.isNull()) {
        raiseStage(kStageServerNews, kStageServerNewsBelow);
        m_owner->setNews(engine->loginnews);
    }
    NetDataComm* comm = NetDataComm::Instance();
    if (!comm->bInitStatus)
        return;
    // Leave the management servers for the market servers just received.
    // The socket client refuses to start again while its old thread still
    // holds its context, and the connection spaces its start attempts, so
    // the main thread need not wait for the old thread here.
    comm->aysncSock->EndInstance();
    comm->isCreatNewSockCtx = true;
    comm->aysncSock->clearServerInfo();
    comm->InitSockServerList();
    comm->bInitStatus = false;
    if (launching())
        m_owner->requestInitInfoAgain(m_owner->progFlag());
}

void MainBGView::responseUITextInfo(int kind)
{
    Q_UNUSED(kind);
    DataEngine* engine = DataEngine::Instance();
    if (!launching() || engine->uiTextString.isEmpty())
        return;
    m_owner->setAlertTipInfo(DataEngine::parseWMLData(engine->uiTextString));
    raiseStage(kStageUIText, kStageUITextBelow);
}

void MainBGView::responseUniversalCommonInterface(int subType, int parentType)
{
    if (parentType != kUniversalPushType || subType != kPushToken)
        return;
    // The alert server did not take the token (status not 0).
    if (DataEngine::Instance()->tokenSendStatus == 0)
        return;
    const QPointer<MainBGView> self(this);
    runAfterDelay(kTokenResendDelay, [self] {
        if (self && self->m_owner)
            self->m_owner->sendTokenToServer();
    }, this);
}

void MainBGView::responseDelegateInfo1003()
{
    raiseStage(kStageBrokers, kStageBrokersBelow);
}

void MainBGView::responseIndex()
{
    if (!launching())
        return;
    NetDataComm::Instance()->bInitStatus = false;
    m_owner->setProgFlag(kStageDone);
}

void MainBGView::responseNewMobileLogin()
{
    if (launching()) {
        NetDataComm::Instance()->bInitStatus = false;
        m_owner->setProgFlag(kStageDone);
    }
    DataEngine::Instance()->requestUserLevel();
}

void MainBGView::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    const int index = engine->timerIndex(timer);
    if (index == 6)
        stockPoolCheck();
    else if (index == 8)
        usageReport();
}

void MainBGView::stockPoolCheck()
{
    DataEngine* engine = DataEngine::Instance();
    const bool right = engine->userpower && engine->userpower->isPowerValid(kStockPoolRight);
    if (!right || !engine->isEntureAlert || !engine->isBulletinAlert)
        return;
    if (NetDataComm::Instance()->isbusy)
        engine->addRequestPackage(kStockPoolNewerType);
    else
        engine->refreshStockPoolAlert();
}

void MainBGView::usageReport()
{
    DataEngine* engine = DataEngine::Instance();
    const quint32 flow = engine->sendDataTotal.load() + engine->recvDataTotal.load();
    // The engine restarts both byte counts and takes the records it sent
    // off the usage list.
    engine->requestSubtype103(kUsageReportType, textOf(engine->reg_username), textOf(engine->reg_mobilephone),
                              engine->getCurrentDeviceID(), Util::getCurTimeStr(), flow,
                              engine->accountCommList, 1);
}
