/*
 * Scales one stock's raw integers into short display texts, with the contribution, compared
 * against zero, colouring both figures, so a rising stock that drags on the index shows in the
 * falling colour.
 */
#include "market/model/IndexGXItem.h"

#include "util/Util.h"

namespace {

using namespace colors;
} // namespace

Color IndexGXItem::getCodeColor() const
{
    return kWhite;
}

Color IndexGXItem::getNameColor() const
{
    return kOrange;
}

QString IndexGXItem::getBitString()
{
    strbit = Util::FormatDStr(static_cast<float>(bit) / 100.0f, 5, 2);
    return strbit;
}

Color IndexGXItem::getBitColor() const
{
    return Util::getColorFromPrice(bit, 0);
}

QString IndexGXItem::getValueString()
{
    strvalue = Util::FormatPer(static_cast<float>(value) / 10000.0f);
    return strvalue;
}

Color IndexGXItem::getValueColor() const
{
    return getBitColor();
}
