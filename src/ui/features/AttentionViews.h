#pragma once
// The three views of the attention screen, over the engine's two attention
// trends (2960 the stock, 2962 its sector; daily points of date, attention
// figure and price):
// - StockAttentionHistogramView: "个股关注度趋势图", the stock's and the
//   sector's attention as bar pairs with the stock's price as a line, the
//   attention scale on the left and the price scale on the right.
// - AttenPlateMinView: "涨幅对比", the stock's and the sector's daily gain
//   on a fixed -10 %..+10 % axis, the sector's name down the left edge.
// - AttentionStockInfoView: the stock's name and code and its attention
//   rank, latest attention figure and latest price.
// The screen asks for the sector's trend before the stock's in one group,
// so the stock's answer finds both. dspType 6 shows the last five days,
// other values (26) the whole series. Main thread only.
#include "ui/shell/ViewBase.h"

#include "market/model/AttentionTrendListItem.h"

#include <QtCore/QList>

class ImageView;
class Label;

class StockAttentionHistogramView : public ViewBase {
public:
    StockAttentionHistogramView(const RectF& frame, ViewBaseController* controller);

    void setDspType(int type);
    [[nodiscard]] int dspType() const { return m_dspType; }
    void responseAttentionTrendStock() override;
    void responseNoData() override { setNeedsDisplay(); }
    // Empties the engine's two trends and redraws.
    void clearViewData() override;
    void reset() override { m_dspType = 6; }

    // Ranges of a trend's window (values of 0 or less ignored).
    void getMaxMinPriceValue(const QList<AttentionTrendListItem>& list, int& maxprice, int& minprice, int& maxatten,
                             int& minatten) const;
    void getMaxMinAttenPlateValue(const QList<AttentionTrendListItem>& list, int& maxatten, int& minatten) const;
    // true: the stock's trend sets the time axis.
    [[nodiscard]] bool stockIsReference() const;

    int pricemaxvalue = 0;
    int priceminvalue = 0;
    int attentionmaxval = 0;
    int attentionminval = 0;
    int plateattentionmaxval = 0;
    int plateattentionminval = 0;

    static const QColor yclr;
    static const QColor bclr;
    static const QColor rclr;
    static const QColor bgclr;

    [[nodiscard]] RectF rtLeftText() const { return m_rtLeftText; }
    [[nodiscard]] RectF rtRightText() const { return m_rtRightText; }
    [[nodiscard]] RectF rtHistogram() const { return m_rtHistogram; }
    [[nodiscard]] RectF rtBottomText() const { return m_rtBottomText; }
    [[nodiscard]] Label* lTitleName() const { return m_lTitleName; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void recomputeRanges();
    void drawAsix(GraphicsContext* context, const RectF& rt);
    void drawTitleNote(GraphicsContext* context, const RectF& rt);
    void drawTagNote(GraphicsContext* context, const RectF& rt);
    void drawHistogram2(GraphicsContext* context, const RectF& rt);
    void drawData(GraphicsContext* context, const RectF& rt, bool stockRef);
    void drawBottomText(GraphicsContext* context, const RectF& rt, const QList<AttentionTrendListItem>& list);
    void drawLeftText(GraphicsContext* context, const RectF& rt);
    void drawRightText(GraphicsContext* context, const RectF& rt);
    [[nodiscard]] int windowStart(int count) const;

    int m_dspType = 6;
    Label* m_lTitleName;
    RectF m_rtTitleName, m_rtTitleNote, m_rtLeftText, m_rtRightText, m_rtHistogram, m_rtBottomText, m_rtTagNote;
};

// One point of the gain comparison.
struct AttenZFItem {
    float stockZF = 0;
    float plateZF = 0;
    int date = 0;
    bool isNOZF = false;  // the series that does not set the axis has this date
};

class AttenPlateMinView : public ViewBase {
public:
    AttenPlateMinView(const RectF& frame, ViewBaseController* controller);

    void setDspType(int type);
    void responseAttentionTrendStock() override;
    void responseNoData() override;
    // Empties the name and the engine's sector trend and name, redraws.
    void clearViewData() override;
    void reset() override { m_dspType = 6; }

    // Rebuilds zfArray from the two trends.
    void setZFValue(const QList<AttentionTrendListItem>& stock, const QList<AttentionTrendListItem>& plate);
    [[nodiscard]] const QList<AttenZFItem>& zfArray() const { return m_zfArray; }
    // true: the stock's trend sets the axis (also for the dates).
    [[nodiscard]] bool stockIsReference(const QList<AttentionTrendListItem>& stock,
                                        const QList<AttentionTrendListItem>& plate) const;
    [[nodiscard]] int startIndex(int count) const;
    [[nodiscard]] qreal pointX(int i, int n) const;

    [[nodiscard]] RectF rtMin() const { return m_rtMin; }
    [[nodiscard]] RectF rtBottomInfo() const { return m_rtBottomInfo; }
    [[nodiscard]] Label* leftLabel() const { return m_leftLabel; }

    static const QColor kStock;
    static const QColor kPlate;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    void rebuild();
    void drawLeftText(GraphicsContext* context, const RectF& rt);
    void drawTopText(GraphicsContext* context, const RectF& rt);
    void drawZFLine(GraphicsContext* context, const RectF& rt);
    void drawBottomText(GraphicsContext* context, const RectF& rt);
    void drawAsix(GraphicsContext* context, const RectF& rt);
    void drawYAsixValue(GraphicsContext* context, const RectF& rt);

    int m_dspType = 6;
    QList<AttenZFItem> m_zfArray;
    bool m_stockRef = true;
    Label* m_leftLabel;
    ImageView* m_imgViewBG;
    RectF m_rtMin, m_rtLeftInfo, m_rtTopInfo, m_rtBottomInfo;
};

class AttentionStockInfoView : public ViewBase {
public:
    AttentionStockInfoView(const RectF& frame, ViewBaseController* controller);

    void responseAttentionTrendStock() override;
    void responseNoData() override;
    void clearViewData() override;

    [[nodiscard]] QString sortIdStr() const { return m_sortIdStr; }
    [[nodiscard]] Label* labelName() const { return m_labelName; }
    [[nodiscard]] Label* labelCode() const { return m_labelCode; }
    [[nodiscard]] RectF rtDetailStatic() const { return m_rtDetailStatic; }
    [[nodiscard]] RectF rtDetailDynamic() const { return m_rtDetailDynamic; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QString m_sortIdStr, m_code, m_name;
    Label* m_labelName;
    Label* m_labelCode;
    RectF m_rtTitle, m_rtDetailStatic, m_rtDetailDynamic;
};
