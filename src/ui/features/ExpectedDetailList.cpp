/*
 * Fills a table of forecast measures by year. takeDetailReply turns the document into rows of four
 * items in m_rows and stores the year titles; loadHeaderTitle turns those titles into the column
 * fields; cellForRow then shows item 0 in the left table and the others in the right one.
 * takeDetailReply itself neither rebuilds the header nor reloads the tables, so the header has to
 * be loaded after it to show new years.
 */
#include "ui/features/ExpectedDetailList.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/features/ExpectedListView.h"
#include "ui/lists/ListCells.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/hasDetailLabelCell.h"
#include "util/JSONFormatFunc.h"

namespace {

// Any value other than 0 or 1 aligns right, which is what cellForRow gets by passing 2 for a
// missing item.
TextAlignment detailAlignmentOf(int align)
{
    return align == 0 ? TextAlignment::Left : align == 1 ? TextAlignment::Center : TextAlignment::Right;
}

// The caller takes over the new label; cellForRow adds it to a cell and deletes it again when that
// cell is reused. An invalid colour leaves the label's own.
Label* detailLabel(const RectF& frame, int tag, const QString& text, const QColor& color, int align, int fontSize)
{
    auto* label = new Label(frame);
    label->setTag(tag);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(UtilView::GetBoldSysFont2(fontSize));
    label->setTextAlignment(detailAlignmentOf(align));
    if (color.isValid())
        label->setTextColor(color);
    label->setText(text);
    return label;
}

} // namespace

ExpectedDetailList::ExpectedDetailList(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    setDynamicColoum(true);
    setEnableDetailInfo(false);
    setFontsize(14);
    lTableV()->setBounces(false);
    rTableV()->setBounces(false);
    // Virtual calls made from here reach this class's overrides, which they would not during the
    // base constructor. The year titles are still empty at this point.
    initListHeader();
}

// Clears the rows before any check, so a reply of another shape leaves none, while the year titles
// keep their former values in that case. An answer of -1 alone does not mean failure: a document
// without a grade gives it too, with its rows filled.
int ExpectedDetailList::takeDetailReply(const QVariant& reply)
{
    m_rows.clear();
    const QVariantList list = reply.typeId() == QMetaType::QVariantList ? reply.toList() : QVariantList();
    if (list.isEmpty() || list.first().typeId() != QMetaType::QVariantMap)
        return -1;
    const QVariantMap doc = list.first().toMap();
    m_ycyear = JSONFormatFunc::strValueForKey(QStringLiteral("ycyear"), doc);
    m_ycnextyear1 = JSONFormatFunc::strValueForKey(QStringLiteral("ycnextyear1"), doc);
    m_ycnextyear2 = JSONFormatFunc::strValueForKey(QStringLiteral("ycnextyear2"), doc);
    // Each entry pairs a map's key with the prefix of its value keys: mgsy with y = 1 to 3 reads
    // mgsy1, mgsy2 and mgsy3.
    static const struct {
        const char* map;
        const char* prefix;
    } kRows[] = {{"mgsyMap", "mgsy"}, {"jlrMap", "jlr"}, {"yysrMap", "yysr"}, {"szbhlMap", "szbhl"}};
    for (const auto& spec : kRows) {
        const auto map = JSONFormatFunc::dictionaryValueForKey(QLatin1String(spec.map), doc);
        if (!map)
            continue;
        auto row = std::make_shared<ITEM_ROW>(4);
        // Counts the rows kept, not the entries of kRows, so an id equals the row's index: without
        // jlrMap the yysrMap row gets 1.
        row->rowId = int(m_rows.size());
        ITEM* name = row->item(0);
        name->m_title = JSONFormatFunc::strValueForKey(QStringLiteral("anames"), *map);
        name->m_cr = palette::kCellText;
        name->itemAlign = 0;
        for (int y = 1; y <= 3; ++y) {
            ITEM* cell = row->item(y);
            cell->m_title = JSONFormatFunc::strValueForKey(QLatin1String(spec.prefix) + QString::number(y), *map);
            cell->m_cr = ExpectedListView::valueColor(cell->m_title);
            // The year columns get 1, 1 and 2, the same values loadHeaderTitle gives their fields.
            cell->itemAlign = y == 3 ? 2 : 1;
        }
        m_rows.append(row);
    }
    const QVariant grade = JSONFormatFunc::numberValueForKey(QStringLiteral("bqGrade"), doc);
    return grade.isValid() ? grade.toInt() : -1;
}

void ExpectedDetailList::buildListHeader()
{
    loadHeaderTitle();
}

// Clearing first keeps a repeated load from adding four more columns. The field order has to match
// the item order in a row, since cellForRow pairs them by index.
void ExpectedDetailList::loadHeaderTitle()
{
    const int fw = UtilView::GetSysFontWidth(14);
    m_Fields.clear();
    m_Fields.append(listcells::makeField(QStringLiteral("一致性预期"), 9 * fw, -1, 0));
    m_Fields.append(listcells::makeField(m_ycyear, 7 * fw, -1, 1));
    m_Fields.append(listcells::makeField(m_ycnextyear1, 7 * fw, -1, 1));
    m_Fields.append(listcells::makeField(m_ycnextyear2, 7 * fw, -1, 2));
}

TableViewCell* ExpectedDetailList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // An index past the end and a null row both end in the empty cell, so row can be dereferenced
    // from here on.
    const ItemRowPtr row = indexPath.row < getTableRowCount() ? getCurSelRow(indexPath.row) : nullptr;
    if (!row)
        return emptyCell();
    const qreal rowH = getRowHeight();
    const int fs = fontsize();
    if (&table == lTableV()) {
        const QString id = QStringLiteral("Cell1");
        auto* cell = reusableCell(table, id, [&] {
            auto* made = new hasDetailLabelCell(id);
            made->setBackgroundColor(Qt::transparent);
            return made;
        });
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        const ITEM* item = row->item(0);
        const qreal width = getonecolWidth(dynamicColoum());
        cell->setSubjectInfoFont(UtilView::GetBoldSysFont2(fs));
        cell->setDetailInfoFont(UtilView::GetBoldSysFont2(fs));
        // With a second text the row splits: for a rowH of 40 the subject takes 0 to 24 and the
        // detail 20 to 36, so their boxes overlap by 4.
        if (isDetailIfotype() || (item && !item->m_subTitle.isEmpty())) {
            cell->setDetailLabelFrame(RectF(1, 0.5 * rowH, width, 0.4 * rowH));
            cell->setDetailText(item ? item->m_subTitle : QString());
            if (item && item->m_subCr.isValid())
                cell->setDetailTextColor(item->m_subCr);
            cell->setDetailTextAlignment(detailAlignmentOf(item ? item->itemAlign : 2));
            cell->setSubjectLabelFrame(RectF(1, 0, width, 0.6 * rowH));
        } else {
            // A reused cell may still carry the detail text of its former row.
            cell->setDetailText(QString());
            cell->setSubjectLabelFrame(RectF(1, 0, width, rowH));
        }
        cell->setSubjectText(item ? item->m_title : QString());
        if (item && item->m_cr.isValid())
            cell->setSubjectTextColor(item->m_cr);
        cell->setSubjectTextAlignment(detailAlignmentOf(item ? item->itemAlign : 2));
        return cell;
    }
    const QString id = QStringLiteral("Cell2");
    TableViewCell* cell = reusableCell(table, id, [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, id);
        made->setBackgroundColor(Qt::transparent);
        return made;
    });
    // A reused cell drops the column labels of the row it showed.
    const int columns = int(m_Fields.size());
    // Covers the tags that the loop below gives out, with k = i - 1: 4 columns make 1002 to 1007,
    // two per column. Both formulas have to change together, or old labels pile up under new ones.
    for (int k = 0; k <= columns - 2; ++k) {
        for (int tag : {1002 + 2 * k, 1003 + 2 * k}) {
            if (View* old = cell->contentView()->viewWithTag(tag)) {
                old->removeFromSuperview();
                delete old;
            }
        }
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Starts at 1 because item 0 belongs to the left table, and stops at the shorter of fields and
    // items so that neither is read past its end.
    for (int i = 1; i < columns && i < int(row->m_items.size()); ++i) {
        const ITEM* item = row->item(i);
        const qreal left = getAllTitleWidhtBeforeIndex(i);
        const qreal width = getcolWidth(i);
        const bool sub = !item->m_subTitle.isEmpty();
        if (sub)
            cell->contentView()->addSubview(detailLabel(RectF(left, 0.5 * rowH, width, 0.4 * rowH), 1001 + 2 * i,
                                                        item->m_subTitle, item->m_subCr, item->itemAlign, fs));
        cell->contentView()->addSubview(detailLabel(RectF(left, 0, width, sub ? 0.6 * rowH : rowH), 1000 + 2 * i,
                                                    item->m_title, item->m_cr, item->itemAlign, fs));
    }
    return cell;
}
