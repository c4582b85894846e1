/*
 * Holds the new-share centre of margin trading: a menu, and a screen that shows one of five lists.
 * The menu's table maps a label to a list type, a partner page or the exit; the screen looks the
 * list type up in centerKinds, which says how the list is requested and where its rows and total
 * are read. The list is made anew on each appearance. A click in the subscription list leads
 * through a date check and a confirmation to the order form, with the share's code passed along in
 * the form's presets.
 */
#include "ui/trade-margin/MarginMoneyCenter.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/home/UrlPolicy.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <memory>

namespace {

using CenterCat = TradeCatalogue;
using CenterReq = StockListRequest;

constexpr int kCenterDatedFrom = 3;  // list types 3 and 4 have the date bar
constexpr qreal kCenterDateBar = 90;

using tradekit::numberArg;

QByteArray centerDate(const QString& date)
{
    return tradekit::fitGB18030Bytes(date, 20);
}

// A page of the build's partner pages in the market side's browser.
void openCenterPage(const QString& key, const QString& title)
{
    econtract::openWebPage(UrlPolicy::partnerPage(key).url, title);
}

// The table is built on the first call and lives until the program ends, so the pointers
// centerKind hands out stay valid. In each entry the second number is one above the request sent,
// as 13083 for request 13082, while the rows and the total are read from the members named after
// the request.
const QList<StockListKind>& centerKinds()
{
    using A = StockRowAction;
    const QString detail = QStringLiteral("提示信息");
    static const QList<StockListKind> kinds = {
        {0, 13083, QStringLiteral("申购新股"), A::Operation, detail,
         [](CenterCat& c, const CenterReq& r) { return c.request13082(numberArg(r.start), numberArg(r.num)); },
         listRows(&CenterCat::NSMU13082), listTotal(&CenterCat::COUNT13082)},
        // The day's new-share subscriptions (business 23) of every code.
        {1, 12139, QStringLiteral("委托查询"), A::Detail, detail,
         [](CenterCat& c, const CenterReq& r) {
             return c.request12138(numberArg(r.start), numberArg(r.num), "", "23");
         },
         listRows(&CenterCat::NSMU12138), listTotal(&CenterCat::COUNT12138)},
        {2, 12559, QStringLiteral("新股申购额度查询"), A::Detail, detail,
         [](CenterCat& c, const CenterReq& r) {
             return c.request12558("", "", numberArg(r.start), numberArg(r.num));
         },
         listRows(&CenterCat::NSMU12558), listTotal(&CenterCat::COUNT12558)},
        {3, 12511, QStringLiteral("配号查询"), A::Detail, detail,
         [](CenterCat& c, const CenterReq& r) {
             // The dates are those fillRequest put into the request. Types 0 to 2 get them as
             // well, but their requests do not pass them on.
             return c.request12510(centerDate(r.begin), centerDate(r.end), numberArg(r.start), numberArg(r.num));
         },
         listRows(&CenterCat::XGPH12510), listTotal(&CenterCat::COUNT12510)},
        {4, 12523, QStringLiteral("中签查询"), A::Detail, detail,
         [](CenterCat& c, const CenterReq& r) {
             return c.request12522(centerDate(r.begin), centerDate(r.end), numberArg(r.start), numberArg(r.num));
         },
         listRows(&CenterCat::XGZQ12522), listTotal(&CenterCat::COUNT12522)},
    };
    return kinds;
}

const StockListKind* centerKind(int type)
{
    // The result is null for a type without an entry, and callers have to test for it.
    return findStockListKind(centerKinds(), type);
}

enum class CenterAct {
    List,  // the centre's list of that type
    Page,  // a partner page
    Exit,
};

// listType counts for List and page for Page; Exit uses neither. A Page row must therefore give a
// key.
struct CenterAction {
    CenterAct act;
    int listType = 0;
    const char16_t* page = nullptr;  // the partner page's key
};

// Feeds both the sections shown and the lookup in menuEnter, so the two cannot drift apart. The
// list types must have entries in centerKinds, or the screen opens without a list.
const AccordionMenu::SectionRow<CenterAction> kCenterRows[] = {
    {u"岫新通", u"申购新股", {CenterAct::List, 0}},
    {u"岫新通", u"委托查询", {CenterAct::List, 1}},
    {u"岫新通", u"新股申购额度查询", {CenterAct::List, 2}},
    {u"岫新通", u"配号查询", {CenterAct::List, 3}},
    {u"岫新通", u"中签查询", {CenterAct::List, 4}},
    {u"岫新通", u"新股资讯", {CenterAct::Page, 0, u"marginNewShareNews"}},
    {u"岫新通", u"待发新股", {CenterAct::Page, 0, u"marginComingShares"}},
    {u"系统设置", u"退出委托", {CenterAct::Exit}},
};

} // namespace

// ----- MarginMoneyCenterMenu

MarginMoneyCenterMenu::MarginMoneyCenterMenu()
{
    setObjectName(QStringLiteral("MarginMoneyCenterMenu"));
}

void MarginMoneyCenterMenu::loadView()
{
    setTitle(QStringLiteral("理财中心"));
    AccordionMenu::loadView();
    loadListData();
}

void MarginMoneyCenterMenu::loadListData()
{
    setSections(kCenterRows);
}

void MarginMoneyCenterMenu::menuEnter(const QString& rowText, const QString& sectionName)
{
    // The labels are unique; the credit entry enters them without a section.
    Q_UNUSED(sectionName);
    // Searched by label alone, so labels have to stay unique across the sections.
    const CenterAction* action = actionOf(kCenterRows, rowText);
    if (!action)
        return;
    switch (action->act) {
    case CenterAct::List:
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kMarginMoneyCenter, action->listType);
        break;
    case CenterAct::Page:
        // The row's label also serves as the title of the page.
        openCenterPage(QString::fromUtf16(action->page), rowText);
        break;
    case CenterAct::Exit:
        startAlert();
        break;
    }
}

void MarginMoneyCenterMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (isviewupdate())
        tradekit::actOnWealthCentreReply(*this, number);
}

// ----- MarginMoneyCenterCollectionView

MarginMoneyCenterCollectionView::MarginMoneyCenterCollectionView(const RectF& frame, ViewController* controller,
                                                                 int type)
    : WTStockListView(frame, controller, centerKind(type)), m_type(type)
{
}

// ----- MarginMoneyCenterController

MarginMoneyCenterController::MarginMoneyCenterController()
{
    setObjectName(QStringLiteral("MarginMoneyCenterController"));
}

void MarginMoneyCenterController::fillRequest(StockListRequest& request) const
{
    // The dates shown when the page is asked.
    request.begin = getBeginDate();
    request.end = getEndDate();
}

void MarginMoneyCenterController::showSelfView()
{
    m_pagecount = 0;
    // The list of the visit before goes once the new one is made.
    std::unique_ptr<View> previous;
    // Saved before m_shownType is overwritten below; the hand-over needs to know whether the old
    // and new lists are of the same type.
    const int previousType = m_shownType;
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        // From here the unique_ptr owns the old list and deletes it on return, also on the early
        // return for an unknown type. Until then it stays alive so that the key ring can be taken
        // from it.
        previous.reset(m_list.data());
        m_list = nullptr;
    }
    const StockListKind* kind = centerKind(listType());
    // -1 marks that no list is shown; clicks are then ignored, since they need type 0.
    m_shownType = kind ? listType() : -1;
    // Types 3 and 4 are dated, 0 to 2 are not. An unknown type such as 9 passes this test too, so
    // the panel is hidden on a missing kind as well.
    const bool dated = listType() >= kCenterDatedFrom;
    if (panel())
        panel()->setHidden(!kind || !dated);
    if (!kind)
        return;
    setTitle(kind->title);
    TradeHelper* helper = TradeHelper::Instance();
    // The dates are reset on each visit, so a range chosen for one list does not carry over to the
    // next.
    beginDate()->setText(helper->getIntervalDate(-30));
    endDate()->setText(helper->getIntervalDate(0));
    View* root = view();
    root->setBackgroundColor(palette::kQueryBackground);
    // In a root 600 high a dated list starts at 90 and is 510 high; an undated one fills all 600.
    const qreal top = dated ? kCenterDateBar : 0;
    m_list = new MarginMoneyCenterCollectionView(
        RectF(0, top, root->bounds().width(), root->bounds().height() - top), this, m_shownType);
    m_list->attachOperation(this);
    // Back from the share a row opened, the ring the keys left on that row
    // comes back on the new list's.
    if (previous && previousType == m_shownType)
        keynav::handOver(previous.get(), m_list);
    setBView(m_list);
    root->addSubview(m_list);
    // The new list was added last and would otherwise cover the date picker when it opens.
    root->bringSubviewToFront(datePicker());
    queryData();
}

void MarginMoneyCenterController::queryData()
{
    // Without a list, as after an unknown type, the confirm button sends nothing.
    if (m_list)
        m_list->requestListData(0, m_list->getCanShowRowCount());
}

void MarginMoneyCenterController::setViewTitleV(int total, int page)
{
    // Uses the type of the list on show, not listType(), which may have been set for a later
    // visit.
    const StockListKind* kind = centerKind(m_shownType);
    m_pagecount = listPageCount(total, WTListView::kPageRows);
    setNamedListTitle(kind ? kind->title : QString(), page, m_pagecount);
}

void MarginMoneyCenterController::viewWillDisappear(bool animated)
{
    WTDateBaseController::viewWillDisappear(animated);
    if (m_list)
        m_list->viewWillDisappear();
}

void MarginMoneyCenterController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    // Only the subscription list leads to an order.
    if (!m_list || m_shownType != 0)
        return;
    const ListNormal* record = m_list->engineRow(userdata.toInt());
    if (!record)
        return;
    const QStringList tags = m_list->columnTags();
    const QStringList titles = m_list->columnTitles();
    // Kept in a member because the order form opens later, from the confirmation's button.
    m_strCode = tradekit::configuredValue(*record, tags, titles, u"9017", u"申购代码");
    QString day = tradekit::configuredValue(*record, tags, titles, u"9018", u"申购日期");
    // The dashes go so that the day compares as plain digits with today's date: YYYY-MM-DD becomes
    // YYYYMMDD.
    day.remove(u'-');
    // A missing day counts as not being today, so the order is refused rather than let through.
    if (day.isEmpty() || day != TradeHelper::Instance()->getDate(0)) {
        tradekit::showNotice(QStringLiteral("不在申购日，您不能申购。"));
        return;
    }
    // Nothing is ordered yet. m_XGSGMsg keeps hold of this alert so that clickedButtonAtIndex can
    // tell it from others.
    tradekit::showOrderConfirmation(m_XGSGMsg, this, QStringLiteral("申购新股确认信息"),
                                    tradekit::detailText(*record, tags, titles));
}

void MarginMoneyCenterController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Button 1 confirms; another button, or another alert reported to this screen, does nothing.
    if (&alert != m_XGSGMsg.data() || index != 1)
        return;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    // The code is set before the switch so that the form finds it on opening. If the slot has no
    // presets, the form is still opened, but without the code.
    if (WTScreenPresets* presets = manager->presetsAt(tradeslot::kNewShare))
        presets->setCodeString1036(m_strCode);
    manager->switchCurView(tradeslot::kNewShare, kNewShareList);
}
