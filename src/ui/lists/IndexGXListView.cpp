/*
 * Turns the engine's index contribution answer (indexgxlist) into rows of four cells. Each row
 * also carries the security's code, name and list index, so that a handler need not read them back
 * from the cell texts. The columns set up in buildListHeader fix the number of cells, so the
 * header must exist before FillRows runs.
 */
#include "ui/lists/IndexGXListView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

IndexGXListView::IndexGXListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    setEnableDetailInfo(false);
    setListViewRowCount(31);
    initListHeader();
}

QString IndexGXListView::getTitle() const
{
    return QStringLiteral("指数贡献");
}

void IndexGXListView::buildListHeader()
{
    const int fs = fontsize();
    m_Fields.clear();
    // The column order is tied to the cell numbers 0 to 3 in FillRows.
    m_Fields.append(makeField(QStringLiteral("指数贡献"), charWidth(6, fs), -1, 0));
    m_Fields.append(makeField(QStringLiteral("涨幅%"), charWidth(5, fs)));
    m_Fields.append(makeField(QStringLiteral("贡献点数"), charWidth(7, fs)));
    m_Fields.append(makeField(QStringLiteral("股票代码"), charWidth(7, fs)));
}

void IndexGXListView::FillRows()
{
    m_rows.clear();
    QList<IndexGXItem>& items = DataEngine::Instance()->indexgxlist;
    const int columns = int(m_Fields.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        IndexGXItem& item = items[i];
        auto row = std::make_shared<ITEM_ROW>(columns);
        // The row keeps the full code, while cell 3 shows it without the two market letters.
        row->code = item.getCodeString();
        row->name = item.getNameString();
        row->stk_type = 1;
        row->rowId = int(i);
        row->bInfoMine = false;
        setCell(row->item(0), item.getNameString(), item.getNameColor());
        if (ITEM* name = row->item(0))
            name->itemAlign = 0;
        setCell(row->item(1), item.getValueString(), item.getValueColor());
        setCell(row->item(2), item.getBitString(), item.getBitColor());
        setCell(row->item(3), listcells::codeWithoutMarket(item.getCodeString()), item.getCodeColor());
        m_rows.append(row);
    }
}

void IndexGXListView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    ScrollTableListViewBase::requestListData(row, typeId, direction, pos, num);
    // The interval starts again with each list request, so the owner's next periodic refresh is
    // counted from this moment.
    restartOwnerRefreshInterval();
}
