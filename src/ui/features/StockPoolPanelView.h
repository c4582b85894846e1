#pragma once
// StockPoolPanelView: the members of one stock pool, three at a time. Each
// row: a mini chart of the member (today's minute line or its last eight
// K-line bars) with the pool's entry marks, the name, code and latest price,
// and four labelled values (entry time, entry price, change of the day,
// return since entry).
//
// The stock-pool screen asks for the first page, copies the paging state of
// each answer (2951) in, calls FillRows and redraws; it pages the panel
// (pageUp, pageDown) when the user pulls beyond its ends. A tapped member
// goes to the operation receiver as onClicked(panel, VItemRowPtr).
// Main thread only.
#include "ui/shell/ViewBase.h"

#include "market/model/SPoolPoolInfo.h"
#include "util/Color.h"

#include <QtCore/QList>
#include <memory>

// The display row of one member.
class VITEM_ROW {
public:
    int stk_type = 0;
    int attachType = 0;  // 1 minute points, else K-line bars
    int rowId = 0;
    int lastclose = 0;
    int median = 0;
    bool pool105 = false;  // judged by the member's first membership
    QList<SPoolPoolKlineInfo> data;
    QList<SPoolPoolInfoSubItem> poolInfo;
    QString name, code, strcurprice, strInTime, strInPrice, strZF, strSY, strDate, strTime;
    QColor crname, crcode, crcurprice, crintime, crinprice, crzf, crsy;
};
using VItemRowPtr = std::shared_ptr<VITEM_ROW>;
Q_DECLARE_METATYPE(VItemRowPtr)

// One entry mark on a mini chart.
struct markTag {
    int alignment = 0;  // 0 left, 2 right
    RectF rt;
    QString strText;
};

class StockPoolPanelView : public ViewBase {
public:
    StockPoolPanelView(const RectF& frame, ViewBaseController* controller);

    // Rebuilds the rows from the engine's last 2951 answer.
    void FillRows();
    void pageUp();
    void pageDown();
    // Clears the highlight, asks the engine for the page and restarts the
    // owner's refresh interval.
    void requestListData(int poolId, int pos, int num, int minuteorkline, int klinenum);
    [[nodiscard]] QString getTitle() const override;
    [[nodiscard]] int getCanShowRowCount() const { return VIEW_ROWCOUNT; }
    [[nodiscard]] int getRowHeight() const;
    [[nodiscard]] VItemRowPtr getCurSelRow(int index) const;
    [[nodiscard]] const QList<VItemRowPtr>& rows() const { return m_rows; }
    void reset() override;
    void clearViewData() override;
    void responseNoData() override;
    // The row under a point (from the view's top); -1 when none.
    [[nodiscard]] int calcCurSel(const PointF& point) const;

    // Price scale of one row's chart (minute points symmetric about the
    // previous close; K-line bars from their lows and highs).
    void getMaxMinPriceValue(const QList<SPoolPoolKlineInfo>& data, int lastclose, int attachType);

    // The marks a chart would carry (the drawing uses the same rules).
    [[nodiscard]] QList<markTag> minuteMarks(const VITEM_ROW& row, const RectF& cell) const;
    [[nodiscard]] QList<markTag> klineMarks(const VITEM_ROW& row, const RectF& cell) const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // State the owning screen writes after each answer.
    int m_poolId = 0;
    int m_pos = 0;
    int m_num = 0;
    int m_minOrKline = 0;
    int m_totalnum = 0;
    bool bNoData = false;
    int pricemaxvalue = 0;
    int priceminvalue = 0;
    int m_rowidx = -1;
    int m_ksize = 7;
    static constexpr int VIEW_ROWCOUNT = 3;

    [[nodiscard]] RectF rtListView() const { return m_rtListView; }

private:
    void drawCursor(GraphicsContext* context, const RectF& rt);
    void drawList(GraphicsContext* context, const RectF& rt);
    void drawAsix(GraphicsContext* context, const RectF& rt);
    void drawLeftText(GraphicsContext* context, const RectF& cell, int attachType, int median);
    void drawMinuteLine(GraphicsContext* context, const RectF& cell, const VITEM_ROW& row);
    void drawKLine(GraphicsContext* context, const RectF& cell, const VITEM_ROW& row);
    void drawK(GraphicsContext* context, const SPoolPoolKlineInfo& bar, int max, int min, int x, int width, int top,
               int bottom);
    void drawMarks(GraphicsContext* context, const QList<markTag>& marks);
    [[nodiscard]] RectF listRect() const;

    QList<VItemRowPtr> m_rows;
    RectF m_rtListView;
    PointF m_startTouchPosition;
    PointF m_endTouchPosition;
};
