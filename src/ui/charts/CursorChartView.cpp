#include "ui/charts/CursorChartView.h"

#include "platform/Timer.h"
#include "ui/charts/ChartCursor.h"

CursorChartView::CursorChartView(const RectF& frame, ViewBaseController* controller)
    : GraphicViewBase(frame, controller)
{
}

CursorChartView::~CursorChartView() = default;

void CursorChartView::autoHideCursor()
{
    enableHideCursor = true;
    chartcursor::restartHideTimer(m_hideCursorTimer, kHideCursorSeconds, [this](Timer& timer) { hideCursor(&timer); });
}
