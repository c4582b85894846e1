// RightMinInfoView's field displays: handicap (1), index (3), futures (4
// and 5) and option (6). Each is one row per field, the label left and the
// value right on the same row.

#include "ui/charts/RightMinInfoView.h"

#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/FuturesFields.h"
#include "ui/shell/Gdip.h"
#include "util/Util.h"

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

void value(GraphicsContext* context, int f, const QString& text, const Color& color, qreal x, qreal top,
           qreal w, qreal rh)
{
    ChartText::draw(context, false, f, true, text, RectF(x, top, w, rh), TextAlignment::Right, color);
}

const char16_t* const kPanLabels[13] = {u"最新:", u"均价:", u"涨跌:", u"涨幅:", u"总手:", u"现手:", u"换手:",
                                        u"量比:", u"内盘:", u"外盘:", u"最高:", u"最低:", u"昨收:"};
const char16_t* const kIndexLabels[13] = {u"最新:", u"涨跌:",   u"涨幅:",     u"成交额:", u"最高:",
                                          u"最低:", u"总市值:", u"流通市:",   u"均价:",   u"加权均价:",
                                          u"上涨:", u"平盘:",   u"下跌:"};
const char16_t* const kOptionLabels[13] = {u"涨停", u"跌停",   u"均价",   u"总手",     u"现手",
                                           u"内盘", u"外盘",   u"持仓",   u"对冲值",   u"溢价率",
                                           u"行权日", u"内在价值", u"隐含波动率"};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

// ----- display 1: handicap

void RightMinInfoView::drawPanAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal rh = getPanRowHeight();
    outline(context, rt);
    dashed(context, rt.x(), rt.x() + rt.width(), rt.y() + 6 * rh);
    dashed(context, rt.x(), rt.x() + rt.width(), rt.y() + 10 * rh);
    for (int i = 0; i < 13; ++i)
        label(context, fontsize(), text(kPanLabels[i]), rt.x(), rt.y() + i * rh, rt.width(), rh);
}

void RightMinInfoView::drawPanData(GraphicsContext* context, const RectF& rt)
{
    if (!m_dynamicData || !m_staticData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    const qreal rh = getPanRowHeight();
    const qreal vw = rt.width() - 2;
    const int f = fontsize();
    const auto row = [&](int i, const QString& t, const Color& c) {
        value(context, f, t, c, rt.x(), rt.y() + i * rh, vw, rh);
    };
    row(0, d.getNewPriceString(true, s), d.getNewStkPriceColor(s));
    row(1, d.getAvgPriceString(s), d.getAvgPriceColor());
    row(2, d.getZDStkString(s), d.getZDStkColor(s));
    row(3, d.getZFStkString(s), d.getZFStkColor(s));
    row(4, d.getVolumeString(), d.getVolumeColor());
    row(5, d.getCurVolString(), d.getCurVolColor());
    row(6, d.getHSString(s), d.getHSColor());
    row(7, d.getRatioString(), d.getRatioColor());
    row(8, d.getSellString(), d.getSellColor());
    row(9, d.getBuyString(), d.getBuyColor());
    row(10, d.getHighPriceString(true, s), d.getHighStkPriceColor(s));
    row(11, d.getLowPriceString(true, s), d.getLowStkPriceColor(s));
    row(12, s->getLastCloseString(), s->getLastCloseColor());
}

// ----- display 3: index

void RightMinInfoView::drawIndexAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal rh = getPanRowHeight();
    outline(context, rt);
    for (int i = 0; i < 6; ++i)
        label(context, fontsize(), text(kIndexLabels[i]), rt.x(), rt.y() + i * rh, rt.width(), rh);
    dashed(context, rt.x(), rt.x() + rt.width(), rt.y() + 6 * rh);
}

void RightMinInfoView::drawIndexData(GraphicsContext* context, const RectF& rt)
{
    if (!m_staticData || !m_dynamicData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    const qreal rh = getPanRowHeight();
    const qreal vw = rt.width() - 1;
    const int f = fontsize();
    const auto row = [&](int i, const QString& t, const Color& c) {
        value(context, f, t, c, rt.x(), rt.y() + i * rh, vw, rh);
    };
    row(0, d.getNewPriceString(true, s), d.getNewStkPriceColor(s));
    row(1, d.getZDStkString(s), d.getZDStkColor(s));
    row(2, d.getZFStkString(s), d.getZFStkColor(s));
    row(3, d.getTotalString(), d.getTotalColor());
    row(4, d.getHighPriceString(true, s), d.getHighStkPriceColor(s));
    row(5, d.getLowPriceString(true, s), d.getLowStkPriceColor(s));
    dashed(context, rt.x(), rt.x() + rt.width() - 1, rt.y() + 6 * rh);
    if (!m_upDownInfoData)
        return;
    UpDownInfo& u = *m_upDownInfoData;
    const auto breadth = [&](int i, const QString& t, const Color& c) {
        label(context, f, text(kIndexLabels[i]), rt.x(), rt.y() + i * rh, vw, rh);
        row(i, t, c);
    };
    breadth(6, u.getQMarketAmountString(), u.getQMarketAmountColor());
    breadth(7, u.getMarketAmountString(), u.getMarketAmountColor());
    breadth(8, u.getAveString(), u.getAveColor());
    breadth(9, u.getQAveString(), u.getQAveColor());
    dashed(context, rt.x(), rt.x() + rt.width() - 1, rt.y() + 10 * rh);
    breadth(10, u.getUpRiseString(), u.getUpRiseColor());
    breadth(11, u.getPinString(), u.getPinColor());
    breadth(12, u.getDownFallString(), u.getDownFallColor());
}

// ----- displays 4 and 5: futures

void RightMinInfoView::drawFuturesAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal rh = getFuturesRowHeight();
    FuturesFields::drawFrame(context, rt, rh);
    const int f = fontsize();
    label(context, f, QStringLiteral("卖出"), rt.x(), rt.y(), rt.width(), rh);
    label(context, f, QStringLiteral("买入"), rt.x(), rt.y() + 2 * rh, rt.width(), rh);
    label(context, f, QStringLiteral("最新"), rt.x(), rt.y() + 4 * rh, rt.width(), rh);
    label(context, f, QStringLiteral("涨幅"), rt.x(), rt.y() + 5 * rh, rt.width(), rh);
}

void RightMinInfoView::drawFuturesData(GraphicsContext* context, const RectF& rt)
{
    if (!m_staticData || !m_dynamicData)
        return;
    SecurityDynamic& d = *m_dynamicData;
    SecurityStatic* s = &*m_staticData;
    const qreal rh = getFuturesRowHeight();
    const qreal vw = rt.width() - 1;
    const int f = fontsize();
    const int reference = s->totalequity != 0 ? s->totalequity : s->lastclose;
    for (int i = 0; i < 4; ++i) {
        const FuturesFields::Row r = FuturesFields::bidAskRow(d, i, s->type, s->median, reference);
        value(context, f, r.text, r.color, rt.x(), rt.y() + i * rh, vw, rh);
    }
    value(context, f, d.getNewPriceString(true, s), d.getNewPriceColor(s), rt.x(), rt.y() + 4 * rh, vw, rh);
    value(context, f, d.getZFString(s), d.getZFColor(s), rt.x(), rt.y() + 5 * rh, vw, rh);
    const RectF lower(rt.x(), rt.y() + 6 * rh, rt.width(), rh);
    const RectF lowerValues(rt.x(), rt.y() + 6 * rh, rt.width() - 1, rh);
    if (dspType == 4) {
        drawFuturesAsix1(context, lower);
        drawFuturesData1(context, lowerValues);
    } else {
        drawFuturesAsix2(context, lower);
        drawFuturesData2(context, lowerValues);
    }
}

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
        value(context, fontsize(), r.text, r.color, rt.x(), top, rt.width(), rt.height());
    }
}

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
    const qreal rh = getOptionRowHeight();
    for (int i = 0; i < 13; ++i)
        label(context, fontsize(), text(kOptionLabels[i]), rt.x(), rt.y() + i * rh, rt.width(), rh);
}

void RightMinInfoView::drawOptionData(GraphicsContext* context, const RectF& rt)
{
    const qreal rh = getOptionRowHeight();
    const qreal vw = rt.width();
    const int f = fontsize();
    const auto row = [&](int i, const QString& t, const Color& c) {
        value(context, f, t, c, rt.x(), rt.y() + i * rh, vw, rh);
    };
    if (m_staticData) {
        SecurityStatic& s = *m_staticData;
        row(0, s.getStopPriceString(), s.getStopPriceColor());
        row(1, s.getStopFallString(), s.getStopFallColor());
    }
    if (m_dynamicData) {
        SecurityDynamic& d = *m_dynamicData;
        SecurityStatic* s = staticData();
        row(2, d.getAvgPriceString(s), d.getAvgPriceColor());
        row(3, d.getVolumeString(), d.getVolumeColor());
        row(4, d.getCurVolString(), d.getCurVolColorEx());
        row(5, d.getSellString(), d.getSellColor());
        row(6, d.getBuyString(), d.getBuyColor());
        row(7, d.getPositionString(), d.getPositionColor());
    }
    if (m_optionData) {
        OptionList& o = *m_optionData;
        row(8, o.getPriceSensitivityString(), o.getPriceSensitivityColor());
        row(9, o.getPreminumRateString(), o.getPreminumRateColor());
        row(10, o.getLeftExecuteDayString(), o.getLeftExecuteDayColor());
        // The intrinsic value, as the option list's column of that name.
        row(11, o.getInternalValueString(), o.getInternalValueColor());
        row(12, o.getImpliedVolatilivityString(), o.getImpliedVolatilivityColor());
    }
}
