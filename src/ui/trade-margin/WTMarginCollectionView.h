#pragma once
// WTMarginCollectionView: the paged query list of the margin screens, one
// StockListKind per show type in one table (marginListKind): orders,
// deals, positions, liabilities and their contracts, histories, collateral
// and target securities, credit limits, votes, NEEQ quotes and the two
// batch new-share lists. What every configured-column list does comes from
// the kit (WTStockListView); this list adds by show type:
//
//   widths      80-point columns for contracts (21), delivery statements
//               (22) and credit liabilities (28); the first column fitted
//               to its text for the debt contracts (6, 7, 15-17, 24) and
//               for 21-23 and 25
//   colours     positions (1): the other columns red, green or white by
//               the sign of the row's market value (1064), on a darker
//               slate where those stay readable
//   row taps    cancels of margin orders (0, 12136) and collateral
//               transfers (13, 12182); details of liabilities and flows;
//               a position (1) opens the collateral sell form with the
//               row's code; a financing (17) or short (24) contract goes
//               to the credit order form or the repayment form its picker
//               (Ytype) names; a NEEQ quote (26) goes to the host; a
//               checked batch row (29, 30) to theDelegate
//   searches    8 to 11 in single-record mode (a count of 1 with a code)
//               answer with the record's detail alert or "无记录"; the
//               NEEQ quotes (26) page the last code queried
//   batch       29 (credit) and 30 (ordinary) add the three local columns
//               9001 to 9003 once and show nine fixed columns with a check
//               button per record; selectedMultiArray lists the checked
//               ones. Their requests carry no page: the reply holds every
//               offering, and the list turns its pages of 14 itself
//               without asking again; a row tap and a check button name
//               the record (its index in the reply)
//
// Every list takes only the reply of its own request, pages by 14 with
// wrap-around and reports total and page to its host (setViewTitleV).
// Dates come from the host (StockListHost); the delivery statements' from
// the delivery form (WTDateRangeSource of its slot).
//
// Main thread only.

#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

class Button;

class WTMarginCollectionViewDelegate {
public:
    virtual ~WTMarginCollectionViewDelegate() = default;
    virtual void listViewdidClickAtRow(int row) { Q_UNUSED(row); }
    virtual void listBtndidClickAtRow(int tag) { Q_UNUSED(tag); }
};

// The list of a show type; nullptr for a type without one (27, above 30).
[[nodiscard]] const StockListKind* marginListKind(int showType);
[[nodiscard]] QList<int> marginListTypes();

class WTMarginCollectionView : public WTStockListView {
public:
    static constexpr int kBatchCredit = 29;
    static constexpr int kBatchOrdinary = 30;

    WTMarginCollectionView(const RectF& frame, ViewController* controller, int showType);
    ~WTMarginCollectionView() override;

    void setTheDelegate(WTMarginCollectionViewDelegate* delegate) { m_theDelegate = delegate; }
    void setShowType(int type);
    void setCurrentPage(int page) { m_currentPage = page; }
    [[nodiscard]] int Ytype() const { return m_Ytype; }
    void setYtype(int type) { m_Ytype = type; }
    [[nodiscard]] const QStringList& selectedMultiArray() const { return m_selectedMultiArray; }
    // The check button of a row of the page shown.
    [[nodiscard]] Button* checkButton(int row) const;
    // The first record shown: the page's start for the batch lists, whose
    // reply holds them all; 0 for the others, whose reply is the page.
    [[nodiscard]] int offsetpos() const { return isBatch() ? m_pos : 0; }
    // The code of the searches (8 to 11; a count of 1 asks for that one
    // code) and of the NEEQ quotes (26, with the business code). The last
    // NEEQ query is every list's: a list pages the code queried last, and
    // without one it sends nothing.
    void setSearchCode(const QString& code, const QString& business = QString());
    [[nodiscard]] static QString lastNeeqCode();
    // The last NEEQ query goes with the session.
    static void forgetNeeqQuery();
    // The alert of a contract row (17, 24) and the single-record alert.
    [[nodiscard]] AlertView* contractAlert() const { return m_contractAlert.data(); }
    [[nodiscard]] AlertView* singleAlert() const { return m_singleAlert.data(); }

    // The records of the batch show types (nullptr for another show type).
    [[nodiscard]] QList<ListNormal>* batchRecords() const;

    void buildListHeader() override;
    void FillRows() override;
    void requestListData(int start, int num) override;
    // A batch's pages are its own, shown from the rows it holds.
    void turnToPage(int start) override;
    void responseC(int number, const QVariant& userobj) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    void clickBtnAction(Button& button);
    void clearAllSelected();

    // The three local columns of a batch reply's records, once.
    static void normaliseBatchRecords(QList<ListNormal>& records);

protected:
    void rowTouched(int row) override;
    void completeRequest(StockListRequest& request) const override;
    // The hosts send their own requests beside the list's (the assets, the
    // batch screen's funds): a page request leaves them queued.
    [[nodiscard]] bool dropsQueuedRequests() const override { return false; }

private:
    [[nodiscard]] bool isBatch() const;
    [[nodiscard]] bool isSearch() const;
    // The positions (1) colour their figures by the position's profit.
    [[nodiscard]] bool colorsByMove() const { return viewType() == 1; }
    // The gradient behind the rows: a darker one under coloured figures.
    void showGround();
    void fillBatchRows();
    void ensureCheckButtons(int count);
    // A page of the batch records held, without a request.
    void showBatchPage(int start);
    void showSingleRecord();
    void handOverContract();

    WTMarginCollectionViewDelegate* m_theDelegate = nullptr;
    // The batch lists' check buttons, one per record (tag = record index);
    // multiArray holds those of the page shown.
    QList<QPointer<Button>> m_checkButtons;
    QStringList m_selectedMultiArray;
    QString m_searchCode;
    QPointer<AlertView> m_contractAlert;
    QPointer<AlertView> m_singleAlert;
    QHash<QString, QString> m_selectRowData;
    int m_Ytype = 0;
    bool m_single = false;
};
