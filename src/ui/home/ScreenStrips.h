#pragma once
// The strips at the bottom of the market screens: the black index strip
// (27 points, "seperator.png", the index ticker) and the market base's
// bottom tool bar (40 points).
#include "platform/ui/Geometry.h"

class ImageView;
class View;
class ViewBaseController;

namespace ScreenStrips {

// The index strip at y without its ticker: the separator picture stretched
// over it, taking touches for the buttons put on it; added to root.
ImageView* addStrip(View* root, qreal y, qreal width);
// The index strip at y, its ticker from tickerX to 10 points before the
// right edge; added to root.
ImageView* addIndexStrip(View* root, ViewBaseController* owner, qreal y, qreal width, qreal tickerX);
// The detail screens' strip at y: the separator picture as it is drawn
// over the black, without a ticker; added to root.
View* addPlainStrip(View* root, qreal y, qreal width);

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

// Portrait on the detail screens: the strip with its ticker beside it (a
// sibling from x 77) over the tool bar, at the bottom of a screen `bottom`
// points high and `width` wide.
void placeDetailStrips(ViewBaseController* screen, View* strip, View* ticker, qreal bottom, qreal width);

// Portrait: the strip at y, as wide as the screen, its ticker from
// tickerX, and the tool bar right under it, both shown. Landscape: both
// hidden, where they are.
void layoutStrips(ViewBaseController* screen, View* strip, bool landscape, qreal y, qreal width, qreal tickerX);

} // namespace ScreenStrips
