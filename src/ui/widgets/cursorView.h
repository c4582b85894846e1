#pragma once
// cursorView: the cursor line of a chart. A narrow view laid over the chart
// that fills itself with one colour, either as one bar or as separate
// rectangles (sections), so that the line can skip the gap between a chart's
// price and volume areas. The chart moves the whole view to follow the
// finger (setcursorViewMove).
//
// Without sections (the default) the bar is cursorWidth + 0.5 points wide,
// starts half a point from the left edge and stops one point short of the
// bottom; with sections each section's rectangle is filled, in order, and
// an empty list draws nothing.
//
// Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <optional>

class Button;

// One filled rectangle of the cursor, in the cursor view's coordinates.
class cursorSection {
public:
    cursorSection() = default;
    explicit cursorSection(const RectF& rect) : m_rt(rect) {}
    [[nodiscard]] RectF rt() const { return m_rt; }
    void setRt(const RectF& rect) { m_rt = rect; }

private:
    RectF m_rt;
};

class cursorView : public View {
public:
    // cursorWidth becomes the frame's width - 1, truncated.
    cursorView(const RectF& frame, const QColor& color);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    // nullopt: one bar (the default); a list: those sections only.
    [[nodiscard]] const std::optional<QList<cursorSection>>& dataArray() const { return m_dataArray; }
    void setDataArray(const std::optional<QList<cursorSection>>& sections) { m_dataArray = sections; }
    // A slot for the host's tip button; the cursor neither shows nor lays
    // it out.
    [[nodiscard]] Button* tipView() const { return m_tipView.data(); }
    void setTipView(Button* button) { m_tipView = button; }
    [[nodiscard]] int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width) { m_cursorWidth = width; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawCursor(GraphicsContext* context, const RectF& rt);

    // direct: the view's x becomes the point's x; otherwise its y becomes
    // the point's y. Size and the other coordinate stay. With animate the
    // move takes 0.01 s, linear.
    void setcursorViewMove(const PointF& point, bool direct, bool animate);

private:
    QColor m_color;
    std::optional<QList<cursorSection>> m_dataArray;
    QPointer<Button> m_tipView;
    int m_cursorWidth;
};
