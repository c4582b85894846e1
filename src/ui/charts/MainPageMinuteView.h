#pragma once
// MainPageMinuteView: the small minute chart of the home page: the security
// chosen in the home-page list over a background picture, with a two-line
// heading (name, price, volume; code, change), three price labels, the
// price and average lines and the trading day's start and end times. No
// volume bars, no cursor, no value panel: a tap goes to the attached
// operation (the home page's screen).
//
// The scales and lines are MinuteView's. Minute answers are taken only
// while bUpdate is set (the home page sets it while it is shown); until
// then the chart keeps what it last drew.
//
// Main thread only.

#include "ui/charts/MinuteView.h"

class MainPageMinuteView : public MinuteView {
public:
    MainPageMinuteView(const RectF& frame, ViewBaseController* controller);

    // Minute answers are handled only while set; clear at creation.
    bool bUpdate = false;

    void responseSecurityMinVal() override;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawTopText(GraphicsContext* context, const RectF& rt) override;
    void drawLeftText(GraphicsContext* context, const RectF& rt) override;
    void drawAsix(GraphicsContext* context, const RectF& rt) override;
    void drawBottomText(GraphicsContext* context, const RectF& rt) override;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    static const QString kBackgroundImage;  // "MAINPAGEBG.png"

private:
    ChartLayer m_backLayer;
    RectF m_backRect;
};
