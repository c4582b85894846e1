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

} // namespace ScreenStrips
