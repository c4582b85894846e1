#pragma once
// QuoteGridList: the market grid list (ScrollTableListViewBase) as the quote
// lists of this folder use it, with the list state opened to the screens
// that own them.
//
// A list's owning screen sets the request state before its first request
// (list id, field mask, sort id and direction, position) and copies an
// answer's state in before the rows are rebuilt; the base keeps that state
// to itself, so these setters hand it over. Main thread only.

#include "ui/shell/ScrollTableListViewBase.h"

#include <QtCore/QList>
#include <QtCore/QVariant>

class QuoteGridList : public ScrollTableListViewBase {
public:
    using ScrollTableListViewBase::ScrollTableListViewBase;

    // The whole request state at once.
    void setListState(int row, int property, int typeId, int direct, int pos, int num);
    void setListKind(int row) { m_row = row; }
    void setListProperty(int property) { m_property = property; }
    [[nodiscard]] int listProperty() const { return m_property; }
    void setTypeId(int typeId) { m_typeid = typeId; }
    void setDirect(int direct) { m_direct = direct; }
    void setPos(int pos) { m_pos = pos; }
    void setNum(int num) { m_num = num; }
    void setStockCount(int count) { m_stockcount = count; }
    void setRowIdx(int index) { m_rowidx = index; }

    // Lays the header out again, and notes what it was laid out from.
    void reloadTitle() override;

protected:
    // The columns of the list again with the sort state, laid out anew only
    // when they differ from the header on screen (an answer of the same
    // list, the usual case, keeps its header views).
    void rebuildHeader(int typeId, int direct);
    // A sorted-list request (2955) with the list's field mask.
    void sendStockListRequest(int row, int typeId, int direction, int pos, int num);
    // The period-statistics request: for the self-selected and history
    // lists (their sort kept in the list) the window from 0 with 100 rows
    // while `localPos` is below 100, else from localPos; for the others at
    // most a page and at most the rows left after pos.
    void sendPeriodStatsRequest(int row, int typeId, int direction, int pos, int num, int localPos);
    // A pull that sends nothing: the strips go back to rest and the rows
    // back to the top (else they would wait for an answer that never comes).
    void endPageTurnWithoutRequest();

    // The owning screen's refresh interval starts again (its saveCurDistance);
    // nothing without an owner.
    void restartOwnerRefreshInterval();

private:
    // Everything the header's layout depends on.
    [[nodiscard]] QVariantList headerSignature() const;
    QVariantList m_shownHeader;
};
