#pragma once
// KLineView: the candlestick chart of the current security on the detail
// page's K-line page. Five areas, fixed at creation: a legend strip at the
// top, the scale column at the left, the price area (candles with moving
// averages or Bollinger bands), the indicator pane under it and a legend
// strip at the bottom.
//
// It draws only from the market engine's K-line state (the kept bars of the
// current security and period, the indicator calculators over them, the
// ex-rights events) and keeps no market data. For day bars with an
// adjustment mode it writes the ex-rights adjusted copies (eropen ...
// ervol) into the engine's bars before it reads them, so that every later
// reader sees them.
//
// The visible window: `m_offset` newest bars are scrolled out to the right;
// numDraw = price width / slot width slots fit, canDraw of them hold bars.
//
// A finger (the mouse) on a bar shows two cursor lines and a value panel
// over the scale column; lifting it hides them 3 seconds later unless the
// chart is touched again. Two fingers zoom; the screen's scroll buttons
// step through history, and the chart asks the engine for older bars and
// the indicator's external series as the window nears the oldest kept bar.
// On the desktop the wheel (also with Ctrl) zooms one level a notch, a
// mouse drag scrolls, the arrow keys move the cursor and Escape hides it;
// Shift with the wheel, and a sideways wheel, pass to the view around.
// The cursor, zoom and scrolling live in KLineViewCursor.cpp, the
// indicator pane and the legends' state in KLineViewTech.cpp.
//
// drawRect() keeps what it drew in a layer: when only the newest visible
// bar changed (the usual refresh), it redraws the strip of the last slots.
//
// Main thread only.

#include "ui/charts/ChartLayer.h"
#include "ui/charts/CursorChartView.h"

#include <QtCore/QPointer>

#include <memory>
#include <vector>

class FloatPanelEx;
class KLineItem;
namespace kline {
struct PaneRange;
struct Slots;
struct TechPane;
}
class KLineTechTextView;
class Label;
class Timer;

class KLineView : public CursorChartView {
public:
    KLineView(const RectF& frame, ViewBaseController* controller);
    ~KLineView() override;

    // ----- layout (fixed at creation)
    [[nodiscard]] RectF rtKLine() const { return m_rtKLine; }
    void setRtKLine(const RectF& rt) { m_rtKLine = rt; }
    [[nodiscard]] RectF rtTech() const { return m_rtTech; }
    void setRtTech(const RectF& rt) { m_rtTech = rt; }

    // ----- state the screens read and set
    int m_topTextFont = 13;
    int m_offset = 0;        // newest bars scrolled out to the right
    int m_ksize = 1;         // candle body parameter, odd, 1 ... 13
    int m_kItemWidth = 3;    // slot of one bar: m_ksize + 2
    int m_selpos = -1;       // cursor among the visible bars (0 oldest), -1 none
    int maxpricevalue = 0;   // price range, raw units
    int minpricevalue = 0;
    int m_selcycle = 7;      // period code
    int m_seltech = 1;       // indicator code 1 ... 14
    bool isshowfloatinfo = true;
    int m_curERIndex = -1;   // position in the ex-rights list, -1 none
    // Set by the screen after it asked for the newest bars; consumed by the
    // next K-line answer.
    bool isReqDecIndex = false;

    [[nodiscard]] PointF movebeginTouchPosition() const { return m_movebeginTouchPosition; }
    void setMovebeginTouchPosition(const PointF& p) { m_movebeginTouchPosition = p; }
    [[nodiscard]] PointF endTouchPosition() const { return m_endTouchPosition; }
    void setEndTouchPosition(const PointF& p) { m_endTouchPosition = p; }
    [[nodiscard]] float originSpace() const { return m_originSpace; }
    void setOriginSpace(float space) { m_originSpace = space; }
    [[nodiscard]] float AccelerationNum() const { return m_accelerationNum; }
    void setAccelerationNum(float step) { m_accelerationNum = step; }

    // ----- subviews
    [[nodiscard]] FloatPanelEx* floatPanel() const;
    [[nodiscard]] KLineTechTextView* klineTipTxtV() const { return m_klineTipTxtV; }
    [[nodiscard]] KLineTechTextView* klineBottomTxtV() const { return m_klineBottomTxtV; }
    [[nodiscard]] Label* lBSText() const { return m_lBSText; }

    // ----- period, indicator, names
    // Stores the period; neither redraws nor requests.
    void switchCycle(int cycle) { m_selcycle = cycle; }
    // Stores the indicator and redraws.
    void switchKtech(int tech);
    // The top strip's width (the screen's width less its ex-rights button).
    void setDspWidthInKlineTopRect(int width);
    [[nodiscard]] QString getTitle() const override;
    [[nodiscard]] QString getCycleName() const;
    [[nodiscard]] static QString cycleName(int cycle);
    [[nodiscard]] static QString getTechName(int tech);

    // ----- the visible window
    [[nodiscard]] int getNumDraw() const;     // slots in the price area
    [[nodiscard]] int getNumCanDraw() const;  // bars shown
    [[nodiscard]] static int barCount();      // bars the engine keeps
    // Index of the oldest visible bar (may be out of the bars).
    [[nodiscard]] int firstVisibleIndex() const;
    // Slots the oldest visible bar is moved right: scrolled back to the
    // oldest bar with fewer bars than slots.
    [[nodiscard]] int slotShift() const;
    // Start of the slot of visible bar k, and its centre line.
    [[nodiscard]] float slotStart(int k) const;
    [[nodiscard]] int barCenter(int k) const;
    [[nodiscard]] kline::Slots slotLayout() const;
    // Whether the adjusted copies stand in for the raw values.
    [[nodiscard]] bool useERData() const;

    // ----- price range and ex-rights
    // The visible bars' range into max and min (raw units); nothing when
    // the offset is at or past the bar count.
    void getKlineMaxMinValue(int& max, int& min);
    void setERIndex(int date, int type);
    void getERKlineVal(int date, int& open, int& close, int& high, int& low, int& vol, int type);
    // Writes the adjusted copies of bars [from, to] (indexes of the engine's
    // bars), positioning the event index at refIndex first; the bar before
    // `from` gets its adjusted close.
    void adjustBars(int from, int to, int refIndex);

    // ----- drawing steps
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawKLine(GraphicsContext* context, const RectF& rt);
    virtual void drawLeftText(GraphicsContext* context, const RectF& rt);
    // One candle (with its buy/sell and ex-rights marks).
    virtual void drawOneKLine(GraphicsContext* context, int index, int k, float x, int width, int top,
                              int bottom);
    // The indicator pane (KLineViewTech.cpp).
    virtual void drawTech(GraphicsContext* context, const RectF& rt);
    // Volume labels (1, 8) take the maximum as a whole number.
    virtual void drawTechText(GraphicsContext* context, int techtype, double max, double min);
    virtual void drawBS(GraphicsContext* context, int index, float x, int width, int top, int bottom,
                        float yHigh, float yLow);
    virtual void drawBSText();
    // The pane's extremes over the visible bars for the current indicator.
    [[nodiscard]] kline::PaneRange paneRange() const;
    // Line width of a capital-line change tick for a change c.
    [[nodiscard]] static qreal capitalTickWidth(float c);
    // Up to four values of bar `index` that the pane of `tech` draws.
    void paneValues(int tech, int index, float out[4]) const;
    // Copy the chart's state into a legend strip and redraw it.
    virtual void drawTopText();
    virtual void drawBottomText();

    // ----- engine callbacks
    void responseKline() override;
    void responseStockEXRight() override;
    void responseLevel2DDX() override;
    void responseLevel2DDY() override;
    void responseLevel2DDZ() override;
    void responseCapitalLine() override;
    void responseBSPoint() override;

    // ----- cursor, zoom, scrolling (KLineViewCursor.cpp)
    [[nodiscard]] virtual int caclCurSel(const PointF& point) const;
    virtual void isShowCursor(bool show, bool animate);
    virtual void changeCursorView(bool animate);
    virtual void buiderFloatPanel(int type);
    virtual void modifyFloatPanelValue(int type);
    virtual void resetFloatMenuItems();
    virtual void zoomInKLine();
    virtual void zoomOutKLine();
    virtual void drawPrevKline();
    virtual void drawNextKLine();
    virtual void drawPrevPageKline();
    virtual void drawNextPageKline();
    void hideCursor(Timer* timer) override;
    [[nodiscard]] virtual bool getFloatPannelStatus() const;
    void clearViewData() override;
    // reset() of the base: the whole state (reset(true)).
    void reset() override { reset(true); }
    virtual void reset(bool all);
    [[nodiscard]] static float spaceToPoint(const PointF& a, const PointF& b);
    // A horizontal swipe longer than a third of the price width: 6 to the
    // right, 7 to the left, else 999.
    [[nodiscard]] int judgeTouchLeftRightOperation() const;
    // A vertical one-finger drag: zooms and answers true.
    virtual bool judgeTouchMoveBigSmallOperation();
    void zoomKLine();
    // A button tagged 0 ... 4 selects indicator 10 ... 14 and asks for its
    // series.
    void ddeAction(int tag);

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

    // Drops the kept drawing: the next paint draws everything anew.
    void invalidateLayers() { m_layer.invalidate(); }

    // The pinch distance of one zoom level.
    static constexpr float kPinchStep = 15.0f;
    // Bars asked for at once when scrolling back.
    static constexpr int kHistoryPage = 150;

protected:
    // The vertical drag share of HKLineView (0.4) and this view (0.25).
    virtual float zoomDragShare() const { return 0.25f; }
    // The legends' font sizes and left column width (HKLineView: 14 and the
    // scale column's width).
    virtual int bottomTextFont() const { return 13; }
    virtual float bottomTextLeftWidth() const { return 0; }
    // Moves the cursor lines, strips and label to the geometry.
    void placeSubviews(const RectF& cursorArea);
    // The zoom, window and cursor back to the start (with `all` also the
    // indicator and period), candle parameter `ksize`.
    void resetState(bool all, int ksize);

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct DrawKey;
    struct BarSample;

    // The pane's shared values for the current window.
    [[nodiscard]] kline::TechPane techPane(const RectF& rt) const;
    // The indicator panes drawTech chooses between (KLineViewTech.cpp).
    void drawVolumePane(GraphicsContext* context, const kline::TechPane& pane);
    void drawMacdPane(GraphicsContext* context, const kline::TechPane& pane);
    // KDJ, RSI, BIAS, CCI, W&R and DMA: up to three lines.
    void drawLinePane(GraphicsContext* context, const kline::TechPane& pane, int tech);
    // DDX and DDY: bars about the zero line.
    void drawDdxPane(GraphicsContext* context, const kline::TechPane& pane, int tech);
    void drawDdzPane(GraphicsContext* context, const kline::TechPane& pane);
    void drawCapitalPane(GraphicsContext* context, const kline::TechPane& pane);

    void initSubviews();
    // Copies the chart's state into a legend strip and asks it to redraw.
    void shareState(KLineTechTextView* strip) const;
    // Selects visible bar `pos` as a touch would and shows the cursor.
    void selectBar(int pos, bool animate);
    // A scroll step of n bars back (n > 0) or forward (n < 0).
    void scrollBy(int bars);
    // Asks for older bars and the indicator's series before a step back.
    void requestHistory(int canDraw, int count, int previousOffset);
    // The selected bar's engine index, clamped; -1 without bars.
    [[nodiscard]] int selectedIndex() const;
    void placeCursorAfterScroll(bool back);
    void mouseDragScroll(const PointF& location);
    // Asks for the series of indicator 10 ... 14 (nothing for the others).
    static void requestSeries(int tech, const QString& code, int date, int len, bool merge, int type);

    void paintLayer(GraphicsContext& context, const RectF& bounds);
    void drawSteps(GraphicsContext& context, const RectF& bounds);
    [[nodiscard]] BarSample sampleOf(int index) const;

    RectF m_rtKLine;
    RectF m_rtTech;
    PointF m_movebeginTouchPosition;
    PointF m_endTouchPosition;
    float m_originSpace = 0;
    float m_accelerationNum = 1.0f;

    QPointer<FloatPanelEx> m_floatpanel;
    KLineTechTextView* m_klineTipTxtV = nullptr;
    KLineTechTextView* m_klineBottomTxtV = nullptr;
    Label* m_lBSText = nullptr;

    // The mouse: a press selects, a drag scrolls by whole slots.
    bool m_mouseDragging = false;
    float m_dragRemainder = 0;
    // Wheel angle not yet turned into a zoom level.
    int m_wheelAngle = 0;
    // The older page last asked for: the oldest bar's date then, period.
    int m_olderRequestDate = 0;
    int m_olderRequestCycle = 0;

    // The layer and what it holds.
    ChartLayer m_layer;
    std::unique_ptr<DrawKey> m_drawnKey;
    std::vector<BarSample> m_drawnBars;
    int m_firstDrawBar = 0;  // visible bars before it are skipped (strip redraws)
};
