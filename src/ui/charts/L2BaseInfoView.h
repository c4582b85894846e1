#pragma once
// L2BaseInfoView: the narrow column of Level-2 capital figures beside the
// Level-2 minute chart: sell orders and their average price, buy orders and
// their average price, DDX and the order-count difference, in the top six
// of fourteen rows, from the engine's capital record (answer 2930). It
// redraws on that answer and makes no request itself.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

class L2BaseInfoView : public ViewBase {
public:
    L2BaseInfoView(const RectF& frame, ViewBaseController* controller);

    // The rectangle of the last draw.
    [[nodiscard]] RectF rtclient() const { return m_rtclient; }
    void setRtclient(const RectF& rt) { m_rtclient = rt; }
    // rtclient's height / 14, whole points.
    [[nodiscard]] int getRowHeight() const;

    void clearViewData() override;
    void responseCapitalInfo() override;
    void responseUpdate(Timer& timer) override;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawStaticData(GraphicsContext* context, const RectF& rt);
    virtual void drawData(GraphicsContext* context, const RectF& rt);

private:
    RectF m_rtclient;
};
