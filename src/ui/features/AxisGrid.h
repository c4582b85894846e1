#pragma once
// The dashed grid lines of the feature charts' plot areas.

#include "platform/ui/Geometry.h"

class GraphicsContext;
class QColor;

namespace AxisGrid {

// Inside box: the horizontal lines at the quarters firstRow..3 of its height
// (row 0 is its top edge), from its left to its right edge, and the vertical
// lines that divide its width into `columns` equal parts (1: none), from its
// top to its bottom edge. Dashed 2 on 3 off, one point wide.
void drawDashedLines(GraphicsContext* context, const RectF& box, const QColor& color, int firstRow, int columns);

} // namespace AxisGrid
