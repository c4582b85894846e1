/*
 * Connects the home screens to the places that look them up: the screen registry and the router's
 * usage guide hook. It has to run before the guide is asked for, since the router shows its "not
 * available" alert while the hook is empty.
 */
#include "ui/home/HomeScreens.h"

#include "platform/ui/PageControl.h"
#include "ui/home/DecisionMakingTVController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/widgets/ClassicCaseViewTip.h"

void registerHomeScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kHomeScreen,
                                        [] { return new QnvMainScreenController(); });
    ScreenRegistry::registerScreen<DecisionMakingTVController>(
        ScreenClass::DecisionMakingTVController, [](const QVariant& viewType) {
            // The view type is set before the menu is handed out, so the caller never gets one
            // without it.
            auto* menu = new DecisionMakingTVController();
            menu->setViewType(viewType);
            return menu;
        });
    // The usage guide: the help overlay with its pages, the page control
    // hidden (the pages are swiped or closed).
    FunctionRouter::Instance().makeClassicCaseView = [](const RectF& frame, bool vertical, int index,
                                                        const QStringList& images) -> View* {
        auto* tip = new ClassicCaseViewTip(frame, vertical, index);
        tip->caseView()->setImgArray(images);
        if (PageControl* pages = tip->pageCtrl()) {
            pages->setHidden(true);
            pages->setNumberOfPages(int(images.size()));
        }
        tip->caseView()->setNeedsDisplay();
        // The caller takes over the overlay: showClassicCaseView() puts it in the window or
        // deletes it.
        return tip;
    };
}
