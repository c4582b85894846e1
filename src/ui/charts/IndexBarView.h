#pragma once
// IndexBarView: the one-line index ticker along the bottom of the market
// screens. It shows one entry of the market engine's index list at a time
// (name, last value, change, change percentage, turnover) and moves to the
// next every 5 seconds, wrapping to the first.
//
// Besides redrawing on the index answer, it patches the three main entries
// ("SH000001" into the entry whose name starts with "沪", "SZ399001" "深",
// "HKHSI" "恒") in place whenever a list answer or the current dynamic quote
// carries fresher figures, so the ticker need not wait for the next index
// answer. The patched entries show at the next tick or index answer.
//
// The rotation timer runs from creation to destruction; while IdleRotation
// is held its ticks leave the entry as it is. Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QList>

#include <memory>

class StockList;
class Timer;

class IndexBarView : public ViewBase {
public:
    IndexBarView(const RectF& frame, ViewBaseController* controller);
    ~IndexBarView() override;

    int sel = 0;  // entry of the engine's index list shown now
    [[nodiscard]] Timer* timer() const { return m_timer.get(); }
    [[nodiscard]] PointF endTouchPosition() const { return m_endTouchPosition; }
    void setEndTouchPosition(const PointF& point) { m_endTouchPosition = point; }
    // Also show the change percentage.
    [[nodiscard]] bool bShowZF() const { return m_bShowZF; }
    void setBShowZF(bool show) { m_bShowZF = show; }

    void handleTimer(Timer& timer);
    // Copies price, close, turnover and decimals of the rows of the three
    // main indexes into their entries.
    void updateIndexData(const QList<StockList>& rows);

    void responseIndex() override;
    void responseList(int kind) override;
    void responseSelfStock(int kind) override;
    // Patches the entry of the current security when it is one of the three
    // indexes: price and close rescaled from the quote's decimal count to
    // the entry's, the packed turnover as it is.
    void responseSecurityDynamic() override;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawIndex(GraphicsContext* context, const RectF& rt);

    static constexpr double kRotationSeconds = 5.0;

private:
    std::unique_ptr<Timer> m_timer;
    PointF m_endTouchPosition;
    bool m_bShowZF = true;
};
