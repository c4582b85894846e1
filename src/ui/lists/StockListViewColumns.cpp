// The stock list's columns and rows, one header and one row builder per
// list kind. Texts and colours come from the records' getters.

#include "ui/lists/ListCells.h"
#include "ui/lists/StockListView.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/Palette.h"

#include <QtCore/QHash>

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

namespace {

using Column = listcells::ColumnSpec;
using listcells::addColumns;

// Columns 1-12 of both index lists.
const Column kIndexColumns[] = {
    {u"最新", 4, -1},   {u"涨幅%", 4, -1}, {u"涨跌", 3, -1}, {u"昨收", 4, -1},
    {u"成交量", 4, -1}, {u"成交额", 4, -1}, {u"最高", 4, -1}, {u"最低", 4, -1},
    {u"振幅%", 4, -1},  {u"涨速%", 4, -1}, {u"量比", 4, -1}, {u"委比%", 4, -1},
};

// ----- the field settings -------------------------------------------------------------

// One list's column settings: three parallel arrays, read up to the
// shortest of them.
struct ColumnSettings {
    bool present = false;
    QStringList names;
    // Zero hides the column. Header and rows both test this value, which keeps their column
    // numbers in step.
    QList<int> shown;
    // Handed to the header field as its sort id, unless the ranking header puts -1 in its place.
    QList<int> sortIds;
};

// Builds three keys from the prefix: "rank" reads rankName, rankDspType and rankSort. An empty
// dictionary or a missing key gives empty arrays, so the caller's loop adds no columns.
ColumnSettings readColumnSettings(const QVariantMap& dic, const QString& prefix)
{
    ColumnSettings settings;
    if (dic.isEmpty())
        return settings;
    settings.present = true;
    const QVariantList names = dic.value(prefix + QStringLiteral("Name")).toList();
    const QVariantList shown = dic.value(prefix + QStringLiteral("DspType")).toList();
    const QVariantList sorts = dic.value(prefix + QStringLiteral("Sort")).toList();
    // Cutting to the shortest array lets callers index all three with one counter. With 10 names,
    // 10 display flags and 9 sort ids, 9 columns are read and the tenth name is dropped.
    const qsizetype n = qMin(names.size(), qMin(shown.size(), sorts.size()));
    for (qsizetype i = 0; i < n; ++i) {
        settings.names.append(names.at(i).toString());
        settings.shown.append(shown.at(i).toInt());
        settings.sortIds.append(sorts.at(i).toInt());
    }
    return settings;
}

// The cell of a field-settings column, by the column's name.
using NamedCell = void (*)(StockList&, ITEM*);

// The keys are the bare names from the settings, without the per-cent sign the header may add. A
// name must match exactly to find its cell. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer NamedCell.
const QHash<QString, NamedCell>& namedCells()
{
    // Built on the first call and then shared, so rows look up cells without rebuilding the table.
    static const QHash<QString, NamedCell> cells{
        {QStringLiteral("最新"), [](StockList& s, ITEM* i) { setCell(i, s.getNewPriceString(), s.getNewPriceColor()); }},
        {QStringLiteral("涨幅"), [](StockList& s, ITEM* i) { setCell(i, s.getZFString(), s.getZFColor()); }},
        {QStringLiteral("涨跌"), [](StockList& s, ITEM* i) { setCell(i, s.getZDString(), s.getZDColor()); }},
        {QStringLiteral("昨收"),
         [](StockList& s, ITEM* i) { setCell(i, s.getLastClosePriceString(), s.getLastClosePriceColor()); }},
        {QStringLiteral("成交量"), [](StockList& s, ITEM* i) { setCell(i, s.getVolString(), s.getVolColor()); }},
        {QStringLiteral("成交额"),
         [](StockList& s, ITEM* i) { setCell(i, s.getAmountString(0), s.getAmountColor()); }},
        {QStringLiteral("最高"), [](StockList& s, ITEM* i) { setCell(i, s.getHighPriceString(), s.getHighColor()); }},
        {QStringLiteral("最低"),
         [](StockList& s, ITEM* i) { setCell(i, s.getLowPriceString(), s.getLowPriceColor()); }},
        {QStringLiteral("振幅"), [](StockList& s, ITEM* i) { setCell(i, s.getZFFString(), s.getZFFColor()); }},
        {QStringLiteral("涨速"), [](StockList& s, ITEM* i) { setCell(i, s.getSpeedUpString(), s.getSpeedUpColor()); }},
        {QStringLiteral("换手"), [](StockList& s, ITEM* i) { setCell(i, s.getHSString(), s.getHSColor()); }},
        {QStringLiteral("量比"),
         [](StockList& s, ITEM* i) { setCell(i, s.getVolRatioString(), s.getVolRatioColor()); }},
        {QStringLiteral("委比"), [](StockList& s, ITEM* i) { setCell(i, s.getWBString(), s.getWBColor()); }},
        {QStringLiteral("市盈"), [](StockList& s, ITEM* i) { setCell(i, s.getSYRatioString(), s.getSYRatioColor()); }},
        {QStringLiteral("市净"), [](StockList& s, ITEM* i) { setCell(i, s.getSJRatioString(), s.getSJRatioColor()); }},
        {QStringLiteral("代码"),
         [](StockList& s, ITEM* i) {
             setCell(i, listcells::codeWithoutMarket(s.getStockCodeString()), s.getStockCodeColor());
         }},
    };
    return cells;
}

// Names shown with a per-cent sign in the header.
bool takesPercent(const QString& name)
{
    // Only the header title gains the sign: 涨幅 is shown as 涨幅%, while the lookup in namedCells
    // still uses 涨幅.
    static const QStringList names{QStringLiteral("涨幅"), QStringLiteral("振幅"), QStringLiteral("涨速"),
                                   QStringLiteral("换手"), QStringLiteral("委比")};
    return names.contains(name);
}

// ----- row cells of the fixed kinds ---------------------------------------------------------

void indexCells(StockList& s, ITEM_ROW& row)
{
    listcells::quoteCells(s, row);
    // Items 9 to 12 follow the last four entries of kIndexColumns: amplitude, speed, volume ratio
    // and 委比. Moving an entry there means moving its cell here.
    setCell(row.item(9), s.getZFFString(), s.getZFFColor());
    setCell(row.item(10), s.getSpeedUpString(), s.getSpeedUpColor());
    setCell(row.item(11), s.getVolRatioString(), s.getVolRatioColor());
    setCell(row.item(12), s.getWBString(), s.getWBColor());
}

// The item numbers follow the column order in loadDDEListHeader, shifted by one because item 0 is
// the frozen first column. The row therefore needs at least 10 items.
void ddeCells(StockList& s, ITEM_ROW& row)
{
    setCell(row.item(1), s.getDDXString(), s.getDDXColor());
    setCell(row.item(2), s.getDDYString(), s.getDDYColor());
    setCell(row.item(3), s.getDDZString(), s.getDDZColor());
    setCell(row.item(4), s.getDDX60String(), s.getDDX60Color());
    setCell(row.item(5), s.getDDY60String(), s.getDDY60Color());
    setCell(row.item(6), s.getDDXRedDayNum(), s.getDDXRedDayNumColor());
    setCell(row.item(7), s.getDDXRedNum(), s.getDDXRedNumColor());
    setCell(row.item(8), s.getNewPriceString(), s.getNewPriceColor());
    setCell(row.item(9), s.getZFString(), s.getZFColor());
}

// Pairs with loadJDTJListHeader: change and turnover for 7 days, the same two for 30 days, then
// latest price and today's change in items 5 and 6.
void periodCells(StockList& s, ITEM_ROW& row)
{
    setCell(row.item(1), s.getZF7DayString(), s.getZF7DayColor());
    setCell(row.item(2), s.getHS7DayString(), s.getHS7DayColor());
    setCell(row.item(3), s.getZF30DayString(), s.getZF30DayColor());
    setCell(row.item(4), s.getHS30DayString(), s.getHS30DayColor());
    setCell(row.item(5), s.getNewPriceString(), s.getNewPriceColor());
    setCell(row.item(6), s.getZFString(), s.getZFColor());
}

// Pairs with loadZF5minListHeader. The speed-up figure fills item 2, under the 5-minute gain
// title.
void zf5MinCells(StockList& s, ITEM_ROW& row)
{
    setCell(row.item(1), s.getNewPriceString(), s.getNewPriceColor());
    setCell(row.item(2), s.getSpeedUpString(), s.getSpeedUpColor());
    setCell(row.item(3), s.getZFString(), s.getZFColor());
}

} // namespace

// ----- headers ------------------------------------------------------------------------------

void StockListView::buildListHeader()
{
    // The header has to be built before FillRows runs for the same kind, because the row builders
    // take their column count from m_Fields.
    switch (kindOf(m_viewType)) {
    case Kind::Ranking:
        loadZDPHListHeader();
        break;
    case Kind::NationalIndex:
        loadNationalIndexListHeader();
        break;
    case Kind::ImportantIndex:
        loadImportantIndexListHeader();
        break;
    case Kind::DDE:
        loadDDEListHeader();
        break;
    case Kind::PeriodStats:
        loadJDTJListHeader();
        break;
    case Kind::ZF5Min:
        loadZF5minListHeader();
        break;
    case Kind::SelfSel:
        loadSelfListHeader();
        break;
    case Kind::History:
        loadHistoryListHeader();
        break;
    case Kind::CapitalFlow:
        loadZJLXListHeader();
        break;
    case Kind::Normal:
        loadNormalListHeader();
        break;
    }
}

namespace {

// Every header starts with a fresh column list and the frozen first column.
void startHeader(QList<FieldPtr>& fields, const QString& firstTitle, int fontSize)
{
    // Clearing first makes a rebuild replace the old columns rather than add to them. The field
    // appended next takes position 0, so data columns start at 1, the number the cell builders
    // start from.
    fields.clear();
    fields.append(makeField(firstTitle, charWidth(6, fontSize), -1, 0));
}

} // namespace

// Also the base of the important-index header, so a change to these columns shows in both lists.
void StockListView::loadNationalIndexListHeader()
{
    startHeader(m_Fields, getTitleNameStr(), fontsize());
    addColumns(m_Fields, kIndexColumns, fontsize());
}

void StockListView::loadImportantIndexListHeader()
{
    // These become columns 13 to 18, the item numbers fillImportantIndexList writes.
    static const Column more[] = {
        {u"市盈率", 4, -1}, {u"平均股本", 4, -1}, {u"总市值", 4, -1},
        {u"占比", 4, -1},   {u"样本均价", 4, -1}, {u"样本数量", 4, -1},
    };
    // Must come before the extra columns are added, since it clears m_Fields through startHeader.
    loadNationalIndexListHeader();
    addColumns(m_Fields, more, fontsize());
}

void StockListView::loadDDEListHeader()
{
    // The third value of each column is the sort code that sortStockList uses for the same figure:
    // 10 sorts by ddx, 16 by ddxRedNum, 4 by the latest price and 1 by the change. Title, code and
    // the cell in ddeCells have to be changed together.
    static const Column columns[] = {
        {u"当日DDX", 5, 10}, {u"当日DDY", 5, 11},  {u"当日DDZ", 6, 12},  {u"60日DDX", 6, 13}, {u"60日DDY", 6, 14},
        {u"10日飘红", 6, 15}, {u"连续飘红", 6, 16}, {u"最新", 4, 4}, {u"涨幅%", 4, 1},
    };
    startHeader(m_Fields, getTitleNameStr(), fontsize());
    addColumns(m_Fields, columns, fontsize());
}

void StockListView::loadJDTJListHeader()
{
    // Codes 5 to 8 select zf7day, hs7day, zf30day and hs30day in integerKey. Widths are counts of
    // characters and may be fractions, as 5.5 here.
    static const Column columns[] = {
        {u"7日涨幅%", 5.5, 5}, {u"7日换手%", 5.5, 6}, {u"30日涨幅%", 6, 7},
        {u"30日换手%", 6, 8},  {u"最新", 5, 4},       {u"涨幅%", 5, 1},
    };
    startHeader(m_Fields, getTitleNameStr(), fontsize());
    addColumns(m_Fields, columns, fontsize());
}

void StockListView::loadZF5minListHeader()
{
    // Code 25 is the speedUp key in integerKey, the same record figure that zf5MinCells shows in
    // this column.
    static const Column columns[] = {{u"最新", 5, 4}, {u"5分钟涨%", 5, 25}, {u"涨幅%", 6, 1}};
    startHeader(m_Fields, getTitleNameStr(), fontsize());
    addColumns(m_Fields, columns, fontsize());
}

void StockListView::loadNormalListHeader()
{
    // Only price, change, volume and amount carry a sort code here (4, 1, 2 and 3). The other
    // columns have -1.
    static const Column columns[] = {
        {u"最新", 4, 4},   {u"涨幅%", 4, 1},  {u"涨跌", 3, -1}, {u"昨收", 4, -1},
        {u"成交量", 4, 2}, {u"成交额", 4, 3}, {u"最高", 4, -1}, {u"最低", 4, -1},
    };
    // The screen's own title replaces the list title (when it has one).
    startHeader(m_Fields, m_titleName.isEmpty() ? getTitleNameStr() : m_titleName, fontsize());
    addColumns(m_Fields, columns, fontsize());
    // For these three list numbers every column, the first included, gets the -1 that columns
    // without a sort code carry. The loop reference is const, but it refers to a pointer, so the
    // write reaches the field held in m_Fields. as_const keeps the loop from detaching the list.
    if (m_row == 30 || m_row == 102 || m_row == 104) {
        for (const FieldPtr& field : std::as_const(m_Fields))
            field->index = -1;
    }
}

void StockListView::loadZJLXListHeader()
{
    // Not static, unlike the other column tables: m_fieldType can differ from one call to the
    // next, and a static table would keep the value of the first call.
    const Column columns[] = {
        {u"净额", 5.5, m_fieldType}, {u"占成交额", 5.5, -1}, {u"流入", 4.5, -1}, {u"流出", 4.5, -1},
        {u"成交额", 5.5, -1},       {u"涨幅%", 5, -1},      {u"换手%", 5, -1},
    };
    startHeader(m_Fields, QStringLiteral("名称"), fontsize());
    addColumns(m_Fields, columns, fontsize());
}

void StockListView::loadZDPHListHeader()
{
    // The last argument turns on the rule for list numbers 101 and 102, which drops their sort
    // ids.
    loadFieldSettingsHeader(QStringLiteral("rank"), getTitleNameStr(), true);
}

void StockListView::loadSelfListHeader()
{
    loadFieldSettingsHeader(QStringLiteral("sel"), QStringLiteral("我的自选"), false);
}

void StockListView::loadHistoryListHeader()
{
    loadFieldSettingsHeader(QStringLiteral("history"), QStringLiteral("最新浏览"), false);
}

// Shared by the ranking, self-selected and history headers. Without settings only the first column
// is left. fillFieldSettingsRows reads the same settings again, so after they change the header
// must be rebuilt before rows are filled.
void StockListView::loadFieldSettingsHeader(const QString& prefix, const QString& firstTitle, bool ranking)
{
    startHeader(m_Fields, firstTitle, fontsize());
    const ColumnSettings settings = readColumnSettings(DataEngine::Instance()->fieldSettingsDic, prefix);
    // The settings may name a sort id for these two rankings, but the header then carries -1
    // instead. The other lists that come through here keep their ids.
    const bool unsortable = ranking && (m_row == 101 || m_row == 102);
    for (qsizetype i = 0; i < settings.names.size(); ++i) {
        // Hidden entries take no column number. With display flags 1, 0, 1, the first entry
        // becomes column 1 and the third becomes column 2, and the row builder counts the same
        // way.
        if (settings.shown.at(i) == 0)
            continue;
        const QString& name = settings.names.at(i);
        const QString title = takesPercent(name) ? name + QStringLiteral("%") : name;
        m_Fields.append(makeField(title, charWidth(4, fontsize()), unsortable ? -1 : settings.sortIds.at(i)));
    }
}

// ----- rows ---------------------------------------------------------------------------------

void StockListView::FillRows()
{
    // Cleared before the choice of kind, so a builder that returns early for lack of data leaves
    // an empty table and not the previous rows. Such an early return also leaves m_stockcount as
    // it was.
    m_rows.clear();
    switch (kindOf(m_viewType)) {
    case Kind::Ranking:
        fillZDPHList();
        break;
    case Kind::NationalIndex:
        fillNationalIndexList();
        break;
    case Kind::ImportantIndex:
        fillImportantIndexList();
        break;
    case Kind::DDE:
        fillDDEList();
        break;
    case Kind::PeriodStats:
        fillJDTJList();
        break;
    case Kind::ZF5Min:
        fillZF5minList();
        break;
    case Kind::SelfSel:
        fillSelfList();
        break;
    case Kind::History:
        fillHistoryList();
        break;
    case Kind::CapitalFlow:
        fillZJLXList();
        break;
    case Kind::Normal:
        fillNormalList();
        break;
    }
}

namespace {

// Rows from source[first] up to one page, the end of the source or `bound`.
template <typename Cells>
void appendRows(QList<ItemRowPtr>& rows, QList<StockList>& source, int first, int page, int columns,
                Cells cells, qsizetype bound = std::numeric_limits<qsizetype>::max())
{
    // The end is the smallest of three limits. With first 20, a page of 15 and 30 records, it is
    // 30, and records 20 to 29 give 10 rows. A first at or past the end gives no rows.
    const qsizetype end = qMin(qMin(qsizetype(first) + page, source.size()), bound);
    for (qsizetype i = qMax(0, first); i < end; ++i) {
        // The row is given its index in the source, not its place on the page: the first row of a
        // page starting at 20 gets 20.
        ItemRowPtr row = listcells::stockRow(source[i], columns, int(i));
        cells(source[i], *row, i);
        rows.append(row);
    }
}

// The plain lists need a kept answer with a total.
bool hasPlainList(const DataEngine& engine)
{
    // Both tests are needed, because the total is kept apart from the records and either may be
    // there without the other.
    return !engine.stocklistlist.isEmpty() && engine.stocklistcount >= 1;
}

} // namespace

void StockListView::fillNationalIndexList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!hasPlainList(*engine))
        return;
    // The total comes from the engine's count, not from the number of rows built, which is at most
    // one page.
    m_stockcount = engine->stocklistcount;
    appendRows(m_rows, engine->stocklistlist, m_offsetpos, getCanShowRowCount(), int(m_Fields.size()),
               [](StockList& s, ITEM_ROW& row, qsizetype) { indexCells(s, row); });
}

// Each row joins two engine lists by position: the quote from stocklistlist and the six extra
// figures from importantIndexList at the same index. The two lists must therefore be in the same
// order.
void StockListView::fillImportantIndexList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!hasPlainList(*engine))
        return;
    m_stockcount = engine->stocklistcount;
    QList<ImportantaIndexListItem>& figures = engine->importantIndexList;
    appendRows(
        m_rows, engine->stocklistlist, m_offsetpos, getCanShowRowCount(), int(m_Fields.size()),
        [&figures](StockList& s, ITEM_ROW& row, qsizetype i) {
            indexCells(s, row);
            // In range only because figures.size() is passed to appendRows as the bound. With 20
            // quotes and 18 figures, the rows stop after index 17.
            ImportantaIndexListItem& f = figures[i];
            setCell(row.item(13), f.getPERadioString(), f.getPERadioColor());
            setCell(row.item(14), f.getAmountString(), f.getAmountColor());
            setCell(row.item(15), f.getTotalAmountString(), f.getTotalAmountColor());
            setCell(row.item(16), f.getPercentString(), f.getPercentColor());
            setCell(row.item(17), f.getSamplePriceString(s.bit), f.getSamplePriceColor());
            setCell(row.item(18), f.getSampleStkNumString(), f.getSampleStkNumColor());
        },
        figures.size());
}

void StockListView::fillDDEList()
{
    // The plain list is drawn from its first record here, whatever m_offsetpos holds.
    // Self-selected and history rows ignore this argument and use selfWindowStart.
    fillSelfOrPlain(ddeCells, 0);
}

void StockListView::fillJDTJList()
{
    // Unlike the DDE list, the plain list starts at m_offsetpos here.
    fillSelfOrPlain(periodCells, m_offsetpos);
}

int StockListView::selfWindowStart() const
{
    // Below kLocalWindow the offset indexes the kept rows directly. From kLocalWindow on, the
    // paging code asks the server for rows starting at the offset itself, so the page's first row
    // stands at index 0 of the answer.
    return m_selfStk_offsetpos >= kLocalWindow ? 0 : m_selfStk_offsetpos;
}

// The list number m_row picks the source, while the view kind has already picked the cells. This
// lets the DDE and period views show the user's own lists as well as a plain one.
void StockListView::fillSelfOrPlain(void (*cells)(StockList&, ITEM_ROW&), int plainFirst)
{
    DataEngine* engine = DataEngine::Instance();
    const int page = getCanShowRowCount();
    const int columns = int(m_Fields.size());
    // Adapts the two-argument cell builders to appendRows, which also passes the record index.
    const auto fill = [cells](StockList& s, ITEM_ROW& row, qsizetype) { cells(s, row); };
    if (m_row == kListSelfSel || m_row == kListHistory) {
        const bool self = m_row == kListSelfSel;
        QList<StockList>& source = self ? engine->responseselfsellist : engine->responsehistorylist;
        if (source.isEmpty())
            return;
        // Counts the whole list of codes rather than the answer kept for it, which may hold only
        // part of the list. l2Page turns pages against the same sizes.
        m_stockcount = int(self ? engine->selfselstocklist.size() : engine->historystocklist.size());
        appendRows(m_rows, source, selfWindowStart(), page, columns, fill);
        return;
    }
    if (!hasPlainList(*engine))
        return;
    m_stockcount = engine->stocklistcount;
    appendRows(m_rows, engine->stocklistlist, plainFirst, page, columns, fill);
}

void StockListView::fillZF5minList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!hasPlainList(*engine))
        return;
    m_stockcount = engine->stocklistcount;
    appendRows(m_rows, engine->stocklistlist, m_offsetpos, getCanShowRowCount(), int(m_Fields.size()),
               [](StockList& s, ITEM_ROW& row, qsizetype) { zf5MinCells(s, row); });
}

void StockListView::fillNormalList()
{
    DataEngine* engine = DataEngine::Instance();
    // Nine fields are the first column plus the eight of loadNormalListHeader. With fewer, no rows
    // are built, so cells are not written past the columns that exist.
    if (!hasPlainList(*engine) || m_Fields.size() < 9)
        return;
    m_stockcount = engine->stocklistcount;
    appendRows(m_rows, engine->stocklistlist, m_offsetpos, getCanShowRowCount(), int(m_Fields.size()),
               [](StockList& s, ITEM_ROW& row, qsizetype) { listcells::quoteCells(s, row); });
}

void StockListView::fillZJLXList()
{
    DataEngine* engine = DataEngine::Instance();
    // The plain list wins when it has both a total and records. Otherwise the self-selected answer
    // is shown.
    const bool plain = engine->stocklistcount > 0 && !engine->stocklistlist.isEmpty();
    QList<StockList>& source = plain ? engine->stocklistlist : engine->responseselfsellist;
    if (source.isEmpty())
        return;
    // A fixed count, whatever the source holds. serverPage turns pages against it and asks for 10
    // rows in this view.
    m_stockcount = 10;
    // Read once and captured by value, so all rows of one fill use the same display type.
    const int kind = engine->list_dspType;
    appendRows(m_rows, source, m_offsetpos, getCanShowRowCount(), int(m_Fields.size()),
               [kind](StockList& s, ITEM_ROW& row, qsizetype) { listcells::capitalFlowCells(s, row, kind); });
}

void StockListView::fillZDPHList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!hasPlainList(*engine))
        return;
    // The offset and total are those of the plain list. The self-selected and history versions
    // pass a window start and the size of their code list instead.
    fillFieldSettingsRows(QStringLiteral("rank"), engine->stocklistlist, m_offsetpos, engine->stocklistcount);
}

void StockListView::fillSelfList()
{
    DataEngine* engine = DataEngine::Instance();
    if (engine->responseselfsellist.isEmpty())
        return;
    // The rows come from the last answer, while the total is the number of selected codes.
    fillFieldSettingsRows(QStringLiteral("sel"), engine->responseselfsellist,
                          selfWindowStart(),
                          int(engine->selfselstocklist.size()));
}

void StockListView::fillHistoryList()
{
    DataEngine* engine = DataEngine::Instance();
    if (engine->responsehistorylist.isEmpty())
        return;
    fillFieldSettingsRows(QStringLiteral("history"), engine->responsehistorylist,
                          selfWindowStart(),
                          int(engine->historystocklist.size()));
}

void StockListView::fillFieldSettingsRows(const QString& prefix, QList<StockList>& source, int first,
                                          int total)
{
    // Set even when no row follows, for example when first lies past the end of the source.
    m_stockcount = total;
    const ColumnSettings settings = readColumnSettings(DataEngine::Instance()->fieldSettingsDic, prefix);
    const QHash<QString, NamedCell>& cells = namedCells();
    // The row width comes from the header, while the cells walk the settings, so both must stem
    // from the same settings. The lambda captures locals by reference, which holds because
    // appendRows calls it before returning.
    appendRows(m_rows, source, first, getCanShowRowCount(), int(m_Fields.size()),
               [&](StockList& s, ITEM_ROW& row, qsizetype) {
                   // Column 0 is the frozen first column, so the settings' cells start at 1.
                   int column = 1;
                   for (qsizetype i = 0; i < settings.names.size(); ++i) {
                       if (settings.shown.at(i) == 0)
                           continue;
                       // The number advances only for visible entries, as in the header.
                       ITEM* item = row.item(column++);
                       // A name missing from the table yields a null pointer. Its column then
                       // shows "--" and the later columns keep their places.
                       if (const NamedCell fill = cells.value(settings.names.at(i)))
                           fill(s, item);
                       else
                           setCell(item, QStringLiteral("--"), palette::kCellText);
                   }
               });
}
