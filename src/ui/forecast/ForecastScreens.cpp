/*
 * Adds the forecast list to the screen registry through a factory that makes a new controller on
 * each call, and redraws a forecast grid.
 */
#include "ui/forecast/ForecastScreens.h"

#include "ui/forecast/ExpectedListViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/lists/QuoteGridList.h"

void registerForecastScreens()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kExpectedScreen,
                                        [] { return new ExpectedListViewController(); });
}

void reloadForecastGrid(QuoteGridList* grid)
{
    if (!grid)
        return;
    grid->buildListHeader();
    // The marks go on the header just built.
    grid->setListHeaderState(grid->typeId(), grid->direct());
    grid->reloadTitle();
    grid->reloadContents();
}
