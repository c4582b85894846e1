/*
 * Shows one security row as texts, colours and an arrow state, and answers with neutral values
 * while no row is set. Names, prices and percentages are passed on from the held StockList, while
 * the price change and the net capital flow are worked out here from its raw numbers. The flow's
 * label, size and colour all rest on dailyNetFlow, so they agree on its direction.
 */
#include "market/model/INFO_ITEM_ROW.h"

#include "util/Util.h"

#include <algorithm>
#include <climits>

namespace {

using namespace colors;
// Falls and outflows in this class use this shade instead of the shared kGreen.
constexpr Color kInfoGreen{0.043f, 0.8f, 0.043f, 1.0f};
constexpr Color kGrey{0.827451f, 0.866667f, 0.905882f, 1.0f};
constexpr int kChangeWidth = 12;
} // namespace

QString INFO_ITEM_ROW::getIndexNameString() const
{
    return stocklistData ? stocklistData->getStockNameString() : QString();
}

Color INFO_ITEM_ROW::getIndexNameColor() const
{
    return stocklistData ? kCodeYellow : kGrey;
}

QString INFO_ITEM_ROW::getStockCodeString() const
{
    return stocklistData ? stocklistData->getStockCodeString() : QString();
}

Color INFO_ITEM_ROW::getStockCodeColor() const
{
    return stocklistData ? kCodeYellow : kGrey;
}

QString INFO_ITEM_ROW::getNewPrice()
{
    return stocklistData ? stocklistData->getNewPriceString() : QString();
}

QString INFO_ITEM_ROW::getAmountString()
{
    return stocklistData ? stocklistData->getAmountString(0) : QString();
}

QString INFO_ITEM_ROW::getZDString()
{
    if (!stocklistData)
        return QString();
    const qint64 n = stocklistData->newprice;
    const qint64 c = stocklistData->lastcloseprice;
    // Tested before equality, so a row whose two prices are both 0 shows "--" and not "0.00".
    if (n == 0)
        return QStringLiteral("--");
    if (n == c)
        return QStringLiteral("0.00");
    // In 64 bits: two extreme prices differ by more than an int holds.
    const qint64 diff = n < 1 ? 0 : std::min<qint64>(n > c ? n - c : c - n, INT_MAX);
    const QString v = Util::FormatPrice(static_cast<int>(diff), kChangeWidth, stocklistData->bit);
    // The formatted size carries no sign, so it is added here: 950 against a close of 1000 formats
    // 50 and puts "-" in front.
    return (n < c ? u'-' : u'+') + v;
}

QString INFO_ITEM_ROW::getZFString()
{
    return stocklistData ? stocklistData->getZFString() : QString();
}

QString INFO_ITEM_ROW::getZFStringWithUnit()
{
    return stocklistData ? stocklistData->getZFStringWithUnit() : QString();
}

QString INFO_ITEM_ROW::getZFStringWithUnitEx()
{
    return stocklistData ? stocklistData->getZFStringWithUnitEx() : QString();
}

Color INFO_ITEM_ROW::getZFStringColor() const
{
    if (!stocklistData)
        return kGrey;
    // Widened before subtracting, because the difference of two ints can overflow an int.
    const qint64 diff = qint64(stocklistData->newprice) - qint64(stocklistData->lastcloseprice);
    if (diff >= 1)
        return kRed;
    return diff == 0 ? kGrey : kInfoGreen;
}

qint64 INFO_ITEM_ROW::dailyNetFlow() const
{
    // Both amounts are packed, so each must be unpacked before the subtraction.
    return stocklistData ? Util::convertVal(stocklistData->jeDay) - Util::convertVal(stocklistData->jeDayOut) : 0;
}

QString INFO_ITEM_ROW::getlczLabelString() const
{
    if (!stocklistData)
        return QString();
    // A flow of exactly 0 counts as an inflow, here and in getLCZStringColor.
    return dailyNetFlow() < 0 ? QStringLiteral("净流出 :") : QStringLiteral("净流入 :");
}

QString INFO_ITEM_ROW::getLCZString() const
{
    if (!stocklistData)
        return QString();
    const qint64 flow = dailyNetFlow();
    // The sign is dropped because the label already tells the direction.
    return Util::FormatAmount(flow < 0 ? -flow : flow);
}

Color INFO_ITEM_ROW::getLCZStringColor() const
{
    if (!stocklistData)
        return kGrey;
    return dailyNetFlow() < 0 ? kInfoGreen : kRed;
}

int INFO_ITEM_ROW::getArrowImaViewState() const
{
    if (!stocklistData)
        return -1;
    const int n = stocklistData->newprice;
    const int c = stocklistData->lastcloseprice;
    if (n > c)
        return 1;
    // Equal prices give the same -1 as a missing row, so callers cannot tell the two apart by this
    // value.
    return n == c ? -1 : 0;
}
