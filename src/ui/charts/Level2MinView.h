#pragma once
// Level2MinView: the minute chart of the Level-2 page. Price and average
// lines in the top half, volume bars in the next quarter and, in the last
// quarter, one Level-2 pane (0 DDX, 1 order-count difference, 2 buying and
// selling volume) with its captions; a tap (click) on the pane switches to
// the next series and asks the engine for it when it is missing (or, in
// market hours, for its newer minutes). The layout follows the drawn
// rectangle at every draw; the cursor crosses all three panes.
//
// Taps on the pane are ignored while a series is being fetched (isbusy),
// from creation until the first Level-2 answer.
//
// Main thread only.

#include "ui/charts/MinuteL2View.h"

class Level2MinView : public MinuteL2View {
public:
    Level2MinView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] RectF rtL2tech() const { return m_rtL2tech; }
    void setRtL2tech(const RectF& rt) { m_rtL2tech = rt; }
    // 0 DDX, 1 order-count difference, 2 buying and selling volume.
    int techtype = 0;
    bool isbusy = true;
    bool isLoad = true;

    void swicthTech(int tech) override;
    void drawAsix(GraphicsContext* context, const RectF& rt) override;
    // The whole day of the static quote's market, at most 241 items, no
    // margins.
    void drawBuySellVol(GraphicsContext* context, const RectF& r) override;
    void changeL2TechVal() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void changVertCursorFrame(cursorView* cursor) override;
    void setVertCursorArray(cursorView* cursor, bool force) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    void responseLevel2BuySellVol() override;
    void responseLevel2MinDDX() override;
    void responseLevel2MinDiffer() override;
    void responseUpdate(Timer& timer) override;
    void clearViewData() override;
    void reset() override;

    // Sets the layout rectangles from the rectangle being drawn.
    void layout(const RectF& b);
    // What a tap at a point does to the pane (selection aside).
    void tapPane(const PointF& point);

private:
    void level2Answered();

    RectF m_rtL2tech;
};
