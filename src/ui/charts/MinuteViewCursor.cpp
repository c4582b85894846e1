// MinuteView's touch cursor: selecting the minute under the finger, the two
// cursor bars, the value panel, the auto-hide, and the information-mine
// marker's place.

#include "ui/charts/MinuteView.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "platform/Timer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartCursor.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"
#include "util/Util.h"

#include <QtGui/QKeyEvent>

#include <algorithm>

namespace {

// File-wide constant, so both cursor bars that initCursor() builds share one colour.
const QColor kCursor = palette::kMinuteCursor;


int minuteCount()
{
    // Returns -1 without a series, which is not the same as 0 for an empty one: isShowCursor(),
    // getFloatPannelStatus() and calcMoveCurSel() each treat a negative count as "length unknown"
    // and skip or replace their range check.
    const DataEngine* e = DataEngine::Instance();
    return e->securityminvallist ? int(e->securityminvallist->minvallist.size()) : -1;
}

// One touch, not part of a gesture of several fingers.
bool isSingleTouch(const TouchSet& touches, const TouchEvent& event)
{
    return touches.size() == 1 && event.allTouches.size() <= 1;
}

} // namespace

void MinuteView::initCursor()
{
    m_vertCursorV = new cursorView(RectF(m_rtMin.x(), 0, 2, m_rtMin.height() + m_rtVol.height()), kCursor);
    m_horzCursorV = new cursorView(RectF(m_rtMin.x(), m_rtMin.y(), m_rtMin.width(), 2), kCursor);
    m_vertCursorV->setHidden(true);
    m_horzCursorV->setHidden(true);
    // The bars show where the finger is; they do not take its touches.
    m_vertCursorV->setUserInteractionEnabled(false);
    m_horzCursorV->setUserInteractionEnabled(false);
    addSubview(m_vertCursorV);
    addSubview(m_horzCursorV);
    selindex = -1;
    switchfloatpanelshow = true;
    enableHideCursor = true;
    // With click focus the chart receives key events only after it has been clicked, and
    // keyPressEvent() depends on that.
    setFocusPolicy(Qt::ClickFocus);
}

FloatPanel* MinuteView::floatPanel() const
{
    // The QPointer turns null by itself when the panel is destroyed, so the result must be checked
    // before use.
    return m_floatpanel.data();
}

int MinuteView::caclCurSel(const PointF& point) const
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist)
        return -1;
    // The shift by one pixel matches the inset of the drawn points, which start at rt.x + 1. The
    // area below is one pixel wider than the price box for the same reason.
    const qreal x = point.x() - 1;
    const RectF area(m_rtMin.x(), m_rtMin.y(), m_rtMin.width() + 1, m_rtMin.height() + m_rtVol.height());
    if (x < area.left() || x >= area.right() || point.y() < area.top() || point.y() >= area.bottom())
        return -1;
    const int N = pointsPerDay();
    if (N <= 0)
        return -1;
    // The cast cuts the fraction, so a minute owns the pixels from its own x up to the next
    // minute's. With a width of 480 and N = 240 a minute is 2 wide, and an offset of 101 gives
    // 50.5, hence minute 50.
    const int index = int(float(x - m_rtMin.x()) / (float(m_rtMin.width()) / float(N)));
    // Capping at the item count folds the empty right part of a partial day into one value: with
    // 100 items, a point over minute 150 returns 100, which the touch handlers read as "nothing to
    // show". Without a series the cap is N.
    const int count = e->securityminvallist ? int(e->securityminvallist->minvallist.size()) : N;
    return std::min(index, count);
}

void MinuteView::isShowCursor(bool show, bool animate)
{
    setCursorHidden(m_floatpanel, !show);
    if (!switchfloatpanelshow)
        setCursorHidden(m_floatpanel, true);
    const int count = minuteCount();
    // The cast to unsigned turns -1 into a huge number, so one comparison rejects both "none" and
    // "right of the last minute". Without a series nothing counts as out of range.
    const bool outOfRange = count >= 0 && unsigned(selindex) >= unsigned(count);
    if (outOfRange)
        setCursorHidden(m_floatpanel, true);
    // The bars move only after the panel's visibility is settled, because changeCursorView()
    // returns early while the panel is missing or hidden.
    if (switchfloatpanelshow || !outOfRange)
        changeCursorView(RectF(m_rtMin.x(), m_rtMin.y(), m_rtMin.width(), m_rtMin.height() + m_rtVol.height()),
                         animate);
    changeL2TechVal();
}

void MinuteView::changeCursorView(const RectF& rect, bool animate)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist || !e->securityminvallist || !m_floatpanel || m_floatpanel->isHidden())
        return;
    const QList<SecurityMinValItem>& items = e->securityminvallist->minvallist;
    if (selindex < 0 || selindex >= items.size())
        return;
    const int N = pointsPerDay();
    if (N <= 0)
        return;
    // Same mapping as the price points, less half a pixel. With rect.x 0, width 242, N = 240 and
    // minute 120 this is 0 + 1 + 240 * 120 / 240 - 0.5 = 120.5. Multiplying before dividing keeps
    // selindex / N from being cut to 0 as an integer division.
    const double x = rect.x() + 1 + (rect.width() - 2) * selindex / N - 0.5;
    m_vertCursorV->setcursorViewMove(PointF(x, 0), true, animate);
    // The height comes from the scale bounds that reCalcData() derives, so they must belong to the
    // same series as the item; a stale scale would put the bar off the price line.
    const float y = Util::mappingAsixYValue(float(prciemaxvalue), float(priceminvalue),
                                            float(items[selindex].newprice), float(m_rtMin.y() + 2),
                                            float(m_rtMin.y() + m_rtMin.height()));
    m_horzCursorV->setcursorViewMove(PointF(0, y), false, animate);
}

void MinuteView::changVertCursorFrame(cursorView* cursor)
{
    if (cursor)
        cursor->setFrame(RectF(m_rtMin.x(), 0, 2, m_rtMin.height() + m_rtVol.height()));
}

void MinuteView::setVertCursorArray(cursorView* cursor, bool force)
{
    // Repeated touches keep the sections they find; only force rebuilds them, for instance after
    // the box heights change.
    if (!cursor || (cursor->dataArray() && !force))
        return;
    const int w = cursor->cursorWidth();
    // The sections leave a gap around the border between the two boxes. With heights 200 and 60
    // they run from 2 to 199 and from 202 to 259 on a bar 260 high.
    cursor->setDataArray(QList<cursorSection>{
        cursorSection(RectF(0, 2, w, m_rtMin.height() - 3)),
        cursorSection(RectF(0, m_rtMin.height() + 2, w, m_rtVol.height() - 3)),
    });
    cursor->setNeedsDisplay();
}

void MinuteView::showFloatPannel(int index)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist)
        return;
    // Must come first: when it builds a new panel it also sets m_rtfloatpanel, whose width is read
    // next to place the panel.
    buiderFloatPanel(e->stk_type);
    // The panel stands on the side away from the selected minute.
    const qreal width = m_rtfloatpanel.width();
    // The integer half of the day decides the side: with N = 240, minute 119 puts the panel at the
    // right edge and minute 120 at the left, each 5 pixels in.
    const qreal x = index < pointsPerDay() / 2 ? m_rtMin.x() + m_rtMin.width() - 5 - width : m_rtMin.x() + 5;
    m_rtfloatpanel.moveLeft(x);
    m_floatpanel->setFrame(m_rtfloatpanel);
    // The values are read at selindex, not at index, so callers set selindex before calling this
    // method.
    modifyFloatPanelValue(e->stk_type);
}

void MinuteView::buiderFloatPanel(int type)
{
    // A panel that can be kept is reused, so moving from minute to minute only rewrites its values
    // instead of creating a new view each time.
    if (chartcursor::keepValuePanel(m_floatpanel))
        return;
    // The order of the titles is a contract with modifyFloatPanelValue(), which addresses rows by
    // number. A title added or moved here needs the same change there.
    const QStringList titles = chartcursor::hasStockRows(type)
        ? QStringList{QStringLiteral("时"), QStringLiteral("现"), QStringLiteral("幅"), QStringLiteral("均"),
                      QStringLiteral("量")}
        : QStringList{QStringLiteral("时"), QStringLiteral("现"), QStringLiteral("幅"), QStringLiteral("均"),
                      QStringLiteral("量"), QStringLiteral("持")};
    const int fW = UtilView::GetSysFontWidth();
    const int fH = UtilView::GetSysFontHeight();
    // One row height more than there are titles leaves room around the text: five titles give 6 *
    // fH, six give 7 * fH. The x set here is provisional, as showFloatPannel() moves the panel to
    // its side.
    m_rtfloatpanel = RectF(m_rtMin.x() + 5, m_rtMin.y() + 5, 5 * fW, (titles.size() + 1) * fH);
    chartcursor::replaceValuePanel(*this, m_floatpanel, m_rtfloatpanel, titles);
}

void MinuteView::modifyFloatPanelValue(int type)
{
    DataEngine* e = DataEngine::Instance();
    if (!m_floatpanel || !e->securityminvallist || selindex < 0
        || selindex >= e->securityminvallist->minvallist.size())
        return;
    SecurityMinValItem& item = e->securityminvallist->minvallist[selindex];
    FloatPanel& panel = *m_floatpanel;
    const auto row = [&](int i, const QString& text, const Color& color) {
        panel.modifyitem(i, text, toQColor(color));
    };
    row(0, item.getTimeString(), item.getTimeColor());
    // The same test chose the titles in buiderFloatPanel(). Row 5 exists only in the six-title
    // panel, so it is written only in the other branch.
    if (chartcursor::hasStockRows(type)) {
        row(1, item.getNewPriceString(), item.getNewPriceStkColor());
        row(2, item.getZFStkString(), item.getZFStkColor());
        row(3, item.getAvgPriceString(), item.getAvgPriceStkColor());
        row(4, item.getXSString(), item.getXSColor());
    } else {
        row(1, item.getNewPriceString(), item.getNewPriceColor());
        row(2, item.getZFString(), item.getZFColor());
        row(3, item.getAvgPriceString(), item.getAvgPriceColor());
        row(4, item.getXSString(), item.getXSColor());
        row(5, item.getPositionString(), item.getPositionColor());
    }
    panel.setNeedsDisplay();
}

void MinuteView::resetFloatMenuItems()
{
    if (m_floatpanel)
        m_floatpanel->removeAllItems();
}

void MinuteView::hideCursor(Timer* timer)
{
    if (!autoHideDue(m_floatpanel, timer))
        return;
    // The selection is dropped before the cursor is hidden, so isShowCursor() already sees -1 and
    // has no minute to move the bars to.
    selindex = -1;
    isShowCursor(false, false);
    enableHideCursor = false;
}

bool MinuteView::getFloatPannelStatus() const
{
    if (selindex == -1)
        return false;
    const int count = minuteCount();
    if (count < 0)
        return true;
    // The unsigned comparison also rejects negative values, so right of the last minute counts as
    // not selected.
    return unsigned(selindex) < unsigned(count);
}

PointF MinuteView::reCalcInfoMineBtnPos(const RectF& r) const
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securityminvallist || !e->securitystaticlist)
        return PointF();
    const QList<SecurityMinValItem>& items = e->securityminvallist->minvallist;
    const int N = pointsPerDay();
    const int n = std::min(N, int(items.size()));
    const int t = e->infoMineTime;
    if (n < 1 || N <= 0)
        return PointF();
    const float step = float(r.width()) / float(N);
    float previous = float(r.x());
    float x = float(r.x());
    for (int i = 0; i < n; ++i) {
        // x is worked out over the full width of r, without the one-pixel inset of the drawn
        // points.
        const float xi = float(r.x()) + float(i) * step;
        const int dtime = items[i].dtime;
        // Stops at the first minute not earlier than t, which relies on the items being in
        // ascending time order. The last item always meets one of the conditions, so x is always
        // set here. With times 10, 20, 30: t = 25 and t = 30 both stop at the third item and take
        // the second point, t = 40 takes the third, and t = 5 the first.
        if (dtime == t || dtime > t || (i == n - 1 && t > dtime)) {
            // A mark at a minute, or between two, sits on the earlier point;
            // after the last minute on the last point.
            x = t > dtime ? xi : (i == 0 ? xi : previous);
            break;
        }
        previous = xi;
    }
    if (t == 0)
        return PointF();
    // The height is fixed just below the middle of r and does not follow the price; only x depends
    // on the mark.
    return PointF(x, r.y() + r.height() / 2 + 2);
}

int MinuteView::calcMoveCurSel()
{
    // Moves by one minute whatever the distance of the drag; an unchanged x counts as a move to
    // the right.
    selindex += m_moveprevTouchPosition.x() <= m_moveendTouchPosition.x() ? 1 : -1;
    if (selindex < 0)
        selindex = -1;
    const int count = minuteCount() >= 0 ? minuteCount() : pointsPerDay();
    // The result stays within -1 to count, and both ends mean that no minute is selected. The
    // return value lets the caller recognise the upper end.
    selindex = std::min(selindex, count);
    m_moveprevTouchPosition = m_moveendTouchPosition;
    return count;
}

// ----- touches and keys

void MinuteView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    // The base handler may lead to this view being destroyed. The guard is checked before any
    // member is touched again.
    QPointer<MinuteView> self(this);
    GraphicViewBase::touchesBegan(touches, event);
    if (!self)
        return;
    // An auto-hide still pending from an earlier lift finds the flag cleared and leaves the new
    // selection alone.
    enableHideCursor = false;
    if (!isSingleTouch(touches, event))
        return;
    const PointF location = touches.first().locationInView(this);
    m_startTouchPosition = location;
    m_moveprevTouchPosition = location;
    const int count = minuteCount();
    selindex = caclCurSel(location);
    bool show = false;
    // Both ends of caclCurSel()'s range mean nothing to show: -1 is off the chart and count is
    // right of the last minute.
    if (selindex != -1 && selindex != count) {
        setVertCursorArray(m_vertCursorV, false);
        changVertCursorFrame(m_vertCursorV);
        showFloatPannel(selindex);
        show = true;
    }
    isShowCursor(show, false);
}

void MinuteView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    enableHideCursor = false;
    if (!isSingleTouch(touches, event))
        return;
    m_moveendTouchPosition = touches.first().locationInView(this);
    const int count = minuteCount();
    selindex = caclCurSel(m_moveendTouchPosition);
    bool show = false;
    if (selindex != -1 && selindex != count) {
        showFloatPannel(selindex);
        show = true;
    }
    // Animates only while a minute is shown; when the finger leaves the data the cursor goes
    // without a transition.
    isShowCursor(show, show);
}

void MinuteView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    // The selection itself stays, so the values can still be read until the auto-hide runs.
    autoHideCursor();
}

void MinuteView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    selindex = -1;
    enableHideCursor = false;
    isShowCursor(false, false);
}

void MinuteView::selectMinute(int index, bool animate)
{
    // Runs a whole touch in one call, from clearing the flag to scheduling the hide, so every key
    // press starts the waiting time again. The index must lie within the series; keyPressEvent()
    // clamps it.
    enableHideCursor = false;
    selindex = index;
    setVertCursorArray(m_vertCursorV, false);
    changVertCursorFrame(m_vertCursorV);
    showFloatPannel(selindex);
    isShowCursor(true, animate);
    autoHideCursor();
}

void MinuteView::keyPressEvent(QKeyEvent* event)
{
    // Limits the keys to minutes that have both an item and a place on the chart. Without a series
    // this is -1, and the arrow keys go to the base class.
    const int count = std::min(minuteCount(), pointsPerDay());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (count <= 0 || !DataEngine::Instance()->securitystaticlist)
            break;
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // From no selection the keys start at the latest minute.
        const int from = selindex >= 0 && selindex < count ? selindex + step : count - 1;
        // With 100 minutes, no selection starts at 99, Right at 99 stays at 99 and Left at 0 stays
        // at 0.
        selectMinute(std::clamp(from, 0, count - 1), true);
        return;
    }
    case Qt::Key_Escape:
        // Escape is consumed only while a minute is selected; otherwise it passes on to the base
        // class handler.
        if (getFloatPannelStatus()) {
            selindex = -1;
            isShowCursor(false, false);
            enableHideCursor = false;
            return;
        }
        break;
    default:
        break;
    }
    GraphicViewBase::keyPressEvent(event);
}
