/*
 * Fills the screen registry with functions that build the detail screens, so the screen manager
 * can open them without knowing their classes. Two are registered under table entries, the rest
 * under screen classes with an opening argument. Each call of a function makes a new controller
 * and hands it to the caller.
 */
#include "ui/detail/DetailScreens.h"

#include "ui/detail/DetailBrowser.h"
#include "ui/detail/IndexAnalysisViewController.h"
#include "ui/detail/PanKouViewController.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/detail/StockAttentionViewController.h"
#include "ui/detail/StockRealInfoListViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"

void registerDetailScreens()
{
    // Sets the factory that makeInfoPage() needs; without it that call returns null.
    DetailBrowser::installWebInfoPage();
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kDetailScreen,
                                        [] { return new StkDetailInfoViewController(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kRealInfoScreen,
                                        [] { return new StockRealInfoListViewController(); });
    ScreenRegistry::registerScreen<PanKouViewController>(ScreenClass::PanKouViewController,
                                                         [](const QVariant&) { return new PanKouViewController(); });
    ScreenRegistry::registerScreen<IndexAnalysisViewController>(
        ScreenClass::IndexAnalysisViewController, [](const QVariant& code) {
            // The only opening argument used here: it is read as the security code and set before
            // the screen is handed over.
            auto* screen = new IndexAnalysisViewController();
            screen->setStkCode(code.toString());
            return screen;
        });
    ScreenRegistry::registerScreen<StockAttentionViewController>(
        ScreenClass::StockAttentionViewController, [](const QVariant&) { return new StockAttentionViewController(); });
}
