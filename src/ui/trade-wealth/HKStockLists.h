#pragma once
// The HK-connect (港股通) lists, made afresh by the trading menu for each
// visit and registered as pushed screens under their class names:
//
//   WTHKStocksListView          the grid of every HK list by view type
//                               (hkListKind): 0 cancellable orders (a
//                               row's "撤单" cancels it by its 1800), 2 and
//                               1 today's deals, 3 today's orders, 4 to 6
//                               the history orders, deals and delivery
//                               statement, 7 and 8 the vote and
//                               company-action declaration results, 9 the
//                               vote information, 11 and 12 the takeover
//                               and entitlement information, 13 the
//                               eligible securities; 14 rows a page with
//                               wrap-around; the information lists hand a
//                               tapped row to their screen
//   WTHKStocksListController    list types 0, 2, 3, 7, 8; a refresh button
//   WTHKStocksDateController    4, 5, 6 over the date panel
//   WTHKUnderlyStockController  13 with a search by a five-digit code
//   HKCodeSearchController      what the eligible securities and the
//                               declarations' information lists share: a
//                               code search in a band over the list
//
// Every appearance shows the loading overlay and asks for the first page.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/StockListScreen.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class Button;
class EntrustDropDownList;

// The list of a view type; nullptr for a type without one.
[[nodiscard]] const StockListKind* hkListKind(int viewType);
// The title of a list type's screen.
[[nodiscard]] QString hkListTitle(int listType);
// The shareholder account of the results lists: the first of market 17,
// else the first of market 3, else none.
[[nodiscard]] QString hkShareholderAccount();

// The login's HK accounts (market 17 and above) for an order form's
// drop-down: an entry "<market name> <account>" each (the market's code
// name with codeNames), the row of each in the login's accounts, and the
// last entry of `market` (-1 without one or without a market).
struct HKAccountList {
    QStringList entries;
    QList<int> rows;
    int chosen = -1;
};
[[nodiscard]] HKAccountList hkAccountList(const QString& market, bool codeNames);
// The account of the chosen entry; without one, the first of market 17.
[[nodiscard]] QString hkOrderAccount(const QList<int>& rows, int chosen);
// Shows the accounts in an order form's drop-down: keeps their rows, takes
// the market's entry as chosen (else keeps the chosen one, or the first
// when it is gone) and shows it. Without entries the drop-down stays.
void hkShowAccounts(EntrustDropDownList* list, const HKAccountList& accounts, QList<int>& rows, int& chosen);

class WTHKStocksListView : public WTStockListView {
public:
    WTHKStocksListView(const RectF& frame, ViewController* controller, int viewType);
    [[nodiscard]] int viewType() const { return m_viewType; }
    // The information lists switch between their two types.
    void setViewType(int viewType);

private:
    int m_viewType;
};

// What every HK list screen shares: a stock list screen (Screen) whose
// list's first page also comes, under the loading overlay, at the
// navigation bar's refresh.
template <class Base, template <class, class> class Screen = StockListScreen>
class HKListScreen : public Screen<Base, WTHKStocksListView> {
public:
    // The navigation bar's refresh: the first page with the overlay.
    void refreshAssetsTable() { this->askFirstPage(); }
};

class WTHKStocksListController : public HKListScreen<WTViewBaseController, TypedStockListScreen> {
public:
    static const QString kClassName;

    WTHKStocksListController();

    void loadSelfView() override;

protected:
    [[nodiscard]] const StockListKind* listKind(int listType) const override;
};

class WTHKStocksDateController : public HKListScreen<WTDateBaseController>, public StockListHost {
public:
    static const QString kClassName;

    WTHKStocksDateController();

    void fillRequest(StockListRequest& request) const override;
    void queryData() override;
    void loadSelfView() override;
};

// A list under a band with a code search: a five-character code narrows
// the list's request; each appearance empties the search and asks for the
// first page under the loading overlay, which a reply takes away.
class HKCodeSearchController : public HKListScreen<WTViewBaseController>, public StockListHost {
public:
    static constexpr int kCodeLength = 5;

    [[nodiscard]] int listType() const { return m_listType; }
    [[nodiscard]] TextField* searchTextField() const { return m_searchTextField; }
    [[nodiscard]] Button* searchButton() const { return m_searchButton; }

    // The search button.
    virtual void searchData() = 0;
    void fillRequest(StockListRequest& request) const override;
    void loadSelfView() override;
    void showSelfView() override;

protected:
    HKCodeSearchController(const QString& className, int listType, qreal bandHeight);
    // Controls of the band under the search (none here).
    virtual void addBandControls(View* root) { Q_UNUSED(root); }

    QPointer<TextField> m_searchTextField;
    QPointer<Button> m_searchButton;
    int m_listType;

private:
    qreal m_bandHeight;
};

class WTHKUnderlyStockController : public HKCodeSearchController {
public:
    static const QString kClassName;

    WTHKUnderlyStockController();

    void setListType(const QVariant& type) override { Q_UNUSED(type); }

    // A code of five or more characters asks for one row.
    void searchData() override;
    void loadSelfView() override;
};
