/*
 * Shows one page of a pool's members as six-column rows. A request goes through the base and then
 * to the engine; FillRows later turns the engine's stored answer into rows and takes the member
 * count that the title needs. The bNoData flag links responseNoData, reloadContents and reset: the
 * first sets it, the second shows or hides the label by it, the third clears it.
 */
#include "ui/features/StockPoolListView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "ui/features/StockPoolConfig.h"
#include "ui/lists/ListCells.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBaseController.h"

StockPoolListView::StockPoolListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    m_labelNoData = new Label(RectF(0, getTitleRowHeight() + 1, frame.width(), 0.8 * getRowHeight()));
    m_labelNoData->setBackgroundColor(Qt::transparent);
    m_labelNoData->setTextColor(palette::kCaptionText);
    m_labelNoData->setTextAlignment(TextAlignment::Center);
    m_labelNoData->setFont(UtilView::GetBoldSysFont2(fontsize()));
    m_labelNoData->setHidden(true);
    addSubview(m_labelNoData);
    initListHeader();
}

void StockPoolListView::reset()
{
    // The label itself is hidden by the next reloadContents, which reads this flag.
    bNoData = false;
    QuoteGridList::reset();
}

void StockPoolListView::buildListHeader()
{
    // The titles must stay in the order of the six cells that FillRows sets. Only the first field,
    // added while the list is still empty, gets alignment 0.
    m_Fields.clear();
    static const char16_t* const kTitles[] = {u"名称", u"时间", u"进入价", u"最新", u"收益%", u"涨幅%"};
    for (const char16_t* title : kTitles)
        m_Fields.append(listcells::makeField(QString::fromUtf16(title), 0, -1, m_Fields.isEmpty() ? 0 : 2));
}

void StockPoolListView::FillRows()
{
    m_rows.clear();
    DataEngine* engine = DataEngine::Instance();
    if (!engine->spStockList || engine->spStockList->listItems.isEmpty())
        return;
    m_stockcount = engine->spStockList->stockNum;
    // The date of the answer decides what counts as today, not the phone's clock.
    const QString today = QString::number(engine->spStockList->date);
    QList<SPoolStockListItem>& items = engine->spStockList->listItems;
    for (qsizetype i = 0; i < items.size(); ++i) {
        SPoolStockListItem& item = items[i];
        auto row = std::make_shared<ITEM_ROW>(6);
        row->code = item.code;
        row->name = item.name;
        row->pid = 0;
        row->stk_type = item.nType;
        row->rowId = int(i);
        const QString inTime = item.getInPoolTimeString();
        // Members that entered on the answer's date show the entry text from its sixth character
        // on, the others its first five characters.
        const QString entry = item.getDateString() == today ? inTime.mid(5) : inTime.left(5);
        listcells::setCell(row->item(0), item.getNameString(), item.getNameColor());
        row->item(0)->itemAlign = 0;
        listcells::setCell(row->item(1), entry, item.getInPoolTimeColor());
        listcells::setCell(row->item(2), item.getInPoolPriceString(), item.getInPoolPriceColor());
        listcells::setCell(row->item(3), item.getNewPriceString(), item.getNewPriceColor());
        listcells::setCell(row->item(4), item.getSYString(), item.getSYColor());
        listcells::setCell(row->item(5), item.getZFString(), item.getZFColor());
        m_rows.append(row);
    }
}

void StockPoolListView::requestListData(int row, int typeId, int direction, int pos, int num)
{
    QuoteGridList::requestListData(row, typeId, direction, pos, num);
    // The row argument carries the pool id here. The values are narrowed to short and must fit it.
    DataEngine::Instance()->requestSPoolStockList(short(row), short(pos), short(num));
    restartOwnerRefreshInterval();
}

QString StockPoolListView::getTitle() const
{
    return StockPoolConfig::title(m_pos, getCanShowRowCount(), m_stockcount);
}

void StockPoolListView::reloadContents()
{
    QuoteGridList::reloadContents();
    if (bNoData)
        m_labelNoData->setText(QStringLiteral("-无记录-"));
    m_labelNoData->setHidden(!bNoData);
    // Raised at each reload so that the rows do not cover it.
    bringSubviewToFront(m_labelNoData);
}

void StockPoolListView::responseNoData()
{
    ViewBaseController* owner = ownerController();
    if (owner && owner->isviewupdate()) {
        // Must be set before reloadContents, which decides by it whether the label shows.
        bNoData = true;
        reloadTitle();
        reloadContents();
    }
}
