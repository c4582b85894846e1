// Qnv_IphoneAppDelegate: the first-run announcement, the login news, the
// upgrade prompt, the management-server picker, and the alerts the market
// and trading connections ask for.

#include "app/Qnv_IphoneAppDelegate.h"

#include "app/AppLog.h"
#include "app/MarketScreens.h"
#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/Window.h"
#include "ui/home/UrlPolicy.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "util/Util.h"

namespace {

// Upgrade prompt buttons (tags 1 to 3) and the text's room.
constexpr int kUpgradeNow = 1;
// CustomeAlertViewDismiss has no branch for this choice: the prompt closes, nothing is opened and
// the upgrade tip stays as it was.
constexpr int kUpgradeLater = 2;
constexpr int kUpgradeNever = 3;
constexpr qreal kUpgradeButtonWidth = 90;
constexpr qreal kUpgradeTextMaxHeight = 160;

// The picker's tool bar.
constexpr qreal kToolbarHeight = 44;

} // namespace

// The network alert has its own delegate because the application delegate's clickedButtonAtIndex
// would take button 0 of an untagged alert for the end of the bulletin and run finishBulletin().
// The connection is looked up when the button is pressed, and the press is dropped if there is
// none.
void Qnv_IphoneAppDelegate::NetworkAlertDelegate::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(alert);
    if (NetDataComm* comm = NetDataComm::existingInstance())
        comm->alertViewClickedButtonAtIndex(index);
}

// --- after the launch ---------------------------------------------------------------

void Qnv_IphoneAppDelegate::showDelayShowInfo()
{
    // A null badge means that no push message brought one, and the button's number is then left
    // alone.
    if (!pushBadge.isNull())
        MarketScreens::setMsgAlertBtnNumber(pushBadge);
    // The first-run announcement goes before the news: when both are present only the announcement
    // is shown here. An announcement flag without any text falls through to the news.
    if (bAnnouncement && !alertTipInfo.isEmpty()) {
        delayShowAnnouncement();
        return;
    }
    if (!news.isEmpty()) {
        delayShowInfo();
        return;
    }
    // Nothing to show: no follow-up requests and no upgrade prompt.
    changeView();
    // isBulletinAlert is set on each way out of the bulletin step, here without an alert and in
    // finishBulletin() once the user has closed one.
    DataEngine::Instance()->isBulletinAlert = true;
    removeWelcomeView();
}

// Shows alertTipInfo as [title, body]. value() gives an empty string for a missing entry, so a
// list with only a title ends the step without an alert instead of reading past its end.
void Qnv_IphoneAppDelegate::delayShowAnnouncement()
{
    changeView();
    const QString title = alertTipInfo.value(0);
    const QString body = alertTipInfo.value(1);
    // Cleared before the text is checked, so an incomplete announcement also counts as dealt with
    // and a later pass goes on to the news.
    bAnnouncement = false;
    if (title.isEmpty() || body.isEmpty()) {
        DataEngine::Instance()->isBulletinAlert = true;
        removeWelcomeView();
        return;
    }
    // The launch screen stays until this alert is answered: its single button has index 0, which
    // leads through clickedButtonAtIndex to finishBulletin(), where the screen is removed. The
    // QPointer only observes the alert and does not own it.
    m_bulletinAlert = new AlertView(title, body, this, QStringLiteral("确定"));
    m_bulletinAlert->setTag(kTagAnnouncement);
    m_bulletinAlert->show();
}

void Qnv_IphoneAppDelegate::delayShowInfo()
{
    changeView();
    // Needed although showDelayShowInfo() has already tested the news: showNewsInfo() lets an
    // empty but non-null text through, and that ends here without an alert.
    if (news.isEmpty()) {
        DataEngine::Instance()->isBulletinAlert = true;
        removeWelcomeView();
        return;
    }
    m_bulletinAlert = new AlertView(QStringLiteral("公告"), QStringLiteral("\n%1\n\n").arg(news), this,
                                    QStringLiteral("确定"));
    m_bulletinAlert->setTag(kTagNews);
    m_bulletinAlert->show();
}

void Qnv_IphoneAppDelegate::showNewsInfo()
{
    // Tests for null, not for empty. Null news skips changeView() altogether, while an empty text
    // still gets it from delayShowInfo() before the step ends.
    if (!news.isNull()) {
        delayShowInfo();
        return;
    }
    DataEngine::Instance()->isBulletinAlert = true;
    removeWelcomeView();
}

// Ends the bulletin step after the user has closed an announcement or the news. The two follow-ups
// run in the order of their delays, not of these lines: the upgrade check after 0.5 s, the further
// requests after 2 s.
void Qnv_IphoneAppDelegate::finishBulletin()
{
    DataEngine::Instance()->isBulletinAlert = true;
    removeWelcomeView();
    runAfterDelay(kOtherData1Delay, [this] { requestOtherData1(); }, this);
    runAfterDelay(kUpgradeCheckDelay, [this] { checkUpgradeVersion(); }, this);
}

// Shared by the announcement, the news and the push alert, which only their tags tell apart.
// Button 0 closes a push alert with no further effect, but on the others it must run
// finishBulletin(), or the launch screen would stay.
void Qnv_IphoneAppDelegate::clickedButtonAtIndex(AlertView& alert, int index)
{
    const int tag = alert.tag();
    if (index == 0) {
        if (tag == kTagPushMessage)
            return;  // "关闭"
        finishBulletin();
        return;
    }
    if (tag == kTagPushMessage) {  // "查看"
        // The fields are read at the moment of the press, so the screen opened is that of the last
        // push message stored, even if the alert was put up for an earlier one.
        switchViewByPush(pushStkCode, pushStkViewType, pushURL);
        return;
    }
    applicationWillTerminate();
}

void Qnv_IphoneAppDelegate::requestOtherData1()
{
    DataEngine* engine = DataEngine::Instance();
    // Both requests belong between beginGroupPack() and endGroupPack(), so an early return added
    // in between would leave the group open.
    engine->beginGroupPack();
    engine->requestSPoolConfig();
    engine->requestPromptText();
    engine->endGroupPack();
}

// --- upgrade prompt -------------------------------------------------------------------

void Qnv_IphoneAppDelegate::checkUpgradeVersion()
{
    DataEngine* engine = DataEngine::Instance();
    // All three must hold: the user still wants the tip, an update is on offer, and there is text
    // to show. Otherwise no prompt is made and an existing one is left as it is.
    if (!engine->isShowUpgradeTip || !engine->isupdate || engine->alertUpgradeString.isEmpty())
        return;
    // At most one upgrade prompt exists at a time. Deleting through a null QPointer does nothing,
    // and after a real delete the pointer is null again.
    delete customUpgradeAlterView.data();
    // The order of the titles must match kUpgradeNow, kUpgradeLater and kUpgradeNever, since
    // CustomeAlertViewDismiss tells the choices apart by those numbers alone.
    auto* alert = new CustomeAlertView(
        {QStringLiteral("现在升级"), QStringLiteral("下次再说"), QStringLiteral("不再提示")},
        {kUpgradeButtonWidth, kUpgradeButtonWidth, kUpgradeButtonWidth});
    // Tag and delegate are set before show(), because CustomeAlertViewOnshow() fills in the panel
    // only for the two upgrade tags.
    alert->setTag(kTagUpgrade);
    alert->delegate = this;
    customUpgradeAlterView = alert;
    alert->show();
}

void Qnv_IphoneAppDelegate::CustomeAlertViewOnshow(CustomeAlertView& alert)
{
    if (alert.tag() != kTagUpgrade && alert.tag() != kTagForcedUpgrade)
        return;
    DataEngine* engine = DataEngine::Instance();
    const RectF panel = alert.myView->frame();

    auto* title = new Label(RectF(0, 10, panel.width(), 30));
    title->setFont(Fonts::systemFont(18));
    title->setBackgroundColor(clearColor());
    title->setTextColor(Qt::black);
    title->setTextAlignment(TextAlignment::Center);
    title->setText(QStringLiteral("系统升级提示"));
    alert.myView->addSubview(title);

    // The text, and where the download leads: the user sees the address
    // before "现在升级" can open it.
    QString text = engine->alertUpgradeString;
    // Here the address only has to parse to be displayed. Whether it may be opened is decided
    // later, in openDownloadAddress(), so an address can be shown and still be refused.
    const QUrl address = UrlPolicy::webURLFromText(engine->downloadaddrs);
    if (address.isValid())
        text += QStringLiteral("\n") + address.toDisplayString();
    const QFont font = Fonts::systemFont(13);
    const SizeF needed =
        TextDrawing::sizeOfText(text, font, SizeF(panel.width() - 20, 500), LineBreakMode::WordWrap);
    // The text is measured with up to 500 points of height, then held to 160. A text needing 240
    // gets h = 160 and a text view 180 high.
    const qreal h = qMin(needed.height(), kUpgradeTextMaxHeight);
    auto* body = new TextView(RectF(10, 50, panel.width() - 20, h + 20));
    body->setEditable(false);
    body->setUserInteractionEnabled(false);
    body->setBackgroundColor(clearColor());
    body->setTextColor(Qt::black);
    body->setFont(font);
    body->setText(text);
    alert.myView->addSubview(body);

    // The text view ends at 50 + h + 20, and the panel grows to enclose it with room below. With h
    // = 100.6 the text ends at 170.6, the sum 180.6 is cut to 180, and the panel becomes 240 high.
    alert.resetFrame(RectF(panel.x(), panel.y(), panel.width(), qreal(int(h + 60 + 20)) + 60));
}

void Qnv_IphoneAppDelegate::CustomeAlertViewDismiss(CustomeAlertView& alert, int index)
{
    // A forced upgrade offers no way out: whichever button closed the prompt, the download address
    // is opened.
    if (alert.tag() == kTagForcedUpgrade) {
        openDownloadAddress();
        return;
    }
    if (alert.tag() != kTagUpgrade)
        return;
    if (index == kUpgradeNow)
        openDownloadAddress();
    else if (index == kUpgradeNever)
        DataEngine::Instance()->changeUpgradeTip(false);
}

void Qnv_IphoneAppDelegate::openDownloadAddress()
{
    const QString text = DataEngine::Instance()->downloadaddrs;
    const QUrl url = UrlPolicy::webURLFromText(text);
    // The address comes from the server, so it is checked again right before it leaves the
    // application, whatever the prompt displayed.
    if (UrlPolicy::isAllowedWebURL(url)) {
        Application::shared().openURL(url);
        return;
    }
    qCWarning(lcApp) << "download address refused: not an allowed web address";
    // While the earlier refusal alert still exists, another press adds no second one.
    if (m_refusedUrlAlert)
        return;
    // The address is cut to 200 characters so that an overlong one cannot swell the alert.
    m_refusedUrlAlert = new AlertView(QStringLiteral("提示"),
                                      QStringLiteral("  下载地址不在本程序允许的范围内，未打开：\n%1").arg(text.left(200)),
                                      nullptr, QStringLiteral("确定"));
    m_refusedUrlAlert->show();
}

void Qnv_IphoneAppDelegate::watchFailingSaves()
{
    NotificationCenter::defaultCenter().addObserver(
        PlistStore::kSaveFailedNotification, [this](const Notification&) { showSaveFailedAlert(); }, this);
    // The store tells once while saves keep failing: a save that failed
    // before this run listened (its notice went unheard) is told once the
    // launch is through.
    runOnMain(
        [this] {
            if (PlistStore::hasPendingWrites())
                showSaveFailedAlert();
        },
        this);
}

void Qnv_IphoneAppDelegate::showSaveFailedAlert()
{
    // Not modal: the user goes on, and what was not saved is written with
    // the next save that finds room. Told once in a run: a disk that stays
    // nearly full lets some saves through between failures, and each new
    // run of failures would tell again.
    if (m_saveFailedTold)
        return;
    // A flag rather than the alert pointer, which turns null once the alert is gone and would let
    // the note appear again. It also covers a notification and the posted check both arriving.
    m_saveFailedTold = true;
    m_saveFailedAlert = new AlertView(QStringLiteral("提示"), QStringLiteral("存储空间不足，部分设置未能保存"), nullptr,
                                      QStringLiteral("确定"));
    m_saveFailedAlert->show();
}

// --- management-server picker -------------------------------------------------------------

void Qnv_IphoneAppDelegate::showMangeServerList()
{
    // A live alertController means the picker is already open. Without a window there is nothing
    // to host it.
    if (alertController || !window)
        return;
    const RectF screen = Screen::main().bounds();
    auto* controller = new AlertController(QString(), QString(11, u'\n'), AlertController::Style::ActionSheet);
    controller->setParent(this);  // kept until the picker closes
    View* root = controller->view();

    auto* toolbar = new Toolbar(RectF(0, screen.height() - kToolbarHeight, screen.width(), kToolbarHeight));
    toolbar->setTintColor(colorWithWhite(1.0 / 3.0));
    toolbar->setAutoresizingMask(View::FlexibleWidth);
    auto* ok = new BarButtonItem(QStringLiteral("确定"), BarButtonItem::Style::Bordered,
                                 [this](BarButtonItem&) { tbarAction(); });
    ok->setParent(toolbar);
    ok->setWidth(screen.width() - 10);
    ok->setTag(1);
    toolbar->setItems({ok});

    // The picker sits directly on top of the tool bar: on a screen 568 points high the bar starts
    // at 524 and the picker at 308.
    auto* picker = new PickerView(RectF(0, screen.height() - kToolbarHeight - 216, screen.width(), 216));
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->setAutoresizingMask(View::FlexibleWidth);
    picker->setShowsSelectionIndicator(true);
    root->addSubview(picker);
    root->addSubview(toolbar);

    alertController = controller;
    window->setRootViewController(controller);
    // Lifts the picker above the window's other views, the launch screen among them; tbarAction()
    // later brings the launch screen back to the front.
    window->bringSubviewToFront(root);
    picker->reloadAllComponents();
}

void Qnv_IphoneAppDelegate::tbarAction()
{
    NetDataComm* comm = NetDataComm::Instance();
    const qsizetype count = comm->mangeServerArray.size();
    // The list may have changed since the row was chosen, so the index is checked against its
    // present size. With two servers 0 and 1 pass, while 2 or the initial -1 gives -1. It must be
    // set before processConnectManageServer() is called.
    comm->mangeServerIndex = count > 0 && serverTypeIndex >= 0 && serverTypeIndex < count ? serverTypeIndex : -1;
    comm->processConnectManageServer();
    if (welcomeV && window)
        window->bringSubviewToFront(welcomeV);
    closePicker();
}

void Qnv_IphoneAppDelegate::removeManageServerList()
{
    // The market connection calls this from its network thread too.
    runOnMain([this] { closePicker(); }, this);
}

// May be called twice for one picker, from tbarAction() and from the connection through
// removeManageServerList(): the first call clears the pointer and the second returns at once.
void Qnv_IphoneAppDelegate::closePicker()
{
    AlertController* controller = alertController.data();
    if (!controller)
        return;
    alertController = nullptr;
    // The root is cleared only while it is still the picker, so that a controller installed since
    // then stays in place.
    if (window && window->rootViewController() == controller)
        window->setRootViewController(nullptr);
    // Deletion is deferred because the call can come from the handler of the tool bar button,
    // which belongs to this controller's view and must outlive its own press.
    controller->deleteLater();
}

int Qnv_IphoneAppDelegate::numberOfComponents(PickerView&)
{
    return 1;
}

int Qnv_IphoneAppDelegate::numberOfRows(PickerView&, int)
{
    return int(NetDataComm::Instance()->mangeServerArray.size());
}

// With two titles given, row 1 shows the second of them and row 2 becomes "主站3".
QString Qnv_IphoneAppDelegate::titleForRow(PickerView&, int row, int)
{
    // Preselects the first server when its title is asked for, so that "确定" without a turn of the
    // wheel picks row 0 instead of the initial -1.
    if (row == 0)
        serverTypeIndex = 0;
    // Two titles are given; further servers are numbered on.
    return row < mangeServerType.size() ? mangeServerType.at(row) : QStringLiteral("主站%1").arg(row + 1);
}

// Turning the wheel already stores the choice, in the engine, in the connection and on disk,
// before "确定" is pressed; only tbarAction() starts the connection.
void Qnv_IphoneAppDelegate::didSelectRow(PickerView&, int row, int)
{
    serverTypeIndex = row;
    DataEngine* engine = DataEngine::Instance();
    engine->SelectHostid = QString::number(row);
    NetDataComm::Instance()->mangeServerIndex = row;
    QVariantList saved;
    if (!engine->SelectHostid.isEmpty())
        saved.append(engine->SelectHostid);
    // A failed write is only logged: the choice still holds for this run.
    if (!PlistStore::writeFile(Util::getFilePath(kSelectHostFile), saved, true))
        qCWarning(lcApp) << kSelectHostFile << "could not be written";
}

// --- alerts the connections ask for ------------------------------------------------------

void Qnv_IphoneAppDelegate::showNetworkAlert(const QString& title, const QString& message)
{
    // The pointer alone is not enough, since a dismissed alert may still exist; only a visible one
    // is reused. Its title then stays, and only the message is replaced.
    if (m_networkAlert && m_networkAlert->isAlertVisible()) {
        // Failures come in bursts; the alert is laid out again only when
        // its text changes.
        if (m_networkAlert->message() != message)
            m_networkAlert->setMessage(message);
        return;
    }
    m_networkAlert = new AlertView(title, message, &m_networkAlertDelegate, QStringLiteral("关闭"));
    m_networkAlert->setNotice(true);
    m_networkAlert->show();
}

void Qnv_IphoneAppDelegate::dismissNetworkAlert()
{
    if (m_networkAlert && m_networkAlert->isAlertVisible())
        m_networkAlert->dismissWithClickedButtonIndex(0, false);
}

void Qnv_IphoneAppDelegate::setNetworkActivityIndicatorVisible(bool visible)
{
    Application::shared().setNetworkActivityIndicatorVisible(visible);
}

// The answer to a stock-pool text-message subscription saved in the settings.
void Qnv_IphoneAppDelegate::showStockPoolAlert(const QString& title, const QString& message)
{
    (new AlertView(title, message, nullptr, QStringLiteral("确定")))->show();
}

// Kept apart from the market side's alert, so both can be up at once and each is dismissed by its
// own connection. With no delegate, closing this one triggers nothing in the application.
void Qnv_IphoneAppDelegate::showTradeNetworkAlert(const QString& title, const QString& message)
{
    if (m_tradeNetworkAlert && m_tradeNetworkAlert->isAlertVisible()) {
        m_tradeNetworkAlert->setMessage(message);
        return;
    }
    m_tradeNetworkAlert = new AlertView(title, message, nullptr, QStringLiteral("关闭"));
    m_tradeNetworkAlert->show();
}

void Qnv_IphoneAppDelegate::dismissTradeNetworkAlert()
{
    if (m_tradeNetworkAlert && m_tradeNetworkAlert->isAlertVisible())
        m_tradeNetworkAlert->dismissWithClickedButtonIndex(0, false);
}

void Qnv_IphoneAppDelegate::switchCurView(int index, const QVariant& userInfo)
{
    WTViewControllerMgr::Instance()->switchCurView(index, userInfo);
}

// The trading connection's traffic is handed to the market engine, as it is in appendRecvData().
void Qnv_IphoneAppDelegate::appendSendData(quint32 bytes)
{
    if (DataEngine* engine = DataEngine::Instance())
        engine->appendSendData(bytes);
}

void Qnv_IphoneAppDelegate::appendRecvData(quint32 bytes)
{
    if (DataEngine* engine = DataEngine::Instance())
        engine->appendRecvData(bytes);
}
