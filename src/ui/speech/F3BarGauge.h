#pragma once
// F3BarGauge: a level gauge of numBars stacked bars, lit from the bottom up
// to value (0 to 1). Bars above warnThreshold take the warning colour, above
// dangerThreshold the danger colour; unlit bars are drawn dim. With the lit
// effect off the lit bars are flat and the unlit ones are left out.

#include "platform/ui/View.h"
#include "ui/shell/Palette.h"

class F3BarGauge : public View {
public:
    explicit F3BarGauge(const RectF& frame = RectF());

    [[nodiscard]] float value() const { return m_value; }
    // Held to 0..1.
    void setValue(float value);
    [[nodiscard]] int numBars() const { return m_numBars; }
    void setNumBars(int bars);
    [[nodiscard]] bool litEffect() const { return m_litEffect; }
    void setLitEffect(bool lit);
    void setNormalBarColor(const QColor& color);
    void setWarningBarColor(const QColor& color);
    void setDangerBarColor(const QColor& color);
    void setOuterBorderColor(const QColor& color);
    void setInnerBorderColor(const QColor& color);
    [[nodiscard]] QColor normalBarColor() const { return m_normal; }
    [[nodiscard]] QColor warningBarColor() const { return m_warning; }
    [[nodiscard]] QColor dangerBarColor() const { return m_danger; }
    [[nodiscard]] QColor outerBorderColor() const { return m_outer; }
    [[nodiscard]] QColor innerBorderColor() const { return m_inner; }
    // Bars lit at the current value.
    [[nodiscard]] int litBars() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

    float warnThreshold = 0.6f;
    float dangerThreshold = 0.8f;

private:
    float m_value = 0;
    int m_numBars = 10;
    bool m_litEffect = true;
    QColor m_normal{palette::kGaugeNormal};
    QColor m_warning{palette::kGaugeWarning};
    QColor m_danger{palette::kGaugeDanger};
    QColor m_outer{palette::kGaugeOuter};
    QColor m_inner{palette::kGaugeInner};
};
