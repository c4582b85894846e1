/*
 * Turns the engine's kept bars into a picture: drawRect() first derives the price range, which
 * also refreshes the adjusted copies of the visible bars, then paints grid, candles, indicator
 * pane and scale, and last updates the two legend strips. The steps share one window, worked out
 * anew from m_offset, m_kItemWidth and the bar count. Candles and scale labels are placed by
 * maxpricevalue and minpricevalue, so the range has to be set before them. Where a layer can be
 * used, a key of the inputs and one sample per visible bar decide whether nothing, the last strip
 * or the whole picture is redrawn.
 */
#include "ui/charts/KLineView.h"

#include "market/engine/DataEngine.h"
#include "market/model/KLineItem.h"
#include "platform/Timer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/KLineDraw.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "ui/widgets/cursorView.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ChartStyle;
using namespace kline;

namespace {

const QColor kCursorColor = palette::kKLineCursor;
const QColor kMarkGrey = palette::kKLineMark;
const QString kTitleImage = QStringLiteral("BG_32H.png");

// Stroke widths and antialiasing reach this far past a bar's slot (points).
constexpr float kBarInkReach = 2;

} // namespace

// What a drawing of the layer depends on besides the visible bars.
struct KLineView::DrawKey {
    // Compared field by field with the key of the last paint; one difference forces a full redraw.
    // A new input of drawSteps() has to go in here or into BarSample, or the layer keeps showing a
    // stale picture.
    RectF bounds;
    int max = 0;
    int min = 0;
    float paneMax = 0;
    float paneMin = 0;
    int offset = 0;
    int ksize = 0;
    int tech = 0;
    int cycle = 0;
    int count = 0;
    int canDraw = 0;
    int shift = 0;
    int erType = 0;
    int erEvents = 0;
    int stkType = 0;
    int bit = 0;
    bool hasBars = false;
    bool operator==(const DrawKey&) const = default;
};

// The values of one visible bar that its drawing depends on.
struct KLineView::BarSample {
    int date = 0;
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
    qint64 vol = 0;
    // The averages fill all four places, the bands the first three; the unused one stays 0 and so
    // compares equal.
    float overlay[4] = {0, 0, 0, 0};
    float pane[4] = {0, 0, 0, 0};
    int bs = 0;
    // Floats are compared exactly, so a NaN never equals itself and makes its bar count as changed
    // at each paint.
    bool operator==(const BarSample&) const = default;
};

KLineView::KLineView(const RectF& frame, ViewBaseController* controller)
    : CursorChartView(frame, controller)
{
    setFontsize(15);
    const qreal W = frame.width();
    const qreal H = frame.height();
    const int fH = UtilView::GetSysFontHeight();
    const int fW = UtilView::GetSysFontWidth();
    // The areas are stacked from the font size. With a font height of 20 and H = 400 the top strip
    // takes 22 and the bottom strip 28.4, which leaves rest = 348.6: the price area gets 244.02
    // from y = 23, the pane 104.58 from y = 267.02, ending at 371.6 where the bottom strip begins.
    m_rtTopText = RectF(0, 0, W, fH * 1.1);
    m_rtLeftText = RectF(0, m_rtTopText.height(), fW * 4.6, H);
    m_rtBottomText = RectF(0, H - fH * 1.42, W, fH * 1.42);
    const qreal rest = H - m_rtTopText.height() - m_rtBottomText.height() - 1;
    m_rtKLine = RectF(m_rtLeftText.x() + m_rtLeftText.width(), m_rtTopText.y() + m_rtTopText.height() + 1,
                      W - m_rtLeftText.width(), rest * 0.7);
    m_rtTech = RectF(m_rtLeftText.x() + m_rtLeftText.width(), m_rtKLine.y() + m_rtKLine.height(),
                     W - m_rtLeftText.width(), rest * 0.3);
    m_rtfloatpanel = RectF(m_rtLeftText.x(), m_rtLeftText.y(), m_rtLeftText.width(), m_rtKLine.height() + 1);
    // Has to come after the rectangles above, since the subviews take their frames from them.
    initSubviews();
}

// Defined here because DrawKey is incomplete in the header, and the unique_ptr needs the complete
// type to delete it.
KLineView::~KLineView() = default;

void KLineView::initSubviews()
{
    m_klineTipTxtV = new KLineTechTextView(m_rtTopText);
    m_klineBottomTxtV = new KLineTechTextView(m_rtBottomText);
    // The other strip keeps the default type 1, the top one.
    m_klineBottomTxtV->dspType = 2;
    m_vertCursorV = new cursorView(RectF(0, m_rtKLine.y(), 2, m_rtKLine.height() + m_rtTech.height()), kCursorColor);
    m_horzCursorV = new cursorView(RectF(m_rtKLine.x(), 0, m_rtKLine.width(), 2), kCursorColor);
    m_lBSText = new Label(m_rtTech);
    m_lBSText->setBackgroundColor(Qt::transparent);
    m_lBSText->setTextAlignment(TextAlignment::Left);
    m_lBSText->setTextColor(palette::kCaptionText);
    m_lBSText->setFont(UtilView::GetSysFont2(m_topTextFont));
    m_lBSText->setNumberOfLines(0);
    m_lBSText->setLineBreakMode(LineBreakMode::WordWrap);
    m_lBSText->setHidden(true);
    for (View* v : std::initializer_list<View*>{m_klineTipTxtV, m_klineBottomTxtV, m_vertCursorV, m_horzCursorV,
                                                m_lBSText}) {
        // The strips, lines and text only show; touches go to the chart.
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    m_vertCursorV->setHidden(true);
    m_horzCursorV->setHidden(true);
    // Qt sends key events to the widget with the focus; a click on the chart gives it, the Tab key
    // does not.
    setFocusPolicy(Qt::ClickFocus);
}

void KLineView::placeSubviews(const RectF& cursorArea)
{
    // Only this line takes its extent from cursorArea; the others follow the area rectangles,
    // which must be up to date before the call. Both cursor lines go back to position 0 and need
    // placing again if the cursor is up.
    m_vertCursorV->setFrame(RectF(0, cursorArea.y(), 2, cursorArea.height()));
    m_horzCursorV->setFrame(RectF(m_rtKLine.x(), 0, m_rtKLine.width(), 2));
    m_klineTipTxtV->setFrame(m_rtTopText);
    m_klineBottomTxtV->setFrame(m_rtBottomText);
    m_lBSText->setFrame(m_rtTech);
}

FloatPanelEx* KLineView::floatPanel() const
{
    // Null while no panel exists, and again once it is destroyed, because QPointer clears itself.
    return m_floatpanel.data();
}

// ----- names

QString KLineView::cycleName(int cycle)
{
    // Code 6 has no name here and gives an empty string like an unknown code.
    switch (cycle) {
    case 1: return QStringLiteral("1分钟");
    case 2: return QStringLiteral("5分钟");
    case 3: return QStringLiteral("15分钟");
    case 4: return QStringLiteral("30分钟");
    case 5: return QStringLiteral("60分钟");
    case 7: return QStringLiteral("日K线");
    case 8: return QStringLiteral("周K线");
    case 9: return QStringLiteral("月K线");
    default: return QString();
    }
}

QString KLineView::getCycleName() const
{
    return cycleName(m_selcycle);
}

QString KLineView::getTechName(int tech)
{
    // The order is fixed by the codes tested elsewhere in the chart: 8 is BOLL, 10 and 11 are DDX
    // and DDY, 14 is BS. Codes count from 1, hence the index tech - 1.
    static const char* const names[] = {"VOL", "MACD", "KDJ", "RSI", "BIAS", "CCI", "W&R",
                                        "BOLL", "DMA", "DDX", "DDY", "DDZ", "SUPL", "BS"};
    return tech >= 1 && tech <= 14 ? QString::fromLatin1(names[tech - 1]) : QString();
}

QString KLineView::getTitle() const
{
    const DataEngine* e = DataEngine::Instance();
    return e->securitystaticlist ? e->securitystaticlist->getNameString() : QString();
}

void KLineView::switchKtech(int tech)
{
    m_seltech = tech;
    setNeedsDisplay();
}

void KLineView::setDspWidthInKlineTopRect(int width)
{
    // The strip itself gets the new width in the next drawRect(), which sets its frame again; no
    // redraw is asked for here.
    m_rtTopText.setWidth(width);
}

// ----- the visible window

int KLineView::barCount()
{
    const DataEngine* e = DataEngine::Instance();
    return e->stk_kline ? int(e->stk_kline->size()) : 0;
}

int KLineView::getNumDraw() const
{
    // Whole slots only: a width of 320 with slots of 3 gives 106 and leaves 2 points unused. A
    // slot width of 0 gives no slots instead of a division by zero.
    return m_kItemWidth > 0 ? int(m_rtKLine.width() / m_kItemWidth) : 0;
}

int KLineView::getNumCanDraw() const
{
    // The bars left after the scrolled-out ones, capped by the slots; an offset past the bar count
    // gives 0, not a negative number.
    return std::max(0, std::min(getNumDraw(), barCount() - m_offset));
}

int KLineView::firstVisibleIndex() const
{
    // With 300 bars, 106 slots and an offset of 20, 106 bars are shown and the first is 300 - 106
    // - 20 = 174. With an offset past the bar count the result is negative, so callers check it
    // before indexing.
    return barCount() - getNumCanDraw() - m_offset;
}

int KLineView::slotShift() const
{
    // Keeps the bars against the right edge when scrolled back: 300 bars, offset 250 and 106 slots
    // show 50 bars, moved right by 56 slots. At offset 0 a short history starts at the left
    // instead.
    const int numDraw = getNumDraw();
    const int canDraw = getNumCanDraw();
    return m_offset >= 1 && canDraw < numDraw ? numDraw - canDraw : 0;
}

Slots KLineView::slotLayout() const
{
    return Slots{float(m_rtKLine.x()), slotShift(), m_kItemWidth};
}

float KLineView::slotStart(int k) const
{
    return slotLayout().start(k);
}

int KLineView::barCenter(int k) const
{
    return slotLayout().center(k);
}

bool KLineView::useERData() const
{
    const DataEngine* e = DataEngine::Instance();
    return useExRightPrices(e->stk_type, e->stockERType, m_selcycle);
}

// ----- ex-rights

void KLineView::setERIndex(int date, int type)
{
    // Relies on the events being sorted by ascending date. With events on 20200610 and 20210611
    // and the date 20210101, forward finds index 1 (first on or after) and backward index 0 (last
    // on or before). With no match the index stays -1.
    const QList<stockERListItem>& list = DataEngine::Instance()->stockERList;
    m_curERIndex = -1;
    if (type == kERForward) {
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].date >= date) {
                m_curERIndex = i;
                break;
            }
        }
    } else if (type == kERBackward) {
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            if (list[i].date <= date) {
                m_curERIndex = i;
                break;
            }
        }
    }
}

// Keeps its place in m_curERIndex between calls and moves it in one direction only, so a run over
// many bars passes the events once. setERIndex() must come first, and the bars must follow in the
// order of the mode.
void KLineView::getERKlineVal(int date, int& open, int& close, int& high, int& low, int& vol, int type)
{
    const QList<stockERListItem>& list = DataEngine::Instance()->stockERList;
    const int n = int(list.size());
    // Once a walk has run out of events the index is -1, and the remaining bars of that run keep
    // the values passed in.
    if (m_curERIndex < 0 || m_curERIndex >= n)
        return;
    const stockERListItem* event = nullptr;
    if (type == kERBackward) {
        // Bars come newest first: the latest event on or before the bar.
        while (m_curERIndex >= 0 && list[m_curERIndex].date > date)
            --m_curERIndex;
        if (m_curERIndex >= 0)
            event = &list[m_curERIndex];
    } else if (type == kERForward) {
        // Bars come oldest first: the nearest event after the bar. The bar
        // of the ex-rights day itself already trades at the new prices.
        while (m_curERIndex < n && list[m_curERIndex].date <= date)
            ++m_curERIndex;
        if (m_curERIndex < n)
            event = &list[m_curERIndex];
        else
            m_curERIndex = -1;
    }
    ExRightFactors factors;
    if (event)
        factors = ExRightFactors::of(*event);
    factors.apply(open, close, high, low, vol);
}

void KLineView::adjustBars(int from, int to, int refIndex)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->stk_kline || !useERData())
        return;
    QList<KLineItem>& list = *e->stk_kline;
    const int count = int(list.size());
    // The range is clamped, so callers may pass a window that reaches past the bars. refIndex is
    // not: outside the bars, nothing is written.
    from = std::max(0, from);
    to = std::min(count - 1, to);
    if (from > to || refIndex < 0 || refIndex >= count)
        return;
    // The pointer goes straight into the list's storage, so no bar may be added or removed while
    // it is in use.
    KLineItem* bars = writableKLines(list);
    const int mode = e->stockERType;
    const auto adjust = [&](KLineItem& bar, bool closeOnly) {
        // Starts from the raw fields at each run, so adjusting the same bar again gives the same
        // result instead of compounding the factors.
        int open = bar.open;
        int close = bar.close;
        int high = bar.high;
        int low = bar.low;
        int vol = clampToInt(Util::convertVal(bar.vol));
        getERKlineVal(bar.date, open, close, high, low, vol, mode);
        // The close is written first because the bar before the range needs only that one; its
        // other adjusted fields keep what they held.
        bar.erclose = close;
        if (closeOnly)
            return;
        bar.eropen = open;
        bar.erhigh = high;
        bar.erlow = low;
        bar.ervol = vol;
    };
    // The walk cannot turn back: refIndex should be no older than `to` in backward mode and no
    // newer than `from` in forward mode, as the callers here choose it.
    setERIndex(bars[refIndex].date, mode);
    if (mode == kERBackward) {
        // Newest to oldest; the bar before `from` is the oldest of all and therefore comes last.
        for (int i = to; i >= from; --i)
            adjust(bars[i], false);
        if (from > 0)
            adjust(bars[from - 1], true);
    } else {
        if (from > 0)
            adjust(bars[from - 1], true);
        // The walk may have left the index past the events: start again.
        setERIndex(bars[refIndex].date, mode);
        for (int i = from; i <= to; ++i)
            adjust(bars[i], false);
    }
}

// ----- price range

void KLineView::getKlineMaxMinValue(int& max, int& min)
{
    // With no bars, or all of them scrolled out, max and min keep their former values. Otherwise
    // the visible bars' adjusted copies are rewritten before they are read, so the drawing steps
    // after this call find them current.
    DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    if (count == 0 || m_offset >= count)
        return;
    const int canDraw = getNumCanDraw();
    const int first = firstVisibleIndex();
    const int last = first + canDraw - 1;
    const bool er = useERData();
    if (er && canDraw > 0)
        adjustBars(first, last, e->stockERType == kERBackward ? last : first);
    // Start values outside the expected prices; a low still at 9999999 after the loop means that
    // no bar had a positive low.
    qint64 hi = -9999999;
    qint64 lo = 9999999;
    for (int i = std::max(0, first); i <= last; ++i) {
        const KLineItem& bar = e->stk_kline->at(i);
        const int h = er ? bar.erhigh : bar.high;
        const int l = er ? bar.erlow : bar.low;
        hi = std::max<qint64>(hi, h);
        // A low of 0 would stretch the scale down to zero and flatten the candles, so it does not
        // count.
        if (l > 0)
            lo = std::min<qint64>(lo, l);
    }
    if (lo == 9999999 || lo < 0)
        lo = 0;
    // One single price would leave a range of zero to map into; a price of 1000 becomes 1010 to
    // 990 and lands in the middle.
    if (hi == lo) {
        const double v = double(hi);
        max = clampToInt(qint64(v * 1.01));
        min = clampToInt(qint64(v * 0.99));
    } else {
        max = clampToInt(hi);
        min = clampToInt(lo);
    }
    // The bands may lie outside the candles and only widen the range. They are in price units, the
    // range in raw ones: with two decimals a band at 12.5 counts as 1250.
    if (m_seltech == 8 && e->m_boll) {
        float bmax = 0;
        float bmin = 0;
        if (e->m_boll->getMaxMinInfo(canDraw, m_offset, &bmax, &bmin)) {
            const double scale = std::pow(10.0, Util::getSecurityBit());
            max = std::max(max, clampToInt(qint64(double(bmax) * scale)));
            min = std::min(min, clampToInt(qint64(double(bmin) * scale)));
        }
    }
}

// ----- drawing

void KLineView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    Gdip::drawRect(context,
                   RectF(rt.x(), rt.y() + m_rtTopText.height(), rt.width() - 1,
                         rt.height() - m_rtTopText.height() - m_rtBottomText.height()),
                   kGrid);
    const qreal left = m_rtLeftText.x();
    const qreal right = m_rtKLine.x() + m_rtKLine.width();
    line(context, left, m_rtKLine.y(), right, m_rtKLine.y(), false);
    const qreal priceBottom = m_rtKLine.y() + m_rtKLine.height();
    line(context, left, priceBottom, right, priceBottom, false);
    // Truncated to whole points: a height of 244 gives steps of 48 and lines at 48, 96, 144 and
    // 192, with the remainder in the lowest band.
    const int step = int(m_rtKLine.height() / 5);
    for (int i = 1; i <= 4; ++i) {
        const qreal y = m_rtKLine.y() + i * step;
        line(context, m_rtKLine.x(), y, right, y, true);
    }
    // DDX and DDY draw their bars about a zero line, so the fixed middle line is left out for
    // them.
    if (m_seltech != 10 && m_seltech != 11) {
        const qreal y = m_rtTech.y() + m_rtTech.height() * 0.5;
        line(context, m_rtTech.x(), y, m_rtTech.x() + m_rtTech.width(), y, true);
    }
    const qreal x = m_rtLeftText.x() + m_rtLeftText.width();
    line(context, x, m_rtLeftText.y(), x, m_rtBottomText.y(), false);
}

// Expects a valid index and the price range of this paint. x is the left edge of the slot and
// width the slot, not the body. The candle is made of filled rectangles on whole points, which
// keeps its edges sharp.
void KLineView::drawOneKLine(GraphicsContext* context, int index, int k, float x, int width, int top, int bottom)
{
    Q_UNUSED(k);
    const DataEngine* e = DataEngine::Instance();
    const KLineItem& bar = e->stk_kline->at(index);
    // Without prices there is nothing to place; the marks of such a bar are left out too.
    if (bar.open == 0 && bar.high == 0 && bar.low == 0)
        return;
    const bool er = useERData();
    const BarPrices p = BarPrices::of(bar, er);
    const float fmax = float(maxpricevalue);
    const float fmin = float(minpricevalue);
    const auto map = [&](int v) {
        return Util::mappingAsixYValue(fmax, fmin, float(v), float(top), float(bottom));
    };
    const float xc = x + float(width / 2);
    const float yO = map(p.open);
    const float yC = map(p.close);
    // Open and close are included, so the wick ends never fall inside the body even if the bar's
    // own high or low does not enclose them.
    const float yH = map(std::max({p.high, p.open, p.close}));
    const float yL = map(std::min({p.low, p.open, p.close}));

    // Used by the flat form below; a real body picks its own colour. The first two cases still
    // matter there, because differing prices can fall on the same row of points.
    QColor color;
    if (p.close < p.open) {
        color = kCyan;
    } else if (p.close > p.open) {
        color = kRed;
    } else if (index > 0) {
        // A flat bar is judged against the previous one: opening above its close is red, below is
        // cyan. If equal, the previous open decides: after a bar from 1010 to 1000, a flat bar at
        // 1000 is cyan.
        const BarPrices prev = BarPrices::of(e->stk_kline->at(index - 1), er);
        if (prev.close < p.open)
            color = kRed;
        else if (prev.close == p.open)
            color = p.open < prev.open ? kCyan : kRed;
        else
            color = kCyan;
    } else {
        // The oldest kept bar has no predecessor to compare with.
        color = kCyan;
    }

    QPainter& painter = context->painter();
    // With m_ksize 3, a slot of 5 and x = 100, xc is 102 and half is 1: the body's edges are 101
    // and 105 and the wick column is 103, midway between them.
    const int half = m_ksize / 2;
    const int wickX = int(std::floor(xc + 1));
    const auto column = [&](float from, float to, const QColor& c) {
        const int y0 = int(std::lround(std::min(from, to)));
        const int y1 = int(std::lround(std::max(from, to)));
        // Ends that round to the same row draw nothing, so a bar without a wick gets no stray
        // point.
        if (y1 > y0)
            painter.fillRect(QRect(wickX, y0, 1, y1 - y0), c);
    };
    // Compared as drawn, not as prices: when both fall on one row, the body is a single row with
    // the wicks going up and down from it.
    if (int(yC) == int(yO)) {
        const int x0 = int(std::lround(xc - float(half)));
        const int x1 = int(std::lround(xc + float(half + 2)));
        painter.fillRect(QRect(x0, int(std::floor(yO)), std::max(1, x1 - x0), 1), color);
        column(yO, yH, color);
        column(yO, yL, color);
    } else {
        const QColor body = p.close < p.open ? kCyan : kRed;
        const int x0 = int(std::lround(xc - float(half)));
        const int x1 = int(std::lround(xc - float(half) + float(m_ksize + 1)));
        const float upper = std::min(yO, yC);
        const float lower = std::max(yO, yC);
        const int y0 = int(std::lround(upper));
        const int y1 = int(std::lround(lower));
        // y grows downwards, so this is a close below the open: a filled body, at least one row
        // high. Other bodies are hollow.
        if (yC > yO) {
            painter.fillRect(QRect(x0, y0, x1 - x0, std::max(1, y1 - y0)), body);
        } else {
            // Hollow: the one-point outline of the body, as an aliased
            // stroke covers it.
            painter.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), body);
            painter.fillRect(QRect(x0, y1, x1 - x0 + 1, 1), body);
            painter.fillRect(QRect(x0, y0, 1, y1 - y0), body);
            painter.fillRect(QRect(x1, y0, 1, y1 - y0), body);
        }
        // The wicks start at the body's edges, not at its middle, which keeps the inside of a
        // hollow body empty.
        column(upper, yH, body);
        column(lower, yL, body);
    }

    if (m_seltech == 14)
        drawBS(context, index, x, width, top, bottom, yH, yL);

    // Ex-rights marks appear on day bars only (period 7), and only for stk_type 1; the triangle's
    // direction shows the adjustment mode.
    if (m_selcycle == 7 && e->stk_type == 1) {
        for (const stockERListItem& event : e->stockERList) {
            if (event.date != bar.date)
                continue;
            const float bx = xc - 3;
            const float by = float(bottom - 7);
            PointF tri[3];
            switch (e->stockERType) {
            case kERForward:  // pointing left
                tri[0] = PointF(bx, by + 4);
                tri[1] = PointF(bx + 8, by);
                tri[2] = PointF(bx + 8, by + 8);
                break;
            case kERBackward:  // pointing right
                tri[0] = PointF(bx + 8, by + 4);
                tri[1] = PointF(bx, by);
                tri[2] = PointF(bx, by + 8);
                break;
            default:  // pointing up
                tri[0] = PointF(bx + 4, by);
                tri[1] = PointF(bx, by + 8);
                tri[2] = PointF(bx + 8, by + 8);
                break;
            }
            Gdip::fillPolygon(context, tri, 3, kMarkGrey);
            // The candles that follow in drawKLine()'s loop rely on unsmoothed drawing, so it is
            // set again after the polygon.
            context->setShouldAntialias(false);
            // One mark is enough, even if several events share the date.
            break;
        }
    }
}

void KLineView::drawKLine(GraphicsContext* context, const RectF& rt)
{
    DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    const int canDraw = getNumCanDraw();
    const int first = firstVisibleIndex();
    // Negative when the offset is past the bar count; candles and lines are both left out then.
    if (first < 0 || first >= count)
        return;
    // One point in from each edge, so that candles do not cover the border lines.
    const int top = int(rt.y() + 1);
    const int bottom = int(rt.y() + rt.height() - 1);
    const Slots sl = slotLayout();

    context->saveGState();
    context->setShouldAntialias(false);
    // m_firstDrawBar is 0 except during a strip redraw, when the bars left of the strip are
    // skipped.
    for (int k = m_firstDrawBar; k < canDraw; ++k)
        drawOneKLine(context, first + k, k, sl.start(k), m_kItemWidth, top, bottom);
    // Ends the unsmoothed drawing, which is meant for the candles and not for the sloping lines
    // that follow.
    context->restoreGState();

    // The averages (or the bands), over the candles.
    if (m_seltech != 8) {
        if (!e->m_ma)
            return;
        const float fmax = float(maxpricevalue);
        const float fmin = float(minpricevalue);
        strokeAverages(
            context, *e->m_ma, first, m_firstDrawBar, canDraw, sl,
            [&](float v) { return Util::mappingAsixYValue(fmax, fmin, v, float(top), float(bottom)); },
            [&](float y) { return int(y) > top && int(y) < bottom; });
        return;
    }
    LineRuns runs[3];
    if (!e->m_boll)
        return;
    // Band values are in price units, so the raw range is divided to match: with two decimals 1250
    // becomes 12.5. The averages above are mapped against the raw range as it is.
    const float scale = float(std::pow(10.0, Util::getSecurityBit()));
    const float fmax = float(maxpricevalue) / scale;
    const float fmin = float(minpricevalue) / scale;
    const auto map = [&](float v) { return Util::mappingAsixYValue(fmax, fmin, v, float(top), float(bottom)); };
    static const QColor bollColors[3] = {kWhite, kYellow, kAverageColors[1]};
    // Each step joins a bar to the one before it, so the first visible bar starts no segment of
    // its own.
    for (int k = std::max(1, m_firstDrawBar); k < canDraw; ++k) {
        const BOLL_VALUE* cur = e->m_boll->getValue(first + k);
        const BOLL_VALUE* prev = e->m_boll->getValue(first + k - 1);
        if (!cur || !prev)
            continue;
        const float cv[3] = {cur->m_fMidVal, cur->m_fUpperVal, cur->m_fLowerVal};
        // Three zeros mean that the bands have no value at this bar yet.
        if (!isNonZero(cv[0]) && !isNonZero(cv[1]) && !isNonZero(cv[2]))
            continue;
        const float pv[3] = {prev->m_fMidVal, prev->m_fUpperVal, prev->m_fLowerVal};
        // Where the bands begin there is no earlier point to join; a short piece within the bar's
        // own slot stands in, so the line does not rise from zero.
        const bool fromPrev = isNonZero(prev->m_fMidVal);
        for (int j = 0; j < 3; ++j) {
            const float y1 = map(cv[j]);
            if (fromPrev)
                runs[j].segment(PointF(sl.center(k - 1), map(pv[j])), PointF(sl.center(k), y1));
            else
                runs[j].segment(PointF(sl.start(k) + float(m_kItemWidth / 2), y1), PointF(sl.center(k), y1));
        }
    }
    for (int j = 0; j < 3; ++j)
        runs[j].stroke(context, bollColors[j], 1);
}

// Six labels: for 1500 to 1000 the step is 100, giving 1500, 1400, 1300, 1200, 1100 and 1000. The
// step is a whole number, so a remainder shows up in the last gap. The 64-bit values keep the
// subtraction from overflowing.
void KLineView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const int fH = UtilView::GetSysFontHeight();
    const int f = fontsize();
    const qint64 max = maxpricevalue;
    const qint64 min = minpricevalue;
    const qint64 step = (max - min) / 5;
    const int len = Util::GetLenCount(Util::getSecurityType());
    const int dig = Util::getSecurityBit();
    const auto label = [&](qint64 value, qreal y) {
        ChartText::draw(context, false, f, true, Util::FormatPrice(clampToInt(value), len, dig),
                        RectF(rt.x(), y, rt.width(), fH), TextAlignment::Right, kRed);
    };
    // The first label hangs below the top edge and the last stands on the bottom edge, while those
    // between are centred on their height; so none leaves the price area.
    label(max, m_rtKLine.y());
    for (int k = 1; k <= 4; ++k)
        label(max - k * step, m_rtKLine.y() + m_rtKLine.height() / 5 * k - fH / 2);
    label(min, m_rtKLine.y() + m_rtKLine.height() - fH);
}

void KLineView::drawSteps(GraphicsContext& context, const RectF& bounds)
{
    drawAsix(&context, bounds);
    const Image title = Image::named(kTitleImage);
    // Without the image the strip merely lacks its background; the rest is drawn all the same.
    if (!title.isNull())
        Gdip::drawImage(&context, RectF(m_rtTopText.x(), m_rtTopText.y(), bounds.width(), m_rtTopText.height()),
                        title.bitmap(), 1.0f);
    if (barCount() == 0)
        return;
    drawKLine(&context, m_rtKLine);
    drawTech(&context, m_rtTech);
    // A strip redraw leaves the scale column as it was.
    if (m_firstDrawBar == 0)
        drawLeftText(&context, m_rtLeftText);
}

// Picks raw or adjusted prices as the candle does, so the adjusted copies must already be fresh;
// drawRect() sees to that by computing the range first.
KLineView::BarSample KLineView::sampleOf(int index) const
{
    const DataEngine* e = DataEngine::Instance();
    const KLineItem& bar = e->stk_kline->at(index);
    const bool er = useERData();
    const BarPrices p = BarPrices::of(bar, er);
    BarSample s;
    s.date = bar.date;
    s.open = p.open;
    s.high = p.high;
    s.low = p.low;
    s.close = p.close;
    s.vol = er ? bar.ervol : Util::convertVal(bar.vol);
    if (m_seltech == 8)
        copyRow(e->m_boll, index, s.overlay, &BOLL_VALUE::m_fMidVal, &BOLL_VALUE::m_fUpperVal, &BOLL_VALUE::m_fLowerVal);
    else
        copyRow(e->m_ma, index, s.overlay, &MA_VALUE::dMA1, &MA_VALUE::dMA2, &MA_VALUE::dMA3, &MA_VALUE::dMA4);
    paneValues(m_seltech, index, s.pane);
    // Packs the buy/sell item into bits: 1 for its presence, 2 for a nonzero bs, 4 for a nonzero
    // p1. 0 means no item, 7 an item with both set.
    if (bar.bsitem)
        s.bs = 1 | (bar.bsitem->bs ? 2 : 0) | (bar.bsitem->p1 ? 4 : 0);
    return s;
}

// With 100 unchanged bars and an equal key, `changed` stays 100 and the kept layer is only copied
// out. 99 redraws the strip, a smaller value or a different key everything. The key and samples
// are stored afterwards even when nothing was drawn, ready for the next comparison.
void KLineView::paintLayer(GraphicsContext& context, const RectF& bounds)
{
    const DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    DrawKey key;
    key.bounds = bounds;
    key.hasBars = count > 0;
    key.max = maxpricevalue;
    key.min = minpricevalue;
    key.offset = m_offset;
    key.ksize = m_ksize;
    key.tech = m_seltech;
    key.cycle = m_selcycle;
    key.count = count;
    key.canDraw = getNumCanDraw();
    key.shift = slotShift();
    key.erType = e->stockERType;
    key.erEvents = int(e->stockERList.size());
    key.stkType = e->stk_type;
    key.bit = Util::getSecurityBit();
    const PaneRange pane = paneRange();
    key.paneMax = pane.ok ? pane.max : 0;
    key.paneMin = pane.ok ? pane.min : 0;

    std::vector<BarSample> samples;
    const int first = firstVisibleIndex();
    if (count > 0 && first >= 0 && first < count) {
        samples.reserve(size_t(key.canDraw));
        for (int k = 0; k < key.canDraw; ++k)
            samples.push_back(sampleOf(first + k));
    }

    // A layer that could not be kept has no earlier content, so the comparison is skipped and
    // everything is drawn.
    const bool fresh = !m_layer.prepare(context, bounds);
    const bool sameFrame = !fresh && m_drawnKey && *m_drawnKey == key && samples.size() == m_drawnBars.size();
    const int n = int(samples.size());
    int changed = n;
    if (sameFrame) {
        for (int k = 0; k < n; ++k) {
            if (!(samples[size_t(k)] == m_drawnBars[size_t(k)])) {
                changed = k;
                break;
            }
        }
    }
    if (!sameFrame || changed < n - 1) {
        m_layer.redraw([&](GraphicsContext& layer) { drawSteps(layer, bounds); });
    } else if (changed == n - 1) {
        // Only the newest visible bar changed: the strip of its slot and
        // the one before (their lines meet there).
        const qreal xClear = std::floor(slotStart(n - 1) - kBarInkReach);
        // The strip reaches slightly into the slot before, so drawing starts two bars ahead of the
        // changed one: with 100 bars at 97. The line pieces that enter the strip are thus drawn
        // again along with the candle.
        m_firstDrawBar = std::max(0, n - 3);
        const RectF strip(xClear, bounds.y(), bounds.x() + bounds.width() - xClear, bounds.height());
        m_layer.redrawStrip(strip, [&](GraphicsContext& layer) { drawSteps(layer, bounds); });
        // Must return to 0, or the next full redraw would skip the older bars and the scale
        // labels.
        m_firstDrawBar = 0;
    }
    if (!m_drawnKey)
        m_drawnKey = std::make_unique<DrawKey>();
    *m_drawnKey = key;
    m_drawnBars = std::move(samples);
    m_layer.drawInto(context);
}

void KLineView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // setDspWidthInKlineTopRect() may have changed the width since the last paint.
    m_klineTipTxtV->setFrame(m_rtTopText);
    const int count = barCount();
    if (count > 0) {
        setUserInteractionEnabled(true);
        // Has to precede the painting: the key, the samples, the candles and the labels all use
        // this range or the adjusted prices written along with it.
        getKlineMaxMinValue(maxpricevalue, minpricevalue);
    }
    if (ChartLayer::usable(context))
        paintLayer(context, rect);
    else
        drawSteps(context, rect);
    // Without bars the grid and title are all there is; the legend strips are not updated.
    if (count == 0)
        return;
    if (m_seltech == 14 && m_offset < count)
        drawBSText();
    else
        m_lBSText->setHidden(true);
    drawTopText();
    drawBottomText();
}

// ----- engine callbacks

void KLineView::responseKline()
{
    DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    if (count > 0) {
        if (useERData()) {
            // Bars newer than the window are not adjusted here; getKlineMaxMinValue() does so once
            // they scroll into view. The backward walk still starts from the newest kept bar, the
            // forward one from the oldest.
            const int newestVisible = firstVisibleIndex() + getNumCanDraw() - 1;
            adjustBars(0, newestVisible, e->stockERType == kERBackward ? count - 1 : 0);
        }
        // After the adjustment, so that an open value panel shows the new prices.
        if (isshowfloatinfo && m_selpos != -1)
            modifyFloatPanelValue(e->stk_type);
    }
    if (!isReqDecIndex)
        return;
    // Only day bars ask for an external series; for other periods, or with no bars, the flag is
    // just cleared.
    if (m_selcycle == 7 && count > 0) {
        const QString code = e->stk_code;
        if (code.isEmpty())
            return;  // the flag stays for the next answer
        // Not scrolled back, the request carries date 0 and a full page of 150.
        int date = 0;
        int len = kHistoryPage;
        if (m_offset > 0) {
            // With 300 bars and an offset of 250 the index is 50 and the length 51, the number of
            // bars kept up to that date; the clamp covers offsets beyond the bars.
            const int index = std::clamp(count - m_offset, 0, count - 1);
            date = e->stk_kline->at(index).date;
            len = std::min(index + 1, kHistoryPage);
        }
        // BS replaces the date: the newest bar's if the window is not scrolled back and that bar
        // has an item, else 0. The length stays as computed above.
        if (m_seltech == 14) {
            const KLineItem& newest = e->stk_kline->constLast();
            date = m_offset == 0 && newest.bsitem ? newest.date : 0;
        }
        requestSeries(m_seltech, code, date, len, false, 0);
    }
    isReqDecIndex = false;
}

void KLineView::responseStockEXRight()
{
    const DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    // New events can change the factors of bars anywhere in the history, so all are rewritten, not
    // just the visible ones.
    if (count > 0 && useERData())
        adjustBars(0, count - 1, e->stockERType == kERBackward ? count - 1 : 0);
}

void KLineView::responseLevel2DDX()
{
    // The new values need no handling here: the next paint samples them through paneValues() and
    // redraws what differs. Without bars there is no pane to refresh. The other series callbacks
    // share this.
    if (barCount() > 0)
        setNeedsDisplay();
}

void KLineView::responseLevel2DDY()
{
    responseLevel2DDX();
}

void KLineView::responseLevel2DDZ()
{
    responseLevel2DDX();
}

void KLineView::responseCapitalLine()
{
    responseLevel2DDX();
}

void KLineView::responseBSPoint()
{
    responseLevel2DDX();
}
