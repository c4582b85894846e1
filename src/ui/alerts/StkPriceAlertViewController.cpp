/*
 * Shows three tabs over one table: the alerts the user has set, personal messages and public
 * messages. m_dspType selects the tab and with it the request, the row source and the bar buttons.
 * sendRequest notes the sub-type it sends in m_pendingSubType; responseUniversalCommonInterface
 * compares answers with it, resends once on the retry answer, splits messages into two lists per
 * tab and reloads the table. The set alerts are read straight from DataEngine, while the message
 * tabs read lists kept here. A deletion shows only after the engine reports success and the list
 * has been fetched again.
 */
#include "ui/alerts/StkPriceAlertViewController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Text.h"
#include "platform/RunLoop.h"
#include "ui/alerts/AlertsLog.h"
#include "ui/alerts/AlertsSupport.h"
#include "ui/alerts/stkPriceAlertSettingController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/Palette.h"
#include "util/Util.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace {

const QString kCellId = QStringLiteral("Cell");
const QString kTitle = QStringLiteral("股价预警");
const QString kNoCondition = QStringLiteral("请设置预警条件");
const QString kDailyMine = QStringLiteral("每日信息地雷");
const QString kEmptyList = QStringLiteral("--暂无数据--");
// Delay before the bar buttons follow the editing mode.
constexpr double kBarButtonDelay = 0.1;
// The default row height of a message outside its list.
constexpr qreal kMessageRowHeight = 80;
// Room for two lines of 20 points, also used for an alert without conditions.
constexpr qreal kMinAlertRowHeight = 40;
constexpr qreal kAlertLineHeight = 20;
constexpr qreal kSegmentHeight = 35;
constexpr qreal kEmptyTipHeight = 67;

// Asks for one page from position 0, so a refresh starts again at the beginning and replaces what
// was shown.
QVariantMap pageRequest()
{
    return {{QStringLiteral("reqPos"), 0}, {QStringLiteral("reqNum"), StkPriceAlertViewController::kPageSize}};
}

// Splits a message list by a kind flag, keeping the answer order; an empty
// part is absent.
void splitMessages(const QList<STKPriceAlertItem>& all, bool (*isFirst)(const STKPriceAlertItem&),
                   std::optional<QList<STKPriceAlertItem>>& first, std::optional<QList<STKPriceAlertItem>>& second)
{
    // With three messages whose flags are true, false, true, the first list gets messages one and
    // three and the second gets message two.
    QList<STKPriceAlertItem> a;
    QList<STKPriceAlertItem> b;
    for (const STKPriceAlertItem& item : all)
        (isFirst(item) ? a : b).append(item);
    first = a.isEmpty() ? std::nullopt : std::optional(a);
    second = b.isEmpty() ? std::nullopt : std::optional(b);
}

int lineCount(const QString& text)
{
    // Each line built in getDspTextArray ends in a break, so the number of breaks is the number of
    // lines.
    return int(text.count(u'\n'));
}

} // namespace

// ----- StkPriceAlertCell

StkPriceAlertCell::StkPriceAlertCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier), m_lText1(new Label(RectF())), m_lText2(new Label(RectF()))
{
    // The labels start with empty frames; cellForRow gives them place, font and text for the tab
    // shown.
    for (Label* label : {m_lText1, m_lText2}) {
        label->setBackgroundColor(clearColor());
        contentView()->addSubview(label);
    }
}

// ----- StkPriceAlertViewController

StkPriceAlertViewController::StkPriceAlertViewController() = default;

StkPriceAlertViewController::~StkPriceAlertViewController()
{
    // The alert calls back into this controller and may outlive it.
    if (m_deleteAllAlert)
        m_deleteAllAlert->setDelegate(nullptr);
}

void StkPriceAlertViewController::loadView()
{
    ViewBaseController::loadView();
    const RectF bounds = Screen::main().bounds();
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const qreal s = alerts::statusBarHeight();
    View* root = view();
    root->setBackgroundColor(palette::kScreenBackground);

    // Three points wider than the screen on either side, so the control's ends lie outside it.
    m_segCtrl = new SegmentedControl({QStringLiteral("当前预警"), QStringLiteral("个人消息"), QStringLiteral("公共消息")},
                                     RectF(-3, 0, w + 6, kSegmentHeight));
    m_segCtrl->setAutoresizingMask(View::FlexibleWidth);
    // setDspType may have chosen the tab before the view existed.
    m_segCtrl->setSelectedSegmentIndex(m_dspType);
    m_segCtrl->setTintColor(palette::kToolbarText);
    // The handler holds a guarded pointer, so a call after the controller is gone does nothing.
    QPointer<StkPriceAlertViewController> self(this);
    m_segCtrl->addTarget(Control::ValueChanged, [self](Control& control) {
        if (self)
            self->segAction(static_cast<SegmentedControl&>(control).selectedSegmentIndex());
    });

    // Starts one point up, under the segmented control, and is one point taller to make up for it.
    // Its bottom edge is thus exactly where loadBottomBar is told to start.
    m_priceAlertTbl = makeTable(nullptr, RectF(0, kSegmentHeight - 1, w, h - s - kNavBarHeight - kToolbarHeight - kSegmentHeight + 1),
                                this, {.flushSeparators = true});

    if (m_dspType == kTabCurrent)
        showCurrentTabButtons();
    else
        showRightButtons({QStringLiteral("刷新")}, {0}, SizeF(45, 32));

    // Over the top of the table: what an empty tab shows once its answer is in.
    m_emptyTip = new Label(RectF(0, kSegmentHeight, w, kEmptyTipHeight));
    m_emptyTip->setAutoresizingMask(View::FlexibleWidth);
    m_emptyTip->setBackgroundColor(clearColor());
    m_emptyTip->setTextColor(palette::kEmptyListText);
    m_emptyTip->setFont(Fonts::boldSystemFont(16));
    m_emptyTip->setTextAlignment(TextAlignment::Center);
    m_emptyTip->setText(kEmptyList);

    root->addSubview(m_segCtrl);
    root->addSubview(m_priceAlertTbl);
    root->addSubview(m_emptyTip);
    // Needs both the tip and the current request state; a list still being waited for does not
    // count as empty.
    updateEmptyTip();
    loadBottomBar(root, h - s - kNavBarHeight - kToolbarHeight, w);
    showTitle(kTitle);
}

void StkPriceAlertViewController::viewWillAppear(bool animated)
{
    // Stands while the centre is in use; removeSelfView sets it back to 0.
    DataEngine::Instance()->selfSelPageType = 2;
    // They differ when setDspType ran while the centre was not shown. m_dspType leads and the
    // control, the buttons and the list follow it.
    if (m_segCtrl && m_segCtrl->selectedSegmentIndex() != m_dspType) {
        m_segCtrl->setSelectedSegmentIndex(m_dspType);
        if (m_dspType != kTabCurrent)
            changeEditStatus();
        else
            showCurrentTabButtons();
        reloadList();
    }
    ViewBaseController::viewWillAppear(animated);
}

void StkPriceAlertViewController::showSelfView()
{
    // The set alerts live in the engine and may have changed while another screen was on top. The
    // message tabs read members that change when an answer arrives here.
    if (m_dspType == kTabCurrent)
        reloadList();
}

void StkPriceAlertViewController::removeSelfView()
{
    DataEngine* e = DataEngine::Instance();
    e->selfSelPageType = 0;
    // Empties the engine's list; the split copies in m_historyArray and m_infoMineArray are not
    // touched.
    e->stockPriceAlertHistory.clear();
}

void StkPriceAlertViewController::didBecomeActive()
{
    // Asks for the shown tab's list again, but not when another screen is in front.
    if (isviewupdate())
        requestTabList();
}

void StkPriceAlertViewController::setDspType(int dspType)
{
    // A value outside the three tabs is ignored and the present tab stays. Other code relies on
    // this when it treats "not current, not personal" as public.
    if (dspType < kTabCurrent || dspType > kTabPublic)
        return;
    m_dspType = dspType;
    // A shown centre follows at once; a new one on its next appearance.
    if (m_segCtrl && isviewupdate() && m_segCtrl->selectedSegmentIndex() != dspType) {
        m_segCtrl->setSelectedSegmentIndex(dspType);
        if (dspType == kTabCurrent)
            showCurrentTabButtons();
        else
            changeEditStatus();
        reloadList();
    }
}

QStringList StkPriceAlertViewController::rightButtonTitles() const
{
    QStringList titles;
    // The cast is needed because navigationItem() is not const; nothing is changed through it.
    BarButtonItem* item = const_cast<StkPriceAlertViewController*>(this)->navigationItem()->rightBarButtonItem();
    if (!item || !item->customView())
        return titles;
    // A std::function, because a lambda held in auto could not call itself by name. It goes depth
    // first, so the titles come in subview order.
    std::function<void(View*)> collect = [&](View* v) {
        if (auto* button = dynamic_cast<Button*>(v))
            titles.append(button->currentTitle());
        for (View* child : v->subviews())
            collect(child);
    };
    collect(item->customView());
    return titles;
}

bool StkPriceAlertViewController::showsEmptyList() const
{
    return m_emptyTip && !m_emptyTip->isHidden();
}

void StkPriceAlertViewController::reloadList()
{
    if (m_priceAlertTbl)
        m_priceAlertTbl->reloadData();
    // Tied to the reload so that the tip and the rows describe the same data.
    updateEmptyTip();
}

void StkPriceAlertViewController::updateEmptyTip()
{
    if (!m_emptyTip)
        return;
    bool empty = false;
    int listRequest = kPushCurrentAlerts;
    if (m_dspType == kTabCurrent) {
        empty = DataEngine::Instance()->stockPriceAlertArray.isEmpty();
    } else {
        // A message tab is empty only when both of its parts are absent: history without
        // information mines still counts as data.
        const bool personal = m_dspType == kTabPersonal;
        listRequest = personal ? kPushAlertHistory : kPushPublicMessages;
        // An empty part of an answer is absent.
        empty = !(personal ? m_historyArray || m_infoMineArray : m_publicMsg || m_activeMsg);
    }
    // While the tab's own list is asked for, the wait is not yet "no data".
    m_emptyTip->setHidden(!empty || m_pendingSubType == listRequest);
}

// ----- requests

void StkPriceAlertViewController::sendRequest(int subType, const QVariantMap* userData)
{
    // Noted before sending, so that an answer finds it, and before updateEmptyTip, which keeps the
    // tip hidden during the wait. One request is tracked at a time: a newer one takes the place of
    // the older.
    m_pendingSubType = subType;
    // A new request gets its own single resend.
    m_resent = false;
    DataEngine::Instance()->sendPushCommData(subType, userData);
    updateEmptyTip();
}

void StkPriceAlertViewController::RequestCurrentAlertList()
{
    sendRequest(kPushCurrentAlerts, nullptr);
}

void StkPriceAlertViewController::RequestHistoryAlertList(int subType)
{
    // Other sub-types do not take a page request and are ignored.
    if (subType != kPushAlertHistory && subType != kPushPublicMessages)
        return;
    // Passed on by address, so the map has to be a local that lives through the call.
    const QVariantMap page = pageRequest();
    sendRequest(subType, &page);
}

void StkPriceAlertViewController::RequestDelAlertList(const QVariantMap& userData)
{
    // Stops a deletion without ids, such as clearing a list that has become empty.
    if (userData.value(QStringLiteral("alertArray")).toList().isEmpty())
        return;
    sendRequest(kPushAlertDelete, &userData);
}

void StkPriceAlertViewController::requestTabList()
{
    if (m_dspType == kTabCurrent)
        RequestCurrentAlertList();
    else
        RequestHistoryAlertList(m_dspType == kTabPersonal ? kPushAlertHistory : kPushPublicMessages);
}

// ----- actions

void StkPriceAlertViewController::showRightButtons(const QStringList& titles, const QList<int>& tags,
                                                   const SizeF& size)
{
    // The guarded pointer covers a button that calls back after the controller is gone.
    QPointer<StkPriceAlertViewController> self(this);
    navigationItem()->setRightBarButtonItem(loadNavBarItem(titles, tags, size, [self](Button& sender) {
        if (self)
            self->rightBtnAction(&sender);
    }));
}

void StkPriceAlertViewController::showCurrentTabButtons()
{
    // The titles follow the table's editing state, so this must be called again after the state
    // has changed.
    const bool editing = m_priceAlertTbl && m_priceAlertTbl->isEditing();
    changRightNavBarItem(editing ? QStringList{QStringLiteral("完成"), QStringLiteral("清空")}
                                 : QStringList{QStringLiteral("编辑"), QStringLiteral("添加")});
}

void StkPriceAlertViewController::changRightNavBarItem(const QStringList& titles)
{
    // The first title gets tag 0 and the second tag 1. rightBtnAction goes by the tags, so "编辑" or
    // "完成" has to come first and "添加" or "清空" second.
    showRightButtons(titles, {0, 1}, SizeF(42, 32));
}

void StkPriceAlertViewController::segAction(int segment)
{
    // Choosing the tab already shown sends no second request.
    if (segment == m_dspType || segment < kTabCurrent || segment > kTabPublic)
        return;
    // Changed before anything else: updateEmptyTip compares the pending request with the new
    // tab's, and should setting the segment below report a change, that call ends at the check
    // above.
    m_dspType = segment;
    if (m_segCtrl)
        m_segCtrl->setSelectedSegmentIndex(segment);
    if (segment == kTabCurrent) {
        RequestCurrentAlertList();
        reloadList();
        showCurrentTabButtons();
        return;
    }
    RequestHistoryAlertList(segment == kTabPersonal ? kPushAlertHistory : kPushPublicMessages);
    reloadList();
    changeEditStatus();
}

void StkPriceAlertViewController::changeEditStatus()
{
    // Message rows cannot be edited, so the editing mode must not carry over from the alert tab.
    if (m_priceAlertTbl && m_priceAlertTbl->isEditing())
        m_priceAlertTbl->setEditing(false);
    showRightButtons({QStringLiteral("刷新")}, {0}, SizeF(45, 32));
}

void StkPriceAlertViewController::rightBtnAction(View* sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    // Tag 0 means "刷新" on the message tabs and switches the editing mode on the alert tab.
    if (tag == 0 && m_dspType != kTabCurrent) {
        RequestHistoryAlertList(m_dspType == kTabPersonal ? kPushAlertHistory : kPushPublicMessages);
        return;
    }
    if (tag == 0) {
        m_priceAlertTbl->setEditing(!m_priceAlertTbl->isEditing());
        QPointer<StkPriceAlertViewController> self(this);
        // By the time this runs the controller may be gone or the user may have moved to a message
        // tab, whose refresh button must not be replaced. Both are therefore checked again.
        runAfterDelay(kBarButtonDelay, [self] {
            if (self && self->m_dspType == kTabCurrent)
                self->showCurrentTabButtons();
        });
        return;
    }
    if (tag == 1) {
        // The second button reads "清空" while editing and "添加" otherwise, so the editing state
        // tells which was meant.
        if (m_priceAlertTbl->isEditing())
            confirmDeleteAll();
        else
            openSearch();
    }
}

void StkPriceAlertViewController::confirmDeleteAll()
{
    // Repeated clicks do not stack up questions.
    if (m_deleteAllAlert && m_deleteAllAlert->isAlertVisible())
        return;
    // An earlier question that is no longer visible is detached before the pointer moves to the
    // new one.
    if (m_deleteAllAlert)
        m_deleteAllAlert->setDelegate(nullptr);
    m_deleteAllAlert = new AlertView(QStringLiteral("系统提示"), QStringLiteral("是否确定删除您的所有预警设置？"), this,
                                     QStringLiteral("确定"), {QStringLiteral("取消")});
    m_deleteAllAlert->setTag(kDeleteAllTag);
    // "确定" stands in the cancel position: Escape takes "取消".
    m_deleteAllAlert->setCancelRoleIndex(1);
    m_deleteAllAlert->show();
}

void StkPriceAlertViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Alerts with another tag belong to the base class.
    if (alert.tag() != kDeleteAllTag) {
        ViewBaseController::clickedButtonAtIndex(alert, index);
        return;
    }
    if (index != 0)
        return;
    // The ids are gathered when the user confirms, not when the question was shown, so the
    // deletion covers the list as it is now.
    QVariantList ids;
    for (const STKPriceAlertItem& item : DataEngine::Instance()->stockPriceAlertArray)
        ids.append(item.alertID);
    RequestDelAlertList({{QStringLiteral("alertArray"), ids}});
}

void StkPriceAlertViewController::openSearch()
{
    NavigationController* navigation = navigationController();
    ViewController* search = ScreenRegistry::create(ScreenClass::KeypadController, QVariant(1));
    if (!search || !navigation) {
        // A search screen that is not pushed has no other owner here, so it is deleted; deleting
        // null does nothing.
        delete search;
        showNotAvailable(QStringLiteral("code search"));
        return;
    }
    navigation->pushViewController(search, true);
}

void StkPriceAlertViewController::openEditor(const STKPriceAlertItem& item)
{
    // The editor is made only when there is a navigation controller to push it, so none is left
    // without an owner.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(stkPriceAlertSettingController::editorFor(item.code, item.name), true);
}

// ----- row texts

QString StkPriceAlertViewController::getDspTitle(int condition)
{
    // The numbers are the positions in the conditions table of getDspTextArray; change both
    // together, and getDspUnit with them.
    switch (condition) {
    case 0: return QStringLiteral("日换手率：");
    case 1: return QStringLiteral("股价高于：");
    case 2: return QStringLiteral("股价低于：");
    case 3: return QStringLiteral("日涨幅度：");
    case 4: return QStringLiteral("日跌幅度：");
    default: return QString();
    }
}

QString StkPriceAlertViewController::getDspUnit(int condition)
{
    // Turnover, rise and fall are percentages; the two price limits carry no unit.
    return condition == 0 || condition == 3 || condition == 4 ? QStringLiteral("%") : QString();
}

StkPriceAlertViewController::DspText StkPriceAlertViewController::getDspTextArray(const STKPriceAlertItem& item)
{
    struct Condition {
        float value;
        bool shown;
        int decimals;
    };
    // A negative value means the condition is not set, while 0 counts as set and is shown. Prices
    // use the security's own number of decimals, the percentages two.
    const Condition conditions[5] = {
        {item.fHS, item.fHS >= 0, 2},
        {item.fHighPrice, item.fHighPrice >= 0, item.bit},
        {item.fLowPrice, item.fLowPrice >= 0, item.bit},
        {item.fZF, item.fZF >= 0, 2},
        {item.fDF, item.fDF >= 0, 2},
    };
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        if (!conditions[i].shown)
            continue;
        QString value = Util::getAlerVal(conditions[i].value, conditions[i].decimals);
        // Keeps a set condition from showing a title without a number.
        if (value.isEmpty())
            value = QStringLiteral("0.00");
        lines.append(getDspTitle(i) + value + getDspUnit(i) + u'\n');
    }
    if (item.showMine == 1)
        lines.append(kDailyMine + u'\n');
    DspText text;
    // Lines alternate between the columns: of three lines, 0 and 2 go left and 1 goes right. The
    // left column therefore has as many lines as the right or one more, which is why it decides
    // the row height.
    for (int i = 0; i < lines.size(); ++i)
        (i % 2 == 0 ? text.left : text.right) += lines.at(i);
    text.leftLines = lineCount(text.left);
    text.rightLines = lineCount(text.right);
    // Adds the missing break so that both columns span the same number of lines. rightLines keeps
    // the count from before this.
    for (int i = text.rightLines; i < text.leftLines; ++i)
        text.right += u'\n';
    return text;
}

qreal StkPriceAlertViewController::currentAlertRowHeight(const STKPriceAlertItem& item)
{
    const DspText text = getDspTextArray(item);
    // No condition is set; the row then shows the hint text in the smallest height.
    if (text.left.isEmpty())
        return kMinAlertRowHeight;
    // At 20 points a line, one left line still gives 40 and three give 60. cellForRow uses this
    // same height for its labels.
    return qMax(kMinAlertRowHeight, alertLineHeight() * text.leftLines);
}

qreal StkPriceAlertViewController::alertLineHeight()
{
    // 20 points held a line of the phone's 14-point font; the desktop's
    // CJK font needs a little more, and the rows grow with it.
    return qMax(kAlertLineHeight, std::ceil(Fonts::lineHeight(Fonts::systemFont(kDefaultFontSize))));
}

// ----- message targets

QString StkPriceAlertViewController::checkedCode(const QString& code)
{
    // Two letters followed by one to eight letters or digits: "SH600000" passes, "600000" does
    // not. As infoMineURL puts the code into a path, separators and other signs must not get
    // through.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{2}[A-Za-z0-9]{1,8}$"));
    return pattern.match(code).hasMatch() ? code : QString();
}

QUrl StkPriceAlertViewController::infoMineURL(const QString& code, int f10InfoIndex)
{
    const QString checked = checkedCode(code);
    if (checked.isEmpty())
        return QUrl();
    // For "sh600000" the market is "SH" and the number "600000", so the path does not depend on
    // the case of the message's code.
    const QString market = checked.left(2).toUpper();
    const QString number = checked.mid(2).toUpper();
    const QUrl site = UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey);
    // With index 1 the path is wap/news/stock/SH/600000/index_gaoduan_qs.html; other values take
    // the second form.
    if (f10InfoIndex == 1)
        return UrlPolicy::appendPath(site, {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"), market,
                                            number, QStringLiteral("index_gaoduan_qs.html")});
    return UrlPolicy::appendPath(site, {QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                                        QStringLiteral("stock"), market, number, QStringLiteral("news"),
                                        QStringLiteral("tide.html")});
}

void StkPriceAlertViewController::openSecurity(const QString& code)
{
    const QString checked = checkedCode(code);
    if (checked.isEmpty()) {
        qCWarning(lcAlerts) << "message: not a security code";
        return;
    }
    DataEngine* e = DataEngine::Instance();
    e->nMinViewPageNumber = 0;
    e->isGetTitleFromStaicData = true;
    // The queue is cleared before the new request is made, otherwise that request would be dropped
    // with the old ones. The engine fields and the switch type are set ahead of it too, so they
    // are in place when the answer comes.
    NetDataComm::Instance()->clearRequestQueue(true);
    QnvViewControllerMgr::Instance()->setAutoSwitchType(1);
    e->requestSecuritySData(checked);
}

void StkPriceAlertViewController::openInfoMine(const STKPriceAlertItem& message)
{
    const QUrl url = infoMineURL(message.code, DataEngine::Instance()->nF10InfoIndex);
    // infoMineURL returns an empty address when the code fails checkedCode.
    if (!url.isValid()) {
        qCWarning(lcAlerts) << "information-mine notice: no page for its code";
        return;
    }
    alerts::openBrowser(url, message.name.isEmpty() ? QStringLiteral("信息地雷") : message.name, message.code);
}

void StkPriceAlertViewController::openActivity(const STKPriceAlertItem& message)
{
    // For an activity the name field carries the page's address, not a title, which is why the
    // browser gets a fixed title below.
    const QUrl url = UrlPolicy::webURLFromText(message.name);
    // The text comes from a message, so it is opened only if the address policy accepts it. The
    // log line leaves the address out.
    if (!UrlPolicy::isAllowedWebURL(url)) {
        qCWarning(lcAlerts) << "activity page refused: not an allowed web address";
        return;
    }
    alerts::openBrowser(url, QStringLiteral("信息浏览"), QString());
}

// ----- table

const std::optional<QList<STKPriceAlertItem>>& StkPriceAlertViewController::messageList(int section) const
{
    // Returns a reference to a member that the next answer overwrites. A section other than 0
    // gives the second list, so callers check the range first.
    if (m_dspType == kTabPersonal)
        return section == 0 ? m_historyArray : m_infoMineArray;
    return section == 0 ? m_publicMsg : m_activeMsg;
}

const STKPriceAlertItem* StkPriceAlertViewController::messageAt(const IndexPath& indexPath) const
{
    // Null stands for a set-alert tab or a position outside the lists. The pointer leads into a
    // list that a later answer replaces, so it must not be kept.
    if (m_dspType == kTabCurrent || indexPath.section < 0 || indexPath.section > 1)
        return nullptr;
    const auto& list = messageList(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= list->size())
        return nullptr;
    return &list->at(indexPath.row);
}

int StkPriceAlertViewController::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    // Each alert is a section of its own with one row, so the section number is the index into the
    // array. An empty array still gives one section, which numberOfRows leaves without rows.
    if (m_dspType == kTabCurrent)
        return qMax(1, int(DataEngine::Instance()->stockPriceAlertArray.size()));
    return 2;
}

int StkPriceAlertViewController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    if (m_dspType == kTabCurrent)
        return DataEngine::Instance()->stockPriceAlertArray.isEmpty() ? 0 : 1;
    const auto& list = messageList(section);
    // An absent part keeps its section but has no rows, and titleForHeader gives it no title.
    return list ? int(list->size()) : 0;
}

QString StkPriceAlertViewController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    if (m_dspType == kTabCurrent) {
        const QList<STKPriceAlertItem>& alerts = DataEngine::Instance()->stockPriceAlertArray;
        if (section < 0 || section >= alerts.size())
            return QString();
        // The two-argument form of arg replaces both places in one pass, so a "%2" inside the name
        // is not filled in.
        return QStringLiteral("%1(%2)").arg(alerts.at(section).name, alerts.at(section).code);
    }
    const auto& list = messageList(section);
    if (!list || list->isEmpty())
        return QString();
    if (m_dspType == kTabPersonal)
        return section == 0 ? QStringLiteral("历史预警") : QStringLiteral("信息地雷");
    return section == 0 ? QStringLiteral("公告") : QStringLiteral("活动");
}

qreal StkPriceAlertViewController::heightForHeader(TableView& table, int section)
{
    // A section without a title takes no space; the two must agree, or a blank band would show.
    return titleForHeader(table, section).isEmpty() ? 0 : kDefaultHeight;
}

qreal StkPriceAlertViewController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    const qreal width = table.bounds().width();
    if (m_dspType == kTabCurrent) {
        const QList<STKPriceAlertItem>& alerts = DataEngine::Instance()->stockPriceAlertArray;
        // The array belongs to the engine and may have shrunk since the table last asked for its
        // sections.
        if (indexPath.section < 0 || indexPath.section >= alerts.size())
            return kMinAlertRowHeight;
        return currentAlertRowHeight(alerts.at(indexPath.section));
    }
    const STKPriceAlertItem* message = messageAt(indexPath);
    if (!message)
        return kMessageRowHeight;
    const QFont font = Fonts::systemFont(m_fontSize);
    // The width of the text less 30 is the width cellForRow gives the label. The 30 points added
    // to the height hold the name line and the margins.
    if (m_dspType == kTabPersonal)
        return TextDrawing::sizeOfText(message->tipInfo, font, SizeF(width - 30, 0), LineBreakMode::WordWrap).height()
            + 30;
    // Activities show a disclosure arrow, so their text is measured 10 points narrower than that
    // of announcements.
    const qreal inset = indexPath.section == 0 ? 20 : 30;
    return TextDrawing::sizeOfText(message->tipInfo, font, SizeF(width - inset, 0), LineBreakMode::WordWrap).height()
        + 20;
}

TableViewCell* StkPriceAlertViewController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, kCellId, [&] { return new StkPriceAlertCell(kCellId); });
    Label* l1 = cell->lText1();
    Label* l2 = cell->lText2();
    // One reuse name serves all three tabs, so a cell may come from another one. Texts, frames and
    // the arrow are reset because the early returns below leave the cell as it is here.
    l1->setText(QString());
    l2->setText(QString());
    l1->setFrame(RectF());
    l2->setFrame(RectF());
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    const qreal t = table.bounds().width();
    const QFont font = Fonts::systemFont(m_fontSize);
    if (m_dspType == kTabCurrent) {
        const QList<STKPriceAlertItem>& alerts = DataEngine::Instance()->stockPriceAlertArray;
        if (indexPath.section < 0 || indexPath.section >= alerts.size())
            return cell;
        const DspText text = getDspTextArray(alerts.at(indexPath.section));
        // The same calculation as in heightForRow, so the labels fill the row.
        const qreal h = currentAlertRowHeight(alerts.at(indexPath.section));
        const bool none = text.left.isEmpty();
        l1->setFrame(RectF(5, 0, t / 2 - 10, h));
        l2->setFrame(RectF(t / 2 - 10, 0, t / 2 + 15, h));
        // The columns end in a line break; the label shows the lines it has.
        l1->setText(none ? kNoCondition : text.left.chopped(1));
        l1->setTextColor(none ? palette::kHintText : palette::kPageText);
        l2->setText(none ? QString() : text.right.chopped(1));
        l2->setTextColor(palette::kPageText);
        for (Label* label : {l1, l2}) {
            label->setFont(font);
            label->setTextAlignment(TextAlignment::Left);
            label->setLineBreakMode(LineBreakMode::CharacterWrap);
            // Both labels take the left column's count, which the right one matches after its
            // padding; this keeps the pairs of conditions level with each other.
            label->setNumberOfLines(qMax(1, text.leftLines));
        }
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const STKPriceAlertItem* message = messageAt(indexPath);
    // Happens when the row lies outside the present list; the cell stays blank.
    if (!message)
        return cell;
    const qreal r = heightForRow(table, indexPath);
    if (m_dspType == kTabPersonal) {
        // One full-height character stands for the height of a line in this font.
        const qreal lineHeight = TextDrawing::sizeOfLine(QStringLiteral("国"), font).height();
        l1->setFrame(RectF(10, 5, t - 30, lineHeight));
        l1->setFont(Fonts::boldSystemFont(m_fontSize));
        l1->setTextColor(palette::kPageText);
        l1->setTextAlignment(TextAlignment::Left);
        l1->setNumberOfLines(1);
        l1->setText(QStringLiteral("%1(%2)").arg(message->name, message->code));
        // With a line height of 17 and a text of 40 the row is 70 high: this label starts at y 20,
        // is 48 high and ends at 68, just inside the row.
        l2->setFrame(RectF(10, lineHeight - 2 + 5, t - 30, r - lineHeight - 5));
        l2->setFont(font);
        l2->setTextColor(palette::kPageText);
        l2->setTextAlignment(TextAlignment::Left);
        l2->setLineBreakMode(LineBreakMode::WordWrap);
        l2->setNumberOfLines(0);
        l2->setText(message->tipInfo);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const bool activity = indexPath.section == 1;
    const qreal textHeight =
        TextDrawing::sizeOfText(message->tipInfo, font, SizeF(t - 20, 0), LineBreakMode::WordWrap).height();
    // The 20 points above the text height match the margin heightForRow adds, which leaves the
    // text centred in the row.
    l1->setFrame(RectF(10, 0, activity ? t - 30 : t - 20, textHeight + 20));
    l1->setFont(font);
    l1->setTextColor(palette::kPageText);
    l1->setTextAlignment(TextAlignment::Left);
    l1->setLineBreakMode(LineBreakMode::WordWrap);
    l1->setNumberOfLines(0);
    l1->setText(message->tipInfo);
    if (activity)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void StkPriceAlertViewController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    if (m_dspType == kTabCurrent) {
        const QList<STKPriceAlertItem>& alerts = DataEngine::Instance()->stockPriceAlertArray;
        // A tap on a row whose alert has gone from the engine's array does nothing.
        if (indexPath.section >= 0 && indexPath.section < alerts.size())
            openEditor(alerts.at(indexPath.section));
        return;
    }
    const STKPriceAlertItem* found = messageAt(indexPath);
    if (!found)
        return;
    // A copy, because found points into a list that an answer may replace while the next screen is
    // being opened.
    const STKPriceAlertItem message = *found;
    if (m_dspType == kTabPersonal) {
        if (message.code.isEmpty())
            return;
        // A past alert leads to the security itself, an information-mine notice to its web page.
        if (indexPath.section == 0)
            openSecurity(message.code);
        else
            openInfoMine(message);
        return;
    }
    // Announcements have nothing to open, and an activity without an address is left alone.
    if (indexPath.section == 1 && !message.name.isEmpty())
        openActivity(message);
}

bool StkPriceAlertViewController::canEditRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Limits editing to real alerts; messages cannot be deleted from here.
    return m_dspType == kTabCurrent && indexPath.section >= 0
        && indexPath.section < DataEngine::Instance()->stockPriceAlertArray.size();
}

void StkPriceAlertViewController::commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                                                     const IndexPath& indexPath)
{
    Q_UNUSED(table);
    const QList<STKPriceAlertItem>& alerts = DataEngine::Instance()->stockPriceAlertArray;
    // The position is checked again at this point, since the array can change while the delete
    // button is showing.
    if (style != TableViewCellEditingStyle::Delete || indexPath.section < 0 || indexPath.section >= alerts.size())
        return;
    // The row is not taken out here. It goes when the deletion has been confirmed and the fresh
    // list arrives, so a refused deletion leaves it in place.
    RequestDelAlertList({{QStringLiteral("alertArray"), QVariantList{alerts.at(indexPath.section).alertID}}});
}

// ----- answers

void StkPriceAlertViewController::responseSelfStock(int kind)
{
    if (kind == 5)
        reloadList();
}

void StkPriceAlertViewController::responseUniversalCommonInterface(int subType, int parentType)
{
    // Answers of other services and answers that come before the view is loaded are ignored.
    if (parentType != kUniversalPushType || !m_priceAlertTbl)
        return;
    DataEngine* e = DataEngine::Instance();
    if (subType == alerts::kPushRetry) {
        // A retry answer with no request outstanding has nothing to repeat.
        if (!m_pendingSubType)
            return;
        // Set before the resend below, which has to go out with the attribute 0.
        e->subextend = 0;
        // The second retry answer in a row ends the attempt: request, 309, resend, 309, notice.
        // Clearing the pending request first lets the empty tip show again.
        if (m_resent) {
            m_pendingSubType = 0;
            m_resent = false;
            updateEmptyTip();
            alerts::showRetryFailed();
            return;
        }
        const int again = m_pendingSubType;
        // Set before sending, so that the next retry answer counts as the second one.
        m_resent = true;
        if (again == kPushCurrentAlerts) {
            e->sendPushCommData(again, nullptr);
        } else {
            const QVariantMap page = pageRequest();
            e->sendPushCommData(again, &page);
        }
        return;
    }
    // An answer to another sub-type leaves the pending request alone but is still handled below,
    // so a list requested earlier is not lost.
    if (subType == m_pendingSubType) {
        m_pendingSubType = 0;
        m_resent = false;
    }
    switch (subType) {
    case kPushAlertDelete:
        // The list is fetched again only when the alert tab is in view; otherwise segAction asks
        // for it when the user returns to that tab.
        if (e->alertStatus == 0 && m_segCtrl && m_segCtrl->selectedSegmentIndex() == kTabCurrent)
            RequestCurrentAlertList();
        break;
    case kPushAlertHistory:
        // Messages with alert id 0 go to the history section, the others to the information mines.
        // The split comes before the reload because the table reads the two lists.
        splitMessages(e->stockPriceAlertHistory, [](const STKPriceAlertItem& m) { return m.alertID == 0; },
                      m_historyArray, m_infoMineArray);
        reloadList();
        saveCurDistance();
        break;
    case kPushPublicMessages:
        // A period of 0 marks an announcement; other values go to the activities.
        splitMessages(e->publicPushMsgList, [](const STKPriceAlertItem& m) { return m.vailidPeriod == 0; },
                      m_publicMsg, m_activeMsg);
        reloadList();
        saveCurDistance();
        break;
    case kPushCurrentAlerts:
        reloadList();
        saveCurDistance();
        // This answer is also saved through the engine, unlike the two message lists.
        e->saveStkPriceAlertData();
        break;
    default:
        break;
    }
}
