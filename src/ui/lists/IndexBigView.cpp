/*
 * Shows the engine's kept window of large trades and turns a pull at either end into a request for
 * a neighbouring window. pageUp and pageDown go through moveWindow, and when the answer is in,
 * responseIndexBigInfo rebuilds the header, the rows and the layout. The trades and their position
 * live in DataEngine; the view holds just the rows made from them. m_FlipPageType tells the scroll
 * handling which strip is loading: 1 the top one, 2 the bottom one.
 */
#include "ui/lists/IndexBigView.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/MYUITableView.h"

using listcells::charWidth;
using listcells::makeField;
using listcells::setCell;

namespace {

const QString kRelease = QStringLiteral("松开立刻刷新数据...");
const QString kLoading = QStringLiteral("正在下载数据...");

} // namespace

IndexBigView::IndexBigView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    setEnableDetailInfo(false);
    setSelEnable(false);
    setDynamicColoum(true);
    setListViewRowCount(31);
    initListHeader();
}

QString IndexBigView::getTitle() const
{
    return QStringLiteral("大单监控");
}

void IndexBigView::buildListHeader()
{
    const int fs = fontsize();
    m_Fields.clear();
    // FillRows writes cells 0 to 3 by number, so these four columns and their order must match it.
    m_Fields.append(makeField(QStringLiteral("大单监控"), charWidth(6, fs), -1, 0));
    m_Fields.append(makeField(QStringLiteral(""), charWidth(6, fs)));
    m_Fields.append(makeField(QStringLiteral(""), charWidth(5.6, fs)));
    m_Fields.append(makeField(QStringLiteral(""), charWidth(3.5, fs)));
}

void IndexBigView::FillRows()
{
    m_rows.clear();
    QList<IndexBigItem>& trades = DataEngine::Instance()->indexbiglist;
    const int columns = int(m_Fields.size());
    for (IndexBigItem& trade : trades) {
        auto row = std::make_shared<ITEM_ROW>(columns);
        setCell(row->item(0), trade.getNameString(), trade.getNameColor());
        setCell(row->item(1), trade.getTypeString(), trade.getTypeColor());
        // The name and the kind are aligned left; volume and time keep the alignment a new cell
        // has.
        for (int c : {0, 1}) {
            if (ITEM* item = row->item(c))
                item->itemAlign = 0;
        }
        setCell(row->item(2), trade.getVolString(), trade.getVolColor());
        setCell(row->item(3), trade.getTimeString(), trade.getTimeColor());
        m_rows.append(row);
    }
}

void IndexBigView::reloadContents()
{
    ScrollTableListViewBase::reloadContents();
    showPullIndicators();
}

void IndexBigView::scrollViewDidScroll(ScrollView& view)
{
    // The base's handling may write these upper lines, so they are saved before it runs and put
    // back after it.
    const QString upperTop = topLVA()->topLabTxt()->text();
    const QString upperBottom = bottomLVA()->topLabTxt()->text();
    ScrollTableListViewBase::scrollViewDidScroll(view);
    topLVA()->setTopLabelTxt(upperTop);
    bottomLVA()->setTopLabelTxt(upperBottom);
    // This test also guards the cast below: past it, the view is one of the two tables.
    if (&view != lTableV() && &view != rTableV())
        return;

    const auto& table = static_cast<const TableView&>(view);
    const qreal y = table.contentOffset().y();
    const qreal height = table.frame().height();
    // A short list is treated as filling the space under the title row; otherwise its strip would
    // count as pulled while at rest. With a view 400 high, a title row of 30 and content of 200,
    // the end is 370.
    const qreal end = qMax(table.contentSize().height(), bounds().height() - getTitleRowHeight());

    ListViewAnimation* bottom = bottomLVA();
    // While this strip is loading and the pull is back within kPullHeight, neither branch runs and
    // the strip stays as it was. The top strip below follows the same rule.
    if (y <= end - height + kPullHeight && m_FlipPageType != 2) {
        bottom->resetArrowAnimate(false, false);
        bottom->setBottomLabelText(QStringLiteral("查看后%1数据").arg(kWindow));
    } else if (y > end - height + kPullHeight) {
        bottom->changArrowAnimate(0, false);
        bottom->setBottomLabelText(m_FlipPageType == 2 ? kLoading : kRelease);
    }

    ListViewAnimation* top = topLVA();
    if (y >= -kPullHeight && m_FlipPageType != 1) {
        top->resetArrowAnimate(true, false);
        top->setBottomLabelText(QStringLiteral("查看前%1数据").arg(kWindow));
    } else if (y < -kPullHeight) {
        top->changArrowAnimate(0, false);
        top->setBottomLabelText(m_FlipPageType == 1 ? kLoading : kRelease);
    }
}

QString IndexBigView::pagingCode() const
{
    const DataEngine* engine = DataEngine::Instance();
    // The empty text doubles as the refusal: moveWindow sends nothing when it gets one.
    if (engine->stk_code.isEmpty() || engine->indexbiglist.isEmpty() || engine->indexBigListPos <= 0)
        return QString();
    return engine->stk_code;
}

void IndexBigView::moveWindow(int offset, int length)
{
    const QString code = pagingCode();
    if (code.isEmpty()) {
        // No request means no answer that could finish the page turn, so it is ended here.
        endPageTurnWithoutRequest();
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    engine->requestIndexBigInfo(code, engine->indexBigListPos + offset, length);
}

void IndexBigView::pageUp()
{
    // From position 500 a pull at the top asks for position 530 with length -30, a pull at the end
    // for position 470 with length 30.
    moveWindow(kWindow, -kWindow);
}

void IndexBigView::pageDown()
{
    moveWindow(-kWindow, kWindow);
}

void IndexBigView::responseIndexBigInfo()
{
    // The header comes first because FillRows gives each row as many cells as m_Fields has
    // entries.
    rebuildHeader(-1, -1);
    FillRows();
    reloadContents();
}

void IndexBigView::clearViewData()
{
    // The engine's list must be emptied before FillRows, which would otherwise bring the old
    // trades back. It also makes pagingCode refuse pulls until trades arrive again.
    DataEngine::Instance()->indexbiglist.clear();
    reloadTitle();
    FillRows();
    reloadContents();
}
