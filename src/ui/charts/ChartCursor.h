#pragma once
// What the minute and K-line charts' cursors share: which securities' value
// panel shows the stock rows, the value panel itself, and the cursor's one
// auto-hide timer.

#include "platform/Timer.h"
#include "platform/ui/View.h"
#include "ui/widgets/FloatPanel.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>
#include <utility>

namespace chartcursor {

// Security types whose value panel has no open-interest row.
inline bool hasStockRows(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 16:
        return true;
    default:
        return false;
    }
}

// Shows the chart's kept value panel again when it has its rows; true then.
template <class Panel>
bool keepValuePanel(const QPointer<Panel>& panel)
{
    if (!panel || panel->items().isEmpty())
        return false;
    panel->setHidden(false);
    return true;
}

// A new value panel of the frame with a row for each title in place of the
// kept one (discarded); it leaves touches to the chart under it.
template <class Panel>
void replaceValuePanel(View& chart, QPointer<Panel>& panel, const RectF& frame, const QStringList& titles)
{
    if (panel)
        panel->discard();
    auto* made = new Panel(frame);
    for (const QString& title : titles)
        made->addFLoatItem(FloatItem{title, QString(), QColor()});
    made->setUserInteractionEnabled(false);
    panel = made;
    chart.addSubview(made);
}

// Starts the chart's one auto-hide timer again: `hide` runs `seconds` from
// now. Restarting the one timer is the same as the earlier timers firing for
// nothing: only the latest may hide.
inline void restartHideTimer(std::unique_ptr<Timer>& timer, double seconds, Timer::Callback hide)
{
    if (!timer)
        timer = std::make_unique<Timer>();
    timer->start(seconds, false, std::move(hide));
}

} // namespace chartcursor
