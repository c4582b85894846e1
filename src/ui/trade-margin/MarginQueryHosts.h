#pragma once
// The screens that host the margin query list:
//
//   MarginQueriesController   slot 33: one list by list type (cancels,
//                             positions, today's orders and deals,
//                             liabilities, contracts, delivery statements,
//                             credit limits, votes); the title is the
//                             list's name with the page and page count
//   MarginLiabilityCollection slot 98: the financing (list type 19) or
//                             short (any other) liability summary
//   MarginCreditDebtTableController
//                             slot 137, "信用负债查询" (show type 28)
//   ContractQueriesMenu       slot 37, "合约查询": open and settled
//                             financing and short contracts, and the two
//                             liability summaries
//   DutyMoneyTable            slot 96, "负债合约查询": the debt-contract
//                             picker of the repayment forms (4, 5) and
//                             the credit order form (2, 3); a confirmed
//                             row goes back to the form that opened it
//
// Each host shows a fresh list at every appearance and asks for its
// first page.
//
// Main thread only.

#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/LabelMenuController.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include <QtCore/QPointer>


// What the hosts of one margin list share: the list, made afresh on the
// query background at each appearance with its first page asked, and
// closed when the screen goes.
class MarginListHost : public WTViewBaseController, public StockListHost {
public:
    [[nodiscard]] WTMarginCollectionView* listView() const { return m_list.data(); }

    void fillRequest(StockListRequest& request) const override { Q_UNUSED(request); }
    void viewWillDisappear(bool animated) override;

protected:
    // A fresh list of the show type, `height` high, in place of the last.
    WTMarginCollectionView* makeList(int showType, qreal height);
    // The first page of the list.
    void askFirstPage();

private:
    QPointer<WTMarginCollectionView> m_list;
};

class MarginQueriesController : public MarginListHost {
public:
    MarginQueriesController();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] int pageCount() const { return m_pagecount; }

    void setViewTitleV(int total, int page) override;
    void showSelfView() override;

private:
    int m_listType = 0;
    int m_shownType = -1;
    int m_pagecount = 0;
};

class MarginLiabilityCollection : public MarginQueriesController {
public:
    static constexpr int kFinancingSummary = 19;
    static constexpr int kShortSummary = 20;
    MarginLiabilityCollection();
    void setListType(const QVariant& type) override;
};

class MarginCreditDebtTableController : public MarginQueriesController {
public:
    static constexpr int kCreditDebt = 28;
    MarginCreditDebtTableController();
    // One list only.
    void setListType(const QVariant& type) override { Q_UNUSED(type); }
};

class DutyMoneyTable : public MarginListHost {
public:
    DutyMoneyTable();

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const { return m_listType; }

    void setViewTitleV(int total, int page) override;
    void showSelfView() override;
    void viewDidDisappear(bool animated) override;

private:
    int m_listType = -1;
};

// A one-section menu of labels (the contract and collateral-transfer menus).
class MarginLabelMenu : public LabelMenuController {
public:
    [[nodiscard]] const QStringList& array() const { return labels(); }
    // The label's action.
    virtual void contractMenuEnter(const QString& label) = 0;
    void menuEnter(const QString& label) override { contractMenuEnter(label); }

protected:
    MarginLabelMenu(const QString& title, const QStringList& rows) : LabelMenuController(title, rows) {}
};

class ContractQueriesMenu : public MarginLabelMenu {
public:
    ContractQueriesMenu();
    void contractMenuEnter(const QString& label) override;
};

class CollateralTransferMenu : public MarginLabelMenu {
public:
    CollateralTransferMenu();
    void contractMenuEnter(const QString& label) override;
};
