#pragma once
// The paged query lists of the stock account, each bound to one trading
// function by a row of one table (stockListKind): the request of a page,
// the reply that fills it, the engine's rows and total, and what a row
// tap does.
//
//   WTStockListView           (the kit) what every list shares: the columns of the
//                             login's configuration for the reply, one
//                             page of 14 rows (first cell yellow, "--"
//                             for a missing tag, codes by name), paging
//                             with wrap-around, the waiting view, the
//                             empty-list tip, the failure alert, the
//                             host's title (setViewTitleV: total, page)
//   WTTableView11132          today's cancellable orders (show type 3):
//                             a tap asks to cancel (11114); the other
//                             cancellable lists (money-fund orders,
//                             fund plans, option orders) cancel the same
//                             way through their StockRowCancel
//   WTTableView12098          today's fund-allocation flow (show type 5):
//                             a tap shows the row
//   WTCollectionTableView     the query host's lists by show type
//   WTDateCollectionTableView the date-range lists of the history host;
//                             the dates come from the host (getStart,
//                             getEnd)
//
// The option lists show the engine's joined copies (name and code in one
// first column "20000", the code on a second line) when the login
// configured them.
//
// Every list asks again for its page on the market engine's first refresh
// timer, outside 08:50-15:20, while its screen shows and once t1 has
// passed since the screen's saved time.
//
// A reply is taken once per request (the flag is cleared when the request
// goes out and set by its reply), only while the owning screen is on
// screen. Values copied from a row into a request (1036, 1037, 1042, 1800
// ...) go through the catalogue's value check like any other argument: a
// value with a control byte is refused, not sent.
//
// Main thread only.

#include "ui/trade-kit/WTStockListView.h"

// The query host's lists (show type = list type) and the history host's.
[[nodiscard]] const StockListKind* stockListKind(int showType);
[[nodiscard]] const StockListKind* stockDateListKind(int showType);
[[nodiscard]] QList<int> stockListTypes();
// The ordinary account of this trading login's second login (12234) that
// the option account's lock requests name: its shareholder account (1755)
// or account (2321), 31 bytes. Empty when the login's tag 1831 says the
// option account speaks for itself, or without a second login.
[[nodiscard]] QByteArray stockListLinkedAccount(bool shareholder);
[[nodiscard]] QList<int> stockDateListTypes();

class WTTableView11132 : public WTStockListView {
public:
    // The host sets it while it shows the list.
    static bool IsView11132;

    WTTableView11132(const RectF& frame, ViewController* controller, int type = 3);

protected:
    [[nodiscard]] bool isListening() const override;
};

class WTTableView12098 : public WTStockListView {
public:
    static bool IsView12098;

    WTTableView12098(const RectF& frame, ViewController* controller, int type = 5);

    void response12099(int number, const QVariant& userobj) override;
    void responseError(int number, const QVariant& userobj) override;

protected:
    [[nodiscard]] bool isListening() const override;
};

class WTCollectionTableView : public WTStockListView {
public:
    WTCollectionTableView(const RectF& frame, ViewController* controller, int type);
};

class WTDateCollectionTableView : public WTStockListView {
public:
    WTDateCollectionTableView(const RectF& frame, ViewController* controller, int type);
};

// The list for a show type of the query host: the two own-class lists for
// 3 and 5, a WTCollectionTableView otherwise; nullptr for an unknown type.
[[nodiscard]] WTStockListView* makeStockListView(const RectF& frame, ViewController* controller, int type);
