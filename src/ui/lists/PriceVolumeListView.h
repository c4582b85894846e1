#pragma once
// PriceVolumeListView: the latest trades of the current security, one trade
// a row, at most 20 rows: time, price, volume, change in open interest and
// the trade's nature (whether it opened or closed long or short positions).
//
// The Level-2 detail and price-volume screens create it, ask the engine for
// the latest ticks (pricevolumeList, oldest first) and on the answer set the
// list state and call buildListHeader(), FillRows() and reloadContents().
// The view keeps no ticks of its own. It adds no paging: a page turn of the
// base only clears the market request queue. Main thread only.

#include "ui/lists/QuoteGridList.h"

#include <QtCore/QStringList>

class PriceVolumeListView : public QuoteGridList {
public:
    static constexpr int kPageRows = 20;

    // Plain 34-point rows that cannot be selected, four right-hand columns,
    // font 14.
    PriceVolumeListView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] int getCanShowRowCount() const override { return kPageRows; }
    void buildListHeader() override;
    // The window of the latest ticks; the first row's open-interest change
    // is measured from the tick before it, or from the security's previous
    // open interest when the list holds no older tick.
    void FillRows() override;
    // The current security's name.
    [[nodiscard]] QString getTitle() const override;
    // Empties the engine's tick list too, so every reader sees no ticks
    // until the next answer.
    void clearViewData() override;

    // The nature of a trade from its price word (the top bit the side),
    // volume, open interest after it and before it.
    [[nodiscard]] QString getStockType(qint32 price, qint32 volume, qint32 position, qint32 prevposition) const;
    // position - prevposition as a decimal text.
    [[nodiscard]] static QString getIncStock(qint32 prevposition, qint32 position);

    // The eight natures, "多开仓" first.
    [[nodiscard]] const QStringList& stockType() const { return m_stockType; }
    [[nodiscard]] int scrollPos() const { return m_scrollPos; }

private:
    QStringList m_stockType;
    int m_scrollPos = 0;
};
