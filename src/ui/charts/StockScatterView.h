#pragma once
// StockScatterView: a three-row grid of the shares of medium, big and very
// big orders in the current security's buying (red) and selling (green),
// from the market engine's order-size record.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

class StockScatterView : public ViewBase {
public:
    StockScatterView(const RectF& frame, ViewBaseController* controller);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rect);
    virtual void drawData(GraphicsContext* context, const RectF& rect);

    void responseStockScatter() override;
    // Releases the engine's order-size record; no redraw.
    void clearViewData() override;
};
