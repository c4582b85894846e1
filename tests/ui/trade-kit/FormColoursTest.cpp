// The trading screens' texts against what they stand on: each colour role
// a form or list writes, on every colour of its ground, at the contrast a
// reader needs (4.5:1 for text of these sizes).

#include "platform/ui/ColorContrast.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListView.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FormColours, EveryRoleReadsOnEveryColourOfItsGround)
{
    View form(RectF(0, 0, 320, 480));
    // The labels a form writes its values with (the contract name's box too).
    const QColor formText = tradekit::makeLabel(&form, QString(), RectF(0, 0, 100, 30), 15)->textColor();
    const QList<QColor> moves = {tradekit::upColor(), tradekit::downColor(), palette::kFlat};
    const auto board = std::make_unique<FiveBuySell>(RectF(5, 250, 310, 150));
    const auto optionBoard = std::make_unique<NewFiveBuySell>(RectF(164, 9, 148, 211));
    ASSERT_FALSE(board->gradientColors().isEmpty());

    struct Case {
        const char* name;
        QList<QColor> texts;
        QList<QColor> ground;
    };
    const Case cases[] = {
        {"order form's quote strip (最新, 涨停, 跌停)", moves + QList<QColor>{formText}, {palette::kFormBackground}},
        {"five-level board", moves + QList<QColor>{board->lbBuyVolume(1)->textColor()}, board->gradientColors()},
        {"option form's five-level board", moves + QList<QColor>{optionBoard->lbBuyVolume(1)->textColor()},
         {optionBoard->backgroundColor()}},
        {"trading list's header", {WTListView::headerTextColor()}, {WTListView::headerBackgroundColor()}},
        {"value box (option contract name)", {formText}, {palette::kValueBoxBackground}},
        {"security name on the slate (ETF forms)", {palette::kFormText}, GradientView::slateColors()},
        {"read-only field (warrant's security name)", {palette::kFieldText}, {palette::kReadOnlyFieldBackground}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.ground.isEmpty());
        for (const QColor& text : c.texts) {
            for (const QColor& behind : c.ground)
                EXPECT_GE(contrastRatio(text, behind), 4.5) << qPrintable(text.name()) << " on " << qPrintable(behind.name());
        }
    }
    // A rise stays red and a fall green.
    EXPECT_GT(tradekit::upColor().red(), 2 * tradekit::upColor().green());
    EXPECT_GT(tradekit::downColor().green(), 2 * tradekit::downColor().red());
}

} // namespace
