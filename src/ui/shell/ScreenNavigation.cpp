/*
 * Builds segmented bar items and opens the stock search for both kinds of screen, working through
 * the screen manager and the screen's own navigation stack.
 */
#include "ui/shell/ScreenNavigation.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/NavigationController.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/SegmentButton.h"

BarButtonItem* makeSegmentNavBarItem(const QStringList& titles, const QList<int>& itemTagArray,
                                     const SizeF& itemSize, std::function<void(Button&)> action)
{
    if (itemTagArray.isEmpty())
        return nullptr;
    // The frame grows with the titles: three titles at 45 x 32 give a control of 135 x 32.
    auto* segments = new SegmentButton(RectF(0, 0, itemSize.width() * titles.size(), itemSize.height()));
    segments->setSegmentWithTitles(titles, palette::kSegmentFace,
                                   palette::kSegmentBorder,
                                   Fonts::systemFont(14), palette::kSegmentText, std::move(action));
    segments->setHighLightClr(palette::kSegmentPressed);
    return new BarButtonItem(segments);
}

void pushStockSearch(ViewController& screen)
{
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    NavigationController* navigation = screen.navigationController();
    if (!manager || !navigation)
        return;
    // The manager may return no keypad, in which case nothing is pushed.
    if (ViewController* search = manager->newKeypadController(0))
        navigation->pushViewController(search, true);
}
