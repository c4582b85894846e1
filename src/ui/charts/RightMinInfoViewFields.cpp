// RightMinInfoView's field displays: handicap (1), index (3), futures (4
// and 5) and option (6). Each is one row per field, the label left and the
// value right on the same row. A value starts past its label: one too wide
// for the room left steps down a point at a time before it is shortened, so
// the two never share pixels.

#include "ui/charts/RightMinInfoView.h"

#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/FuturesFields.h"
#include "ui/shell/Gdip.h"
#include "util/Util.h"

#include <algorithm>

using namespace ChartStyle;

namespace {

void dashed(GraphicsContext* context, qreal x0, qreal x1, qreal y)
{
    ChartStyle::line(context, x0, y, x1, y, true);
}

void label(GraphicsContext* context, int f, const QString& text, qreal x, qreal top, qreal w, qreal rh)
{
    ChartText::draw(context, false, f, true, text, RectF(x, top, w, rh), TextAlignment::Left, kWhite);
}

// Space between a label's last glyph and its value's first.
constexpr qreal kLabelGap = 3;

// Draws a value right-aligned in the space its label leaves. The label is measured at f, the size
// label() draws it in, and only the value shrinks. With w = 100 and a label 40 wide, the box
// starts at 43 and is 57 wide, so the size drops until the text takes 56 or less, or reaches the
// floor. An empty rowLabel gives the value the full width.
void value(GraphicsContext* context, int f, const QString& rowLabel, const QString& text, const Color& color,
           qreal x, qreal top, qreal w, qreal rh)
{
    const qreal start = rowLabel.isEmpty() ? 0 : ChartText::width(false, f, rowLabel) + kLabelGap;
    // A label wider than the column would make the width negative; it is held at zero instead.
    const RectF box(x + start, top, std::max<qreal>(0, w - start), rh);
    int size = f;
    while (size > RightMinInfoView::kMinVolumeFontSize && ChartText::width(false, size, text) > box.width() - 1)
        --size;
    ChartText::draw(context, false, size, true, text, box, TextAlignment::Right, color);
}

// The position is the row number that drawPanData passes to rows.value(), so entries and values
// must be reordered together. The 13 entries match the divisor in getPanRowHeight().
const char16_t* const kPanLabels[13] = {u"最新:", u"均价:", u"涨跌:", u"涨幅:", u"总手:", u"现手:", u"换手:",
                                        u"量比:", u"内盘:", u"外盘:", u"最高:", u"最低:", u"昨收:"};
// Rows 0 to 5 are labelled by the frame step, rows 6 to 12 by drawIndexData together with their
// values.
const char16_t* const kIndexLabels[13] = {u"最新:", u"涨跌:",   u"涨幅:",     u"成交额:", u"最高:",
                                          u"最低:", u"总市值:", u"流通市:",   u"均价:",   u"加权均价:",
                                          u"上涨:", u"平盘:",   u"下跌:"};
const char16_t* const kFuturesLabels[6] = {u"卖出", u"", u"买入", u"", u"最新", u"涨幅"};
// One entry for each of the 13 rows of getOptionRowHeight(), in the order of the row numbers in
// drawOptionData.
const char16_t* const kOptionLabels[13] = {u"涨停", u"跌停",   u"均价",   u"总手",     u"现手",
                                           u"内盘", u"外盘",   u"持仓",   u"对冲值",   u"溢价率",
                                           u"行权日", u"内在价值", u"隐含波动率"};

// No length is passed, so s must end in a null character, as the literals in the tables do.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The rows of a display, `rh` high from the top of `rt`: a row's label
// (from `labels`) at the left and its value at the right of a column
// `width` wide.
struct Rows {
    GraphicsContext* context;
    // Held by reference, so a Rows must not outlive the rectangle it was built from; the drawing
    // steps keep it as a local.
    const RectF& rt;
    qreal rh;
    qreal width;
    int f;
    const char16_t* const* labels;

    // The leading :: is needed because the member of the same name hides the free function inside
    // this struct.
    void label(int i) const { ::label(context, f, text(labels[i]), rt.x(), rt.y() + i * rh, width, rh); }
    // Passes the row's own label along so that the value starts clear of it, which holds as long
    // as both steps use the same table and font size.
    void value(int i, const QString& t, const Color& c) const
    {
        ::value(context, f, text(labels[i]), t, c, rt.x(), rt.y() + i * rh, width, rh);
    }
    // The line lies on the top edge of row i: with rows 30 high, dashed(6) is drawn 180 below the
    // top, between rows 5 and 6.
    void dashed(int i) const { ::dashed(context, rt.x(), rt.x() + width, rt.y() + i * rh); }
};

} // namespace

// ----- display 1: handicap

void RightMinInfoView::drawPanAsix(GraphicsContext* context, const RectF& rt)
{
    const Rows rows{context, rt, getPanRowHeight(), rt.width(), fontsize(), kPanLabels};
    outline(context, rt);
    // The two lines split the fields into rows 0 to 5, 6 to 9 and 10 to 12.
    rows.dashed(6);
    rows.dashed(10);
    for (int i = 0; i < 13; ++i)
        rows.label(i);
}

void RightMinInfoView::drawPanData(GraphicsContext* context, const RectF& rt)
{
    // Both records are required, because most getters below take the static record along with the
    // dynamic one. With either missing, the labels stand alone.
    if (!m_dynamicData || !m_staticData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    // The column is 2 points narrower than in drawPanAsix, which keeps the right-aligned values
    // off the outline.
    const Rows rows{context, rt, getPanRowHeight(), rt.width() - 2, fontsize(), kPanLabels};
    rows.value(0, d.getNewPriceString(true, s), d.getNewStkPriceColor(s));
    rows.value(1, d.getAvgPriceString(s), d.getAvgPriceColor());
    rows.value(2, d.getZDStkString(s), d.getZDStkColor(s));
    rows.value(3, d.getZFStkString(s), d.getZFStkColor(s));
    rows.value(4, d.getVolumeString(), d.getVolumeColor());
    rows.value(5, d.getCurVolString(), d.getCurVolColor());
    rows.value(6, d.getHSString(s), d.getHSColor());
    rows.value(7, d.getRatioString(), d.getRatioColor());
    rows.value(8, d.getSellString(), d.getSellColor());
    rows.value(9, d.getBuyString(), d.getBuyColor());
    rows.value(10, d.getHighPriceString(true, s), d.getHighStkPriceColor(s));
    rows.value(11, d.getLowPriceString(true, s), d.getLowStkPriceColor(s));
    rows.value(12, s->getLastCloseString(), s->getLastCloseColor());
}

// ----- display 3: index

void RightMinInfoView::drawIndexAsix(GraphicsContext* context, const RectF& rt)
{
    // Labels just the six price and turnover rows, which do not depend on the breadth record.
    const Rows rows{context, rt, getPanRowHeight(), rt.width(), fontsize(), kIndexLabels};
    outline(context, rt);
    for (int i = 0; i < 6; ++i)
        rows.label(i);
    rows.dashed(6);
}

void RightMinInfoView::drawIndexData(GraphicsContext* context, const RectF& rt)
{
    if (!m_staticData || !m_dynamicData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    const Rows rows{context, rt, getPanRowHeight(), rt.width() - 1, fontsize(), kIndexLabels};
    rows.value(0, d.getNewPriceString(true, s), d.getNewStkPriceColor(s));
    rows.value(1, d.getZDStkString(s), d.getZDStkColor(s));
    rows.value(2, d.getZFStkString(s), d.getZFStkColor(s));
    rows.value(3, d.getTotalString(), d.getTotalColor());
    rows.value(4, d.getHighPriceString(true, s), d.getHighStkPriceColor(s));
    rows.value(5, d.getLowPriceString(true, s), d.getLowStkPriceColor(s));
    rows.dashed(6);
    // Without a breadth record the lower seven rows stay blank, labels included.
    if (!m_upDownInfoData)
        return;
    UpDownInfo& u = *m_upDownInfoData;
    // Label and value are drawn together here because the labels appear only when the breadth
    // record is set. The frame key does not cover that, so they cannot go into the kept frame.
    const auto breadth = [&](int i, const QString& t, const Color& c) {
        rows.label(i);
        rows.value(i, t, c);
    };
    breadth(6, u.getQMarketAmountString(), u.getQMarketAmountColor());
    breadth(7, u.getMarketAmountString(), u.getMarketAmountColor());
    breadth(8, u.getAveString(), u.getAveColor());
    breadth(9, u.getQAveString(), u.getQAveColor());
    rows.dashed(10);
    breadth(10, u.getUpRiseString(), u.getUpRiseColor());
    breadth(11, u.getPinString(), u.getPinColor());
    breadth(12, u.getDownFallString(), u.getDownFallColor());
}

// ----- displays 4 and 5: futures

void RightMinInfoView::drawFuturesAsix(GraphicsContext* context, const RectF& rt)
{
    // Labels four of the six upper rows; rows 1 and 3 get values but no label. The lower rows are
    // left to drawFuturesData, since the two futures displays differ there.
    const Rows rows{context, rt, getFuturesRowHeight(), rt.width(), fontsize(), kFuturesLabels};
    FuturesFields::drawFrame(context, rt, rows.rh);
    rows.label(0);
    rows.label(2);
    rows.label(4);
    rows.label(5);
}

void RightMinInfoView::drawFuturesData(GraphicsContext* context, const RectF& rt)
{
    if (!m_staticData || !m_dynamicData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    const qreal rh = getFuturesRowHeight();
    const Rows rows{context, rt, rh, rt.width() - 1, fontsize(), kFuturesLabels};
    // A non-zero totalequity takes precedence, with lastclose as the fallback: 3520 and 3500 give
    // 3520, while 0 and 3500 give 3500. It is used for the four bid and ask rows alone.
    const int reference = s->totalequity != 0 ? s->totalequity : s->lastclose;
    for (int i = 0; i < 4; ++i) {
        const FuturesFields::Row r = FuturesFields::bidAskRow(d, i, s->type, s->median, reference);
        rows.value(i, r.text, r.color);
    }
    rows.value(4, d.getNewPriceString(true, s), d.getNewPriceColor(s));
    rows.value(5, d.getZFString(s), d.getZFColor(s));
    // The rectangle covers one row, not the whole block, because drawFuturesLower uses its height
    // as the step. With a panel 450 high, rh is 30: the lower rows start at 180 and the ninth runs
    // from 420 to 450.
    const RectF lower(rt.x(), rt.y() + 6 * rh, rt.width(), rh);
    const RectF lowerValues(rt.x(), rt.y() + 6 * rh, rt.width() - 1, rh);
    // The two futures types separate here: 4 shows field set 1 and 5 shows set 2. The labels are
    // drawn in the value pass, so they too wait for both records.
    if (dspType == 4) {
        drawFuturesAsix1(context, lower);
        drawFuturesData1(context, lowerValues);
    } else {
        drawFuturesAsix2(context, lower);
        drawFuturesData2(context, lowerValues);
    }
}

// Labels need no record, so the guard applies to values alone; it must come before the loop, which
// dereferences both records.
void RightMinInfoView::drawFuturesLower(GraphicsContext* context, const RectF& rt, int set, bool values)
{
    if (values && (!m_staticData || !m_dynamicData))
        return;
    for (int i = 0; i < FuturesFields::kLowerRows; ++i) {
        const qreal top = rt.y() + i * rt.height();
        if (!values) {
            label(context, fontsize(), FuturesFields::lowerLabel(set, i), rt.x(), top, rt.width(), rt.height());
            continue;
        }
        const FuturesFields::Row r = FuturesFields::lowerRow(set, i, *m_dynamicData, *m_staticData, &*m_staticData);
        value(context, fontsize(), FuturesFields::lowerLabel(set, i), r.text, r.color, rt.x(), top, rt.width(),
              rt.height());
    }
}

// This and the next three methods only fix the set number and the pass; being virtual, each can be
// overridden separately.
void RightMinInfoView::drawFuturesAsix1(GraphicsContext* context, const RectF& rt)
{
    drawFuturesLower(context, rt, 1, false);
}

void RightMinInfoView::drawFuturesAsix2(GraphicsContext* context, const RectF& rt)
{
    drawFuturesLower(context, rt, 2, false);
}

void RightMinInfoView::drawFuturesData1(GraphicsContext* context, const RectF& rt)
{
    drawFuturesLower(context, rt, 1, true);
}

void RightMinInfoView::drawFuturesData2(GraphicsContext* context, const RectF& rt)
{
    drawFuturesLower(context, rt, 2, true);
}

// ----- display 6: option

void RightMinInfoView::drawOptionAsix(GraphicsContext* context, const RectF& rt)
{
    // Draws no outline of its own; the display has a title band, so drawRect already outlines the
    // full rect.
    const Rows rows{context, rt, getOptionRowHeight(), rt.width(), fontsize(), kOptionLabels};
    for (int i = 0; i < 13; ++i)
        rows.label(i);
}

void RightMinInfoView::drawOptionData(GraphicsContext* context, const RectF& rt)
{
    const Rows rows{context, rt, getOptionRowHeight(), rt.width(), fontsize(), kOptionLabels};
    // Unlike the other field displays, each record fills its own rows here, so one that is missing
    // leaves the rest in place.
    if (m_staticData) {
        SecurityStatic& s = *m_staticData;
        rows.value(0, s.getStopPriceString(), s.getStopPriceColor());
        rows.value(1, s.getStopFallString(), s.getStopFallColor());
    }
    if (m_dynamicData) {
        SecurityDynamic& d = *m_dynamicData;
        // May be null, since this block checks only the dynamic record.
        SecurityStatic* s = staticData();
        rows.value(2, d.getAvgPriceString(s), d.getAvgPriceColor());
        rows.value(3, d.getVolumeString(), d.getVolumeColor());
        rows.value(4, d.getCurVolString(), d.getCurVolColorEx());
        rows.value(5, d.getSellString(), d.getSellColor());
        rows.value(6, d.getBuyString(), d.getBuyColor());
        rows.value(7, d.getPositionString(), d.getPositionColor());
    }
    // Rows 8 to 12 come from the option record alone and stay empty until setOptionData() supplies
    // one.
    if (m_optionData) {
        OptionList& o = *m_optionData;
        rows.value(8, o.getPriceSensitivityString(), o.getPriceSensitivityColor());
        rows.value(9, o.getPreminumRateString(), o.getPreminumRateColor());
        rows.value(10, o.getLeftExecuteDayString(), o.getLeftExecuteDayColor());
        // The intrinsic value, as the option list's column of that name.
        rows.value(11, o.getInternalValueString(), o.getInternalValueColor());
        rows.value(12, o.getImpliedVolatilivityString(), o.getImpliedVolatilivityColor());
    }
}
