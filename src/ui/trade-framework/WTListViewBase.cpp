/*
 * Draws one page of trading records by hand, with a fixed first column and the others moved by
 * whole columns, and turns touches and keys into paging, sorting and row taps. drawRect() stores
 * the rectangles from which row height, column places and hit tests are worked out, so these
 * follow the last drawing. Page turns and header taps all end in requestListData(), which here
 * only empties the list and the engine's queue. m_pos and m_stockcount survive that, so the next
 * page can still be worked out while the list is empty.
 */
#include "ui/trade-framework/WTListViewBase.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Touch.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// The integer point size of the system font of a size: the size itself.
int GetSysFontWidth(int size)
{
    return size;
}

} // namespace

QColor WTListViewBase::baseLineColor()
{
    return palette::kListBaseLine;
}

QColor WTListViewBase::cursorColor()
{
    return palette::kListCursor;
}

WTListViewBase::WTListViewBase(const RectF& frame, ViewController* controller) : WTViewBase(frame, controller)
{
    // The columns must exist before setListHeaderState() walks them. A constructor runs this
    // class's own buildListHeader(), not an override in a subclass.
    buildListHeader();
    setListHeaderState(1, 0);
    setFontsize(kFontSize);

    // The desktop's keys: Up and Down walk the rows drawn (Enter taps the
    // row chosen), Left and Right move the columns as a drag does, PageUp
    // and PageDown turn the pages as a swipe does, Home and End go to the
    // first and the last page.
    keynav::Items rows;
    // Capped at one page, so the keys cannot choose a record that has no room on screen.
    rows.count = [this] { return int(std::min<qsizetype>(m_rows.size(), getCanShowRowCount())); };
    rows.rect = [this](int row) {
        const qreal h = getRowHeight();
        return RectF(rtList.x(), rtList.y() + row * h, rtList.width(), h);
    };
    rows.sideways = [this](int step) { return stepColumns(step); };
    rows.page = [this](int step) {
        // Paging wraps around, so unlike pageToEnd() this has no case in which the key is refused.
        step > 0 ? pageDown() : pageUp();
        return true;
    };
    rows.ends = [this](int step) { return pageToEnd(step > 0); };
    // The callbacks read the view's state when called, so new rows or a new size need no second
    // registration. They hold a bare this and must not outlive the view.
    keynav::setItems(this, keynav::Role::List, std::move(rows));
}

// The rows and m_stockcount stay; clearViewData() is what empties the list.
void WTListViewBase::reset()
{
    m_rowidx = -1;
    m_colindex = 0;
    m_pos = 0;
    setNeedsDisplay();
}

void WTListViewBase::clearViewData()
{
    m_rows.clear();
    // Comes after the clear, because the count callback reads m_rows.
    keynav::itemsChanged(this);
    setNeedsDisplay();
}

// Matches on the field's own index, not on its place in m_Fields. The view's m_typeid and
// m_direct, which page requests send, are not changed, and no redraw is asked for.
void WTListViewBase::setListHeaderState(int typeId, int direct)
{
    for (const WTListFieldPtr& field : std::as_const(m_Fields))
        field->m_direct = field->index == typeId ? direct : -1;
}

void WTListViewBase::setcolcount()
{
    // Has to run before anything is drawn, since getcolWidth() divides by this count.
    LISTVIEW_COLCOUNT = m_row == 102 ? 2 : 3;
}

// ----- sizes

int WTListViewBase::getRowHeight() const
{
    // The header takes one of the LISTVIEW_ROWCOUNT bands: a height of 320 with 8 bands gives 40
    // each, one header and 7 records. The fraction is dropped, so spare points stay at the bottom.
    return LISTVIEW_ROWCOUNT > 0 ? int(rtCliect.height() / LISTVIEW_ROWCOUNT) : 0;
}

int WTListViewBase::getCanShowRowCount() const
{
    // Gives 0 while the height is too small for a row; the paging code has to allow for that.
    const int h = getRowHeight();
    return h > 0 ? int(rtList.height() / h) : 0;
}

int WTListViewBase::getonecolWidth() const
{
    const int f = GetSysFontWidth(fontsize());
    // At font size 16 this is 96 for m_row 102 and 65 otherwise.
    return m_row == 102 ? 6 * f : 5 * f - 15;
}

int WTListViewBase::getcolWidth() const
{
    if (LISTVIEW_COLCOUNT <= 0)
        return 0;
    // The 15 points left free at the right edge hold the header's right arrow. With a width of
    // 320, a first column of 65 and 3 columns, each gets (320 - 65 - 15) / 3 = 80.
    return int((rtList.width() - getonecolWidth() - 15) / LISTVIEW_COLCOUNT);
}

qreal WTListViewBase::columnX(qreal x, int column) const
{
    // Column m_colindex + 1 stands right beside the fixed one. With m_colindex 2 and widths 65 and
    // 80, column 4 starts at x + 145.
    return x + getonecolWidth() + qreal(column - (m_colindex + 1)) * getcolWidth();
}

int WTListViewBase::visibleColumnEnd() const
{
    // One past the last column drawn: m_colindex 1 with 3 columns shows 2, 3 and 4 and gives 5,
    // cut to the number of fields.
    return std::min(m_colindex + LISTVIEW_COLCOUNT + 1, int(m_Fields.size()));
}

// ----- drawing

void WTListViewBase::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Must be stored first: getRowHeight() divides this height, and the header and list rectangles
    // are built from its result.
    rtCliect = rect;
    const int h = getRowHeight();
    rtHeader = RectF(rect.x(), rect.y(), rect.width(), h);
    rtList = RectF(rect.x(), rect.y() + h, rect.width(), rect.height() - h);
    setcolcount();
    drawHeader(context, rtHeader);
    // Drawn before the rows, so that their text lies on top of the highlight.
    drawCursor(context, rtList);
    drawList(context, rtList);
}

void WTListViewBase::drawHeader(GraphicsContext& context, const RectF& rect)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal hh = rect.height();
    const PointF line[2] = {PointF(x, y + hh), PointF(x + w, y + hh)};
    Gdip::drawLine(&context, line, 2, baseLineColor(), 2);
    if (m_Fields.isEmpty())
        return;
    const qreal h = getRowHeight();
    const qreal w1 = getonecolWidth();
    const qreal wc = getcolWidth();
    const WT_FIELD& first = *m_Fields.first();
    Gdip::drawStringInRect2(&context, true, fontsize(), true, first.m_title, RectF(x, y, w1, h), TextAlignment::Left,
                            first.m_cr);
    // The left arrow shows only while columns are hidden behind the fixed one.
    if (m_colindex > 0) {
        const PointF left[3] = {PointF(x + w1, y + h / 2), PointF(x + w1 + 6, y + h / 2 - 4),
                                PointF(x + w1 + 6, y + h / 2 + 4)};
        Gdip::fillPolygon(&context, left, 3, first.m_cr);
    }
    // The right arrow takes the colour of the last column drawn, or the first field's when no
    // other is drawn.
    QColor last = first.m_cr;
    for (int j = m_colindex + 1; j < visibleColumnEnd(); ++j) {
        const WT_FIELD& field = *m_Fields.at(j);
        Gdip::drawStringInRect2(&context, true, fontsize(), true, headerTitleOf(j), RectF(columnX(x, j), y, wc, h),
                                TextAlignment::Right, field.m_cr);
        last = field.m_cr;
    }
    // The sum is the first column hidden on the right. With 6 fields and 3 shown, the arrow is
    // there at offset 0 (4 < 6) and gone at offset 2.
    if (m_colindex + LISTVIEW_COLCOUNT + 1 < m_Fields.size()) {
        const PointF right[3] = {PointF(x + w - 2, y + hh / 2), PointF(x + w - 10, y + hh / 2 - 4),
                                 PointF(x + w - 10, y + hh / 2 + 4)};
        Gdip::fillPolygon(&context, right, 3, last);
    }
}

QString WTListViewBase::headerTitleOf(int column) const
{
    if (column < 0 || column >= m_Fields.size())
        return QString();
    const WT_FIELD& field = *m_Fields.at(column);
    if (field.m_direct == 1)
        return QStringLiteral("↑") + field.m_title;
    if (field.m_direct == 0)
        return QStringLiteral("↓") + field.m_title;
    return field.m_title;
}

void WTListViewBase::drawList(GraphicsContext& context, const RectF& rect)
{
    if (m_rows.isEmpty() || m_Fields.isEmpty())
        return;
    const qreal h = getRowHeight();
    const qreal w1 = getonecolWidth();
    const qreal wc = getcolWidth();
    // Row 0 of m_rows is drawn at the top whatever m_pos is, so m_rows has to hold just the page
    // shown.
    for (int i = 0; i < m_rows.size() && i < LISTVIEW_ROWCOUNT; ++i) {
        const qreal top = rect.y() + i * h;
        const WT_ITEM_ROW& row = *m_rows.at(i);
        if (const WT_ITEM* item = row.item(0))
            Gdip::drawStringInRect2(&context, true, fontsize(), true, item->m_title, RectF(rect.x(), top, w1, h),
                                    TextAlignment::Left, item->m_cr);
        for (int j = m_colindex + 1; j < visibleColumnEnd(); ++j) {
            // A row without an item for this column leaves the cell blank.
            if (const WT_ITEM* item = row.item(j))
                Gdip::drawStringInRect2(&context, false, fontsize(), true, item->m_title,
                                        RectF(columnX(rect.x(), j), top, wc, h), TextAlignment::Right, item->m_cr);
        }
    }
}

void WTListViewBase::drawCursor(GraphicsContext& context, const RectF& rect)
{
    if (m_rowidx == -1)
        return;
    const qreal h = getRowHeight();
    // Leaves 2 points free above and below: a row of 40 gets a bar of 36.
    Gdip::fillRect(&context, RectF(rect.x(), rect.y() + m_rowidx * h + 2, rect.width(), h - 4), cursorColor());
}

// ----- hit testing

WTListRowPtr WTListViewBase::getCurSelRow(int row) const
{
    // Accepts the -1 of calcCurSel() and answers null, so the two can be chained.
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row);
}

int WTListViewBase::calcCurSel(const PointF& point) const
{
    const int h = getRowHeight();
    if (m_rows.isEmpty() || h <= 0)
        return -1;
    // The 1 taken off is the header's band: with rows of 40, y = 100 gives 1.5, so row 1.
    // Truncation goes towards zero, so y = 20 in the header gives row 0, not -1.
    const int r = int(std::trunc(point.y() / h - 1));
    return r >= 0 && r < m_rows.size() ? r : -1;
}

int WTListViewBase::ptInHeader(const PointF& point) const
{
    if (m_Fields.isEmpty())
        return -1;
    const qreal wc = getcolWidth();
    // Starts past column 0, so a tap on the fixed column never finds a header to sort by. The
    // result is a place in m_Fields, not a field's index.
    for (int j = m_colindex + 1; j < m_Fields.size(); ++j) {
        const RectF column(columnX(rtHeader.x(), j), rtHeader.y(), wc, rtHeader.height());
        // Stops at the first column that reaches the right edge, as it and those after it are not
        // fully in view.
        if (column.right() >= rtHeader.right())
            break;
        if (column.contains(point))
            return j;
    }
    return -1;
}

int WTListViewBase::judgeTouchPageUpDownOperation() const
{
    const int dy = int(endTouchPosition.y() - startTouchPosition.y());
    // The drag must pass a third of the list's height: with 280 points, 93 is no swipe and 94 is.
    // Downwards gives 1 (previous page), upwards 0 (next).
    if (std::abs(dy) <= int(rtList.height() / 3))
        return kNoSwipe;
    return dy > 0 ? 1 : 0;
}

int WTListViewBase::judgeTouchMoveLeftRightOperation()
{
    if (m_Fields.isEmpty())
        return kNoSwipe;
    const int dx = int(moveendTouchPosition.x() - movebeginTouchPosition.x());
    // One step takes more than the width divided by the number of fields: 320 with 6 fields needs
    // 54 points. The empty check above keeps this from dividing by zero.
    if (std::abs(dx) <= int(rtList.width() / m_Fields.size()))
        return kNoSwipe;
    // Measuring starts afresh here, so one long drag moves several columns, one for each further
    // stretch.
    movebeginTouchPosition = moveendTouchPosition;
    return dx > 0 ? 2 : 3;
}

QString listPageTitle(const QString& name, int page, int pages)
{
    const int count = std::max(0, pages);
    // The page is held within 1 and the count, so page 7 of 3 reads "3 / 3" and an empty list "1 /
    // 0". The inner max keeps the upper bound from falling below 1, which std::clamp does not
    // allow.
    return QStringLiteral("%1 %2 / %3").arg(name).arg(std::clamp(page, 1, std::max(1, count))).arg(count);
}

int listPageCount(int total, int pageRows)
{
    // Rounds up: 29 records at 14 a page make 3 pages, 28 make 2, none make 0. pageRows must be
    // above zero.
    return (std::max(0, total) + pageRows - 1) / pageRows;
}

int listLastPageStart(int total, int pageRows)
{
    // 29 records at 14 a page start their last page at 28, and 28 records at 14; an empty list
    // gives 0.
    return pageRows > 0 ? std::max(0, listPageCount(total, pageRows) - 1) * pageRows : 0;
}

QString listRowsTitle(const QString& name, int total, int page, int pageRows)
{
    return listPageTitle(name, page, listPageCount(total, pageRows));
}

ListPages WTListViewBase::pagesOf(int total)
{
    // Asking for the title also stores the total, which the page turns then use to wrap around.
    m_stockcount = total;
    const int n = getCanShowRowCount();
    if (n <= 0)
        return {};
    return {m_pos / n + 1, listPageCount(total, n)};
}

QString WTListViewBase::getTitle(int total, const QString& title)
{
    const ListPages shown = pagesOf(total);
    return listPageTitle(title, shown.page, shown.pages);
}

// ----- requests and paging

void WTListViewBase::requestListData(int row, int typeId, int direction, int pos, int num)
{
    Q_UNUSED(row);
    Q_UNUSED(typeId);
    Q_UNUSED(direction);
    Q_UNUSED(pos);
    Q_UNUSED(num);
    // The arguments are not stored, so m_pos, m_typeid and m_direct still describe the former
    // request after this call.
    clearViewData();
    TradeDataEngine::Instance()->clearRequestQueue(true);
    m_rowidx = -1;
}

void WTListViewBase::pageUp()
{
    const int n = getCanShowRowCount();
    int start = m_pos - n;
    if (start < 0) {
        const int rest = n > 0 ? m_stockcount % n : 0;
        // Wraps to the last page. With 7 rows a page, 30 records leave a rest of 2 and start at
        // 28; 28 records leave none and start at 21. The max covers a total below one page.
        start = std::max(0, rest != 0 ? m_stockcount - rest : m_stockcount - n);
    }
    requestListData(m_row, m_typeid, m_direct, start, n);
}

void WTListViewBase::pageDown()
{
    const int n = getCanShowRowCount();
    // With 30 records and 7 a page, 21 goes on to 28, and from 28 the sum 35 is past the end, so
    // it wraps to 0.
    const int start = m_pos + n < m_stockcount ? m_pos + n : 0;
    requestListData(m_row, m_typeid, m_direct, start, n);
}

bool WTListViewBase::pageToEnd(bool last)
{
    const int n = pageSize();
    const int start = last ? listLastPageStart(m_stockcount, n) : 0;
    // No request goes out for the page already shown, which would only empty and reload it.
    if (n <= 0 || start == m_pos)
        return false;
    requestListData(m_row, m_typeid, m_direct, start, n);
    return true;
}

// With 6 fields the offset runs from 0 to 4, where column 5 alone stands beside the fixed one.
// With two fields or fewer it stays 0.
bool WTListViewBase::stepColumns(int step)
{
    // As far as a drag moves them: up to the last column but one.
    const int next = std::clamp(m_colindex + step, 0, std::max(0, int(m_Fields.size()) - 2));
    if (next == m_colindex)
        return false;
    m_colindex = next;
    setNeedsDisplay();
    return true;
}

// ----- touches

void WTListViewBase::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (!touches.isEmpty())
        touchBeganAt(touches.first().locationInView(this));
}

void WTListViewBase::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (!touches.isEmpty())
        touchMovedAt(touches.first().locationInView(this));
}

void WTListViewBase::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (!touches.isEmpty())
        touchEndedAt(touches.first().locationInView(this));
}

void WTListViewBase::touchBeganAt(const PointF& point)
{
    // startTouchPosition stays for the whole gesture and decides taps and page swipes;
    // movebeginTouchPosition moves on with each column step.
    startTouchPosition = point;
    movebeginTouchPosition = point;
    // A touch on the header keeps the selection; calcCurSel() would take it for row 0.
    if (rtHeader.contains(point))
        return;
    m_rowidx = calcCurSel(point);
    setNeedsDisplay();
}

void WTListViewBase::touchMovedAt(const PointF& point)
{
    moveendTouchPosition = point;
    switch (judgeTouchMoveLeftRightOperation()) {
    case 3:
        // A drag to the left brings in later columns, one to the right earlier ones.
        stepColumns(1);
        break;
    case 2:
        stepColumns(-1);
        break;
    default:
        break;
    }
    setNeedsDisplay();
}

void WTListViewBase::touchEndedAt(const PointF& point)
{
    endTouchPosition = point;
    moveendTouchPosition = point;
    const qreal dx = std::abs(point.x() - startTouchPosition.x());
    const qreal dy = std::abs(point.y() - startTouchPosition.y());
    // A page swipe is tried first and ends the gesture. Otherwise a sideways move beyond the slack
    // was a column drag and must not count as a tap.
    if (dx > kTapSlack || dy > kTapSlack) {
        const int swipe = judgeTouchPageUpDownOperation();
        if (swipe == 0) {
            pageDown();
            return;
        }
        if (swipe == 1) {
            pageUp();
            return;
        }
        if (dx > kTapSlack)
            return;
    }
    if (rtList.contains(point) && operation()) {
        if (!(dx >= kTapSlack && dy >= kTapSlack)) {
            m_rowidx = calcCurSel(startTouchPosition);
            if (const WTListRowPtr row = getCurSelRow(calcCurSel(point))) {
                if (row->pid != 0) {
                    // Set before onClicked(), so the handler can already read the name of the
                    // clicked row.
                    if (const WT_ITEM* first = row->item(0))
                        DataEngine::Instance()->planename = first->m_title;
                }
                operation()->onClicked(this, QVariant::fromValue(row));
            }
        }
    }
    if (rtHeader.contains(point)) {
        const int j = ptInHeader(point);
        if (j != -1 && !m_Fields.isEmpty()) {
            const WT_FIELD& field = *m_Fields.at(j);
            // A column not sorted yet starts with direction 0; an index of -1 marks one that
            // cannot be sorted by.
            if (field.m_direct == -1) {
                if (field.index != -1)
                    requestListData(m_row, field.index, 0, m_pos, m_num);
            } else {
                // A further tap on the sorted column swaps 0 and 1. The position is sent
                // unchanged, so the list stays at the same record offset.
                requestListData(m_row, m_typeid, field.m_direct == 0 ? 1 : 0, m_pos, m_num);
            }
        }
    }
    setNeedsDisplay();
}
