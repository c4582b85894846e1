#pragma once
// L2TechView: the caption strip across the top of a minute chart's Level-2
// pane: two texts, each in the left of its half, in their own colours.
// Transparent; invisible until its chart gives it a frame.

#include "platform/ui/View.h"

#include <QtGui/QColor>

class L2TechView : public View {
public:
    explicit L2TechView(const RectF& frame);

    int fontsize = 15;
    QString strVal1;
    QString strVal2;
    QColor clr1;
    QColor clr2;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
};
