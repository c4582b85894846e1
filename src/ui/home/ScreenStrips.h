#pragma once
// The strips at the bottom of the product screens: the black index strip
// (27 points, the stretched "seperator.png", the index ticker) and the
// market base's bottom tool bar (40 points).
#include "platform/ui/Geometry.h"

class ImageView;
class View;
class ViewBaseController;

namespace ScreenStrips {

constexpr qreal kStrip = 27;
constexpr qreal kToolbar = 40;

// The index strip at y, its ticker from tickerX to 10 points before the
// right edge; added to root.
ImageView* addIndexStrip(View* root, ViewBaseController* owner, qreal y, qreal width, qreal tickerX);
// The screen's bottom tool bar at y, filled with the base's items.
void addBottomBar(ViewBaseController* screen, View* root, qreal y, qreal width);

// Interface orientations 3 and 4.
[[nodiscard]] bool isLandscape(int orientation);

// The screen's long and short sides, the same whichever way it is held,
// and the status bar's height (0 while it is hidden).
struct Sides {
    qreal longSide = 0;
    qreal shortSide = 0;
    qreal statusBar = 0;
};
[[nodiscard]] Sides sides();

// Portrait: the strip at y, as wide as the screen, its ticker from
// tickerX, and the tool bar right under it, both shown. Landscape: both
// hidden, where they are.
void layoutStrips(ViewBaseController* screen, View* strip, bool landscape, qreal y, qreal width, qreal tickerX);

} // namespace ScreenStrips
