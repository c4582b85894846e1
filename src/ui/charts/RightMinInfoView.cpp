/*
 * Paints a narrow quote panel in two passes and reports taps on it. drawRect first fixes the
 * client rectangle, from which the row heights and the tap test work. It then paints the frame and
 * fixed labels, out of a kept layer where the context allows, and lays the record values over them
 * on every paint. Both passes look up the display type in one table of member pointers. A
 * display's label step and value step compute their rows separately from the same geometry, so a
 * change to the layout of one has to be made in the other too.
 */
#include "ui/charts/RightMinInfoView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QtMath>

#include <algorithm>

using namespace ChartStyle;

namespace {

// drawBSVAsix indexes this table with its loop counter, so its limit of 10 must not exceed the
// number of entries.
const QString kLevelNumerals[] = {
    QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
    QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
    QStringLiteral("九"), QStringLiteral("十"),
};

void hline(GraphicsContext* context, qreal x0, qreal x1, qreal y, float width = 1)
{
    ChartStyle::line(context, x0, y, x1, y, false, kGrid, width);
}

// The "时" "价" "量" header over a tick list whose top is `top`.
void tickHeader(GraphicsContext* context, const RectF& rt, qreal top, qreal headHeight, int fontsize)
{
    // Three equal columns, each title set in by half the header height: with a width of 120 and a
    // header of 20 they start 10, 50 and 90 points from the left.
    const qreal third = rt.width() / 3;
    const QString titles[] = {QStringLiteral("时"), QStringLiteral("价"), QStringLiteral("量")};
    for (int k = 0; k < 3; ++k) {
        ChartText::draw(context, true, fontsize, true, titles[k],
                        RectF(rt.x() + headHeight * 0.5 + k * third, top, third, headHeight),
                        TextAlignment::Left, kWhite);
    }
}

} // namespace

RightMinInfoView::RightMinInfoView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    // The geometry methods and the tap test read m_rtclient, so it covers the whole frame until
    // the first paint replaces it.
    m_rtclient = RectF(0, 0, frame.width(), frame.height());
    setFontsize(15);
    // The cast drops the fraction: a system font height of 15 gives 19.5 and so a band of 19
    // points.
    titleHeight = int(UtilView::GetSysFontHeight() * 1.3);
}

RightMinInfoView::~RightMinInfoView() = default;

// Pointers handed out earlier by staticData() and the other record getters point into these fields
// and are invalid afterwards. The kept frame layer can stay, since the frame steps read no record.
void RightMinInfoView::clearViewData()
{
    m_staticData.reset();
    m_dynamicData.reset();
    m_optionData.reset();
    m_priceVolData.reset();
    m_buySellData.reset();
    m_upDownInfoData.reset();
    setNeedsDisplay();
}

// The records stay. dspType is part of the frame key, so a changed type rebuilds the frame at the
// next paint without invalidateLayers().
void RightMinInfoView::reset()
{
    dspType = 0;
}

// ----- geometry

float RightMinInfoView::getBSVRowHeight() const
{
    return float(m_rtclient.height() / dspBSVCount);
}

float RightMinInfoView::getBSDetailHeadHeight() const
{
    return float(UtilView::GetSysFontHeight() + 2);
}

// Shares out what the header leaves: a height of 260 with a header of 20 and 12 rows gives rows of
// 20.
float RightMinInfoView::getBSdetailVRowHeight() const
{
    return float((m_rtclient.height() - getBSDetailHeadHeight()) / dspBSDetailCount);
}

float RightMinInfoView::getBSVOneColWidth() const
{
    return float(UtilView::GetSysFontWidth(fontsize() - 1));
}

float RightMinInfoView::getPanRowHeight() const
{
    return float(m_rtclient.height() / 13);
}

// Fifteen rows: the six that drawFuturesData fills itself and the nine lower ones under them.
float RightMinInfoView::getFuturesRowHeight() const
{
    return float(m_rtclient.height() / 15);
}

float RightMinInfoView::getOptionRowHeight() const
{
    return float(m_rtclient.height() / 13);
}

float RightMinInfoView::getRowHeight(int kind) const
{
    if (kind == 0)
        return getBSVRowHeight();
    if (kind == 2)
        return getBSdetailVRowHeight();
    return getPanRowHeight();
}

int RightMinInfoView::calcBSDetailVCanDrawCount(const RectF& r) const
{
    // The row height comes from m_rtclient, not from r, so a shorter r gives fewer rows of the
    // same height. A panel no taller than its header makes it zero or negative, and the early
    // return avoids dividing by it.
    const float row = getBSdetailVRowHeight();
    if (row <= 0)
        return 0;
    return int((r.height() - int(getBSDetailHeadHeight())) / row);
}

// ----- drawing

bool RightMinInfoView::hasTitleBand(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 6 || type == 7;
}

void RightMinInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Must be set before any step runs, because the row heights of both passes are computed from
    // it.
    m_rtclient = rect;
    if (hasTitleBand(dspType))
        m_rtclient = RectF(rect.x(), rect.y() + titleHeight, rect.width(), rect.height() - titleHeight);
    // Shared by the layer path and the direct path, so both produce the same frame. For a banded
    // display this outlines the full rect, band included; the display's own step works below the
    // band.
    const auto frameSteps = [&](GraphicsContext& target) {
        if (hasTitleBand(dspType))
            outline(&target, rect);
        drawAsix(&target, m_rtclient, dspType);
    };
    if (ChartLayer::usable(context)) {
        // The key holds inputs that change the look of the frame. A new input to the frame steps
        // must join it, or its setter must call invalidateLayers(), or the old picture stays on
        // screen.
        const FrameKey key{rect, dspType, fontsize(), dspBSVCount, dspBSDetailCount};
        // prepare() stands first so that it runs on every paint, even when the key differs. The
        // key's initial type of -1 matches no display.
        if (!m_frameLayer.prepare(context, rect) || !(key == m_frameKey)) {
            m_frameLayer.redraw(frameSteps);
            m_frameKey = key;
        }
        m_frameLayer.drawInto(context);
    } else {
        frameSteps(context);
    }
    drawData(&context, m_rtclient, dspType);
}

namespace {

// The frame and value steps of each display type.
using Step = void (RightMinInfoView::*)(GraphicsContext*, const RectF&);
struct DisplaySteps {
    Step asix;
    Step data;
};

// The position in the table is the display type, so the order of the entries is fixed. Types 4 and
// 5 share their steps and part ways inside drawFuturesData. A type outside 0 to 7 gives nullptr,
// and both passes then draw nothing for it.
const DisplaySteps* stepsOf(int type)
{
    static const DisplaySteps steps[] = {
        {&RightMinInfoView::drawBSVAsix, &RightMinInfoView::drawBSVData},
        {&RightMinInfoView::drawPanAsix, &RightMinInfoView::drawPanData},
        {&RightMinInfoView::drawBSDetailAsix, &RightMinInfoView::drawBSDetailData},
        {&RightMinInfoView::drawIndexAsix, &RightMinInfoView::drawIndexData},
        {&RightMinInfoView::drawFuturesAsix, &RightMinInfoView::drawFuturesData},
        {&RightMinInfoView::drawFuturesAsix, &RightMinInfoView::drawFuturesData},
        {&RightMinInfoView::drawOptionAsix, &RightMinInfoView::drawOptionData},
        {&RightMinInfoView::drawHKStocksAsix, &RightMinInfoView::drawHKStocksData},
    };
    return type >= 0 && type < int(std::size(steps)) ? &steps[type] : nullptr;
}

} // namespace

void RightMinInfoView::drawAsix(GraphicsContext* context, const RectF& rt, int type)
{
    // A call through a pointer to a virtual member still dispatches on the object, so a subclass's
    // override of a step is used.
    if (const DisplaySteps* steps = stepsOf(type))
        (this->*steps->asix)(context, rt);
}

void RightMinInfoView::drawData(GraphicsContext* context, const RectF& rt, int type)
{
    if (const DisplaySteps* steps = stepsOf(type))
        (this->*steps->data)(context, rt);
}

// ----- display 0: bid/ask levels

void RightMinInfoView::drawBSVAsix(GraphicsContext* context, const RectF& rt)
{
    outline(context, rt);
    const qreal m = rt.y() + rt.height() * 0.5;
    hline(context, rt.x(), rt.x() + rt.width(), m);
    const qreal row = getBSVRowHeight();
    const int f = fontsize() - 1;
    // Sell labels climb from the middle line and buy labels descend from it. With a height of 400
    // and 10 rows, row is 40 and the test stops after i = 4, which leaves five labels a side.
    for (int i = 0; i < 10 && 2 * i * row < m_rtclient.height(); ++i) {
        ChartText::draw(context, false, f, true, QStringLiteral("卖%1").arg(kLevelNumerals[i]),
                        RectF(rt.x(), m - (i + 1) * row, 30, row), TextAlignment::Left, kLevelLabel);
        ChartText::draw(context, false, f, true, QStringLiteral("买%1").arg(kLevelNumerals[i]),
                        RectF(rt.x(), m + i * row, 30, row), TextAlignment::Left, kLevelLabel);
    }
}

void RightMinInfoView::drawBSVData(GraphicsContext* context, const RectF& rt)
{
    if (!m_buySellData || m_buySellData->count < 2)
        return;
    BuySellData& book = *m_buySellData;
    const int n = book.count / 2;
    const qreal row = getBSVRowHeight();
    const qreal col = getBSVOneColWidth();
    const qreal vx = rt.x() + col * 2.2;
    const qreal vw = rt.width() - 2 * col - 4;
    const qreal m = rt.y() + rt.height() * 0.5;
    // Levels beyond the label rows would fall outside the panel; and the
    // record's count may promise more items than it holds.
    const int rowsPerSide = std::max(0, (dspBSVCount + 1) / 2);
    const auto level = [&](int index, qreal top) {
        if (index >= 0 && index < book.buysellitem.size())
            drawLevel(context, book.buysellitem[index], RectF(vx, top, vw, row));
    };
    // The first half of the items are sells, the last of them nearest the middle line, and the
    // buys follow. With a count of 10, n is 5: item 4 goes just above the line and item 5 just
    // below, then 3 and 6, and so on outwards.
    for (int i = 0; i < n && i < rowsPerSide; ++i) {
        level(n - 1 - i, m - (i + 1) * row);
        level(n + i, m + i * row);
    }
}

void RightMinInfoView::drawLevel(GraphicsContext* context, BuySellItem& item, const RectF& box)
{
    const int f = fontsize() - 1;
    const CurrentSecurityInfo info = SecurityStatic::infoOf(staticData());
    // Points at the local info, so it must not be kept beyond this call; it is null while no
    // static record is set.
    const CurrentSecurityInfo* stat = m_staticData ? &info : nullptr;
    ChartText::draw(context, false, f, true, item.getPriceString(stat), box, TextAlignment::Left,
                    item.getPriceColor());
    ChartText::draw(context, false, f, true, item.getVolString(), box, TextAlignment::Right, item.getVolColor());
}

// ----- display 2: ticks

void RightMinInfoView::drawBSDetailAsix(GraphicsContext* context, const RectF& rt)
{
    outline(context, rt);
    const qreal head = getBSDetailHeadHeight();
    hline(context, rt.x(), rt.x() + rt.width(), rt.y() + head);
    tickHeader(context, rt, rt.y(), head, fontsize() - 1);
}

// The three boxes overlap by 2 points at each join. With a width of 121 drawTickList passes a
// halfWidth of 40: the price runs from 38 to 87 and the volume from 85 to 120, one point short of
// the right edge.
void RightMinInfoView::drawTickRow(GraphicsContext* context, SecurityMinDataItem& item, qreal x, qreal top,
                                   qreal rowHeight, qreal halfWidth, int volumeFontSize)
{
    const int f = fontsize() - 1;
    const SecurityStatic* stat = staticData();
    ChartText::draw(context, false, f, true, item.getTimeExString(), RectF(x, top, 40, rowHeight),
                    TextAlignment::Left, item.getTimeExColor());
    ChartText::draw(context, false, f, true, item.getPriceExString(stat),
                    RectF(x + 38, top, halfWidth + 9, rowHeight), TextAlignment::Left,
                    item.getPriceExColor(stat));
    ChartText::draw(context, false, volumeFontSize, true, item.getVolumeString(),
                    RectF(x + 38 + halfWidth + 7, top, halfWidth - 5, rowHeight), TextAlignment::Right,
                    item.getVolumeExColor());
}

void RightMinInfoView::drawBSDetailData(GraphicsContext* context, const RectF& rt)
{
    drawTickList(context, rt, m_rtclient, rt.y() + getBSDetailHeadHeight(), false);
}

void RightMinInfoView::drawTickList(GraphicsContext* context, const RectF& rt, const RectF& room, qreal top,
                                    bool hongKong)
{
    const int c = m_priceVolData ? int(m_priceVolData->size()) : 0;
    const int k = calcBSDetailVCanDrawCount(room);
    // Skips the oldest entries so that the end of the list shows: 30 ticks with room for 12 start
    // at index 18. A room shorter than the header can make k negative, and the loop below then
    // does not run.
    const int s = c > k ? c - k : 0;
    if (!m_priceVolData)
        return;
    const qreal hw = int((rt.width() - 40 - 1) * 0.5);
    const qreal row = getBSdetailVRowHeight();
    const int f = fontsize() - 1;
    for (int i = 0; i < std::min(c, k); ++i) {
        SecurityMinDataItem& item = (*m_priceVolData)[s + i];
        int volumeSize = f;
        if (hongKong) {
            // The volume shrinks a point at a time until it fits; below the
            // floor the text routine shortens it instead.
            const QString volume = item.getVolumeString();
            // hw - 5 is the width of the volume box in drawTickRow; the two must change together.
            while (volumeSize > kMinVolumeFontSize
                   && TextDrawing::sizeOfLine(volume, Fonts::fontWithName(QStringLiteral("Arial"), volumeSize))
                           .width()
                       > hw - 5)
                --volumeSize;
        }
        const qreal rowTop = hongKong ? top + i * int(row) + 5 : top + i * row;
        drawTickRow(context, item, rt.x(), rowTop, row, hw, volumeSize);
    }
}

// ----- display 7: Hong Kong

void RightMinInfoView::drawHKStocksAsix(GraphicsContext* context, const RectF& rt)
{
    // Cut to whole points here and in drawHKStocksData alike; if one of them kept the fraction,
    // the values would drift off their labels.
    const qreal r = int(getBSVRowHeight());
    const qreal head = getBSDetailHeadHeight();
    outline(context, rt);
    hline(context, rt.x(), rt.x() + rt.width(), rt.y() + 2 * r, 2);
    const int f = fontsize() - 1;
    ChartText::draw(context, false, f, true, QStringLiteral("卖一"), RectF(rt.x(), rt.y(), 30, r),
                    TextAlignment::Left, kLevelLabel);
    ChartText::draw(context, false, f, true, QStringLiteral("买一"), RectF(rt.x(), rt.y() + r, 30, r),
                    TextAlignment::Left, kLevelLabel);
    hline(context, rt.x(), rt.x() + rt.width(), rt.y() + 2 * r + head);
    tickHeader(context, rt, rt.y() + 2 * r, head, f);
}

void RightMinInfoView::drawHKStocksData(GraphicsContext* context, const RectF& rt)
{
    const qreal r = int(getBSVRowHeight());
    // Items 4 and 5 are the pair that display 0 puts either side of its middle line when the count
    // is 10. The size test covers index 5, and a shorter book leaves both rows without values.
    if (m_buySellData && m_buySellData->buysellitem.size() >= 6) {
        const qreal col = getBSVOneColWidth();
        const qreal vx = rt.x() + col * 2.2;
        const qreal vw = rt.width() - 2 * col - 4;
        for (int side = 0; side < 2; ++side)
            drawLevel(context, m_buySellData->buysellitem[4 + side], RectF(vx, rt.y() + side * r, vw, r));
    }
    // Taking 60 points off lowers the number of ticks, not their row height: at a height of 260
    // with a header of 20 and 12 rows, the count falls from 12 to 9.
    const RectF room(m_rtclient.x(), m_rtclient.y(), m_rtclient.width(), m_rtclient.height() - 60);
    drawTickList(context, rt, room, rt.y() + 2 * r + getBSDetailHeadHeight(), true);
}

// ----- taps

void RightMinInfoView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    ViewBase::touchesBegan(touches, event);
}

void RightMinInfoView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.size() != 1)
        return;
    const PointF location = touches.first().locationInView(this);
    // m_rtclient is the area of the last paint, so a tap on the title band fails this test.
    if (m_rtclient.contains(location) && m_delegate)
        m_delegate->RightMinvInfoViewClick(this, dspType, location);
}
