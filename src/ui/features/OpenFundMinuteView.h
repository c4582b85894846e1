#pragma once
// OpenFundMinuteView: the net-value history of one open-end fund, the trend
// page of the fund detail screen: the unit net value (white) and the
// cumulative net value (yellow) on one scale, five value labels on the left,
// the first and last dates underneath, and a cross-hair cursor with a value
// panel (日期 净值 累计) that follows the finger and hides 3 s after it lifts.
//
// Draws from the engine's fund basic information and trend (2310, 2311).
// A trend in which no point has a positive value is shown as no data.
// Main thread only.
#include "ui/shell/ViewBase.h"

#include "platform/RunLoop.h"

class FloatPanelFund;

class OpenFundMinuteView : public ViewBase {
public:
    OpenFundMinuteView(const RectF& frame, ViewBaseController* controller);

    void responseOpenFundTrend() override;
    [[nodiscard]] QString getTitle() const override;
    void reset() override;
    // Drops the engine's fund information and trend, redraws.
    void clearViewData() override;
    void isShowCursor(bool show);
    void showFloatPannel(int index);

    // The scale over the trend; false when no point has a positive value.
    bool getMaxMinPriceValue(int& max, int& min) const;
    // The point under a touch; -1 outside the chart.
    [[nodiscard]] int caclCurSel(const PointF& point) const;
    // The x of point i of n.
    [[nodiscard]] qreal pointX(int i, int n) const;

    [[nodiscard]] int selindex() const { return m_selindex; }
    [[nodiscard]] int prciemaxvalue() const { return m_prciemaxvalue; }
    [[nodiscard]] int priceminvalue() const { return m_priceminvalue; }
    [[nodiscard]] bool hasScale() const { return m_hasScale; }
    [[nodiscard]] FloatPanelFund* floatPanel() const { return m_floatpanel; }
    [[nodiscard]] RectF rtMin() const { return m_rtMin; }
    [[nodiscard]] RectF rtLeftText() const { return m_rtLeftText; }
    [[nodiscard]] RectF rtBottomText() const { return m_rtBottomText; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    void layout();
    [[nodiscard]] bool hasTrend() const;
    void selectAt(const PointF& point);
    void hideCursor();
    void drawAsix(GraphicsContext* context, const RectF& rt);
    void drawLine(GraphicsContext* context, bool cumulative);
    void drawLeftText(GraphicsContext* context, const RectF& rt);
    void drawBottomText(GraphicsContext* context, const RectF& rt);
    void drawCursor(GraphicsContext* context, const RectF& rt);

    RectF m_rtLeftText;
    RectF m_rtBottomText;
    RectF m_rtMin;
    RectF m_rtVol;
    int m_prciemaxvalue = 0;
    int m_priceminvalue = 0;
    bool m_hasScale = false;
    int m_selindex = -1;
    FloatPanelFund* m_floatpanel = nullptr;
    bool m_enableHideCursor = true;
};
