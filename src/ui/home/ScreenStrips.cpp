#include "ui/products/ScreenStrips.h"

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

ImageView* addIndexStrip(View* root, ViewBaseController* owner, qreal y, qreal width, qreal tickerX)
{
    auto* strip = new ImageView(RectF(0, y, width, kStrip));
    strip->setBackgroundColor(palette::kStripBackground);
    const Image separator = Image::named(QStringLiteral("seperator.png"));
    strip->setImage(separator.stretchable(separator.size().width() / 2, separator.size().height() / 2));
    strip->setUserInteractionEnabled(true);
    root->addSubview(strip);
    strip->addSubview(new IndexBarView(RectF(tickerX, 0, width - tickerX - 10, kStrip), owner));
    return strip;
}

void addBottomBar(ViewBaseController* screen, View* root, qreal y, qreal width)
{
    if (Toolbar* bar = screen->toolbar2()) {
        bar->setFrame(RectF(0, y, width, kToolbar));
        root->addSubview(bar);
        screen->loadToolbar2();
    }
}

bool isLandscape(int orientation)
{
    return orientation == OrientationLandscapeRight || orientation == OrientationLandscapeLeft;
}

Sides sides()
{
    const RectF screen = Screen::main().bounds();
    return {std::max(screen.width(), screen.height()), std::min(screen.width(), screen.height()),
            Application::shared().statusBarFrame().height()};
}

void layoutStrips(ViewBaseController* screen, View* strip, bool landscape, qreal y, qreal width, qreal tickerX)
{
    Toolbar* bar = screen->toolbar2();
    if (bar)
        bar->setHidden(landscape);
    if (!strip)
        return;
    strip->setHidden(landscape);
    if (landscape)
        return;
    strip->setFrame(RectF(0, y, width, kStrip));
    for (View* sub : strip->subviews()) {
        if (auto* ticker = dynamic_cast<IndexBarView*>(sub))
            ticker->setFrame(RectF(tickerX, 0, width - tickerX - 10, kStrip));
    }
    if (bar)
        bar->setFrame(RectF(0, y + kStrip, width, kToolbar));
}

} // namespace ScreenStrips
