#pragma once
// IndexGXListView: the index contribution page of the index analysis screen
// ("指数贡献"): the member securities of an index with their change rate and
// the index points each contributed, one answer of up to 30 rows, no pages.
//
// The owning screen asks the engine for the contribution (2929) on its
// refresh ticks and, on the answer, copies the list state in and rebuilds the
// header and rows. A tapped row reaches the screen, which opens that member.
// Main thread only.

#include "ui/lists/QuoteGridList.h"

class IndexGXListView : public QuoteGridList {
public:
    // Plain 34-point rows, 30 a page.
    IndexGXListView(const RectF& frame, ViewBaseController* controller);

    void buildListHeader() override;
    // Every entry of the engine's last contribution answer, in order.
    void FillRows() override;
    [[nodiscard]] QString getTitle() const override;
    // The base's bookkeeping (queue cleared, selection cleared) and the
    // owning screen's refresh interval; the screen sends the request.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    void pageUp() override {}
    void pageDown() override {}
};
