// The grid list's paging: pageUp/pageDown, the pull strips and the
// page-turn state machine run from the tables' scroll callbacks.

#include "ui/shell/ListPaging.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/ScrollTableListViewBase.h"

#include "platform/ui/ScrollView.h"

#include <algorithm>

void ScrollTableListViewBase::pageUp()
{
    requestPage(true, getCanShowRowCount());
}

void ScrollTableListViewBase::pageDown()
{
    requestPage(false, getCanShowRowCount());
}

// List kind, sort column and direction stay as they are; just the start position and the row count
// change. In single-line lists calcStartPos calls the same pageTurn with the same values, so the
// strips announce the page this will ask for.
void ScrollTableListViewBase::requestPage(bool back, int rows)
{
    requestListData(m_row, m_typeid, m_direct, listpaging::pageTurn(back, m_pos, rows, m_stockcount), rows);
}

int ScrollTableListViewBase::calcStartPos(bool top) const
{
    const int rows = getCanShowRowCount();
    if (m_isTitleTwoline) {
        // Two-line lists do not wrap: the end strips show the page itself.
        const int start = top ? m_pos - rows : m_pos + rows;
        // With 20 rows and 50 stocks, going down from 20 gives 40, but from 40 it would give 60,
        // which is past the end, so the result stays 40. Going up from 0 likewise stays 0.
        const bool outside = top ? start < 0 : start >= m_stockcount;
        return qMax(0, outside ? m_pos : start);
    }
    return listpaging::pageTurn(top, m_pos, rows, m_stockcount);
}

// The last page may be short: a start of 40 with 20 rows and 50 stocks ends at 50.
int ScrollTableListViewBase::calcEndPos(bool top) const
{
    return qMin(calcStartPos(top) + getCanShowRowCount(), m_stockcount);
}

// The strips take just the size of rect and keep their own origin. The contents are resized after
// the new rect is stored.
void ScrollTableListViewBase::reCalcAnimationPos(const RectF& rect)
{
    for (ListViewAnimation* strip : {m_topLVA, m_bottomLVA}) {
        const RectF old = strip->rtScroll();
        strip->setRtScroll(RectF(old.topLeft(), rect.size()));
        strip->resizeContentsView();
    }
}

// Rows too few to fill the list count as filling the space under the header, so a short list does
// not look pulled past its end while at rest. With bounds of 500 and a header of 40, content of
// 200 yields 460 and content of 800 stays 800.
int ScrollTableListViewBase::effectiveContentHeight(const TableView& table) const
{
    const qreal content = table.contentSize().height();
    const int titleHeight = getTitleRowHeight();
    if (content + titleHeight < bounds().height())
        return int(bounds().height() - titleHeight);
    return int(content);
}

// When all stocks fit on one page both strips are hidden. That also switches page turning off,
// since releasePull, pageByKey and wheelScrolled refuse to turn towards a hidden strip.
void ScrollTableListViewBase::updatePullIndicators()
{
    const int rows = getCanShowRowCount();
    if (m_stockcount <= rows) {
        m_topLVA->setHidden(true);
        m_bottomLVA->setHidden(true);
        return;
    }
    showPullIndicators();
}

void ScrollTableListViewBase::showPullIndicators()
{
    const bool tops[] = {true, false};
    for (bool top : tops) {
        ListViewAnimation* strip = top ? m_topLVA : m_bottomLVA;
        strip->setHidden(false);
        strip->setStartPos(calcStartPos(top));
        strip->setEndPos(calcEndPos(top));
        strip->setTotalCount(m_stockcount);
        // Ends the refresh that flipPage started on the strip.
        strip->endRefreshAction(top);
    }
}

// Places both strips for the current scroll offset and sets their arrows. The checks on
// m_FlipPageType keep the strip of a loading page from being reset to its idle arrow.
void ScrollTableListViewBase::followPull(TableView& table)
{
    const qreal y = table.contentOffset().y();
    const qreal frameHeight = table.frame().height();
    const int height = effectiveContentHeight(table);
    const int titleHeight = getTitleRowHeight();
    const qreal width = bounds().width();

    // The strip below the rows follows their end once it comes into view.
    if (y <= height - frameHeight) {
        if (m_FlipPageType != 2)
            m_bottomLVA->resetArrowAnimate(false, true);
        m_bottomLVA->setFrame(RectF(0, bounds().height(), width, kPullHeight));
    } else {
        if (y > height - frameHeight + kPullHeight) {
            m_bottomLVA->changArrowAnimate(0, true);
            if (m_FlipPageType == 2)
                m_bottomLVA->setTopLabelTxt(QStringLiteral("正在下载数据..."));
        } else if (m_FlipPageType != 2) {
            m_bottomLVA->resetArrowAnimate(false, true);
        }
        // With content 800, table height 460 and header 40 the rows end at offset 340; at offset
        // 350 the strip sits at 800 - 350 + 40 = 490, 10 above the bottom of bounds 500 high.
        m_bottomLVA->setFrame(RectF(0, height - y + titleHeight, width, kPullHeight));
    }

    // The strip above the rows rests under the header and follows a pull.
    if (y >= 0) {
        if (m_FlipPageType != 1)
            m_topLVA->resetArrowAnimate(true, true);
        m_topLVA->setFrame(RectF(0, titleHeight - kPullHeight, width, kPullHeight));
    } else {
        // y is negative here, so the strip moves down by the pulled distance and is wholly below
        // the header once that reaches kPullHeight.
        m_topLVA->setFrame(RectF(0, titleHeight - kPullHeight - y, m_rtList.width(), kPullHeight));
        if (y < -kPullHeight) {
            m_topLVA->changArrowAnimate(0, true);
            if (m_FlipPageType == 1)
                m_topLVA->setTopLabelTxt(QStringLiteral("正在下载数据..."));
        } else if (m_FlipPageType != 1) {
            m_topLVA->resetArrowAnimate(true, true);
        }
    }

    // While a page loads the rows stay held beyond their edge.
    if (m_FlipPageType == 1) {
        // Both tables are moved so that the fixed column and the scrolling columns stay on the
        // same rows.
        moveTo(m_LTableV, PointF(0, -kPullHeight));
        moveTo(m_RTableV, PointF(0, -kPullHeight));
    } else if (m_FlipPageType == 2) {
        for (MYUITableView* each : {m_LTableV, m_RTableV})
            moveTo(each, PointF(0, effectiveContentHeight(*each) + kPullHeight - each->frame().height()));
    }
}

// Decides at the end of a pull: strictly more than kPullHeight beyond an edge turns the page if
// that strip is shown, and anything less puts the state back to 0.
void ScrollTableListViewBase::releasePull(TableView& table)
{
    const qreal y = table.contentOffset().y();
    const qreal frameHeight = table.frame().height();
    const int height = effectiveContentHeight(table);
    if (y > height + kPullHeight - frameHeight && !m_bottomLVA->isHidden())
        flipPage(table, true);
    else if (y < -kPullHeight && !m_topLVA->isHidden())
        flipPage(table, false);
    else
        m_FlipPageType = 0;
}

// The rows held beyond their edge with the strip's spinner while the page
// they turn to loads.
void ScrollTableListViewBase::flipPage(TableView& table, bool down)
{
    // State 2 stands for loading the next page and 1 for the previous one. It is set before the
    // request goes out, so code that runs during the request already sees a page loading.
    if (down) {
        moveTo(&table, PointF(0, effectiveContentHeight(table) + kPullHeight - table.frame().height()));
        m_bottomLVA->startRefreshAction();
        m_FlipPageType = 2;
        pageDown();
    } else {
        moveTo(&table, PointF(0, -kPullHeight));
        m_topLVA->startRefreshAction();
        m_FlipPageType = 1;
        pageUp();
    }
}

// Returns true when the key is used up, including while a page is loading, which keeps repeated
// presses from sending further requests.
bool ScrollTableListViewBase::pageByKey(bool down)
{
    // PageUp/PageDown: the page the strip of that end offers, as a pull
    // there turns it; a key while one loads waits with it.
    if (m_FlipPageType == 1 || m_FlipPageType == 2)
        return true;
    if (!m_LTableV || (down ? m_bottomLVA : m_topLVA)->isHidden())
        return false;
    flipPage(*m_LTableV, down);
    return true;
}

bool ScrollTableListViewBase::wheelScrolled(const PointF& delta)
{
    // Only what the rows could not scroll further comes here.
    if (delta.y() == 0 || m_FlipPageType == 1 || m_FlipPageType == 2 || !m_LTableV)
        return false;
    const bool down = delta.y() > 0;
    if ((down ? m_bottomLVA : m_topLVA)->isHidden())
        return false;
    TableView& table = *m_LTableV;
    // A list shorter than its table has its end at 0, so both directions can turn the page at
    // once.
    const qreal end = std::max<qreal>(0, table.contentSize().height() - table.frame().height());
    const qreal y = table.contentOffset().y();
    // Half a unit of tolerance absorbs fractional offsets: with the end at 340, an offset of 339.6
    // counts as the end.
    if (down ? y < end - 0.5 : y > 0.5)
        return false;
    flipPage(table, down);
    return true;
}

// A loading page, state 1 or 2, is held at its edge again after the scroll has run out. State 4
// sends both tables back to the top and returns to 0.
void ScrollTableListViewBase::endPullDeceleration()
{
    switch (m_FlipPageType) {
    case 1:
        moveTo(m_LTableV, PointF(0, -kPullHeight));
        moveTo(m_RTableV, PointF(0, -kPullHeight));
        break;
    case 2:
        for (MYUITableView* each : {m_LTableV, m_RTableV})
            moveTo(each, PointF(0, effectiveContentHeight(*each) + kPullHeight - each->frame().height()));
        break;
    case 4:
        moveTo(m_LTableV, PointF(0, 0));
        moveTo(m_RTableV, PointF(0, 0));
        m_FlipPageType = 0;
        break;
    default:
        break;
    }
}
