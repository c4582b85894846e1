/*
 * Gives the screen registry a factory for each product screen. Nothing is built here: a controller
 * is allocated when its factory is called, so every opening gets a new one. Four screens are
 * registered by a manager constant and the fifth by its class.
 */
#include "ui/products/ProductsScreens.h"

#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/products/FundScreens.h"
#include "ui/products/ProductListViewController.h"
#include "ui/products/ProductMarketController.h"
#include "ui/products/StockOptionListViewController.h"
#include "ui/products/StockPoolViewController.h"

void registerProductsScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kProductMarketScreen,
                                        [] { return new ProductMarketController(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kProductListScreen,
                                        [] { return new ProductListViewController(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kOpenFundScreen,
                                        [] { return new OpenFundStockViewController(); });
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kStockPoolScreen,
                                        [] { return new StockPoolViewController(); });
    // The factory ignores its argument, so the controller starts with its member defaults and
    // takes its list, menu and reset types through setters.
    ScreenRegistry::registerScreen<StockOptionListViewController>(
        ScreenClass::StockOptionListViewController,
        [](const QVariant&) { return new StockOptionListViewController(); });
}
