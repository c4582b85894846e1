#pragma once
// MinuteView: the intraday minute chart of the security detail page. The
// price line, the average line and the per-minute volume bars of the
// current security over one trading day, against a price scale centred on
// the previous close, with price and volume labels, a grid and, for the two
// main indexes, the rise/fall bars of the market breadth.
//
// It draws only from the market engine's current records (static and
// dynamic quote, minute series, rise/fall series) and keeps no market data:
// its own state is its layout, fixed at creation, and the four scale bounds
// reCalcData() derives from the records. reCalcData() also writes filled
// prices and per-minute volumes (xs) back into the engine's minute items,
// so every later reader sees them.
//
// Points of a trading day N: the engine's futureMinLineDspNum when it is
// not 0, else Util::getMinLen() of the static quote's market; minute i lies
// at x = rt.x + 1 + i * (rt.width - 2) / N, so a partial day fills the left
// part only.
//
// Each drawing step is a virtual operation so the variants (home page,
// Level-2, landscape) replace single steps. drawRect() keeps what it drew
// in layers (grid and data; labels): a new minute point, the usual
// per-answer change, redraws only the strip right of the first minute that
// changed; a new scale redraws the layer whole.
//
// A finger (or the mouse) on the chart selects the minute under it: two
// cursor bars mark its time and price and a value panel, on the side away
// from the finger, lists its values; they hide 3 seconds after the finger
// lifts unless it comes back. The arrow keys move the selection by a
// minute, Escape hides it. The cursor, the panel and the
// information-mine marker live in MinuteViewCursor.cpp.
//
// Main thread only.

#include "ui/charts/ChartLayer.h"
#include "ui/charts/CursorChartView.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class FloatPanel;
class SecurityDynamic;
class SecurityMinVal;
class SecurityStatic;
class Timer;

class MinuteView : public CursorChartView {
public:
    MinuteView(const RectF& frame, ViewBaseController* controller);
    ~MinuteView() override;

    // ----- layout (fixed at creation)
    [[nodiscard]] RectF rtMin() const { return m_rtMin; }
    void setRtMin(const RectF& rt) { m_rtMin = rt; }
    [[nodiscard]] RectF rtVol() const { return m_rtVol; }
    void setRtVol(const RectF& rt) { m_rtVol = rt; }

    // ----- scale bounds, raw units of the records
    int prciemaxvalue = 0;
    int priceminvalue = 0;
    int volmaxvalue = 0;
    int volminvalue = 0;

    // Points of the trading day (N); 0 without a static quote.
    [[nodiscard]] int pointsPerDay() const;

    // ----- scales
    // From the day's high and low: symmetric about the previous close.
    virtual void getMaxMinPriceValueEx(const SecurityStatic& stkStatic, const SecurityDynamic& dynamic,
                                       int& max, int& min);
    // From the minute points (indexes), widened to the next whole percent.
    virtual void getMaxMinPriceValue(const SecurityMinVal& minval, const SecurityStatic& stkStatic,
                                     int& max, int& min);
    virtual void getMaxMinVolValue(const SecurityMinVal& minval, int& max, int& min);
    // Fills missing prices and cumulative volumes of the minute items in
    // place and sets each item's own volume (xs).
    virtual void calcMinXS(SecurityMinVal& minval, const SecurityStatic& stkStatic);
    // Recomputes the scales from the engine's records and redraws; nothing
    // without a minute series, a dynamic or a static quote.
    virtual void reCalcData();

    // ----- drawing steps
    virtual void drawAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawLeftText(GraphicsContext* context, const RectF& rt);
    virtual void drawMinuteLine(GraphicsContext* context, const RectF& rt);
    virtual void drawAveLine(GraphicsContext* context, const RectF& rt);
    virtual void drawVolLine(GraphicsContext* context, const RectF& rt);
    virtual void drawZDJSLine(GraphicsContext* context, const RectF& rt);
    // Heading and time labels; this class's drawing order runs neither.
    virtual void drawTopText(GraphicsContext* context, const RectF& rt);
    virtual void drawBottomText(GraphicsContext* context, const RectF& rt);
    void drawRect(GraphicsContext& context, const RectF& rect) override;

    // ----- engine callbacks and lifecycle
    void responseSecurityMinVal() override;
    // The static quote's name; null without one.
    [[nodiscard]] QString getTitle() const override;
    // Resets the engine's per-security state for the detail page: the
    // static and dynamic quotes, the order book, the ticks, the breadth
    // record, the minute series, the rise/fall series and the three Level-2
    // minute series go; then a redraw.
    void clearViewData() override;
    void reset() override;

    // Drops the kept drawing: the next paint draws everything anew (a
    // subclass whose steps read other state calls it when that changes).
    void invalidateLayers();

    // ----- selection (the touch cursor)
    // The selected minute; -1 none; the item count: right of the last
    // minute (nothing shown).
    int selindex = -1;
    [[nodiscard]] PointF moveprevTouchPosition() const { return m_moveprevTouchPosition; }
    void setMoveprevTouchPosition(const PointF& p) { m_moveprevTouchPosition = p; }
    // The panel and cursors may be shown; set from creation.
    bool switchfloatpanelshow = true;
    [[nodiscard]] FloatPanel* floatPanel() const;

    // The minute index under a point: -1 off the chart (or without a static
    // quote), at most the item count.
    [[nodiscard]] virtual int caclCurSel(const PointF& point) const;
    virtual void isShowCursor(bool show, bool animate);
    virtual void changeCursorView(const RectF& rect, bool animate);
    virtual void changVertCursorFrame(cursorView* cursor);
    // Splits the bar into a price and a volume section, unless it has
    // sections and force is not set.
    virtual void setVertCursorArray(cursorView* cursor, bool force);
    virtual void showFloatPannel(int index);
    virtual void buiderFloatPanel(int type);
    virtual void modifyFloatPanelValue(int type);
    virtual void resetFloatMenuItems();
    // Hides the selection when the auto-hide is still enabled, the panel is
    // up and the timer is the latest one (nullptr: only while none was
    // ever scheduled).
    void hideCursor(Timer* timer) override;
    // Whether a minute within the series is selected.
    [[nodiscard]] virtual bool getFloatPannelStatus() const;
    // Where the information-mine marker goes on the price line of r; the
    // zero point when there is none (the screen hides its marker).
    [[nodiscard]] virtual PointF reCalcInfoMineBtnPos(const RectF& r) const;
    // Where the glyphs of the middle price label (on the middle line)
    // stand, which the information marker keeps clear of.
    [[nodiscard]] RectF middleLabelInk() const;
    void switchFloatInfoShow(bool show) { switchfloatpanelshow = show; }
    int calcMoveCurSel();
    // Level-2 hooks: empty here.
    virtual void swicthTech(int tech) { Q_UNUSED(tech); }
    virtual void changeL2TechVal() {}

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    // A touch taken over by the view around (a page turned by a drag):
    // the cursor goes at once.
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

protected:
    // The minute index from which the line and bar steps draw (0: all).
    // drawRect() raises it while it redraws a strip of its layer; a step
    // that draws from an earlier minute only wastes time, the strip's clip
    // keeps the result right.
    [[nodiscard]] int firstLinePoint() const { return m_firstLinePoint; }
    [[nodiscard]] int firstBar() const { return m_firstBar; }
    // The points of minutes [from, n) of a price field in rt, into a vector
    // kept between paints; n = min(N, items).
    const std::vector<PointF>& minutePoints(const RectF& rt, bool average, int from);

    // The base step of the rise/fall series: is the engine's series drawn
    // for the security on screen?
    [[nodiscard]] bool showsZDJS() const;

    // The price labels' step (a quarter of the range), their middle value
    // (the previous close, or the range's middle without one) and their
    // text of a value (whole numbers for an index).
    struct ScaleLabels {
        int step = 0;
        int mid = 0;
        int type = 0;
        [[nodiscard]] QString text(qint64 value) const;
    };
    [[nodiscard]] ScaleLabels scaleLabels() const;

private:
    struct DataKey {
        RectF rtMin;
        RectF rtVol;
        int bounds[4] = {0, 0, 0, 0};
        int points = 0;
        bool zdjs = false;
        bool operator==(const DataKey&) const = default;
    };
    struct LabelKey {
        RectF box;
        int bounds[3] = {0, 0, 0};
        int mid = 0;
        int type = 0;
        int bit = 0;
        bool operator==(const LabelKey&) const = default;
    };
    // Raw values of one minute that its drawing depends on.
    struct MinuteSample {
        int price = 0;
        int average = 0;
        int xs = 0;
        bool operator==(const MinuteSample&) const = default;
    };

    // The two cursor bars, hidden, and the initial selection state.
    void initCursor();
    void keyPressEvent(QKeyEvent* event) override;
    // Selects a minute as a touch would and shows the cursor there.
    void selectMinute(int index, bool animate);

    void paintData(GraphicsContext& context, const RectF& bounds);
    void paintLabels(GraphicsContext& context);
    void drawDataSteps(GraphicsContext& context, const RectF& bounds);
    [[nodiscard]] bool labelsOnRight() const;
    [[nodiscard]] RectF labelBox() const;
    // x of minute i in rt, accumulated in single precision as the lines do.
    [[nodiscard]] float minuteX(const RectF& rt, int i) const;

    RectF m_rtMin;
    RectF m_rtVol;
    PointF m_moveprevTouchPosition;
    QPointer<FloatPanel> m_floatpanel;

    std::vector<PointF> m_linePoints;
    std::vector<PointF> m_barSegments;
    std::vector<PointF> m_flatPoints;
    int m_firstLinePoint = 0;
    int m_firstBar = 0;

    ChartLayer m_dataLayer;
    ChartLayer m_labelLayer;
    DataKey m_dataKey;
    LabelKey m_labelKey;
    std::vector<MinuteSample> m_drawnMinutes;
    QList<int> m_drawnZDJS;
};
