#pragma once
// MinuteFullScreenView: the minute chart of the landscape minute screen.
// Price labels stand in their own column on the left, a band is left free
// at the bottom (taller for a Shanghai or Shenzhen stock, whose screen
// shows its Level-2 button there) and the lower pane shows the volume bars
// or one Level-2 series (1 DDX, 2 order-count difference, 3 buying and
// selling volume) with its captions. The layout follows the drawn
// rectangle at every draw. The value panel of the cursor always covers the
// label column.
//
// Main thread only.

#include "ui/charts/MinuteL2View.h"

class MinuteFullScreenView : public MinuteL2View {
public:
    MinuteFullScreenView(const RectF& frame, ViewBaseController* controller);

    // 0 volume bars, 1 DDX, 2 order-count difference, 3 buying and
    // selling volume; setting it does not redraw (the screen does).
    [[nodiscard]] int getRtVolViewType() const { return switchRtVolView; }
    void setRtVolViewType(int type) { switchRtVolView = type; }
    int switchRtVolView = 0;

    // Height of the free band at the bottom for the engine's current security.
    [[nodiscard]] int bottomBandHeight() const;
    // Sets the layout rectangles from the rectangle being drawn.
    void layout(const RectF& b);

    void changeL2TechVal() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawAsix(GraphicsContext* context, const RectF& rt) override;
    void drawLeftText(GraphicsContext* context, const RectF& rt) override;
    void showFloatPannel(int index) override;
    void clearViewData() override;
    void responseLevel2MinDDX() override;
    void responseLevel2BuySellVol() override;
    void responseLevel2MinDiffer() override;

private:
    // Shows the caption strip and fills it for the lower pane, or hides it.
    void showCaptions();
};
