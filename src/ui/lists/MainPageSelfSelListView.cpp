/*
 * Sets the page size to kPageRows when the list is created.
 */
#include "ui/lists/MainPageSelfSelListView.h"

MainPageSelfSelListView::MainPageSelfSelListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    m_LISTVIEW_ROWCOUNT = kPageRows;
}
