/*
 * Fills one table with either of two menus and sends a chosen row to its opener. Each showing
 * empties four parallel lists and refills them through addRow, so one index gives a row's code,
 * icon, title and description. A tap turns the row into its code, and dispatch looks that code up
 * in the opener table for the current view type. The view type has to be set before the screen
 * appears, since viewWillAppear picks the menu by it. An opener may release this screen, so
 * nothing here touches members after one returns.
 */
#include "ui/home/DecisionMakingTVController.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/ImageLabelCell.h"
#include "ui/shell/Palette.h"
#include "util/Util.h"

namespace {

const QColor kBackground = palette::kSheetBackground;
constexpr qreal kMenuGap = 31;

using DecisionOpener = void (*)(ViewBaseController&);

// One menu entry. open is a plain function pointer, so the lambdas in the tables must capture
// nothing and get the screen as their argument.
struct MenuRow {
    const char* code;
    DecisionOpener open;
};

// The openers by row code, in the tables' order.
const MenuRow kDecisionOpeners[] = {
    {"51", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToWqzGPC(s); }},
    {"57", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToExpected(s); }},
    {"52", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToDDE(s); }},
    {"53", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToJDTJ(s); }},
    {"54", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToBKJC(s); }},
    {"56", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToZJLX(s); }},
    {"55", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToBrowser(s, 10); }},
};

// The codes must match those given to addRow in loadGlobalMarketTableData; a row whose code is
// absent here would show but do nothing when chosen.
const MenuRow kGlobalOpeners[] = {
    {"72", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToGlobalIndex(s); }},
    {"73", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToFutures(s); }},
    {"74", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToHKStock(s); }},
    {"75", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToForeignCharge(s); }},
    {"76", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToOpenFund(s); }},
    {"77", [](ViewBaseController& s) { FunctionRouter::Instance().jumpToBounds(s); }},
};

// N is deduced from the array, so the seven-row and six-row tables share this code without a
// length argument. An unknown code opens nothing.
template <size_t N>
void dispatch(const MenuRow (&rows)[N], const QString& code, ViewBaseController& screen)
{
    for (const MenuRow& row : rows) {
        if (code == QLatin1String(row.code)) {
            row.open(screen);
            // Leaves at once, since the opener may have released the screen.
            return;
        }
    }
}

} // namespace

DecisionMakingTVController::DecisionMakingTVController() = default;

// Appends to all four lists together. They must keep equal lengths, because numberOfRows counts
// only the descriptions while the other lists are read at the same index.
void DecisionMakingTVController::addRow(const QString& code, const QString& icon, const QString& title,
                                        const QString& description)
{
    m_arrayNumber.append(code);
    m_arrayImage.append(icon);
    m_arrayName.append(title);
    m_arrayDesc.append(description);
}

void DecisionMakingTVController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width();
    const qreal h = frame.height();
    View* root = view();
    root->setFrame(RectF(0, 0, w, h));

    m_table = makeTable(root, RectF(0, 0, w, h - kNavBarHeight - kToolbarHeight - kMenuGap), this,
                        {.rowHeight = kRowHeight, .background = kBackground, .separators = false, .flushSeparators = true});

    loadBottomBar(root, h - kNavBarHeight - kToolbarHeight, w);

    m_strip = ScreenStrips::addIndexStrip(root, this, h - kNavBarHeight - kToolbarHeight - kStripHeight, w, 30);

    root->setBackgroundColor(kBackground);
    // Stands until viewWillAppear sets the title for the actual type.
    showTitle(QStringLiteral("决策系统"));
    showNavRightQueryBtn();
}

void DecisionMakingTVController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // An unset type converts to 0, which matches neither menu and leaves the table empty.
    const int type = m_viewType.toInt();
    showTitle(Util::getTitleByTag(type));
    loadDataByType(type);
    if (m_table)
        m_table->reloadData();
}

// Clears first because the loaders only append; without that, each return to the screen would add
// the menu again.
void DecisionMakingTVController::loadDataByType(int type)
{
    m_arrayDesc.clear();
    m_arrayImage.clear();
    m_arrayNumber.clear();
    m_arrayName.clear();
    if (type == kDecisionSystem)
        loadDescisionTableData();
    else if (type == kGlobalMarket)
        loadGlobalMarketTableData();
}

void DecisionMakingTVController::loadDescisionTableData()
{
    const DataEngine* engine = DataEngine::Instance();
    const QVariant pools = engine->dicStockPoolList.value(DataEngine::kPoolName);
    // Only a variant that holds a non-empty QVariantList adds this row. With it, code 57 sits at
    // row 1; without it, at row 0.
    if (pools.metaType().id() == QMetaType::QVariantList && !pools.toList().isEmpty())
        addRow(QStringLiteral("51"), QStringLiteral("wqzgpc.png"), QStringLiteral("锐拓股池"),
               QStringLiteral("五步选好股 优质股池 价值投资 研判新股上涨能量"));
    addRow(QStringLiteral("57"), QStringLiteral("yzxyq.png"), QStringLiteral("盈利预期"),
           QStringLiteral("从研报中挖掘未来潜力股"));
    addRow(QStringLiteral("52"), QStringLiteral("ddejc.png"), QStringLiteral("DDE决策"),
           QStringLiteral("追踪盘口资金 大单监控 DDE选股"));
    addRow(QStringLiteral("53"), QStringLiteral("jdtj.png"), QStringLiteral("阶段统计"),
           QStringLiteral("捕捉活跃股 发掘阶段性潜能"));
    addRow(QStringLiteral("54"), QStringLiteral("bkjc.png"), QStringLiteral("板块监测"),
           QStringLiteral("关注市场热点 把握板块动态"));
    addRow(QStringLiteral("56"), QStringLiteral("zjlx.png"), QStringLiteral("QL资金流"),
           QStringLiteral("动态揭密 Quellon 大资金流向"));
    // userpower may be null, and then the row is left out just as when the right is missing.
    if (engine->userpower && engine->userpower->isPowerValid(13))
        addRow(QStringLiteral("55"), QStringLiteral("ztjk.png"), QStringLiteral("主题监控"),
               QStringLiteral("实时主题监控\n搜罗强势个股 透析上涨题材"));
}

void DecisionMakingTVController::loadGlobalMarketTableData()
{
    addRow(QStringLiteral("72"), QStringLiteral("qqzs.png"), QStringLiteral("全球指数"),
           QStringLiteral("纳斯达克 道琼斯 标普500..."));
    addRow(QStringLiteral("73"), QStringLiteral("gzqh.png"), QStringLiteral("股指/期货"),
           QStringLiteral("股指期货 上海期货 大连期货 郑州商品..."));
    addRow(QStringLiteral("74"), QStringLiteral("gghq.png"), QStringLiteral("港股行情"),
           QStringLiteral("香港指数 国企股 红筹股 蓝筹股..."));
    addRow(QStringLiteral("75"), QStringLiteral("whsc.png"), QStringLiteral("外汇市场"),
           QStringLiteral("美元 英镑 欧元 卢布..."));
    addRow(QStringLiteral("76"), QStringLiteral("kfjj.png"), QStringLiteral("基金"), QStringLiteral("股票型 货币型"));
    addRow(QStringLiteral("77"), QStringLiteral("zq.png"), QStringLiteral("债券"), QStringLiteral("上证债券、深证债券"));
}

void DecisionMakingTVController::processSelectRowAction(int type, const IndexPath& indexPath)
{
    // value() gives an empty code for a row out of range, which no opener matches. The local copy
    // also outlives the lists if the opener releases this screen.
    const QString code = m_arrayNumber.value(indexPath.row);
    if (type == kDecisionSystem)
        processDescisionTableSelAction(code);
    else if (type == kGlobalMarket)
        processGlobalMarketTableSelAction(code);
}

void DecisionMakingTVController::processDescisionTableSelAction(const QString& code)
{
    dispatch(kDecisionOpeners, code, *this);
}

void DecisionMakingTVController::processGlobalMarketTableSelAction(const QString& code)
{
    dispatch(kGlobalOpeners, code, *this);
}

int DecisionMakingTVController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_arrayDesc.size());
}

TableViewCell* DecisionMakingTVController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("Cell");
    auto* cell = reusableCell(table, identifier,
                              [&] { return new ImageLabelCell(TableViewCell::Style::Default, identifier); });
    // Cells are reused under one identifier, so the colour, icon and both texts are set again for
    // each row, or an old row's content would remain.
    cell->setBackgroundColor(Qt::transparent);
    const int row = indexPath.row;
    cell->setImageVLogo(m_arrayImage.value(row));
    cell->setLabelText(m_arrayDesc.value(row));
    cell->setLabelVLogoText(m_arrayName.value(row));
    return cell;
}

void DecisionMakingTVController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // The opener may destroy the table and this controller. The guard then turns null, and being a
    // local it can be tested without touching members.
    QPointer<TableView> guard(&table);
    processSelectRowAction(m_viewType.toInt(), indexPath);
    if (guard)
        guard->deselectRow(indexPath, true);
}
