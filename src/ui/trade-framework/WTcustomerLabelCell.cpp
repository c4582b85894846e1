/*
 * Builds the two-label cell, setting its frame only when not empty.
 */
#include "ui/trade-framework/WTcustomerLabelCell.h"

WTcustomerLabelCell::WTcustomerLabelCell(const RectF& frame, const QString& reuseIdentifier)
    : customerLabelCell(reuseIdentifier)
{
    if (!frame.isEmpty())
        setFrame(frame);
}
