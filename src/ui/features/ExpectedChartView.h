#pragma once
// ExpectedChartView: the consensus-forecast chart of one stock. Three lines
// over one time axis: the consensus earnings per share for the current year
// ("mgsy2012", yellow) and the next year ("mgsy2013", cyan) on the left
// scale "收益(元)", and the share price (white) on the right scale
// "股价(元)"; a three-item legend above and three dates underneath.
//
// The forecast detail screen fetches the chart document and hands the view
// plain arrays (setChartDocument does the reading); the view requests
// nothing. Each point is a dictionary with "income" (a number) and "date"
// (a text). Both scales always include 0. Main thread only.
#include "ui/shell/ViewBase.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <optional>

class ExpectedChartView : public ViewBase {
public:
    ExpectedChartView(const RectF& frame, ViewBaseController* controller);

    // Each setter keeps a copy; std::nullopt (nil) unsets it.
    void setMgsy2012Ary(const std::optional<QVariantList>& points);
    void setMgsy2013Ary(const std::optional<QVariantList>& points);
    void setStockpriceAry(const std::optional<QVariantList>& points);
    void setMgsy2012Str(const std::optional<QString>& text);
    void setMgsy2013Str(const std::optional<QString>& text);
    void setStockpriceStr(const std::optional<QString>& text);
    [[nodiscard]] const std::optional<QVariantList>& mgsy2012Ary() const { return m_mgsy2012Ary; }
    [[nodiscard]] const std::optional<QVariantList>& mgsy2013Ary() const { return m_mgsy2013Ary; }
    [[nodiscard]] const std::optional<QVariantList>& stockpriceAry() const { return m_stockpriceAry; }
    [[nodiscard]] const std::optional<QString>& mgsy2012Str() const { return m_mgsy2012Str; }
    [[nodiscard]] const std::optional<QString>& mgsy2013Str() const { return m_mgsy2013Str; }
    [[nodiscard]] const std::optional<QString>& stockpriceStr() const { return m_stockpriceStr; }

    // Takes a chart document: the arrays under "mgsy2012", "mgsy2013" and
    // "stockprice" (each only when it is an array; otherwise unset) and the
    // legend texts under the same keys of the first element of
    // "description" (only texts). Anything that is not a dictionary unsets
    // everything.
    void setChartDocument(const QVariant& document);

    // All three point arrays are set and not empty.
    [[nodiscard]] bool isNeedUpate() const;
    // Unsets the six properties and redraws.
    void clearViewData() override;

    // Recomputes the scales from the arrays.
    void getMgsyPriceMaxMin();
    [[nodiscard]] float maxMgsy() const { return m_maxMgsy; }
    [[nodiscard]] float minMgsy() const { return m_minMgsy; }
    [[nodiscard]] float maxPrice() const { return m_maxPrice; }
    [[nodiscard]] float minPrice() const { return m_minPrice; }

    // Layout, set once at creation.
    [[nodiscard]] RectF rtTagNote() const { return m_rtTagNote; }
    [[nodiscard]] RectF rtTitleNote() const { return m_rtTitleNote; }
    [[nodiscard]] RectF rtLeftText() const { return m_rtLeftText; }
    [[nodiscard]] RectF rtRightText() const { return m_rtRightText; }
    [[nodiscard]] RectF rtRExpected() const { return m_rtRExpected; }
    [[nodiscard]] RectF rtBottomText() const { return m_rtBottomText; }

    static const QColor yclr;
    static const QColor bclr;
    static const QColor wclr;

    // The screen x of point i of n on a line drawn in rt.
    [[nodiscard]] static qreal pointX(const RectF& rt, int i, int n);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawAsix(GraphicsContext* context, const RectF& rt);
    void drawTagNote(GraphicsContext* context, const RectF& rt);
    void drawTitleNote(GraphicsContext* context, const RectF& rt);
    void drawLeftText(GraphicsContext* context, const RectF& rt);
    void drawRightText(GraphicsContext* context, const RectF& rt);
    void drawBottomText(GraphicsContext* context, const RectF& rt);
    void drawMgsy2012Line(GraphicsContext* context, const RectF& rt);
    void drawMgsy2013Line(GraphicsContext* context, const RectF& rt);
    void drawPriceLine(GraphicsContext* context, const RectF& rt);

private:
    void drawScaleLabels(GraphicsContext* context, const RectF& rt, float maxValue, float minValue,
                         qreal boxX, qreal boxWidth, TextAlignment alignment);
    void drawIncomeLine(GraphicsContext* context, const RectF& rt, const std::optional<QVariantList>& points,
                        float maxValue, float minValue, const QColor& color);

    std::optional<QVariantList> m_mgsy2012Ary;
    std::optional<QVariantList> m_mgsy2013Ary;
    std::optional<QVariantList> m_stockpriceAry;
    std::optional<QString> m_mgsy2012Str;
    std::optional<QString> m_mgsy2013Str;
    std::optional<QString> m_stockpriceStr;
    float m_maxMgsy = 0;
    float m_minMgsy = 0;
    float m_maxPrice = 0;
    float m_minPrice = 0;
    RectF m_rtTagNote;
    RectF m_rtTitleNote;
    RectF m_rtLeftText;
    RectF m_rtRightText;
    RectF m_rtRExpected;
    RectF m_rtBottomText;
};
