/*
 * Carries the request state, sends the sorted-list requests and saves needless header layouts for
 * the quote lists. The request methods read the field mask from m_property, so the state must be
 * set before they run. rebuildHeader compares a signature of the new columns with the one noted by
 * the last reloadTitle, and lays out only on a difference.
 */
#include "ui/lists/QuoteGridList.h"

#include "ui/lists/ListCells.h"

#include "market/engine/DataEngine.h"
#include "ui/shell/ViewBaseController.h"

namespace {

// The self-selected and history lists are asked for from position 0 with
// this many rows while the shown position is below it.
constexpr int kLocalWindow = 100;

} // namespace

void QuoteGridList::setListState(int row, int property, int typeId, int direct, int pos, int num)
{
    m_row = row;
    m_property = property;
    m_typeid = typeId;
    m_direct = direct;
    m_pos = pos;
    m_num = num;
}

void QuoteGridList::restartOwnerRefreshInterval()
{
    if (ViewBaseController* owner = ownerController())
        owner->saveCurDistance();
}

void QuoteGridList::endPageTurnWithoutRequest()
{
    m_FlipPageType = 4;
    reloadContents();
}

void QuoteGridList::sendStockListRequest(int row, int typeId, int direction, int pos, int num)
{
    DataEngine::Instance()->requestStockList(quint16(row), quint16(m_property), quint16(typeId), char(direction),
                                             quint16(pos), quint16(num));
}

void QuoteGridList::sendPeriodStatsRequest(int row, int typeId, int direction, int pos, int num, int localPos)
{
    if (row == 106 || row == 107) {
        m_typeid = typeId;
        m_direct = direction;
        // Position 40 asks from 0 with 100 rows; position 120 asks from 120 with the caller's
        // count.
        if (localPos < kLocalWindow) {
            pos = 0;
            num = kLocalWindow;
        } else {
            pos = localPos;
        }
    } else {
        num = listcells::clampedCount(pos, num, getCanShowRowCount(), m_stockcount);
    }
    sendStockListRequest(row, typeId, direction, pos, num);
}

QVariantList QuoteGridList::headerSignature() const
{
    QVariantList signature{m_row, m_isHorz, m_dynamicColoum, m_isTitleTwoline, m_LISTVIEW_COLCOUNT, fontsize(),
                           m_rtList, bounds().size()};
    const auto addField = [&](const FIELD& f) {
        signature << f.m_title << f.m_cr << f.fieldAlign << f.m_width << f.m_direct << f.index << f.m_category;
    };
    for (const FieldPtr& field : m_Fields)
        addField(*field);
    for (const QList<FieldPtr>& group : m_TitleArry) {
        // The group size marks the borders, so a field moved from one group to the next changes
        // the signature.
        signature << int(group.size());
        for (const FieldPtr& field : group)
            addField(*field);
    }
    return signature;
}

void QuoteGridList::reloadTitle()
{
    ScrollTableListViewBase::reloadTitle();
    m_shownHeader = headerSignature();
}

void QuoteGridList::rebuildHeader(int typeId, int direct)
{
    buildListHeader();
    // The sort state goes in before the comparison, so that a new direction counts as a changed
    // header.
    setListHeaderState(typeId, direct);
    if (headerSignature() != m_shownHeader)
        reloadTitle();
}
