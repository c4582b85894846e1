/*
 * Builds the bottom strips of a product screen under a root view that the caller supplies. The
 * index strip is created new here, while the tool bar belongs to the screen and is just placed and
 * filled.
 */
#include "ui/products/ScreenStrips.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toolbar.h"
#include "ui/charts/IndexBarView.h"
#include "ui/shell/ViewBaseController.h"

namespace ScreenStrips {

ImageView* addIndexStrip(View* root, ViewBaseController* owner, qreal y, qreal width, qreal tickerX)
{
    auto* strip = new ImageView(RectF(0, y, width, kStrip));
    strip->setBackgroundColor(Qt::black);
    const Image separator = Image::named(QStringLiteral("seperator.png"));
    strip->setImage(separator.stretchable(separator.size().width() / 2, separator.size().height() / 2));
    strip->setUserInteractionEnabled(true);
    root->addSubview(strip);
    // With width 320 and tickerX 77 the ticker is 320 - 77 - 10 = 233 points wide.
    strip->addSubview(new IndexBarView(RectF(tickerX, 0, width - tickerX - 10, kStrip), owner));
    return strip;
}

void addBottomBar(ViewBaseController* screen, View* root, qreal y, qreal width)
{
    // A screen without this bar gets nothing added.
    if (Toolbar* bar = screen->toolbar2()) {
        bar->setFrame(RectF(0, y, width, kToolbar));
        root->addSubview(bar);
        screen->loadToolbar2();
    }
}

} // namespace ScreenStrips
