/*
 * Arms the cursor's delayed hiding and judges whether a fired timer may still act; subclasses do
 * the hiding in hideCursor().
 */
#include "ui/charts/CursorChartView.h"

#include "platform/Timer.h"
#include "ui/charts/ChartCursor.h"
#include "ui/widgets/cursorView.h"

CursorChartView::CursorChartView(const RectF& frame, ViewBaseController* controller)
    : GraphicViewBase(frame, controller)
{
}

// Defined here because the unique_ptr needs the complete Timer type to delete it.
CursorChartView::~CursorChartView() = default;

void CursorChartView::autoHideCursor()
{
    enableHideCursor = true;
    chartcursor::restartHideTimer(m_hideCursorTimer, kHideCursorSeconds, [this](Timer& timer) { hideCursor(&timer); });
}

void CursorChartView::setCursorHidden(View* panel, bool hidden)
{
    if (panel)
        panel->setHidden(hidden);
    // Unlike the panel, both bars must already be set.
    m_vertCursorV->setHidden(hidden);
    m_horzCursorV->setHidden(hidden);
}

bool CursorChartView::autoHideDue(const View* panel, const Timer* timer) const
{
    return enableHideCursor && panel && !panel->isHidden() && timer == m_hideCursorTimer.get();
}
