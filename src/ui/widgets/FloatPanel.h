#pragma once
// The floating value panels a chart shows while the cross-hair cursor is
// held: one row per value, a caption at the left and the value at the right
// in the value's own colour, on a translucent black panel with curved
// corners.
//
// The panel only draws. Its chart creates it once with a fixed frame, adds
// the rows (addFLoatItem), shows or hides it with the cursor and, as the
// cursor moves, changes values and colours (modifyitem) and redraws it.
//
// Variants differ only in how rows are laid out:
// - FloatPanel: rows of the panel's height / row count (whole points); text
//   of `fontsize` (0: the default 16-point system font).
// - FloatPanelEx (K-line chart): 14-point text; rows start (H - 1) / n apart.
// - FloatPanelFund (fund chart): caption and value on two lines, the value
//   (H - 1) / 2n below its caption.
// - FloatPanelH: one horizontal line of columns over a background picture,
//   drawn by its DataInfoView.
// Every variant records the rectangle of its last drawing (rtclient) and
// draws no rows when it has none.
//
// Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

class ImageView;

// One row: caption, value and the value's colour.
struct FloatItem {
    QString title;
    QString value;
    QColor clr;
};

class FloatPanel : public View {
public:
    explicit FloatPanel(const RectF& frame);

    void addFLoatItem(const FloatItem& item);
    void removeAllItems();
    // Sets the value and colour of row `index`; an index outside the rows
    // is ignored.
    void modifyitem(int index, const QString& value, const QColor& clr);
    [[nodiscard]] const QList<FloatItem>& items() const { return m_items; }

    // 0 without rows; otherwise the last drawing's height per row, whole
    // points.
    [[nodiscard]] virtual int getRowHeight() const;

    [[nodiscard]] RectF rtclient() const { return m_rtclient; }
    void setRtclient(const RectF& rect) { m_rtclient = rect; }
    [[nodiscard]] int fontsize() const { return m_fontsize; }
    void setFontsize(int size) { m_fontsize = size; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

protected:
    // Draws the rows into the rectangle; called only when there are rows.
    virtual void drawRows(GraphicsContext& context, const RectF& rect);

private:
    QList<FloatItem> m_items;
    RectF m_rtclient;
    int m_fontsize = 0;
};

class FloatPanelEx : public FloatPanel {
public:
    explicit FloatPanelEx(const RectF& frame) : FloatPanel(frame) {}

protected:
    void drawRows(GraphicsContext& context, const RectF& rect) override;
};

class FloatPanelFund : public FloatPanel {
public:
    explicit FloatPanelFund(const RectF& frame) : FloatPanel(frame) {}

    // Half the plain panel's: each row takes two lines.
    [[nodiscard]] int getRowHeight() const override;

protected:
    void drawRows(GraphicsContext& context, const RectF& rect) override;
};

// One horizontal line of caption/value columns, each 5.8 character widths
// of `fontsize`, the caption right-aligned in the first 30 % of it.
class DataInfoView : public View {
public:
    explicit DataInfoView(const RectF& frame);

    // Replaces the rows and redraws.
    void setDataItems(const QList<FloatItem>& items);
    [[nodiscard]] const QList<FloatItem>& dataItems() const { return m_dataItems; }
    [[nodiscard]] int fontsize() const { return m_fontsize; }
    void setFontsize(int size) { m_fontsize = size; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QList<FloatItem> m_dataItems;
    int m_fontsize = 14;
};

class FloatPanelH : public FloatPanel {
public:
    explicit FloatPanelH(const RectF& frame);

    [[nodiscard]] DataInfoView* mDataView() const { return m_dataView; }

    // Hands the rows to the data view, which draws them.
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    ImageView* m_background;
    DataInfoView* m_dataView;
};
