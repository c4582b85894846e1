/*
 * Formats one row of index statistics for display. Index prices are scaled by the decimal count
 * the caller passes, since the row does not hold one, while the two amounts share a helper that
 * unpacks them first. Every text getter refreshes its own str field, and the colours are fixed,
 * whatever the values.
 */
#include "market/model/ImportantaIndexListItem.h"

#include "util/Util.h"

namespace {

using namespace colors;

constexpr int kIndexPriceWidth = 12;
constexpr int kAmountWidth = 10;
constexpr int kAmountDecimals = 2;

// The unpacked amount keeps only its low 32 bits, as a price with two decimals.
QString packedAmountText(int packed)
{
    const qint64 value = Util::convertVal(packed);
    // Masking in unsigned types picks the low half by bits, whatever the sign. An unpacked
    // 4294967396, which is 2^32 + 100, leaves 100, and the next line formats that as a price of
    // 1.00.
    const int low = static_cast<int>(static_cast<quint32>(static_cast<quint64>(value) & 0xFFFFFFFFu));
    return Util::FormatPrice(low, kAmountWidth, kAmountDecimals);
}

} // namespace

Color ImportantaIndexListItem::getCodeColor() const { return kCodeYellow; }
Color ImportantaIndexListItem::getSampleStkNumColor() const { return kWhite; }
Color ImportantaIndexListItem::getClosePriceColor() const { return kWhite; }
Color ImportantaIndexListItem::getSamplePriceColor() const { return kWhite; }
Color ImportantaIndexListItem::getAmountColor() const { return kWhite; }
Color ImportantaIndexListItem::getAverageColor() const { return kWhite; }
Color ImportantaIndexListItem::getTotalAmountColor() const { return kWhite; }
Color ImportantaIndexListItem::getPercentColor() const { return kWhite; }
Color ImportantaIndexListItem::getPERadioColor() const { return kWhite; }
Color ImportantaIndexListItem::getSortColor() const { return kWhite; }

QString ImportantaIndexListItem::getSampleStkNumString()
{
    strSampleStkNum = Util::FormatVolumeNoUnit(nSampleStkNum);
    return strSampleStkNum;
}

QString ImportantaIndexListItem::getClosePriceString(int dig)
{
    // closePrice is a scaled integer: 312345 with dig 2 stands for 3123.45. A wrong dig shifts the
    // decimal point.
    strClosePrice = Util::FormatPrice(closePrice, kIndexPriceWidth, dig);
    return strClosePrice;
}

QString ImportantaIndexListItem::getSamplePriceString(int dig)
{
    strSamplePrice = Util::FormatPrice(samplePrice, kIndexPriceWidth, dig);
    return strSamplePrice;
}

QString ImportantaIndexListItem::getAmountString()
{
    strAmount = packedAmountText(amount);
    return strAmount;
}

QString ImportantaIndexListItem::getAverageString(int dig)
{
    strAverage = Util::FormatPrice(average, kIndexPriceWidth, dig);
    return strAverage;
}

QString ImportantaIndexListItem::getTotalAmountString()
{
    strTotalAmount = packedAmountText(totalAmount);
    return strTotalAmount;
}

QString ImportantaIndexListItem::getPercentString()
{
    // Dividing as float keeps the fraction: 1234 becomes 0.1234 before it is handed to FormatPer.
    strPercent = Util::FormatPer(static_cast<float>(percent) / 10000.0f);
    return strPercent;
}

QString ImportantaIndexListItem::getPERadioString()
{
    // Zero decimals give a whole number; the float holds ints exactly up to 16,777,216.
    strPERadio = Util::FormatDStr(static_cast<float>(PERadio), kIndexPriceWidth, 0);
    return strPERadio;
}

QString ImportantaIndexListItem::getSortString()
{
    // Uses the same volume formatter as the sample count, not a plain number conversion.
    strSort = Util::FormatVolumeNoUnit(sort);
    return strSort;
}
