#pragma once
// WTcustomerLabelCell: a cell of two labels, left and right (mRigthLabel,
// spelled so), both bold 16 on a clear background with an empty frame until
// the screen sets one: the market side's customerLabelCell, whose memo and
// button stay empty and hidden here, made with the frame the screen gives.
// Each setter changes the one property it names, except
// setRightLabelText, which also right-aligns the label.
//
// Main thread only.

#include "ui/shell/customerLabelCell.h"

class WTcustomerLabelCell : public customerLabelCell {
public:
    WTcustomerLabelCell(const RectF& frame, const QString& reuseIdentifier);
};
