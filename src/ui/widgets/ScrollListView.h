#pragma once
// ScrollListView: the base of panels that draw a small table of text
// themselves (related-information rows, help lines, account texts).
//
// The base draws the frame of the table: a header row (row 0) and one row
// per data row, separated by grey 1-point grid lines in `colcount` equal
// columns, and a cursor that fills the data row the user last tapped. The
// subclass supplies the data (getData(), getDataCount()), the texts
// (drawHeadr(), drawData()) and the rectangle the table needs
// (getRealRect()).
//
// Growing with the content: a subclass whose getRealRect() differs from
// rtreal() while a size listener is attached sets its own frame to that
// rectangle and tells the listener onReSize(); the size-following
// widgets::ScrollView is such a listener.
//
// Neither the size listener nor the tap operation is owned. Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QVariant>

class GraphicsContext;

// Hears the new size of a growing child.
class ScrollViewSizeInterface {
public:
    virtual ~ScrollViewSizeInterface() = default;
    // The child's table now needs `rect`.
    virtual void onReSize(const RectF& rect) = 0;
};

class ScrollListView : public ViewBase {
public:
    static constexpr int kDefaultColcount = 6;

    ScrollListView(const RectF& frame, ViewBaseController* controller);
    ~ScrollListView() override;

    // Sets the size listener. (The tap operation of the market view base is
    // set with ViewBase::attachOperation().)
    void attachOperation(ScrollViewSizeInterface* listener) { m_onviewsize = listener; }
    [[nodiscard]] ScrollViewSizeInterface* onviewsize() const { return m_onviewsize; }

    // The rectangle the table was last drawn in.
    [[nodiscard]] RectF rtreal() const { return m_rtreal; }
    void setRtreal(const RectF& rect) { m_rtreal = rect; }
    // Equal columns of the grid; below 1 the grid has one column.
    [[nodiscard]] int colcount() const { return m_colcount; }
    void setColcount(int count) { m_colcount = count; }
    // The data row under the cursor (from 0); -1 = no cursor.
    [[nodiscard]] int selindex() const { return m_selindex; }
    void setSelindex(int index) { m_selindex = index; }

    // ----- hooks
    // The rectangle the table needs; the base: a zero rectangle.
    [[nodiscard]] virtual RectF getRealRect();
    // The data object; an invalid QVariant (the base's) means none, and
    // nothing is drawn.
    [[nodiscard]] virtual QVariant getData() const;
    // Data rows; the base: 0.
    [[nodiscard]] virtual int getDataCount() const;
    // The texts of the header row, and of the data rows, within `rt`.
    virtual void drawHeadr(GraphicsContext* context, const RectF& rt);
    virtual void drawData(GraphicsContext* context, const RectF& rt);
    // Height of one row in points; the base: the system font's line box
    // (x-height plus cap height), truncated.
    [[nodiscard]] virtual int getRowHeight() const;
    virtual void responseNoData();

    // The grid of getDataCount() data rows in `rt`: n + 2 horizontal lines,
    // colcount + 1 vertical ones.
    void drawAsix(GraphicsContext* context, const RectF& rt);
    // Fills the selected row within rtreal(); nothing without a selection.
    void drawCursor(GraphicsContext* context);
    // The data row at `point` (view coordinates): -1 on the header row (and
    // above it, and when rows have no height), else the row counted from
    // below the header, whether or not it holds data.
    [[nodiscard]] int caclCurSel(const PointF& point) const;
    // Tells the market view's tap operation, when there is one.
    void onclicked();

    // Moves the cursor to the tapped row.
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    // The no-data text when the no-data flag is set; otherwise, with data,
    // grid, header, cursor and data in that order; nothing without data.
    void drawRect(GraphicsContext& context, const RectF& rect) override;

    [[nodiscard]] static QColor gridColor();
    [[nodiscard]] static QColor cursorColor();

private:
    RectF m_rtreal;
    int m_colcount = kDefaultColcount;
    int m_selindex = -1;
    ScrollViewSizeInterface* m_onviewsize = nullptr;
};
