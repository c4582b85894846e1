#pragma once
// PanKouView: the handicap grid at the top of the handicap screen: twenty
// quote fields of the current security in two columns of ten rows, a white
// label and its value each. It reads the market engine's current static
// quote, dynamic quote and breadth record itself and redraws on every
// dynamic quote. After creation and after reset() the next draw shows the
// labels only.
//
// Main thread only.

#include "ui/charts/ChartLayer.h"
#include "ui/shell/ViewBase.h"

class PanKouView : public ViewBase {
public:
    PanKouView(const RectF& frame, ViewBaseController* controller);

    // Set: the next draw shows labels only.
    bool isClearData = true;

    void reset() override;
    void responseSecurityDynamic() override;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawData(GraphicsContext* context, const RectF& rt);

    // Grid metrics for the view's font size.
    struct Metrics {
        qreal rowHeight = 0;    // rh
        qreal columnWidth = 0;  // cw
        qreal labelX[2] = {0, 0};
        qreal valueX[2] = {0, 0};
        qreal valueWidth = 0;   // vw
    };
    [[nodiscard]] Metrics metrics(const RectF& rt) const;

private:
    ChartLayer m_frameLayer;
    RectF m_frameRect;
};
