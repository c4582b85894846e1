/*
 * Builds the columns, cells and rows of the quote lists and works out their page counts. The cell
 * setters all end in setLine, which skips a null cell, so the row fillers need no tests of their
 * own. stockRow creates the row with its record data and cell 0; quoteCells or capitalFlowCells
 * then fill it from cell 1 on. No state is kept here between calls.
 */
#include "ui/lists/ListCells.h"

#include "market/model/StockList.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace listcells {

int charWidth(double factor, int fontSize)
{
    // With a character width of 15, a factor of 3.5 gives 52.5 and so 52.
    return int(factor * UtilView::GetSysFontWidth(fontSize));
}

FieldPtr makeField(const QString& title, int width, int sortId, int align)
{
    auto field = std::make_shared<FIELD>();
    field->m_title = title;
    field->m_cr = palette::kColumnTitleText;
    field->m_width = width;
    field->index = sortId;
    field->fieldAlign = align;
    return field;
}

QString codeWithoutMarket(const QString& code)
{
    // "SH600000" becomes "600000".
    return code.size() > 2 ? code.mid(2) : code;
}

namespace {

// Sets one line of a cell: its text and its colour.
void setLine(ITEM* item, QString ITEM::*text, QColor ITEM::*color, const QString& value, const QColor& colour)
{
    if (!item)
        return;
    // The member pointers choose between the first line and the second, so both share this one
    // null test.
    item->*text = value;
    item->*color = colour;
}

} // namespace

void setCell(ITEM* item, const QString& text, const QColor& color)
{
    setLine(item, &ITEM::m_title, &ITEM::m_cr, text, color);
}

void setCell(ITEM* item, const QString& text, const Color& color)
{
    setCell(item, text, toQColor(color));
}

void setCell(ITEM* item, const QString& text, const std::optional<Color>& color)
{
    // No colour becomes an invalid QColor; drawing code that tests isValid() then leaves its
    // label's own colour alone.
    setCell(item, text, color ? toQColor(*color) : QColor());
}

void setSubCell(ITEM* item, const QString& text, const QColor& color)
{
    setLine(item, &ITEM::m_subTitle, &ITEM::m_subCr, text, color);
}

void setSubCell(ITEM* item, const QString& text, const Color& color)
{
    setSubCell(item, text, toQColor(color));
}

void addColumns(QList<FieldPtr>& fields, const ColumnSpec* columns, size_t count, int fontSize)
{
    for (size_t i = 0; i < count; ++i) {
        const ColumnSpec& c = columns[i];
        // The titles must end in a zero character, since fromUtf16 gets no length. Columns made
        // here take makeField's default right alignment.
        fields.append(makeField(QString::fromUtf16(c.title), charWidth(c.width, fontSize), c.sortId));
    }
}

void quoteCells(StockList& s, ITEM_ROW& row)
{
    // Cell 0 belongs to stockRow. A list using this function must declare its columns in the same
    // order.
    setCell(row.item(1), s.getNewPriceString(), s.getNewPriceColor());
    setCell(row.item(2), s.getZFString(), s.getZFColor());
    setCell(row.item(3), s.getZDString(), s.getZDColor());
    setCell(row.item(4), s.getLastClosePriceString(), s.getLastClosePriceColor());
    setCell(row.item(5), s.getVolString(), s.getVolColor());
    setCell(row.item(6), s.getAmountString(0), s.getAmountColor());
    setCell(row.item(7), s.getHighPriceString(), s.getHighColor());
    setCell(row.item(8), s.getLowPriceString(), s.getLowPriceColor());
}

void capitalFlowCells(StockList& s, ITEM_ROW& row, int kind)
{
    setCell(row.item(1), s.getJEString(kind), s.getJEColor(kind));
    setCell(row.item(2), s.getAmountPercentString(kind), s.getAmountPercentColor(kind));
    setCell(row.item(3), s.getFlowInString(kind), s.getFlowInColor(kind));
    setCell(row.item(4), s.getFlowOutString(kind), s.getFlowOutColor(kind));
    // The amount follows the period, but its colour getter takes none, so the colour does not
    // depend on kind.
    setCell(row.item(5), s.getAmountString(kind), s.getAmountColor());
    setCell(row.item(6), s.getZFStringByType(kind), s.getZFColorByType(kind));
    setCell(row.item(7), s.getHSStringByType(kind), s.getHSColorByType(kind));
}

ItemRowPtr stockRow(const StockList& stock, int columns, int rowId)
{
    auto row = std::make_shared<ITEM_ROW>(columns);
    row->code = stock.code;
    row->name = stock.name;
    row->pid = stock.pid;
    row->stk_type = stock.nType;
    // The index in the source list, not on the shown page, lets a later selection find the record
    // again.
    row->rowId = rowId;
    row->bInfoMine = stock.bulletinNum > 0;
    if (ITEM* first = row->item(0)) {
        first->itemAlign = 0;
        if (row->bInfoMine) {
            first->m_title = stock.getStockNameString() + QStringLiteral("*");
            first->m_cr = palette::kCellText;
        } else {
            first->m_title = stock.getStockNameString();
            first->m_cr = toQColor(stock.getStockNameColor());
        }
        first->m_subTitle = codeWithoutMarket(row->code);
        first->m_subCr = palette::kCellText;
    }
    return row;
}

int clampedCount(int pos, int num, int rows, int total)
{
    // At pos 95 of 98 rows with a page of 10, three rows are left, so a request for 10 becomes 3.
    // A pos beyond the total leaves a negative rest, which ends as 0.
    int limit = rows;
    if (total > 0)
        limit = qMin(limit, total - pos);
    return qMax(0, qMin(num, limit));
}

QString pageTitle(int pos, int rows, int total)
{
    // Testing rows first also keeps the divisions below from dividing by zero.
    if (rows <= 0 || total <= rows)
        return QString();
    // Rounded up: 95 rows at 10 a page make 10 pages. The bound keeps a pos past the end on the
    // last page: pos 120 would be page 13 and shows as "10 / 10".
    const int pages = (total + rows - 1) / rows;
    return QStringLiteral("%1 / %2").arg(qBound(1, pos / rows + 1, pages)).arg(pages);
}

} // namespace listcells
