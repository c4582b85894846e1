/*
 * Paints a two-column table of quote figures, ten rows of label and value pairs, for the current
 * security. The labels and rules depend only on the rectangle, so they are kept in a layer, while
 * the values are read from the market engine's records on every paint and drawn on top. Both parts
 * take their positions from metrics(), which keeps values beside their labels. After a reset() one
 * paint shows the labels alone, unless a new dynamic quote arrives before it.
 */
#include "ui/charts/PanKouView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include <algorithm>
#include <limits>

using namespace ChartStyle;

namespace {

// The position in this table is the row number that drawData() uses for the values, so the two
// must change together, along with the separator rows in drawAsix().
const char16_t* const kPanKouLabels[10][2] = {
    {u"最新:", u"均价:"}, {u"涨跌:", u"涨幅:"}, {u"今开:", u"昨收:"}, {u"总手:", u"现手:"},
    {u"换手:", u"振幅:"}, {u"总额:", u"量比:"}, {u"内盘:", u"外盘:"}, {u"总市值:", u"流通:"},
    {u"最高:", u"最低:"}, {u"涨停:", u"跌停:"},
};

// newprice x (shares / 10000) / 100 as a whole number; out-of-range
// products (garbage counts) stop at the int range.
int marketValue(int newprice, qint64 shares)
{
    const double v = double(float(newprice)) * (double(shares) / 10000) / 100;
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined in C++. The cast then drops the fraction: a price of 1000 and 50,000,000 shares
    // give 1000 * 5000 / 100 = 50000.
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

PanKouView::PanKouView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setFontsize(14);
}

void PanKouView::reset()
{
    // Only marks the values as stale; the engine's records are left as they are, and drawRect()
    // leaves the values out once.
    isClearData = true;
    setNeedsDisplay();
}

void PanKouView::responseSecurityDynamic()
{
    // The answer for the security shown: a reset waiting for its paint
    // must not hide it (the paints coalesce into one).
    isClearData = false;
    setNeedsDisplay();
}

PanKouView::Metrics PanKouView::metrics(const RectF& rt) const
{
    const int f = fontsize();
    const qreal fw = UtilView::GetSysFontWidth(f);
    Metrics m;
    m.rowHeight = UtilView::GetSysFontHeight2(f);
    // With a width of 344 and fw = 8 a column is 160 wide, labels start at 12 and 172, values at
    // 40 and 200, and a value has 120 to itself. A label longer than 3.5 character widths would
    // run into its value.
    m.columnWidth = (rt.width() - 3 * fw) * 0.5;
    m.labelX[0] = 1.5 * fw;
    m.labelX[1] = m.columnWidth + 1.5 * fw;
    m.valueX[0] = 5 * fw;
    m.valueX[1] = m.columnWidth + 5 * fw;
    m.valueWidth = m.columnWidth - 5 * fw;
    return m;
}

void PanKouView::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (ChartLayer::usable(context)) {
        // prepare() stands first in the condition so that it runs on every layered paint. The
        // rectangle is compared as well because the drawing depends on it.
        if (!m_frameLayer.prepare(context, rect) || m_frameRect != rect) {
            m_frameLayer.redraw([&](GraphicsContext& layer) { drawAsix(&layer, rect); });
            m_frameRect = rect;
        }
        m_frameLayer.drawInto(context);
    } else {
        drawAsix(&context, rect);
    }
    if (!isClearData)
        drawData(&context, rect);
    // The flag lasts for a single paint, so the next one draws the values again even if no new
    // answer has come.
    isClearData = false;
}

void PanKouView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const Metrics m = metrics(rt);
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + 1, rt.width() - 1, rt.height() - 2), kGrid);
    // Rules follow the third, sixth and eighth rows: with rows 20 high they lie 61, 121 and 161
    // below the top.
    for (const int rows : {3, 6, 8}) {
        const qreal y = rt.y() + 1 + rows * m.rowHeight;
        ChartStyle::line(context, rt.x(), y, rt.x() + rt.width() - 1, y, true);
    }
    for (int k = 0; k < 10; ++k) {
        for (int side = 0; side < 2; ++side) {
            ChartText::draw(context, false, fontsize(), true, QString::fromUtf16(kPanKouLabels[k][side]),
                            RectF(m.labelX[side], rt.y() + k * m.rowHeight, m.columnWidth, m.rowHeight),
                            TextAlignment::Left, kWhite);
        }
    }
}

void PanKouView::drawData(GraphicsContext* context, const RectF& rt)
{
    DataEngine* e = DataEngine::Instance();
    const Metrics m = metrics(rt);
    const int f = fontsize();
    const auto cell = [&](int side, qreal top, const QString& text, const Color& color) {
        ChartText::draw(context, false, f, true, text, RectF(m.valueX[side], top, m.valueWidth, m.rowHeight),
                        TextAlignment::Left, color);
    };
    SecurityStatic* s = e->securitystaticlist.get();
    SecurityDynamic* d = e->securitydynamiclist.get();
    // These rows mix both quotes, so they stay empty until both records exist.
    if (s && d) {
        const auto row = [&](int k, const QString& lt, const Color& lc, const QString& rt_, const Color& rc) {
            cell(0, rt.y() + k * m.rowHeight, lt, lc);
            cell(1, rt.y() + k * m.rowHeight, rt_, rc);
        };
        row(0, d->getNewPriceString(true), d->getNewStkPriceColor(), d->getAvgPriceString(), d->getAvgPriceColor());
        row(1, d->getZDStkStringEx(), d->getZDStkColor(), d->getZFStkString(), d->getZFStkColor());
        row(2, d->getOpenPriceString(true), d->getOpenStkPriceColor(), s->getLastCloseString(),
            s->getLastCloseColor());
        row(3, d->getVolumeString(), d->getVolumeColor(), d->getCurVolString(), d->getCurVolColor());
        row(4, d->getHSString(), d->getHSColor(), d->getZFFString(), d->getZFFColor());
        row(5, d->getTotalString(), d->getTotalColor(), d->getRatioString(), d->getRatioColor());
        row(6, d->getSellString(), d->getSellColor(), d->getBuyString(), d->getBuyColor());
        // Row 7 is skipped here because its source depends on the security's type, and row 9
        // because it needs the static quote alone.
        row(8, d->getHighPriceString(true), d->getHighStkPriceColor(), d->getLowPriceString(true),
            d->getLowStkPriceColor());
        if (s->type != 0) {
            const qint64 total = Util::convertVal(s->totalequity);
            const qint64 circulating = Util::convertVal(s->yposition);
            const int circulatingValue = marketValue(d->newprice, circulating);
            const Color color = d->getRatioColor();
            const qreal top = rt.y() + 7 * m.rowHeight;
            // A zero share count shows dashes instead of a market value of 0.
            cell(0, top, total == 0 ? QStringLiteral("--") : QString::number(marketValue(d->newprice, total)),
                 color);
            cell(1, top, circulatingValue == 0 ? QStringLiteral("--") : QString::number(circulatingValue), color);
        }
    }
    // For type 0 row 7 takes its amounts from the breadth record instead of share counts. It
    // stands outside the block above because it does not need the dynamic quote.
    if (s && s->type == 0 && e->updowninfo) {
        UpDownInfo& u = *e->updowninfo;
        cell(0, 7 * m.rowHeight, u.getQMarketAmountString(), u.getQMarketAmountColor());
        cell(1, 7 * m.rowHeight, u.getMarketAmountString(), u.getMarketAmountColor());
    }
    if (s) {
        cell(0, 9 * m.rowHeight, s->getStopPriceString(), s->getStopPriceColor());
        cell(1, 9 * m.rowHeight, s->getStopFallString(), s->getStopFallColor());
    }
}
