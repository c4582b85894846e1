#pragma once
// Colours and the grid strokes shared by the charts and quote panels.

#include "platform/ui/Geometry.h"

#include <QtGui/QColor>

class GraphicsContext;

namespace ChartStyle {

// The colour of red, green, blue and alpha fractions (0..1), as
// QColor::fromRgbF makes it, but made while compiling: a constant built
// with it needs no start-up code, so other constants may be made from it
// in any file without depending on the order files are initialised in.
constexpr QColor rgbF(float red, float green, float blue, float alpha = 1)
{
    const auto channel = [](float f) { return ushort(f * 65535.0f + 0.5f); };
    return QColor(QColor::Rgb, channel(alpha), channel(red), channel(green), channel(blue));
}

// Grid, outlines and separators.
inline const QColor kGrid = QColor::fromRgbF(0.196f, 0.196f, 0.196f, 1);
inline const QColor kWhite = QColor::fromRgbF(1, 1, 1, 1);
// Labels of the order-book levels and column headers.
inline const QColor kLevelLabel = QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1);
inline const QColor kRed = QColor::fromRgbF(1, 0, 0, 1);
inline const QColor kGreen = QColor::fromRgbF(0, 1, 0, 1);
inline const QColor kCyan = QColor::fromRgbF(0, 1, 1, 1);
inline const QColor kYellow = QColor::fromRgbF(1, 1, 0, 1);
// Counts and volumes.
inline const QColor kVolumeText = QColor::fromRgbF(1, 1, 0, 0.85f);

// A line from (x0, y0) to (x1, y1), solid or dashed 2 on 3 off.
void line(GraphicsContext* context, qreal x0, qreal y0, qreal x1, qreal y1, bool dashed,
          const QColor& color = kGrid, float width = 1);
// The views' frame: the rectangle's outline one point down and one in
// from the right and bottom, (x, y + 1, w - 1, h - 1).
void outline(GraphicsContext* context, const RectF& rt, const QColor& color = kGrid);

} // namespace ChartStyle
