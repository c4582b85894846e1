/*
 * Holds two option screens built on the shared stock list: an asset page with a funds panel above
 * the positions, and a contract search that serves the order form. The asset page works in
 * sequence: showing it asks the funds, and their answer or failure then sets off the positions
 * request. The search hands its side and underlying to the list request through the user defaults,
 * which are written and synchronized first. A tapped position opens a detail alert, while a tapped
 * contract goes to the order form's slot and the search screen is popped.
 */
#include "ui/trade-wealth/StockOptionQueries.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/ColumnValues.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"
#include "ui/trade-wealth/StockOptionSupport.h"

namespace {

// Taken off the screen height for the bars. On a screen 480 high the search list gets 480 - 64 -
// 74 = 342.
constexpr qreal kOptionQueryBars = 64;
constexpr int kOptionQueryPositionList = 19;
constexpr int kOptionQueryContractList = 22;
constexpr qreal kOptionSearchBarHeight = 74;

// The cast makes the call on a const engine, which selects the read-only column pair. The pair can
// be empty for a reply without columns, so callers test it before use.
const TradeColumnConfig::ConstColumnPair optionQueryColumns(int reply)
{
    return static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(reply);
}

} // namespace

// ----- StockOptionAssetQueryController

StockOptionAssetQueryController::StockOptionAssetQueryController()
{
    setObjectName(QStringLiteral("StockOptionAssetQueryController"));
    setTitle(QStringLiteral("资产查询"));
}

StockOptionAssetQueryController::~StockOptionAssetQueryController() = default;

void StockOptionAssetQueryController::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(RectF(0, 0, bounds.width(), bounds.height() - kOptionQueryBars));
    root->setBackgroundColor(palette::kQueryBackground);
    m_AssetsTable = new WTAssetsTable(RectF(0, 0, bounds.width(), kPanelHeight));
    m_AssetsTable->setDataSource(this);
    m_AssetsTable->currencySegmentCtrl()->setHidden(true);
    root->addSubview(m_AssetsTable);
    setView(root);
}

void StockOptionAssetQueryController::showSelfView()
{
    const RectF bounds = Screen::main().bounds();
    // The list of an earlier showing goes first; otherwise each showing would stack another one on
    // the view.
    dropStockList(m_listRowView);
    WTStockListView* list = makeStockListView(
        RectF(0, kPanelHeight, bounds.width(), bounds.height() - kPanelHeight - kOptionQueryBars), this,
        kOptionQueryPositionList);
    list->attachOperation(this);
    list->setIsDetailIfotype(true);
    setBView(list);
    view()->addSubview(list);
    m_listRowView = list;
    // Emptied before the titles are added, or the rows would double. Until the new funds arrive
    // the panel draws on m_AssetsData, which still holds the values of the last answer, if there
    // was one.
    m_AssetsTable->removeAllAssetsItems();
    createAssetsTableTitles();
    m_AssetsTable->reloadData();
    list->startOver();
    currencySelecterAction();
}

void StockOptionAssetQueryController::createAssetsTableTitles()
{
    const TradeColumnConfig::ConstColumnPair pair = optionQueryColumns(12579);
    if (!pair)
        return;
    // Headers and fields run in parallel, and the loop stops at the shorter of the two. Column
    // 1028 gets no row in the panel.
    for (int i = 0; i < pair.headers->size() && i < pair.fields->size(); ++i) {
        if (pair.fields->at(i) == QLatin1String("1028"))
            continue;
        auto* item = new WTAssetsItem(RectF(0, 0, 320, WTAssetsTable::kRowHeight));
        // The identifier is the column's tag, the same key under which
        // assetsTableValueOfIdentifier finds the value in m_AssetsData.
        item->setIdentifier(pair.fields->at(i));
        item->setTitle(QStringLiteral("%1:").arg(pair.headers->at(i)));
        m_AssetsTable->addItemOnOneCell(item);
    }
}

void StockOptionAssetQueryController::currencySelecterAction()
{
    // Set just when the request was accepted; responseC acts on a funds reply only while this flag
    // stands.
    m_awaitingFunds = TradeCatalogue::Instance()->request12578("0", "1");
}

QString StockOptionAssetQueryController::assetsTableValueOfIdentifier(WTAssetsTable& table,
                                                                      const QString& identifier)
{
    Q_UNUSED(table);
    // A tag the record lacks keeps its text.
    return m_AssetsData.value(identifier, QString());
}

void StockOptionAssetQueryController::setupAssetsData()
{
    // Without a record the earlier values stay, since the map is cleared after this test. Of
    // several records the last one counts. In a record WTHead holds the tags and WTField the
    // values, paired by position.
    const QList<GGQQCapitalTableList>& records = TradeCatalogue::Instance()->GGQQZCCX12578;
    if (records.isEmpty())
        return;
    m_AssetsData.clear();
    const GGQQCapitalTableList& last = records.last();
    for (qsizetype i = 0; i < last.WTHead.size() && i < last.WTField.size(); ++i)
        m_AssetsData.insert(last.WTHead.at(i), last.WTField.at(i));
}

void StockOptionAssetQueryController::requestPositions()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The order form stores 1 or 2 under the same key for buy to close and covered close, so 0 has
    // to be written again before the positions are asked here.
    defaults.setInteger(0, stockoption::kFilter2286);
    defaults.synchronize();
    if (m_listRowView)
        m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void StockOptionAssetQueryController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // The flag lets one reply through for each request, and replies to funds asked elsewhere are
    // passed over while it is down.
    if ((number != 12579 && number != 12578) || !m_awaitingFunds || !isviewupdate())
        return;
    m_awaitingFunds = false;
    if (number == 12579) {
        setupAssetsData();
        m_AssetsTable->reloadData();
        requestPositions();
        return;
    }
    // The positions are asked after a failure too, so missing funds do not keep the list from
    // loading.
    requestPositions();
    tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

void StockOptionAssetQueryController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    const QList<HoldingTableList>& rows = TradeCatalogue::Instance()->CGMX12580;
    if (rows.isEmpty() || !m_listRowView)
        return;
    const int index = m_listRowView->selectRow();
    // The index comes from the list and the rows from the catalogue, which can differ in length,
    // so an index of -1 or past the end opens nothing.
    if (index < 0 || index >= rows.size())
        return;
    const HoldingTableList& row = rows.at(index);
    const TradeColumnConfig::ConstColumnPair pair = optionQueryColumns(12581);
    // Without column definitions the alert still opens, with an empty text.
    const QString text = pair ? tradekit::columnText(row, *pair.fields, *pair.headers) : QString();
    m_detail = new AlertView(QStringLiteral("详细信息"), text, this, QStringLiteral("返回"));
    m_detail->show();
}

void StockOptionAssetQueryController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    // A funds answer that comes after the page is left finds the flag down and is ignored.
    m_awaitingFunds = false;
    if (m_listRowView)
        m_listRowView->viewWillDisappear();
    m_AssetsTable->removeAllAssetsItems();
}

// ----- StockOptionFindController

StockOptionFindController::StockOptionFindController()
{
    setObjectName(QStringLiteral("StockOptionFindController"));
}

StockOptionFindController::~StockOptionFindController() = default;

void StockOptionFindController::setViewType(const QVariant& type)
{
    // An invalid or null variant keeps the kind set before; it does not reset it to 0.
    if (type.isValid() && !type.isNull())
        m_viewType = type.toInt();
}

void StockOptionFindController::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kFormBackground);
    auto* bar = new View(RectF(0, 0, bounds.width(), kOptionSearchBarHeight));
    bar->setBackgroundColor(palette::kToolbarBackground);
    root->addSubview(bar);
    m_tfSearch = tradekit::makeFormField(root, RectF(4, 4, bounds.width() - 8, 30),
                                         {.input = tradekit::FieldInput::Code,
                                          .keyboard = KeyboardType::NumberPad,
                                          .shrinks = false,
                                          .fontSize = 14,
                                          .placeholder = QStringLiteral("请输入证券标的代码")},
                                         this);
    m_tfSearch->setClearButtonMode(TextField::ViewMode::WhileEditing);
    m_tfSearch->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    m_segmentControl = new SegmentedControl({QStringLiteral("认 购"), QStringLiteral("认 沽")},
                                            RectF(4, 40, bounds.width() - 8, 30));
    m_segmentControl->setTintColor(palette::kToolbarText);
    m_segmentControl->addTarget(Control::ValueChanged, [this](Control&) { segmentAction(); });
    root->addSubview(m_segmentControl);
    // Has the same frame as the segmented control. viewWillAppear shows one of the two and hides
    // the other.
    m_titleLabel = new Label(RectF(4, 40, bounds.width() - 8, 30));
    m_titleLabel->setText(QStringLiteral("认 购"));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setBackgroundColor(palette::kPageBackground);
    m_titleLabel->layer().setCornerRadius(6);
    m_titleLabel->setHidden(true);
    root->addSubview(m_titleLabel);
    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) {
        m_closeBtn->setHidden(true);
        m_tfSearch->resignFirstResponder();
    });
    setView(root);
    setTitle(QStringLiteral("期权代码查询"));
}

void StockOptionFindController::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    m_tfSearch->resignFirstResponder();
    const RectF bounds = Screen::main().bounds();
    dropStockList(m_listRowView);
    WTStockListView* list = makeStockListView(
        RectF(0, kOptionSearchBarHeight, bounds.width(), bounds.height() - kOptionQueryBars - kOptionSearchBarHeight),
        this, kOptionQueryContractList);
    list->attachOperation(this);
    list->setIsDetailIfotype(true);
    view()->addSubview(list);
    // The new list was added after the close button and would otherwise lie over it.
    view()->bringSubviewToFront(m_closeBtn);
    m_listRowView = list;
    list->startOver();
    // View type 4 is the covered opening: it gets the fixed label in place of the switch, and the
    // side filter stays at the 1 that viewDidAppear and segment 0 write.
    const bool coveredOpen = m_viewType == 4;
    m_segmentControl->setHidden(coveredOpen);
    m_titleLabel->setHidden(!coveredOpen);
}

void StockOptionFindController::viewDidAppear(bool animated)
{
    WTTableViewBaseController::viewDidAppear(animated);
    // Each appearance starts without an underlying and on the first side. Both are stored before
    // segmentAction, which writes the side again and asks the first page.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QString(), stockoption::kFilter12568Underlying);
    defaults.setInteger(1, stockoption::kFilter12568Side);
    defaults.synchronize();
    m_segmentControl->setSelectedSegmentIndex(0);
    segmentAction();
}

void StockOptionFindController::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    if (m_listRowView)
        m_listRowView->viewWillDisappear();
    // Clears just the text; the underlying stored in the defaults is reset at the next
    // viewDidAppear.
    m_tfSearch->setText(QString());
    m_tfSearch->resignFirstResponder();
}

void StockOptionFindController::segmentAction()
{
    m_tfSearch->resignFirstResponder();
    const int selected = m_segmentControl->selectedSegmentIndex();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Segment 0 stores 1 and segment 1 stores 2; any other index, such as -1 for no selection,
    // stores 0.
    defaults.setInteger(selected == 1 ? 2 : selected == 0 ? 1 : 0, stockoption::kFilter12568Side);
    defaults.synchronize();
    requestFirstPage();
}

void StockOptionFindController::requestFirstPage()
{
    // The filters have to be in the defaults before this call. The list is made in viewWillAppear,
    // so until then there is nothing to ask.
    if (m_listRowView)
        m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void StockOptionFindController::stopEditing()
{
    const QString text = m_tfSearch->text();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Six characters or more count as a whole code: "123456" closes the keyboard, becomes the
    // underlying filter and asks the first page at once.
    if (text.size() > 5) {
        m_tfSearch->resignFirstResponder();
        defaults.setObject(text, stockoption::kFilter12568Underlying);
        defaults.synchronize();
        requestFirstPage();
        return;
    }
    // Shorter text empties the filter without a request, so the rows shown stay. A change of
    // segment after that asks without an underlying.
    defaults.setObject(QString(), stockoption::kFilter12568Underlying);
    defaults.synchronize();
}

bool StockOptionFindController::shouldChangeCharacters(TextField& field, int location, int length,
                                                       const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    // The inserted text alone decides, wherever in the field it lands.
    return tradekit::isFormText(replacement);
}

bool StockOptionFindController::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void StockOptionFindController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    const QList<PositionInfoTableList>& rows = TradeCatalogue::Instance()->NSMU12568;
    if (rows.isEmpty() || !m_listRowView)
        return;
    const int index = m_listRowView->selectRow();
    QString code;
    const TradeColumnConfig::ConstColumnPair pair = optionQueryColumns(12569);
    // The code stays empty if the row is out of range or the columns have no 2285. The screen is
    // popped all the same, and the order form treats an empty code as none handed in.
    if (index >= 0 && index < rows.size() && pair && pair.fields->contains(QStringLiteral("2285")))
        code = WTRow::valueOfTag(rows.at(index), u"2285");
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    // The slot may hold no screen or one of another class; the cast then gives null and nothing is
    // handed over. The code is set before the pop because the form reads it in viewWillAppear on
    // its return.
    if (auto* form = dynamic_cast<StockOptionPositionViewController*>(
            manager->screenAt(StockOptionPositionViewController::kSlot)))
        form->setCodeString2285(code);
    manager->popView(true);
}
