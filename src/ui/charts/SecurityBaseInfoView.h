#pragma once
// SecurityBaseInfoView: a self-standing copy of the quote panel's futures
// displays that reads the market engine's current static and dynamic
// quotes: the best ask and bid, the last price and change, and one of two
// sets of nine lower fields, switched by a one-finger touch.
//
// Main thread only.

#include "ui/shell/ViewBase.h"

class SecurityBaseInfoView : public ViewBase {
public:
    SecurityBaseInfoView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] RectF rtclient() const { return m_rtclient; }
    void setRtclient(const RectF& rt) { m_rtclient = rt; }
    // 0: the first lower field set ("涨跌" ... "前结"), 1: the second.
    int nType = 0;

    // The integer part of a fifteenth of rtclient's height.
    [[nodiscard]] int getRowHeight() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rt, int type);
    virtual void drawNormalData(GraphicsContext* context, const RectF& rt);
    virtual void drawData1(GraphicsContext* context, const RectF& rt);
    virtual void drawData2(GraphicsContext* context, const RectF& rt);

    void responseSecurityDynamic() override;
    // Releases the engine's current static and dynamic quotes, so every
    // reader sees none until the next answers; then a redraw.
    void clearViewData() override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;

private:
    void drawLowerRows(GraphicsContext* context, const RectF& rt, int set);

    RectF m_rtclient;
};
