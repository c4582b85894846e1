#pragma once
// RightMinInfoView: the narrow quote panel right of the minute chart on the
// security detail screen. One view shows one of eight displays, chosen by
// dspType:
//   0 bid/ask levels            4, 5 the two futures field sets
//   1 handicap fields           6 option fields
//   2 latest ticks              7 Hong Kong: best bid/ask over the ticks
//   3 index fields with advance/flat/decline counts
// It answers no market callback: the owning screen pushes copies of the
// records to show (the setters copy; a null record clears the field), sets
// dspType and asks for a redraw. Displays 0, 1, 2, 6 and 7 leave a title
// band of titleHeight points empty at the top, where the screen lays its
// display buttons. A one-finger tap below the band is reported to the
// delegate, which switches the display.
//
// Every text is a record getter's or a fixed label; nothing is formatted or
// cached here beyond the frame and labels of the current display, which are
// kept in a layer between paints. The order-book displays are in
// RightMinInfoView.cpp, the field displays in RightMinInfoViewFields.cpp.
//
// Main thread only.

#include "market/model/BuySellData.h"
#include "market/model/OptionList.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityMinData.h"
#include "market/model/SecurityStatic.h"
#include "market/model/UpDownInfo.h"
#include "ui/charts/ChartLayer.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QList>

#include <optional>

class RightMinInfoView;

// Receives the panel's taps; not owned by the panel.
class RightMinInfoViewDelegate {
public:
    virtual ~RightMinInfoViewDelegate() = default;
    // The panel, its display type and the tap point in its coordinates.
    virtual void RightMinvInfoViewClick(RightMinInfoView* view, int dspType, const PointF& location)
    {
        Q_UNUSED(view);
        Q_UNUSED(dspType);
        Q_UNUSED(location);
    }
};

class RightMinInfoView : public ViewBase {
public:
    RightMinInfoView(const RectF& frame, ViewBaseController* controller);
    ~RightMinInfoView() override;

    // ----- records shown (copies; nullptr when not set)
    [[nodiscard]] SecurityStatic* staticData() { return opt(m_staticData); }
    void setStaticData(const SecurityStatic* data) { assign(m_staticData, data); }
    [[nodiscard]] SecurityDynamic* dynamicData() { return opt(m_dynamicData); }
    void setDynamicData(const SecurityDynamic* data) { assign(m_dynamicData, data); }
    [[nodiscard]] OptionList* optionData() { return opt(m_optionData); }
    void setOptionData(const OptionList* data) { assign(m_optionData, data); }
    // Ticks in the order of the engine's answer.
    [[nodiscard]] QList<SecurityMinDataItem>* priceVolData() { return opt(m_priceVolData); }
    void setPriceVolData(const QList<SecurityMinDataItem>* data) { assign(m_priceVolData, data); }
    [[nodiscard]] BuySellData* buySellData() { return opt(m_buySellData); }
    void setBuySellData(const BuySellData* data) { assign(m_buySellData, data); }
    [[nodiscard]] UpDownInfo* upDownInfoData() { return opt(m_upDownInfoData); }
    void setUpDownInfoData(const UpDownInfo* data) { assign(m_upDownInfoData, data); }

    [[nodiscard]] RightMinInfoViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(RightMinInfoViewDelegate* delegate) { m_delegate = delegate; }

    int dspBSVCount = 10;       // rows of the bid/ask area
    int dspBSDetailCount = 12;  // rows of the tick area
    int dspType = 0;
    int titleHeight = 0;
    [[nodiscard]] RectF rtclient() const { return m_rtclient; }
    void setRtclient(const RectF& rt) { m_rtclient = rt; }

    // Empties the six records and redraws (labels only).
    void clearViewData() override;
    // Back to display 0; no redraw.
    void reset() override;
    // Drops the kept frame and labels: the next paint draws them anew.
    void invalidateLayers() { m_frameLayer.invalidate(); }

    // ----- geometry, from rtclient
    [[nodiscard]] float getBSVRowHeight() const;
    [[nodiscard]] float getBSDetailHeadHeight() const;
    [[nodiscard]] float getBSdetailVRowHeight() const;
    [[nodiscard]] float getBSVOneColWidth() const;
    [[nodiscard]] float getPanRowHeight() const;
    [[nodiscard]] float getFuturesRowHeight() const;
    [[nodiscard]] float getOptionRowHeight() const;
    // 0 bid/ask rows, 2 tick rows, otherwise handicap rows.
    [[nodiscard]] float getRowHeight(int kind) const;
    // Tick rows that fit in r under the header.
    [[nodiscard]] int calcBSDetailVCanDrawCount(const RectF& r) const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawAsix(GraphicsContext* context, const RectF& rt, int type);
    void drawData(GraphicsContext* context, const RectF& rt, int type);

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // ----- the displays' steps
    virtual void drawBSVAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawBSVData(GraphicsContext* context, const RectF& rt);
    virtual void drawPanAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawPanData(GraphicsContext* context, const RectF& rt);
    virtual void drawBSDetailAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawBSDetailData(GraphicsContext* context, const RectF& rt);
    virtual void drawIndexAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawIndexData(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesData(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesAsix1(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesData1(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesAsix2(GraphicsContext* context, const RectF& rt);
    virtual void drawFuturesData2(GraphicsContext* context, const RectF& rt);
    virtual void drawOptionAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawOptionData(GraphicsContext* context, const RectF& rt);
    virtual void drawHKStocksAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawHKStocksData(GraphicsContext* context, const RectF& rt);

    // Lowest size the Hong Kong tick volumes shrink to before the text is
    // shortened instead.
    static constexpr int kMinVolumeFontSize = 6;

private:
    template <typename T>
    static T* opt(std::optional<T>& field)
    {
        return field ? &*field : nullptr;
    }
    template <typename T>
    static void assign(std::optional<T>& field, const T* data)
    {
        if (data)
            field = *data;
        else
            field.reset();
    }
    // Whether this display has the title band.
    [[nodiscard]] static bool hasTitleBand(int type);
    // A level's price (left) and volume (right) in the box.
    void drawLevel(GraphicsContext* context, BuySellItem& item, const RectF& box);
    // The nine lower futures rows of a set: labels, or values.
    void drawFuturesLower(GraphicsContext* context, const RectF& rt, int set, bool values);
    // The latest ticks that fit in `room`, the first row at `top`; the Hong
    // Kong display steps whole rows 5 points lower and fits its volumes.
    void drawTickList(GraphicsContext* context, const RectF& rt, const RectF& room, qreal top, bool hongKong);
    // One tick row of displays 2 and 7 (volume size given).
    void drawTickRow(GraphicsContext* context, SecurityMinDataItem& item, qreal x, qreal top, qreal rowHeight,
                     qreal halfWidth, int volumeFontSize);

    std::optional<SecurityStatic> m_staticData;
    std::optional<SecurityDynamic> m_dynamicData;
    std::optional<OptionList> m_optionData;
    std::optional<QList<SecurityMinDataItem>> m_priceVolData;
    std::optional<BuySellData> m_buySellData;
    std::optional<UpDownInfo> m_upDownInfoData;
    RightMinInfoViewDelegate* m_delegate = nullptr;
    RectF m_rtclient;

    struct FrameKey {
        RectF rect;
        int type = -1;
        int fontsize = 0;
        int bsvCount = 0;
        int detailCount = 0;
        bool operator==(const FrameKey&) const = default;
    };
    ChartLayer m_frameLayer;
    FrameKey m_frameKey;
};
