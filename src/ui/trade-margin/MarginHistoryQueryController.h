#pragma once
// MarginHistoryQueryController, slot 35: the date panel over one history
// list of the credit account, by list type: 4 history orders (12144), 5
// history deals (12146), 12 the funds flow (12148), 14 the debt changes
// (12320); slot 97 (CollateralTransferHistoryController) 18 the collateral
// transfers (12466). The list reads the two dates from this screen when it sends.
//
// Each appearance puts the dates back to the last 30 days and asks for
// the first page; the confirm button asks for the first page of the
// dates shown. The title is the list's name with the page and page count.
// The list is built once and changes its show type with the list type.
//
// Main thread only.

#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include <QtCore/QPointer>

class MarginHistoryQueryController : public WTDateBaseController, public StockListHost, public WTDateRangeSource {
public:
    MarginHistoryQueryController();

    [[nodiscard]] WTMarginCollectionView* listView() const { return m_list.data(); }
    [[nodiscard]] int pageCount() const { return m_pagecount; }
    [[nodiscard]] QString getStart() const override { return getBeginDate(); }
    [[nodiscard]] QString getEnd() const override { return getEndDate(); }
    // The name of a list type in the title; empty for a type without a list.
    [[nodiscard]] static QString listName(int listType);

    void fillRequest(StockListRequest& request) const override;
    void setViewTitleV(int total, int page) override;
    void queryData() override;
    void loadSelfView() override;
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<WTMarginCollectionView> m_list;
    int m_type = 0;
    int m_pagecount = 0;
};

class CollateralTransferHistoryController : public MarginHistoryQueryController {
public:
    static constexpr int kTransferHistory = 18;
    CollateralTransferHistoryController();
    // One list only.
    void setListType(const QVariant& type) override { Q_UNUSED(type); }
};
