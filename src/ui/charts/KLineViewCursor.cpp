// KLineView's interaction: the cursor lines and value panel of a selected
// bar, the auto-hide, two-finger zoom, the scroll steps with history and
// series loading, clearing and reset, and the desktop's mouse, wheel and
// keys.

#include "ui/charts/KLineView.h"

#include "market/engine/DataEngine.h"
#include "market/model/KLineItem.h"
#include "market/net/NetDataComm.h"
#include "platform/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartCursor.h"
#include "ui/charts/KLineDraw.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"
#include "util/Util.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace kline;

namespace {

// Packet types of the requests the chart makes.
constexpr int kTypeKLine = 2944;
// The next five types are tied to indicators 10 to 14 in sideSeries and double as the keys under
// which mayRequest remembers a request.
constexpr int kTypeDDX = 2918;
constexpr int kTypeDDY = 2919;
constexpr int kTypeDDZ = 2920;
constexpr int kTypeCapitalLine = 2928;
constexpr int kTypeBSPoint = 2933;

// A mouse drag scrolls once it has gone this far (points).
constexpr float kDragSlop = 4;


// Gates the older-bar loading in zoomOutKLine and requestHistory, so neither adds a request while
// the connection is busy.
bool networkIdle()
{
    return !NetDataComm::Instance()->isbusy;
}

// The code of the static quote, empty when there is none.
QString staticCode()
{
    const DataEngine* e = DataEngine::Instance();
    return e->securitystaticlist ? e->securitystaticlist->code : QString();
}

// The last request of each kind the chart sent, to send the same one again
// only after the first has been answered or dropped.
struct SentRequest {
    // A type of 0 is just the default; mayRequest fills all four fields. The last one, cycle,
    // holds m_selcycle for bar requests but the merge variant computed in requestSeries for
    // indicator series.
    int type = 0;
    int date = 0;
    int len = 0;
    int cycle = 0;
};

// One list for the whole process, shared by every chart, holding at most one entry per packet
// type. clearViewData empties it.
std::vector<SentRequest>& sentRequests()
{
    static std::vector<SentRequest> sent;
    return sent;
}

// Whether a request may go: a positive count that fits the packet's 16-bit
// field, and not the same one as a request still pending. Records it.
bool mayRequest(int type, int date, int len, int cycle)
{
    // 0x7FFF is 32767. A count outside 1 to 32767 is refused before the list is touched, so the
    // earlier record survives.
    if (len < 1 || len > 0x7FFF)
        return false;
    std::vector<SentRequest>& sent = sentRequests();
    auto it = std::find_if(sent.begin(), sent.end(), [&](const SentRequest& r) { return r.type == type; });
    // A refusal needs both an identical record and a pending answer. With a count of 50 pending, a
    // second 50 for the same date is refused, while 60 passes and overwrites the record; after
    // that, a 50 would pass again because just the latest request of a type is remembered.
    if (it != sent.end() && it->date == date && it->len == len && it->cycle == cycle
        && NetDataComm::Instance()->isPending(type))
        return false;
    const SentRequest now{type, date, len, cycle};
    if (it != sent.end())
        *it = now;
    else
        sent.push_back(now);
    return true;
}

// The series an indicator pane fetches apart from the bars (indicators 10
// to 14): the packet type of its request, the dates of the kept range and
// the request (the buy/sell points' own, with its merge, stands apart).
struct SideSeries {
    // The date and request members are pointers to members of DataEngine, so one table row can
    // serve whichever engine instance is current. A null request marks the buy/sell points, which
    // requestSeries sends through requestBSPoint instead.
    int tech;
    int type;
    int DataEngine::*beginDate;
    int DataEngine::*endDate;
    void (DataEngine::*request)(const QString& code, int date, int len);
};

const SideSeries* sideSeries(int tech)
{
    // Static storage keeps the returned row pointers valid after the call. An indicator missing
    // here gets a null pointer, which seriesDate turns into 0 and requestSeries into doing
    // nothing.
    static const SideSeries kSeries[] = {
        {10, kTypeDDX, &DataEngine::ddxBeginDate, &DataEngine::ddxEndDate, &DataEngine::requestLevel2DDX},
        {11, kTypeDDY, &DataEngine::ddyBeginDate, &DataEngine::ddyEndDate, &DataEngine::requestLevel2DDY},
        {12, kTypeDDZ, &DataEngine::ddzBeginDate, &DataEngine::ddzEndDate, &DataEngine::requestLevel2DDZ},
        {13, kTypeCapitalLine, &DataEngine::capLineBeginDate, &DataEngine::capLineEndDate,
         &DataEngine::requestCapitalLine},
        {14, kTypeBSPoint, &DataEngine::bsInfoBeginDate, &DataEngine::bsInfoEndDate, nullptr},
    };
    for (const SideSeries& s : kSeries) {
        if (s.tech == tech)
            return &s;
    }
    return nullptr;
}

// The kept range of the indicator's series (begin or end date); 0 for an
// indicator without a series of its own.
int seriesDate(int tech, bool begin)
{
    const SideSeries* s = sideSeries(tech);
    return s ? DataEngine::Instance()->*(begin ? s->beginDate : s->endDate) : 0;
}

} // namespace

// Single way out for indicator series requests, used by zooming, scrolling and ddeAction. The
// merge and type arguments matter just for indicator 14; the other rows ignore them.
void KLineView::requestSeries(int tech, const QString& code, int date, int len, bool merge, int type)
{
    const SideSeries* s = sideSeries(tech);
    if (!s)
        return;
    // A merged buy/sell point request differs from a plain one by its type.
    const int variant = !s->request && merge ? 1 + type : 0;
    // The variant takes the place of the cycle in the comparison: 0 for a plain request, 1 for a
    // merge of type 0, 2 for a merge of type 1. A buy/sell merge towards older dates therefore
    // does not block one towards newer dates.
    if (!mayRequest(s->type, date, len, variant))
        return;
    DataEngine* e = DataEngine::Instance();
    if (s->request)
        (e->*s->request)(code, date, len);
    else
        e->requestBSPoint(code, date, len, merge, type);
}

// ----- the cursor

int KLineView::caclCurSel(const PointF& point) const
{
    // The hit area starts at the top of the price pane and is extended by the indicator pane's
    // height, so a touch on either pane can pick a bar. The right and bottom edges are outside,
    // and a width of zero is rejected before it is used as a divisor.
    const RectF area(m_rtKLine.x(), m_rtKLine.y(), m_rtKLine.width(), m_rtKLine.height() + m_rtTech.height());
    if (point.x() < area.left() || point.x() >= area.right() || point.y() < area.top()
        || point.y() >= area.bottom() || m_kItemWidth <= 0)
        return -1;
    // Slots count from the left edge of the pane, positions from the first visible bar. With bars
    // 8 wide, a point 43 in from the left is in slot 5; a slotShift of 2 makes that position 3,
    // while slots 0 and 1 give a negative position and so -1.
    const int slot = int((point.x() - m_rtKLine.x()) / m_kItemWidth);
    const int pos = slot - slotShift();
    return pos < 0 || pos >= getNumCanDraw() ? -1 : pos;
}

// Turns the on-screen position into an index into the full bar list. The clamp also hides a
// missing selection: with m_selpos at -1 this still returns a valid index, so callers must test
// m_selpos themselves. It returns -1 just when there are no bars.
int KLineView::selectedIndex() const
{
    const int count = barCount();
    if (count == 0)
        return -1;
    return std::clamp(firstVisibleIndex() + m_selpos, 0, count - 1);
}

// Applies the current m_selpos to the cursor, the panel and the texts; it does not change the
// selection, so callers set m_selpos first. The hidden state is set before changeCursorView, which
// does nothing while the panel is hidden.
void KLineView::isShowCursor(bool show, bool animate)
{
    setCursorHidden(m_floatpanel, !show);
    if (show)
        changeCursorView(animate);
    // Overrides the show above when the panel is switched off or the position lies past the bars
    // that can be drawn, as may happen after the number of visible bars shrinks.
    if (!isshowfloatinfo || m_selpos >= getNumCanDraw())
        setCursorHidden(m_floatpanel, true);
    // Runs for hiding as well as showing, so the buy/sell text depends on the indicator and on
    // having bars, not on whether a bar is selected.
    if (m_seltech == 14 && barCount() > 0)
        drawBSText();
    else
        m_lBSText->setHidden(true);
    drawTopText();
    drawBottomText();
}

void KLineView::changeCursorView(bool animate)
{
    const DataEngine* e = DataEngine::Instance();
    if (!m_floatpanel || m_floatpanel->isHidden() || m_selpos == -1 || barCount() == 0)
        return;
    // Reverses caclCurSel: the shift goes back on and half a width is added to reach the middle of
    // the bar. For a pane at x 10, bars 8 wide and slot 5, this is 10 + 40 + 4 - 1 = 53.
    const int slot = m_selpos + slotShift();
    const float x = std::trunc(float(m_rtKLine.x()) + float(slot * m_kItemWidth) + float(m_kItemWidth) * 0.5f - 1);
    const KLineItem& bar = e->stk_kline->at(selectedIndex());
    // The horizontal line must follow the same price series the chart shows, so it takes the
    // adjusted close when useERData holds.
    const int close = useERData() ? bar.erclose : bar.close;
    const float y = std::trunc(Util::mappingAsixYValue(float(maxpricevalue), float(minpricevalue), float(close),
                                                       float(m_rtKLine.y()),
                                                       float(m_rtKLine.y() + m_rtKLine.height())));
    m_vertCursorV->setcursorViewMove(PointF(x, 0), true, animate);
    m_horzCursorV->setcursorViewMove(PointF(0, y), false, animate);
    modifyFloatPanelValue(e->stk_type);
}

void KLineView::buiderFloatPanel(int type)
{
    if (chartcursor::keepValuePanel(m_floatpanel))
        return;
    // The order of these titles is a contract with modifyFloatPanelValue, which fills rows by
    // number: nine rows, 0 to 8, for types with stock rows and eight, 0 to 7, for the others.
    // Change both together.
    const QStringList titles = chartcursor::hasStockRows(type)
        ? QStringList{QStringLiteral("时"), QStringLiteral("开"), QStringLiteral("高"), QStringLiteral("低"),
                      QStringLiteral("收"), QStringLiteral("量"), QStringLiteral("额"), QStringLiteral("幅"),
                      QStringLiteral("换")}
        : QStringList{QStringLiteral("时"), QStringLiteral("开"), QStringLiteral("高"), QStringLiteral("低"),
                      QStringLiteral("收"), QStringLiteral("量"), QStringLiteral("持"), QStringLiteral("增")};
    chartcursor::replaceValuePanel(*this, m_floatpanel, m_rtfloatpanel, titles);
}

void KLineView::modifyFloatPanelValue(int type)
{
    DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    if (!m_floatpanel || count == 0 || m_selpos < 0)
        return;
    // Kept unclamped so that types without stock rows can bail out when the position is off the
    // list; stock types fall through and use the nearest existing bar.
    const int raw = firstVisibleIndex() + m_selpos;
    const bool stock = chartcursor::hasStockRows(type);
    if (!stock && (raw < 0 || raw >= count))
        return;
    const int index = std::clamp(raw, 0, count - 1);
    const bool er = useERData();
    // The last bar goes through adjustBars before its adjusted strings are read below; earlier
    // bars are read as they stand.
    if (er && index == count - 1)
        adjustBars(index, index, index);
    KLineItem& bar = writableKLine(*e->stk_kline, index);
    FloatPanelEx& panel = *m_floatpanel;
    const auto row = [&](int i, const QString& text, const Color& color) { panel.modifyitem(i, text, toQColor(color)); };
    row(0, bar.getDateString(), bar.getDateColor());
    // The prices: a stock's adjusted ones when the chart shows those.
    if (stock && er) {
        // Rows 6 and 8 are missing here because they are filled further down for both kinds of
        // stock prices.
        row(1, bar.getEROpenString(), bar.getEROpenColor());
        row(2, bar.getERHighString(), bar.getERHighColor());
        row(3, bar.getERLowString(), bar.getERLowColor());
        row(4, bar.getERCloseString(), bar.getERCloseColor());
        row(5, bar.getERVolString(), bar.getVolColor());
        row(7, bar.getERZFString(), bar.getERZFColor());
    } else {
        row(1, bar.getOpenString(), bar.getOpenColor());
        row(2, bar.getHighString(), bar.getHighColor());
        row(3, bar.getLowString(), bar.getLowColor());
        row(4, bar.getCloseString(), bar.getCloseColor());
        // For types without stock rows, rows 5 and 7 mean something else and are written in the
        // last branch.
        if (stock) {
            row(5, bar.getVolString(), bar.getVolColor());
            row(7, bar.getZFString(), bar.getZFColor());
        }
    }
    if (stock) {
        row(6, bar.getAmountString(), bar.getAmountColor());
        // Type 0 shows dashes in the last row instead of a figure, though the colour still comes
        // from the bar.
        row(8, type == 0 ? QStringLiteral("--") : bar.getHSString(), bar.getHSColor());
    } else {
        row(5, bar.getSecurityVolString(), bar.getSecurityVolColor());
        row(6, bar.getSecurityPositionString(), bar.getSecurityPositionColor());
        row(7, bar.getSecurityIncStockString(), bar.getSecurityIncStockColor());
    }
    panel.setNeedsDisplay();
}

void KLineView::resetFloatMenuItems()
{
    if (m_floatpanel)
        m_floatpanel->removeAllItems();
}

// No selection gives false and a selection without any bars gives true. Otherwise the position
// must be below the bars left after the offset: with 100 bars and an offset of 95, positions 0 to
// 4 pass and 5 does not.
bool KLineView::getFloatPannelStatus() const
{
    if (m_selpos == -1)
        return false;
    const int count = barCount();
    if (count == 0)
        return true;
    return m_selpos < count - m_offset;
}

// Timer callback; autoHideDue decides whether this tick counts. The selection is dropped before
// isShowCursor, so whatever that redraws already finds no bar selected, and the listener is told
// afterwards.
void KLineView::hideCursor(Timer* timer)
{
    if (!autoHideDue(m_floatpanel, timer))
        return;
    m_selpos = -1;
    isShowCursor(false, false);
    if (KlineViewOperation* op = klineOperation())
        op->hideKlineViewCursor(false);
    m_klineBottomTxtV->setNeedsDisplay();
    enableHideCursor = false;
}

// Common path for touches, arrow keys and scrolling. Position -1 hides the cursor. Otherwise the
// panel has to be built first, because the lines after it use m_floatpanel without a null test.
void KLineView::selectBar(int pos, bool animate)
{
    const DataEngine* e = DataEngine::Instance();
    m_selpos = pos;
    if (pos == -1) {
        isShowCursor(false, animate);
        return;
    }
    buiderFloatPanel(e->stk_type);
    m_floatpanel->setFrame(m_rtfloatpanel);
    modifyFloatPanelValue(e->stk_type);
    isShowCursor(true, animate);
}

// ----- zoom

void KLineView::zoomInKLine()
{
    // Sizes grow by 2 from 12 or less, so they end at 13 when starting odd and at 14 when starting
    // even. The slot width is kept at the bar size plus 2 here, in zoomOutKLine and in resetState.
    if (m_ksize <= 12) {
        m_ksize += 2;
        m_kItemWidth = m_ksize + 2;
    }
    // m_selpos counts visible bars, and a new width changes which bar a position means, so the
    // selection is dropped even when the size was already at its limit.
    m_selpos = -1;
    isShowCursor(false, false);
    setNeedsDisplay();
}

void KLineView::zoomOutKLine()
{
    // At the smallest size the call ends here and leaves the selection in place.
    if (m_ksize < 2)
        return;
    DataEngine* e = DataEngine::Instance();
    m_ksize = std::max(1, m_ksize - 2);
    m_kItemWidth = m_ksize + 2;
    const int numDraw = getNumDraw();
    const int count = barCount();
    // One and a half screens at the new width, plus the bars scrolled past. With 60 bars to a
    // screen and an offset of 20 that is 110, so a list of 100 bars asks for 10 more.
    const int need = int(numDraw * 1.5 + m_offset);
    if (networkIdle() && need >= count && count >= numDraw) {
        m_selpos = -1;
        isShowCursor(false, false);
        const QString code = staticCode();
        if (need > count && !code.isEmpty() && count > 0) {
            const int more = need - count;
            // The date of the oldest bar identifies the request for the duplicate check; the call
            // itself passes just the count. Once older bars arrive that date changes, and the same
            // count may be asked for again.
            if (mayRequest(kTypeKLine, e->stk_kline->constFirst().date, more, m_selcycle))
                e->requestMargKline(0, more);
            if (m_seltech >= 10 && m_seltech <= 13)
                requestSeries(m_seltech, code, seriesDate(m_seltech, true), more, false, 0);
            else if (m_seltech == 14)
                requestSeries(14, code, 0, count, false, 0);
        }
    }
    // Gives back the shortage by moving towards the newest bars. In the example above the offset
    // becomes 20 + 100 - 110 = 10; it stops at 0.
    if (m_offset >= 1 && need > count)
        m_offset = std::max(0, m_offset + count - need);
    m_selpos = -1;
    isShowCursor(false, false);
    setNeedsDisplay();
}

// ----- scrolling

void KLineView::requestHistory(int canDraw, int count, int previousOffset)
{
    DataEngine* e = DataEngine::Instance();
    const QString code = staticCode();
    if (!networkIdle() || code.isEmpty() || count == 0)
        return;
    // Asks for two screens at a time, capped at kHistoryPage.
    const int n = std::min(2 * canDraw, kHistoryPage);
    if (n < 1)
        return;
    // Bars are requested when fewer than two screens remain beyond the offset: with 60 bars to a
    // screen and an offset of 30, below 150. The indicator series that follow are not bound by
    // this limit, just by the duplicate check.
    if (count < 2 * canDraw + previousOffset && mayRequest(kTypeKLine, e->stk_kline->constFirst().date, n, m_selcycle))
        e->requestMargKline(0, n);
    if (m_seltech >= 10 && m_seltech <= 13)
        requestSeries(m_seltech, code, seriesDate(m_seltech, true), n, false, 0);
    else if (m_seltech == 14)
        requestSeries(14, code, e->bsInfoBeginDate, n, true, 0);
}

void KLineView::placeCursorAfterScroll(bool back)
{
    // Counted afresh because the caller has just changed the offset. The cursor goes to the side
    // the new bars came from: the leftmost bar when going back, the rightmost when going forward.
    const int canDraw = getNumCanDraw();
    selectBar(canDraw == 0 ? -1 : back ? 0 : canDraw - 1, false);
    setNeedsDisplay();
}

void KLineView::scrollBy(int bars)
{
    // The two scroll methods read their step from m_accelerationNum, so it is lent the drag
    // distance and then restored. Positive counts go to older bars, negative to newer, and 0 does
    // nothing.
    const float saved = m_accelerationNum;
    m_accelerationNum = float(std::abs(bars));
    if (bars > 0)
        drawPrevKline();
    else if (bars < 0)
        drawNextKLine();
    m_accelerationNum = saved;
}

void KLineView::drawPrevKline()
{
    const int count = barCount();
    if (count == 0)
        return;
    // Fractions are cut off and the step is at least 1.
    const int step = std::max(1, int(m_accelerationNum));
    const int canDraw = getNumCanDraw();
    const int previousOffset = m_offset;
    // m_offset counts the newer bars hidden to the right, so raising it goes back in time.
    // Equality may overshoot: with 100 bars, 60 to a screen and an offset of 40, a step gives 41
    // and the limit below brings it back to 40.
    if (canDraw + m_offset <= count) {
        m_selpos = -1;
        isShowCursor(false, false);
        m_offset += step;
    }
    requestHistory(canDraw, count, previousOffset);
    const int numDraw = getNumDraw();
    if (m_offset >= 1 && count < numDraw + m_offset)
        m_offset = std::max(0, count - numDraw);
    placeCursorAfterScroll(true);
}

void KLineView::drawNextKLine()
{
    DataEngine* e = DataEngine::Instance();
    const int step = std::max(1, int(m_accelerationNum));
    int moved = 0;
    if (m_offset >= 1) {
        // The distance really moved can be shorter than the step: from an offset of 2, a step of 5
        // moves 2. The request below is sized by it.
        const int before = m_offset;
        m_offset = std::max(0, m_offset - step);
        moved = before - m_offset;
    }
    const int count = barCount();
    const QString code = staticCode();
    if (count > 0 && !code.isEmpty() && m_seltech >= 10 && m_seltech <= 14) {
        // Looks 50 bars past the right edge of the screen. With 200 bars and an offset of 80 the
        // edge is index 119 and this gives 169; offsets of 50 or less end at the newest bar. The
        // series is fetched when its kept range stops before that date.
        const int ahead = std::min(count - 1, count + 49 - m_offset);
        const int date = e->stk_kline->at(ahead).date;
        if (seriesDate(m_seltech, false) < date)
            requestSeries(m_seltech, code, date, moved + 50, true, 1);
    }
    placeCursorAfterScroll(false);
}

void KLineView::drawNextPageKline()
{
    // Moves one bar less than a screen so that one bar stays in view: with 60 to a screen, an
    // offset of 100 becomes 41.
    m_offset = std::max(0, m_offset - getNumDraw() + 1);
    m_selpos = -1;
    isShowCursor(false, false);
    setNeedsDisplay();
}

void KLineView::drawPrevPageKline()
{
    const int count = barCount();
    const int numDraw = getNumDraw();
    m_offset += std::max(0, numDraw - 1);
    // Passes the offset after the page turn, whereas drawPrevKline passes the one before its step,
    // so the need for history is measured from the page being entered.
    requestHistory(numDraw, count, m_offset);
    if (m_offset >= 1 && count < numDraw + m_offset)
        m_offset = std::max(0, count - numDraw);
    m_selpos = -1;
    isShowCursor(false, false);
    setNeedsDisplay();
}

// ----- clearing and reset

void KLineView::clearViewData()
{
    setUserInteractionEnabled(true);
    m_selpos = -1;
    isShowCursor(false, false);
    resetFloatMenuItems();
    m_lBSText->setText(QString());
    DataEngine::Instance()->clearKlineData();
    // The records carry no security code, so one left from the previous security could block an
    // equal request for the next while its type is still pending.
    sentRequests().clear();
    invalidateLayers();
    setNeedsDisplay();
}

void KLineView::reset(bool all)
{
    resetState(all, 1);
    m_lBSText->setHidden(false);
    setUserInteractionEnabled(true);
}

// Returns to the newest bars at the given size and clears the price range. With all set, the
// indicator goes back to 1 and the cycle to 7; otherwise the user's choice of both is kept.
void KLineView::resetState(bool all, int ksize)
{
    m_ksize = ksize;
    m_kItemWidth = ksize + 2;
    m_offset = 0;
    m_selpos = -1;
    maxpricevalue = 0;
    minpricevalue = 0;
    if (all) {
        m_seltech = 1;
        m_selcycle = 7;
    }
    setCursorHidden(m_floatpanel, true);
    setNeedsDisplay();
}

// ----- gestures nothing calls

float KLineView::spaceToPoint(const PointF& a, const PointF& b)
{
    return float(std::hypot(a.x() - b.x(), a.y() - b.y()));
}

int KLineView::judgeTouchLeftRightOperation() const
{
    // The move must exceed a third of the pane's width: 6 stands for rightwards, 7 for leftwards
    // and 999 for neither.
    const qreal dx = m_endTouchPosition.x() - m_startTouchPosition.x();
    if (std::abs(dx) > m_rtKLine.width() / 3)
        return dx > 0 ? 6 : 7;
    return 999;
}

bool KLineView::judgeTouchMoveBigSmallOperation()
{
    // The drag has to be mostly vertical: more than zoomDragShare of the pane's height and less
    // than a sixth of its width sideways. Upwards zooms in, as y grows downwards. The start point
    // then moves up to the finger, so the next level needs a full drag again.
    const qreal dx = m_moveendTouchPosition.x() - m_movebeginTouchPosition.x();
    const qreal dy = m_moveendTouchPosition.y() - m_movebeginTouchPosition.y();
    if (std::abs(dy) <= m_rtKLine.height() * zoomDragShare() || std::abs(dx) >= m_rtKLine.width() / 6)
        return false;
    if (dy < 0)
        zoomInKLine();
    else
        zoomOutKLine();
    m_movebeginTouchPosition = m_moveendTouchPosition;
    return true;
}

void KLineView::zoomKLine()
{
    judgeTouchMoveBigSmallOperation();
}

void KLineView::ddeAction(int tag)
{
    // Tags 0 to 4 become indicators 10 to 14. The request reads m_seltech after the switch and
    // asks for 50 entries with date 0.
    if (tag < 0 || tag > 4)
        return;
    switchKtech(10 + tag);
    const QString code = staticCode();
    if (!code.isEmpty())
        requestSeries(m_seltech, code, 0, 50, false, 0);
}

// ----- touches

void KLineView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    // The listener callbacks below can run code that destroys this view, so the guard is tested
    // before members are used again.
    QPointer<KLineView> self(this);
    enableHideCursor = false;
    const int fingers = int(std::max(touches.size(), event.allTouches.size()));
    if (fingers == 2) {
        // An event may list just the changed finger in touches, so whichever set holds both is
        // used for the distance.
        const TouchSet& both = event.allTouches.size() == 2 ? event.allTouches : touches;
        m_originSpace = spaceToPoint(both[0].locationInView(this), both[1].locationInView(this));
    } else if (fingers == 1) {
        const PointF location = touches.first().locationInView(this);
        m_startTouchPosition = location;
        m_movebeginTouchPosition = location;
        m_mouseDragging = false;
        m_dragRemainder = 0;
        const int pos = caclCurSel(location);
        selectBar(pos, false);
        if (KlineViewOperation* op = klineOperation())
            op->hideKlineViewCursor(pos != -1);
    }
    if (!self)
        return;
    GraphicViewBase::touchesBegan(touches, event);
    if (self && operation() && !touches.isEmpty())
        operation()->onClicked(this, QVariant::fromValue(static_cast<QObject*>(touches.first().view())));
}

void KLineView::mouseDragScroll(const PointF& location)
{
    // Dragging to the right brings older bars in, as pulling the paper.
    if (!m_mouseDragging && std::abs(location.x() - m_movebeginTouchPosition.x()) < kDragSlop)
        return;
    // Once a drag has begun the slop is not tested again until release. The first distance is
    // measured from the press point, so the slop itself counts towards the scroll.
    m_mouseDragging = true;
    m_dragRemainder += float(location.x() - m_moveendTouchPosition.x());
    m_moveendTouchPosition = location;
    // Whole bars are scrolled and the rest is carried over. With bars 8 wide, 21 points scroll 2
    // bars and leave 5 for the next move; leftward drags work the same with negative values.
    const int bars = int(m_dragRemainder / float(m_kItemWidth));
    if (bars == 0)
        return;
    m_dragRemainder -= float(bars * m_kItemWidth);
    scrollBy(bars);
}

void KLineView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    enableHideCursor = false;
    const int fingers = int(std::max(touches.size(), event.allTouches.size()));
    if (fingers == 2) {
        const TouchSet& both = event.allTouches.size() == 2 ? event.allTouches : touches;
        const float d = spaceToPoint(both[0].locationInView(this), both[1].locationInView(this));
        // Zero means no starting distance was recorded, so the first two-finger move sets it and
        // causes no zoom.
        if (m_originSpace == 0)
            m_originSpace = d;
        // One level per event, however far the fingers moved; the distance is then taken as the
        // new base.
        if (std::abs(d - m_originSpace) >= kPinchStep) {
            if (d > m_originSpace)
                zoomInKLine();
            else
                zoomOutKLine();
            m_originSpace = d;
        }
        return;
    }
    if (fingers != 1)
        return;
    const Touch& touch = touches.first();
    const PointF location = touch.locationInView(this);
    // Negative identifiers mark the mouse, which scrolls by dragging. A finger instead moves the
    // cursor along the bars, as handled below.
    if (touch.identifier() < 0) {
        // The mouse: a drag scrolls.
        if (!m_mouseDragging)
            m_moveendTouchPosition = m_movebeginTouchPosition;
        mouseDragScroll(location);
        return;
    }
    m_moveendTouchPosition = location;
    const int pos = caclCurSel(location);
    selectBar(pos, pos != -1);
    if (KlineViewOperation* op = klineOperation())
        op->hideKlineViewCursor(pos != -1);
}

void KLineView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    m_originSpace = 0;
    if (!touches.isEmpty())
        m_endTouchPosition = touches.first().locationInView(this);
    m_mouseDragging = false;
    autoHideCursor();
}

void KLineView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    touchesEnded(touches, event);
}

// ----- keys and wheel

void KLineView::keyPressEvent(QKeyEvent* event)
{
    const int canDraw = getNumCanDraw();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (canDraw == 0)
            break;
        const bool left = event->key() == Qt::Key_Left;
        enableHideCursor = false;
        // With no usable selection, either arrow starts at the rightmost visible bar.
        if (m_selpos < 0 || m_selpos >= canDraw) {
            selectBar(canDraw - 1, false);
        } else if (left && m_selpos == 0) {
            // Sets a single-bar step. The scroll puts the cursor back on position 0, so it stays
            // at the edge while the bars move beneath it.
            m_accelerationNum = 1.0f;
            drawPrevKline();
        } else if (!left && m_selpos == canDraw - 1) {
            m_accelerationNum = 1.0f;
            // At offset 0 the newest bar is already shown, so the right arrow leaves the cursor
            // where it is.
            if (m_offset > 0)
                drawNextKLine();
        } else {
            selectBar(m_selpos + (left ? -1 : 1), true);
        }
        if (KlineViewOperation* op = klineOperation())
            op->hideKlineViewCursor(true);
        autoHideCursor();
        return;
    }
    case Qt::Key_Escape:
        // Escape is consumed just while a bar is selected; otherwise it goes on to the base class.
        if (m_selpos != -1) {
            m_selpos = -1;
            isShowCursor(false, false);
            enableHideCursor = false;
            if (KlineViewOperation* op = klineOperation())
                op->hideKlineViewCursor(false);
            return;
        }
        break;
    default:
        break;
    }
    GraphicViewBase::keyPressEvent(event);
}

void KLineView::wheelEvent(QWheelEvent* event)
{
    // Shift with the wheel and a sideways wheel belong to the view around
    // the chart (the detail screen turns its pages with them).
    const QPoint angle = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) || std::abs(angle.x()) > std::abs(angle.y())) {
        event->ignore();
        return;
    }
    // One zoom level a notch, with or without Ctrl; finer wheels add up.
    m_wheelAngle += event->angleDelta().y();
    // Qt reports 120 units for a usual wheel notch. Three events of 50 make 150: one zoom, with 30
    // kept for later. A turn the other way first uses up what was kept.
    while (m_wheelAngle >= 120) {
        m_wheelAngle -= 120;
        zoomInKLine();
    }
    while (m_wheelAngle <= -120) {
        m_wheelAngle += 120;
        zoomOutKLine();
    }
    event->accept();
}
