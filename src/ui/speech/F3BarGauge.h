#pragma once
// F3BarGauge: a level gauge of numBars stacked bars, lit from the bottom up
// to value (0 to 1). Bars above warnThreshold take the warning colour, above
// dangerThreshold the danger colour; unlit bars are drawn dim. With the lit
// effect off the lit bars are flat and the unlit ones are left out.

#include "platform/ui/View.h"
#include "ui/shell/Palette.h"

#include <array>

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
    // The gauge's colours, by what they colour; a new one redraws.
    enum class Part { NormalBar, WarningBar, DangerBar, OuterBorder, InnerBorder };
    void setColor(Part part, const QColor& color);
    [[nodiscard]] QColor color(Part part) const { return m_colors.at(size_t(part)); }
    void setNormalBarColor(const QColor& color) { setColor(Part::NormalBar, color); }
    void setWarningBarColor(const QColor& color) { setColor(Part::WarningBar, color); }
    void setDangerBarColor(const QColor& color) { setColor(Part::DangerBar, color); }
    void setOuterBorderColor(const QColor& color) { setColor(Part::OuterBorder, color); }
    void setInnerBorderColor(const QColor& color) { setColor(Part::InnerBorder, color); }
    [[nodiscard]] QColor normalBarColor() const { return color(Part::NormalBar); }
    [[nodiscard]] QColor warningBarColor() const { return color(Part::WarningBar); }
    [[nodiscard]] QColor dangerBarColor() const { return color(Part::DangerBar); }
    [[nodiscard]] QColor outerBorderColor() const { return color(Part::OuterBorder); }
    [[nodiscard]] QColor innerBorderColor() const { return color(Part::InnerBorder); }
    // Bars lit at the current value.
    [[nodiscard]] int litBars() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

    float warnThreshold = 0.6f;
    float dangerThreshold = 0.8f;

private:
    float m_value = 0;
    int m_numBars = 10;
    bool m_litEffect = true;
    // By Part.
    std::array<QColor, 5> m_colors{palette::kGaugeNormal, palette::kGaugeWarning, palette::kGaugeDanger,
                                   palette::kGaugeOuter, palette::kGaugeInner};
};
