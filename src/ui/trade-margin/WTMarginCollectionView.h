#pragma once
// WTMarginCollectionView: the paged grid list of the margin query screens,
// here with the two show types of the batch new-share subscription:
//
//   29  the credit account's batch list    12516 -> 12517, NSMU12516
//   30  the ordinary account's batch list  12514 -> 12515, NSMU12514
//
// A reply adds the three local columns 9001 (quantity to subscribe), 9002
// (percentage of the upper limit) and 9003 (percentage of the available
// funds) to each record, at positions 3 to 5 and once only, and shows the
// nine fixed columns (name, code, price, the three local values, lower and
// upper limit, issue date; "0" for a missing value). Each row has a check
// button in its first column (its tag the record index); selectedMultiArray
// lists the selected ones. A touch on a checked row, and unchecking a row,
// go to theDelegate.
//
// Main thread only. The list hears the trading engine's replies.

#include "ui/trade-framework/WTListView.h"

#include <QtCore/QStringList>

class Button;
struct ListNormal;

class WTMarginCollectionViewDelegate {
public:
    virtual ~WTMarginCollectionViewDelegate() = default;
    virtual void listViewdidClickAtRow(int row) { Q_UNUSED(row); }
    virtual void listBtndidClickAtRow(int tag) { Q_UNUSED(tag); }
};

class WTMarginCollectionView : public WTListView {
public:
    static constexpr int kBatchCredit = 29;
    static constexpr int kBatchOrdinary = 30;

    WTMarginCollectionView(const RectF& frame, ViewController* controller, int showType);
    ~WTMarginCollectionView() override;

    void setTheDelegate(WTMarginCollectionViewDelegate* delegate) { m_theDelegate = delegate; }
    void setShowType(int type) { setViewType(type); }
    void setCurrentPage(int page) { m_currentPage = page; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int Ytype() const { return m_Ytype; }
    void setYtype(int type) { m_Ytype = type; }
    [[nodiscard]] const QStringList& selectedMultiArray() const { return m_selectedMultiArray; }
    [[nodiscard]] Button* checkButton(int row) const;
    [[nodiscard]] int offsetpos() const { return m_offsetpos; }
    void clearOffset() { m_offsetpos = 0; }

    // The records of the list's show type (nullptr for another show type).
    [[nodiscard]] QList<ListNormal>* batchRecords() const;

    void requestList12514(int start, int num);
    void requestList12516(int start, int num);
    void requestListData(int start, int num) override;
    void reloadTableData();
    void buildListHeader() override;
    void FillRows() override;
    void responseC(int number, const QVariant& userobj) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;

    void clickBtnAction(Button& button);
    void clearAllSelected();

    // The three local columns of a batch reply's records, once.
    static void normaliseBatchRecords(QList<ListNormal>& records);

private:
    [[nodiscard]] bool isBatch() const;
    [[nodiscard]] int batchTotal() const;
    void ensureCheckButtons(int count);
    void refreshFromReply();

    WTMarginCollectionViewDelegate* m_theDelegate = nullptr;
    QStringList m_selectedMultiArray;
    int m_offsetpos = 0;
    int m_selectRow = -1;
    int m_Ytype = 0;
};
