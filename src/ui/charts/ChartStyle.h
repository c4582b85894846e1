#pragma once
// The charts' and quote panels' names for their palette colours, and the
// grid strokes they share.

#include "platform/ui/Geometry.h"
#include "ui/shell/Palette.h"

#include <QtGui/QColor>

class GraphicsContext;

namespace ChartStyle {

// A colour from red, green, blue and alpha fractions, made while compiling.
using palette::rgbF;

// Grid, outlines and separators.
inline constexpr QColor kGrid = palette::kChartGrid;
inline constexpr QColor kWhite = palette::kChartText;
// Labels of the order-book levels and column headers.
inline constexpr QColor kLevelLabel = palette::kLevelLabel;
inline constexpr QColor kRed = palette::kRise;
inline constexpr QColor kGreen = palette::kFall;
inline constexpr QColor kCyan = palette::kChartFallBar;
inline constexpr QColor kYellow = palette::kChartSecondLine;
// Counts and volumes.
inline constexpr QColor kVolumeText = palette::kVolumeText;

// A line from (x0, y0) to (x1, y1), solid or dashed 2 on 3 off.
void line(GraphicsContext* context, qreal x0, qreal y0, qreal x1, qreal y1, bool dashed,
          const QColor& color = kGrid, float width = 1);
// The views' frame: the rectangle's outline one point down and one in
// from the right and bottom, (x, y + 1, w - 1, h - 1).
void outline(GraphicsContext* context, const RectF& rt, const QColor& color = kGrid);

} // namespace ChartStyle
