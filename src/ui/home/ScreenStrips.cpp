/*
 * Builds the bottom strips of the market screens and places them again when the screen's size or
 * orientation changes. The add functions create a strip and attach it to the given root, which the
 * later placing calls expect to have happened. Two layouts exist: layoutStrips() looks for the
 * ticker inside the strip, while placeDetailStrips() is given it as a separate view.
 */
#include "ui/home/ScreenStrips.h"

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "ui/charts/IndexBarView.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ViewBaseController.h"

#include <algorithm>

namespace ScreenStrips {

ImageView* addStrip(View* root, qreal y, qreal width)
{
    auto* strip = new ImageView(RectF(0, y, width, ViewBaseController::kStripHeight));
    strip->setBackgroundColor(palette::kStripBackground);
    const Image separator = Image::named(QStringLiteral("seperator.png"));
    strip->setImage(separator.stretchable(separator.size().width() / 2, separator.size().height() / 2));
    strip->setUserInteractionEnabled(true);
    root->addSubview(strip);
    return strip;
}

ImageView* addIndexStrip(View* root, ViewBaseController* owner, qreal y, qreal width, qreal tickerX)
{
    ImageView* strip = addStrip(root, y, width);
    // The frame is relative to the strip, hence y 0. With width 320 and tickerX 77 the ticker is
    // 320 - 77 - 10 = 233 wide.
    strip->addSubview(new IndexBarView(RectF(tickerX, 0, width - tickerX - 10, ViewBaseController::kStripHeight), owner));
    return strip;
}

View* addPlainStrip(View* root, qreal y, qreal width)
{
    auto* strip = new View(RectF(0, y, width, ViewBaseController::kStripHeight));
    strip->setBackgroundColor(palette::kStripBackground);
    auto* background = new ImageView(Image::named(QStringLiteral("seperator.png")));
    background->setFrame(RectF(0, 0, width, ViewBaseController::kStripHeight));
    strip->addSubview(background);
    root->addSubview(strip);
    return strip;
}

bool isLandscape(int orientation)
{
    return orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
}

Sides sides()
{
    const RectF screen = Screen::main().bounds();
    // Bounds of 320 by 480 and of 480 by 320 both give 480 as the long side and 320 as the short
    // one.
    return {std::max(screen.width(), screen.height()), std::min(screen.width(), screen.height()),
            Application::shared().statusBarFrame().height()};
}

void placeDetailStrips(ViewBaseController* screen, View* strip, View* ticker, qreal bottom, qreal width)
{
    // Counted up from the bottom edge: with bottom 480, the strip starts at 480 - 40 - 27 = 413
    // and the tool bar at 440. The ticker shares this y because it is not a child of the strip.
    const qreal y = bottom - ViewBaseController::kToolbarHeight - ViewBaseController::kStripHeight;
    if (strip)
        strip->setFrame(RectF(0, y, width, ViewBaseController::kStripHeight));
    if (ticker)
        ticker->setFrame(RectF(77, y, width - 77, ViewBaseController::kStripHeight));
    if (Toolbar* bar = screen->toolbar2())
        bar->setFrame(RectF(0, bottom - ViewBaseController::kToolbarHeight, width, ViewBaseController::kToolbarHeight));
}

void layoutStrips(ViewBaseController* screen, View* strip, bool landscape, qreal y, qreal width, qreal tickerX)
{
    Toolbar* bar = screen->toolbar2();
    // Done before the strip test, so the tool bar follows the orientation even on a screen without
    // a strip; its frame is then left alone.
    if (bar)
        bar->setHidden(landscape);
    if (!strip)
        return;
    strip->setHidden(landscape);
    // The old frames may stay while hidden, since the next portrait call sets them again.
    if (landscape)
        return;
    strip->setFrame(RectF(0, y, width, ViewBaseController::kStripHeight));
    // The ticker is recognised by its type; other children, such as buttons, keep their frames.
    for (View* sub : strip->subviews()) {
        if (auto* ticker = dynamic_cast<IndexBarView*>(sub))
            ticker->setFrame(RectF(tickerX, 0, width - tickerX - 10, ViewBaseController::kStripHeight));
    }
    if (bar)
        bar->setFrame(RectF(0, y + ViewBaseController::kStripHeight, width, ViewBaseController::kToolbarHeight));
}

} // namespace ScreenStrips
