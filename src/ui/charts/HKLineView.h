#pragma once
// HKLineView: the K-line chart of the landscape K-line screen. The same
// chart with wider candles (zoom 3), a 30-point top strip, a bottom strip
// of one text line in bold (display type 3), areas 5 points short of the
// right edge, and a value panel over the whole scale column.

#include "ui/charts/KLineView.h"

class HKLineView : public KLineView {
public:
    HKLineView(const RectF& frame, ViewBaseController* controller);

    // As the base, with zoom 3; the buy/sell text and the interaction
    // flag stay as they are.
    void reset(bool all) override;
    using KLineView::reset;

protected:
    float zoomDragShare() const override { return 0.4f; }
    int bottomTextFont() const override { return 14; }
    float bottomTextLeftWidth() const override { return float(rtLeftText().width()); }
};
