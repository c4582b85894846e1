/*
 * Turns a futures contract's dynamic and static records into rows of label, text and colour, and
 * draws the lines that frame them. The bid and ask rows read the price levels directly, while the
 * lower rows leave formatting and colour to the records' getters. lowerRow takes its label from
 * lowerLabel, which reads the two tables below, so a table position and a case number in lowerRow
 * must name the same field. The functions share no state and can be called in any order.
 */
#include "ui/charts/FuturesFields.h"

#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityStatic.h"
#include "ui/charts/ChartStyle.h"
#include "util/Util.h"

namespace {

// Entry k labels case k of lowerRow for set 1. Moving a label without its case would put it beside
// another field's value.
const char16_t* const kSet1[FuturesFields::kLowerRows] = {u"涨跌", u"均价", u"总手", u"现手", u"持仓",
                                                         u"增仓", u"日增", u"结算", u"前结"};
const char16_t* const kSet2[FuturesFields::kLowerRows] = {u"最高", u"最低", u"昨收", u"振幅", u"量比",
                                                         u"内盘", u"外盘", u"涨停", u"跌停"};

} // namespace

FuturesFields::Row FuturesFields::bidAskRow(const SecurityDynamic& dynamic, int row, int type, int median,
                                            int reference)
{
    // The count of the record is unsigned on the wire; the items it names
    // must also be there.
    const quint32 n = quint32(dynamic.num);
    // n / 2 is the higher of the two indexes used, so this one test covers both. With num = 10 the
    // ask is item 4 and the bid item 5, and at least 6 items are needed. n >= 2 keeps n / 2 - 1
    // from wrapping, and a negative num turns into a huge count that fails the size test.
    const bool present = n >= 2 && qint64(n / 2) < qint64(dynamic.buysellitems.size());
    const bool bid = row >= 2;
    int price = 0;
    int volume = 0;
    if (present) {
        const SecurityDynamicItem& item = dynamic.buysellitems[qsizetype(bid ? n / 2 : n / 2 - 1)];
        price = item.price;
        volume = item.num;
    }
    const Color color = Util::getColorFromPrice(price, reference);
    Row result;
    result.label = row == 0 ? QStringLiteral("卖出") : row == 2 ? QStringLiteral("买入") : QString();
    result.color = color;
    // Without the levels a price row still formats 0, while a volume row shows "--".
    if (row % 2 == 0)
        result.text = Util::FormatPrice(price, Util::GetLenCount(type), median);
    else
        result.text = volume == 0 ? QStringLiteral("--") : QString::number(volume);
    return result;
}

QString FuturesFields::lowerLabel(int set, int row)
{
    // lowerRow asks for the label before its switch, so this check also covers its out-of-range
    // rows: they come back with empty label and text.
    if (row < 0 || row >= kLowerRows)
        return QString();
    // A set other than 1 counts as set 2, the same choice lowerRow makes.
    return QString::fromUtf16(set == 1 ? kSet1[row] : kSet2[row]);
}

FuturesFields::Row FuturesFields::lowerRow(int set, int row, SecurityDynamic& d, SecurityStatic& s,
                                           const SecurityStatic* g)
{
    Row r;
    r.label = lowerLabel(set, row);
    if (set == 1) {
        switch (row) {
        case 0: r.text = d.getZDString(g); r.color = d.getZDColor(g); break;
        case 1: r.text = d.getAvgPriceString(g); r.color = d.getAvgPriceColor(); break;
        case 2: r.text = d.getVolumeString(); r.color = d.getVolumeColorEx(); break;
        case 3: r.text = d.getCurVolString(); r.color = d.getCurVolColorEx(); break;
        case 4: r.text = d.getPositionString(); r.color = d.getPositionColor(); break;
        case 5: r.text = d.getIncStockString(); r.color = d.getIncStockColor(); break;
        case 6: r.text = d.getDayDiffString(g); r.color = d.getDayDiffColor(); break;
        case 7: r.text = d.getSettlementString(g); r.color = d.getSettlementColor(); break;
        case 8: r.text = s.getTotalEquityString(); r.color = s.getTotalEquityColor(); break;
        default: break;
        }
        return r;
    }
    switch (row) {
    case 0: r.text = d.getHighPriceString(true, g); r.color = d.getHighPriceColor(g); break;
    case 1: r.text = d.getLowPriceString(true, g); r.color = d.getLowPriceColor(g); break;
    case 2: r.text = s.getLastCloseString(); r.color = s.getLastCloseColor(); break;
    // The amplitude always takes the security on screen's previous close.
    case 3: r.text = d.getZFFString(nullptr); r.color = d.getZFFColor(); break;
    case 4: r.text = d.getRatioString(); r.color = d.getRatioColor(); break;
    case 5: r.text = d.getSellString(); r.color = d.getSellColor(); break;
    case 6: r.text = d.getBuyString(); r.color = d.getBuyColor(); break;
    case 7: r.text = s.getStopPriceString(); r.color = s.getStopPriceColor(); break;
    case 8: r.text = s.getStopFallString(); r.color = s.getStopFallColor(); break;
    default: break;
    }
    return r;
}

void FuturesFields::drawFrame(GraphicsContext* context, const RectF& rt, qreal rh)
{
    ChartStyle::outline(context, rt);
    const qreal x1 = rt.x() + rt.width() - 1;
    // The line under the first n rows lies at y + 1 + n * rh: with y = 0 and rh = 20 the dashed
    // ones fall at 41, 81 and 221, and the solid one at 121.
    for (const int rows : {2, 4, 11})
        ChartStyle::line(context, rt.x(), rt.y() + 1 + rows * rh, x1, rt.y() + 1 + rows * rh, true);
    ChartStyle::line(context, rt.x(), rt.y() + 1 + 6 * rh, x1, rt.y() + 1 + 6 * rh, false);
}
