// How pieces of the detail screen look once drawn: the chosen Level-2
// series on the landscape minute chart's bar, the K-line page's tool bar
// over the chart's legend.

#include "DetailTestSupport.h"

#include "market/model/KLineItem.h"
#include "platform/FixedWallClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/KLineControllers.h"
#include "ui/widgets/CustomToolBar.h"
#include "ui/detail/MinuteHorizontalViewController.h"

#include <QtGui/QImage>

using namespace detailtest;

namespace {

// Draws parts of the detail screen and judges them by the grabbed pixels as well as by the views'
// state. Each test opens a stock, gives the engine records to draw, brings the screen into the
// wanted state and grabs it. A view's frame is then turned into image pixels by a scale, the
// image's width over the screen side it spans, and only that area is looked at. One test measures
// boxes of light and dark pixels in it, the other compares two grabs of the same area.
class DetailLooksTest : public DetailTest {};

TEST_F(DetailLooksTest, ChosenLevel2SeriesIsHighlightedAroundItsCaption)
{
    FixedWallClock wallClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));  // the landscape bar's clock
    StkDetailInfoViewController* d = open(kStock);
    hold(1023, 1025);
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    MinuteHorizontalViewController* screen = d->minViewCH();
    ASSERT_NE(screen, nullptr);
    screen->checkDisplayL2Btn();
    screen->l2BtnAction();
    uitest::drain();
    const int first = MinuteHorizontalViewController::kBarButtonTag;
    // The choices follow one another without being undone, so each round also shows that the
    // highlight has left the button chosen before.
    for (int tag = first; tag < first + 3; ++tag) {
        SCOPED_TRACE(tag);
        Button* button = screen->barButton(tag);
        ASSERT_NE(button, nullptr);
        screen->l2ItemAction(*button);
        const QImage shot = grabScreen();
        if (tag == first + 1)
            hometest::saveScreenshot(shot, QStringLiteral("detail_level2_bar_chosen"));
        const QImage image = shot.convertToFormat(QImage::Format_RGB32);
        // The screen's bounds stay portrait, so the landscape image's width spans their height.
        // With a height of 568 points, an image 1136 pixels wide gives a scale of 2.
        const qreal scale = qreal(image.width()) / Screen::main().bounds().height();
        const RectF frame = button->convertRectToView(button->bounds(), nullptr);
        const QRect area = QRectF(frame.x() * scale, frame.y() * scale, frame.width() * scale, frame.height() * scale)
                               .toAlignedRect() & image.rect();
        // A white rounded field 5 points inside the button, the dark caption
        // centred in it.
        const QRect white = uitest::boxOf(image, [](const QColor& c) { return c.lightness() > 240; }, area);
        ASSERT_FALSE(white.isEmpty());
        // The glyphs, looked for in the field's middle rows, clear of its
        // rounded ends.
        const int end = white.height() / 2;
        // At a scale of 2 a field 80 by 44 pixels has ends of 22, which leaves a middle 36 wide
        // and 22 high, starting 22 in and 11 down.
        const QRect middle(white.left() + end, white.top() + white.height() / 4, white.width() - 2 * end, white.height() / 2);
        const QRect caption = uitest::boxOf(image, [](const QColor& c) { return c.lightness() < 120; }, middle);
        ASSERT_FALSE(caption.isEmpty());
        // Two points of play cover the uneven edges of the glyphs and QRect::center() rounding to
        // whole pixels.
        EXPECT_LE(qAbs(white.center().x() - caption.center().x()), 2 * scale)
            << "highlight " << white.x() << "+" << white.width() << ", caption " << caption.x() << "+" << caption.width();
        EXPECT_LE(qAbs(white.center().y() - caption.center().y()), 2 * scale)
            << "highlight " << white.y() << "+" << white.height() << ", caption " << caption.y() << "+" << caption.height();
        // Five points on either side take 10 off the button's width. At a scale of 2 the height
        // has to be 44 pixels, give or take 4.
        EXPECT_NEAR(white.width(), (frame.width() - 10) * scale, 2 * scale);
        EXPECT_NEAR(white.height(), 22 * scale, 2 * scale);
        EXPECT_GE(caption.left() - white.left(), 8 * scale) << "room either side of the caption";
        // The other two stay plain.
        for (int other = first; other < first + 3; ++other) {
            if (other != tag) {
                // Checked on the label rather than in pixels: an alpha of 0 means it paints no
                // field of its own.
                EXPECT_EQ(screen->barButton(other)->titleLabel()->backgroundColor().alpha(), 0) << other;
            }
        }
    }
    // The orientation belongs to the shared screen object, so it is put back for whatever runs
    // next.
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
}

TEST_F(DetailLooksTest, KLineToolBarHidesTheLegendUnderItUntilTheCursorShows)
{
    StkDetailInfoViewController* d = open(kStock);
    hold(1000, 1010);
    // The bars are in place before the turn to page 1, the K-line page, so the chart has something
    // to draw.
    holdDayBars(120);
    d->switchPage(1, false);
    KLineView* chart = d->klineVC()->klineView();
    ASSERT_NE(chart, nullptr);
    chart->setNeedsDisplay();
    CustomToolBar* bar = d->customtoolbarV();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->isHidden());

    // What the bar shows does not change with the legend beneath it.
    const auto barImage = [&] {
        // Takes a fresh grab on each call. The window is portrait here, so the scale comes from
        // the width, unlike in the landscape test.
        const QImage shot = grabScreen();
        const qreal scale = qreal(shot.width()) / Screen::main().bounds().width();
        const RectF frame = bar->convertRectToView(bar->bounds(), nullptr);
        return shot.copy(QRectF(frame.x() * scale, frame.y() * scale, frame.width() * scale, frame.height() * scale)
                             .toAlignedRect());
    };
    chart->switchKtech(3);
    const QImage kdj = barImage();
    hometest::saveScreenshot(grabScreen(), QStringLiteral("detail_kline_tool_bar"));
    // Another indicator changes what is drawn beneath the bar. QImage compares the whole content,
    // so a single pixel showing through would make the two grabs differ.
    chart->switchKtech(4);
    EXPECT_TRUE(barImage() == kdj) << "the legend shows through the bar";

    // With the cursor up the bar steps aside and the legend shows.
    d->hideKlineViewCursor(true);
    // Despite the method's name, true is the state with the cursor up. The bar and the legend
    // trade places, and false has to swap both back.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(chart->klineBottomTxtV()->isHidden());
    d->hideKlineViewCursor(false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(chart->klineBottomTxtV()->isHidden());
}

} // namespace
