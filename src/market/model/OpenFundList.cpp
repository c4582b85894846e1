/*
 * Builds the cell texts and colours for rows of the open-end and the money-market fund lists. Both
 * row types hold scaled integers and share one decimal count, bit, among their values, so bit must
 * be set before a value getter is called. Texts are rebuilt on every call and stored, whereas
 * colours are fixed except for the change column, which compares the two net values.
 */
#include "market/model/OpenFundList.h"

#include "util/Util.h"

namespace {

using namespace colors;

const Color kNameOrange{0.996f, 0.533f, 0.0f, 1.0f};

constexpr int kStockWidth = 12;   // characters of an open-end list value
constexpr int kMemoryWidth = 5;   // characters of a money-market list value

} // namespace

// --- open-end fund row ---------------------------------------------------------------

Color OpenFundList_Stock::getCodeColor() const
{
    return kCodeYellow;
}

Color OpenFundList_Stock::getNameColor() const
{
    return kNameOrange;
}

QString OpenFundList_Stock::getValueString()
{
    // The integer is scaled by 10^bit: 12345 with bit 4 stands for 1.2345.
    strvalue = Util::FormatPrice(value, kStockWidth, bit);
    return strvalue;
}

Color OpenFundList_Stock::getValueColor() const
{
    return kWhite;
}

QString OpenFundList_Stock::getlastValueString()
{
    strlastvalue = Util::FormatPrice(lastvalue, kStockWidth, bit);
    return strlastvalue;
}

Color OpenFundList_Stock::getlastValueColor() const
{
    return kWhite;
}

QString OpenFundList_Stock::getNumValueString()
{
    strnumvalue = Util::FormatPrice(numvalue, kStockWidth, bit);
    return strnumvalue;
}

Color OpenFundList_Stock::getNumValueColor() const
{
    return kWhite;
}

QString OpenFundList_Stock::getDateString()
{
    // mid(2) drops the century digits, so 20240315 becomes "240315".
    strdate = date > 0 ? QString::number(date).mid(2) : QStringLiteral("--");
    return strdate;
}

Color OpenFundList_Stock::getDateColor() const
{
    return kWhite;
}

QString OpenFundList_Stock::getZFString()
{
    // A zero net value means there is none; without this exit it would be compared with the
    // previous one.
    if (value == 0) {
        strzf = QStringLiteral("--");
        return strzf;
    }
    // Stays 0 when either value is below 1, and FormatPer then writes "--".
    float ratio = 0.0f;
    // lastvalue >= 1 also keeps the divisor away from zero.
    if (lastvalue >= 1 && value >= 1)
        ratio = static_cast<float>(qint64(value) - qint64(lastvalue)) / static_cast<float>(lastvalue);
    strzf = Util::FormatPer(ratio);
    return strzf;
}

Color OpenFundList_Stock::getZFColor() const
{
    // Works on the raw values, so it does not depend on getZFString() having run.
    return Util::getColorFromPrice(value, lastvalue);
}

// --- money-market fund row -----------------------------------------------------------

Color OpenFundList_Memory::getCodeColor() const
{
    return kCodeYellow;
}

Color OpenFundList_Memory::getNameColor() const
{
    return kNameOrange;
}

QString OpenFundList_Memory::getValueString()
{
    strvalue = Util::FormatPrice(value, kMemoryWidth, bit);
    return strvalue;
}

Color OpenFundList_Memory::getValueColor() const
{
    return kWhite;
}

QString OpenFundList_Memory::getLastValueString()
{
    strlastvalue = Util::FormatPrice(lastvalue, kMemoryWidth, bit);
    return strlastvalue;
}

Color OpenFundList_Memory::getLastValueColor() const
{
    return kWhite;
}

QString OpenFundList_Memory::getNumValueString()
{
    strnumvalue = Util::FormatPrice(numvalue, kMemoryWidth, bit);
    return strnumvalue;
}

Color OpenFundList_Memory::getNumValueColor() const
{
    return kWhite;
}

QString OpenFundList_Memory::getVValueString()
{
    strvvalue = Util::FormatPrice(vvalue, kMemoryWidth, bit);
    return strvvalue;
}

Color OpenFundList_Memory::getVValueColor() const
{
    return kWhite;
}

QString OpenFundList_Memory::getDateString()
{
    // Keeps the century, unlike the open-end row: 20240315 stays "20240315".
    strdate = Util::FromInteger(date);
    return strdate;
}

Color OpenFundList_Memory::getDateColor() const
{
    return kWhite;
}
