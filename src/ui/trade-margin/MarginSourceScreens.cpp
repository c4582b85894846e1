/*
 * Shows one of five securities lists, chosen by list type, with a search for one code, and a
 * two-row menu that opens two of them. setListType only stores the type; viewWillAppear looks it
 * up in a table, builds a fresh list and, except for the price quotes, asks for the first page.
 * search locks its button until responseC sees the answer or the failure. A clicked quote row is
 * shown for confirmation, then its values are preset on the deal form before the switch to it.
 */
#include "ui/trade-margin/MarginSourceScreens.h"

#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr int kSourceCodeLength = 6;

struct SourceList {
    int listType;
    int showType;
    const char16_t* title;
    int reply;  // the answer; the request is one less
};

// Rows are found by listType, not by position. With reply 12155 the request is 12154, and
// responseC takes that number coming back as a failure.
constexpr SourceList kSourceLists[] = {
    {0, 8, u"融券券源查询", 12155},
    {1, 9, u"融资标的查询", 12253},
    {2, 10, u"融券标的查询", 12255},
    {3, 11, u"担保品查询", 12153},
    {MarginSourceQueryTable::kNeeqQuotes, 26, u"定价申报行情", 12519},
};

// Null for a type the table lacks, -1 among them, so callers test the result before reading it.
const SourceList* sourceList(int listType)
{
    for (const SourceList& list : kSourceLists) {
        if (list.listType == listType)
            return &list;
    }
    return nullptr;
}

// The request type of the list's last request: 2 a search of one code.
int sourceRequestType(int reply)
{
    const TradeCatalogue* c = TradeCatalogue::Instance();
    switch (reply) {
    case 12153: return c->type12152;
    case 12155: return c->type12154;
    case 12253: return c->type12252;
    case 12255: return c->type12254;
    // 12519 ends up here, as would any other number. responseC does not get this far for the price
    // quotes, since it takes their answer without asking the type.
    default: return c->type12518;
    }
}

} // namespace

// ----- MarginSourceQueryTable

MarginSourceQueryTable::MarginSourceQueryTable()
{
    setObjectName(QStringLiteral("MarginSourceQueryTable"));
}

// A missing type becomes -1, which no list has; toInt on a null variant would give 0 and open list
// 0. The stored type takes effect at the next appearance.
void MarginSourceQueryTable::setListType(const QVariant& type)
{
    m_listType = type.isValid() && !type.isNull() ? type.toInt() : -1;
}

// The result picks the deal form's list type: 0 opens 4, 1 opens 5, and 2 opens nothing. So "82"
// or a row without 1026 gives 0, "81" gives 1 and "91" gives 2.
int MarginSourceQueryTable::jumpDirection(const QString& code1026)
{
    static const QStringList sells = {QStringLiteral("81"), QStringLiteral("83"), QStringLiteral("85"),
                                      QStringLiteral("87"), QStringLiteral("89")};
    static const QStringList buys = {QStringLiteral("82"), QStringLiteral("84"), QStringLiteral("86"),
                                     QStringLiteral("88"), QStringLiteral("90")};
    if (sells.contains(code1026))
        return 1;
    if (code1026.isEmpty() || buys.contains(code1026))
        return 0;
    return 2;
}

void MarginSourceQueryTable::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kFormBackground);
    // The strip's height of 45 is also the y at which viewWillAppear places the list; change them
    // together.
    root->addSubview(new LoginBG(RectF(0, 0, 320, 45)));
    m_tx0 = tradekit::makeFormField(nullptr, RectF(5, 5, 240, 35), {.input = tradekit::FieldInput::Code,
        .keyboard = KeyboardType::NumberPad, .clearsOnBegin = true}, this);
    m_tx0->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
    root->addSubview(m_tx0);
    m_searchBtn = tradekit::makeButton(root, QStringLiteral("搜索"), RectF(260, 8, 50, 30));
    m_searchBtn->addTarget(Control::TouchUpInside, [this](Control&) { search(); });
    setView(root);
}

void MarginSourceQueryTable::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    m_pagecount = 0;
    m_searching = false;
    m_searchBtn->setEnabled(true);
    // Leaving the screen closes the list but keeps it, so the last one is still here and has to be
    // detached and deleted before another takes its place.
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        delete m_list.data();
    }
    const SourceList* list = sourceList(m_listType);
    // Titles and replies go by the type shown, so a setListType made while a list is up does not
    // mix the two.
    m_shownType = list ? m_listType : -1;
    // Without a list type there is nothing to show.
    if (!list)
        return;
    setTitle(QString::fromUtf16(list->title));
    // A screen 568 high gives the price quotes 461 and the other lists 416.
    const qreal height = Screen::main().bounds().height() - (m_listType == kNeeqQuotes ? 107 : 152);
    m_list = new WTMarginCollectionView(RectF(0, 45, 320, height), this, list->showType);
    m_list->attachOperation(this);
    view()->addSubview(m_list);
    // The price quotes start empty and wait for a search; the others open on their first page with
    // no code set.
    if (m_listType != kNeeqQuotes) {
        m_list->setSearchCode(QString());
        m_list->requestListData(0, m_list->getCanShowRowCount());
    }
}

void MarginSourceQueryTable::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_tx0->setText(QString());
    m_tx0->resignFirstResponder();
    if (m_list)
        m_list->viewWillDisappear();
}

void MarginSourceQueryTable::codeChanged()
{
    // Six digits typed: the keyboard goes, nothing is sent.
    if (m_tx0->isEditing() && m_tx0->text().size() > 5)
        m_tx0->resignFirstResponder();
}

bool MarginSourceQueryTable::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void MarginSourceQueryTable::search()
{
    if (!m_list || m_searching)
        return;
    const QString code = m_tx0->text();
    if (code.size() != kSourceCodeLength) {
        auto* alert = new AlertView(QStringLiteral("信息"), QStringLiteral("股票代码位数为6位，请重新输入！"), nullptr,
                                    QStringLiteral("返回"));
        alert->show();
        return;
    }
    m_tx0->resignFirstResponder();
    m_list->setSearchCode(code);
    // Set before the request, so that a reply arriving within the call still finds a search to
    // end.
    m_searching = true;
    m_searchBtn->setEnabled(false);
    if (m_listType == kNeeqQuotes)
        m_list->requestListData(0, m_list->getCanShowRowCount());
    else
        m_list->requestListData(0, 1);
    // Nothing is on its way, so no reply would come to free the button.
    if (!m_list->isAwaitingReply()) {
        m_searching = false;
        m_searchBtn->setEnabled(true);
    }
}

void MarginSourceQueryTable::setViewTitleV(int total, int page)
{
    const SourceList* list = sourceList(m_shownType);
    // A type without a list also clears the title left from an earlier one.
    if (!list) {
        setTitle(QString());
        return;
    }
    // The NEEQ quotes keep their title while paging.
    if (m_shownType == kNeeqQuotes || !m_list)
        return;
    const int rows = m_list->getCanShowRowCount();
    m_pagecount = listPageCount(total, rows);
    setListTitle(QString::fromUtf16(list->title), page, m_pagecount);
}

void MarginSourceQueryTable::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const SourceList* list = sourceList(m_shownType);
    if (!m_searching || !list || !isviewupdate())
        return;
    // The searched list answered or failed: the button works again.
    const bool answered = number == list->reply && (m_shownType == kNeeqQuotes || sourceRequestType(number) == 2);
    // For list 0, 12155 ends the search only while type12154 is 2, so the answer to a page request
    // does not free the button early. 12154 ends it whatever the type.
    if (answered || number == list->reply - 1) {
        m_searching = false;
        m_searchBtn->setEnabled(true);
    }
}

void MarginSourceQueryTable::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    if (m_shownType != kNeeqQuotes || !m_list)
        return;
    const ListNormal* row = m_list->engineRow(userdata.toInt());
    if (!row)
        return;
    m_quoteRow.clear();
    // The values are copied by tag because the list may hold other rows by the time the customer
    // answers the alert. The loop stops at the shorter of the two lists.
    for (qsizetype i = 0; i < row->WTHead.size() && i < row->WTField.size(); ++i)
        m_quoteRow.insert(row->WTHead.at(i), row->WTField.at(i));
    // The cast to const makes the call pick the const columnPair, whose result type is the one
    // declared below.
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    const TradeColumnConfig::ConstColumnPair pair = engine->columnPair(12519);
    const QString lines = pair ? tradekit::detailText(*row, *pair.fields, *pair.headers) : QString();
    m_quoteAlert = new AlertView(QStringLiteral("定价申报行情确认信息"), lines, this, QStringLiteral("取消"),
                                 {QStringLiteral("确认")});
    m_quoteAlert->show();
}

void MarginSourceQueryTable::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Index 1 is the confirm button; anything else, or another alert, changes nothing.
    if (&alert != m_quoteAlert.data() || index != 1)
        return;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    // A tag the row lacks goes over empty.
    if (WTScreenPresets* form = manager->presetsAt(tradeslot::kNeeqDealConfirm)) {
        form->setCodeFromPreviousView(m_quoteRow.value(QStringLiteral("1036")));
        form->setPrice1041String(m_quoteRow.value(QStringLiteral("1041")));
        form->setNumber1040String(m_quoteRow.value(QStringLiteral("1040")));
        form->setAppointNumber1347String(m_quoteRow.value(QStringLiteral("1347")));
    }
    // The presets are set before the switch, so the form has them when it appears. With 2 they are
    // set, but the customer stays here.
    const int direction = jumpDirection(m_quoteRow.value(QStringLiteral("1026")));
    if (direction == 0)
        manager->switchCurView(tradeslot::kNeeqDealConfirm, 4);
    else if (direction == 1)
        manager->switchCurView(tradeslot::kNeeqDealConfirm, 5);
}

// ----- UnderlyingSecuritiesMenu

namespace {

// The second value is a list type of kSourceLists: 1 for financing, 2 for short selling.
const MenuRow<MenuSlot> kUnderlyingRows[] = {
    {u"可融资标的", {tradeslot::kMarginSources, 1}},
    {u"可融券标的", {tradeslot::kMarginSources, 2}},
};

} // namespace

UnderlyingSecuritiesMenu::UnderlyingSecuritiesMenu()
    : LabelMenuController(QStringLiteral("标的证券查询"), menuTitles(kUnderlyingRows))
{
    setObjectName(QStringLiteral("UnderlyingSecuritiesMenu"));
}

void UnderlyingSecuritiesMenu::menuEnter(const QString& label)
{
    // The labels come from the same table as the targets; one that is not in it opens nothing.
    if (const MenuSlot* target = menuActionOf(kUnderlyingRows, label))
        openMenuSlot(*target);
}
