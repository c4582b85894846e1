// registerQuoteScreens: the quote list screen (table entry 1), the code
// search and the self-selected list editor.

#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StkAddBatController.h"
#include "ui/quote/StockListViewController.h"

void registerQuoteScreens()
{
    // The factory takes no argument, unlike the two below, which receive the QVariant given on
    // creation.
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kStockListScreen,
                                        [] { return new StockListViewController(); });
    ScreenRegistry::registerScreen<KeypadController>(ScreenClass::KeypadController, [](const QVariant& viewType) {
        auto* search = new KeypadController();
        // An invalid view type becomes 0. The list editor's add button passes 2, which goes
        // through unchanged, so the search screen can tell its callers apart.
        search->setViewType(viewType.isValid() ? viewType : QVariant(0));
        return search;
    });
    ScreenRegistry::registerScreen<StkAddBatController>(ScreenClass::StkAddBatController,
                                                         [](const QVariant&) { return new StkAddBatController(); });
}
