// The HK-connect quote panel's figures against the panel they stand on: a
// rise, a fall and an unchanged price, each on every colour of the panel's
// gradient, at the contrast a reader needs (4.5:1 for text of this size).

#include "ui/trade-wealth/HKStocksInfo.h"

#include "platform/ui/ColorContrast.h"

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// Builds a fresh quote panel for each price case, feeds it one set of tagged values, then compares
// the text colour of seven labels with the colours the panel reports for its gradient. The rising
// case also pins its hue and leaves a screenshot.
TEST(HKStocksInfoTest, RisingFallingAndFlatFiguresAreReadableOnThePanel)
{
    struct Case {
        const char* name;
        const char* latest;
        const char* bid;
        const char* ask;
    };
    // Against a previous close of 368.000.
    const Case cases[] = {
        {"rise", "370.200", "370.000", "370.400"},
        {"fall", "365.200", "365.000", "365.400"},
        {"flat", "368.000", "368.000", "368.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HKStocksInfo panel(RectF(5, 0, 310, 120));
        // Latest, bid and ask lie on the same side of the close in each case: the rise has 370.200
        // - 368.000 = +2.200, the fall 365.200 - 368.000 = -2.800.
        panel.setHKStocksInfo({{QStringLiteral("1178"), QStringLiteral("368.000")},
                               {QStringLiteral("1181"), QString::fromLatin1(c.latest)},
                               {QStringLiteral("1156"), QString::fromLatin1(c.bid)},
                               {QStringLiteral("1167"), QString::fromLatin1(c.ask)},
                               {QStringLiteral("1151"), QStringLiteral("1700")},
                               {QStringLiteral("1162"), QStringLiteral("1300")}},
                              true);
        // With no gradient colours the inner loop below would run zero times and the test would
        // pass unchecked.
        ASSERT_FALSE(panel.gradientColors().isEmpty());
        const Label* figures[] = {panel.priceLab(),     panel.addPrice(),      panel.addPricePersent(),
                                  panel.priceBuy1Lab(), panel.priceSell1Lab(), panel.accountBuy1Lab(),
                                  panel.accountSell1Lab()};
        for (const Label* label : figures) {
            for (const QColor& ground : panel.gradientColors()) {
                EXPECT_GE(contrastRatio(label->textColor(), ground), 4.5)
                    << label->text().toStdString() << " in " << label->textColor().name().toStdString() << " on "
                    << ground.name().toStdString();
            }
        }
        // Contrast alone would accept a readable colour of another hue. The std::string makes this
        // compare characters, not pointers.
        if (std::string(c.name) == "rise") {
            EXPECT_EQ(panel.priceLab()->textColor().red(), 255) << "a rise stays red";
            // With red at 255, green may reach 127 (doubled, 254) but not 128 (256).
            EXPECT_GT(panel.priceLab()->textColor().red(), 2 * panel.priceLab()->textColor().green());
            // QImage::save does not create missing folders, so the directory has to exist first.
            QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
            panel.renderToImage(2.0).save(QStringLiteral(QNV_SCREENSHOT_DIR "/trade_wealth_hk_quote_panel_rise.png"));
        }
    }
}

} // namespace
