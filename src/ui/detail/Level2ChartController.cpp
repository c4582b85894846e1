/*
 * Refreshes a shown Level-2 chart when the application becomes active, quiets it when it goes
 * inactive, and builds the news marker.
 */
#include "ui/detail/Level2ChartController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "ui/charts/MinuteL2View.h"
#include "ui/shell/Palette.h"

void Level2ChartController::didBecomeActive()
{
    if (!isviewupdate())
        return;
    saveCurDistance();
    processRefresh(true);
}

void Level2ChartController::willResignActive()
{
    // A controller not on screen leaves this to the base class.
    if (!isviewupdate()) {
        ViewBaseController::willResignActive();
        return;
    }
    // The subclass may have no chart yet.
    if (MinuteL2View* chart = level2Chart()) {
        chart->isShowCursor(false, false);
        chart->setUserInteractionEnabled(false);
    }
}

// The caller must add the marker to a view, move it from the origin and unhide it. The button
// keeps its own copy of the action, so whatever that captures must outlive the button.
Button* Level2ChartController::makeInfoMarker(const std::function<void()>& action)
{
    auto* marker = new Button(Button::Type::Custom, RectF(0, 0, 32, 32));
    marker->setTag(15);
    marker->setTitle(QStringLiteral("⋇"));
    marker->setTitleColor(palette::kMarkerText);
    marker->titleLabel()->setFont(Fonts::boldSystemFont(18));
    marker->setBackgroundColor(Qt::transparent);
    marker->setHidden(true);
    marker->addTarget(Control::TouchUpInside, [action](Control&) { action(); });
    return marker;
}
