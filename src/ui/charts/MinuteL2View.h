#pragma once
// MinuteL2View: a minute chart (MinuteView) with the Level-2 panes that the
// Level-2 chart and the landscape chart draw under the price area: the
// per-minute DDX, the per-minute order-count difference ("单数差") and the
// per-minute buying and selling volume ("总买" / "总卖"), each with its
// captions in a strip (L2TechView) across the top of the pane.
//
// The series are the market engine's l2MinDDXList, l2MinDifferList and
// level2minbuysellvollist, index-aligned with the minute series; the
// captions fall back to the day's capital record (capitalinfoitem).
//
// A pane draws at most one value per point of the day (N), so a longer
// series never leaves it; its zero line divides the pane by the share of
// the largest positive value in the whole span (one sign: the zero line at
// the bottom or top edge; all zero: the middle), and no value is mapped
// against an empty range.
//
// Main thread only.

#include "ui/charts/MinuteView.h"

class L2TechView;

class MinuteL2View : public MinuteView {
public:
    MinuteL2View(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] L2TechView* l2TechView() const { return m_techView; }

    // ----- pane drawings (pane rectangle r)
    virtual void drawMinDDX(GraphicsContext* context, const RectF& r);
    virtual void drawVolDiff(GraphicsContext* context, const RectF& r);
    // Buying (red) and selling (green) volume as two polylines over the
    // day's N points.
    virtual void drawBuySellVol(GraphicsContext* context, const RectF& r);

    // ----- captions
    virtual void drawMinDDXText();
    virtual void drawVolDiffText();
    virtual void drawBuySellText();
    void setL2TechVal(int fontsize, const QString& strVal1, const QColor& clr1, const QString& strVal2,
                      const QColor& clr2);
    [[nodiscard]] QString getMinDDX() const;
    [[nodiscard]] QString getVolDiff() const;
    [[nodiscard]] QString getCalc() const;

    // y of the zero line between top and bottom for values from lo to hi.
    // DDX pane: placed by the larger of |hi| and |lo|: for a series of
    // both signs the line lies larger / (|hi| + |lo|) down, whichever sign
    // the larger extreme has, and one above.
    // Without positive values the bars hang from the top (placing the line
    // by the larger magnitude would put it on the bottom and draw nothing);
    // all zero, the middle.
    [[nodiscard]] static float ddxZeroLineY(float top, float bottom, double hi, double lo);
    // Order-count difference pane: placed by the high, |hi| / (|hi| + |lo|)
    // down and one below; all zero, the middle.
    [[nodiscard]] static float differZeroLineY(float top, float bottom, double hi, double lo);

    // Caption font size.
    static constexpr int kCaptionFontSize = 13;

protected:
    // A minute series with an item and a static quote: the chart has data.
    [[nodiscard]] static bool hasMinuteData();
    // The index a caption shows for a series of `count` values: the
    // selected minute, or the last one without a selection or past the end;
    // -1 for an empty series.
    [[nodiscard]] int captionIndex(qsizetype count) const;
    // The buying and selling polylines of the first n items, item i at
    // x0 + i * step.
    void drawBuySellLines(GraphicsContext* context, const RectF& r, int n, qreal x0, qreal step);
    // Bars from the zero line (zeroLine of the pane's top, bottom, high and
    // low), red for v >= 0, green below, width step.
    using ZeroLine = float (*)(float top, float bottom, double hi, double lo);
    void drawPaneBars(GraphicsContext* context, const RectF& r, const QList<double>& values, float top,
                      ZeroLine zeroLine, bool shiftPositives);

private:
    L2TechView* m_techView = nullptr;
};
