#pragma once
// KLineTechTextView: a legend strip of the K-line chart. The top strip
// (display type 1) prints the four moving averages of one bar; the bottom
// strip (2 portrait, 3 landscape) the dates of the visible window, the
// period name and the indicator's values.
//
// The strip keeps no state of its own beyond what the chart copies into it
// before each redraw (offset, cursor, visible count, indicator, whether
// the value panel is hidden, and for the bottom strip font, period name and
// left column width). Its bar: the selected one while the cursor is up,
// otherwise the newest kept bar, also while scrolled back. It draws nothing
// while the engine holds no bars. Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QString>

class KLineItem;

class KLineTechTextView : public View {
public:
    explicit KLineTechTextView(const RectF& frame);

    int fontsize = 13;
    int m_offset = 0;
    int m_seltech = 1;
    int canDrawNum = 50;
    int m_selpos = -1;
    bool isShowFloatMenu = true;  // the chart's value panel is hidden
    int dspType = 1;              // 1 top, 2 portrait bottom, 3 landscape bottom
    float leftWidth = 0;
    QString cycleName;

    // Sets the display type and redraws.
    void setKLineTechVType(int type);

    // The engine index of the strip's bar; -1 without bars.
    [[nodiscard]] int legendIndex() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawTopTextV(GraphicsContext* context, const RectF& rect);
    void drawBottomTechV(GraphicsContext* context, const RectF& rect);
    void drawBottomTechH(GraphicsContext* context, const RectF& rect);

private:
    // The oldest and newest visible bars; false (nothing to draw) with fewer
    // than 3 kept bars or an empty window.
    bool visibleWindow(KLineItem*& oldest, KLineItem*& newest) const;
    // The values of the bottom strips: up to three texts of the indicator
    // and their colours, and how many columns the first one takes.
    void drawBottomValues(GraphicsContext* context, float x, float y, float height, float column, bool bold,
                          bool landscape);
};
