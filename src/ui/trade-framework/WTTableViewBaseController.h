#pragma once
// WTTableViewBaseController: the base of the table-shaped trading screens
// (the trading menus, login and verification steps, table forms), and
// MenuTableController, a plain numbered list of row titles.
//
// A table screen listens to the trading engine only (appended to its
// observer list at construction, off it at destruction) and answers every
// trading callback with the interface's empty default. It adopts
// WTScreenPresets like every trading screen, and is the delegate of its
// text fields: the return key closes the keyboard.
//
// Its view is a table view of the style given at construction, with the
// screen as data source and delegate (no rows unless a subclass says so).
// isviewupdate is true from viewWillAppear to viewWillDisappear; while on
// screen, leaving the foreground returns the stack to the market home
// screen.
//
// The screen's waiting message (message) may wait for requests
// (awaitSentUnderMessage): once none of them can be answered any more
// (their link ended) it closes, with the time-out notice over the screen
// while it shows. Setting another message, or none, forgets them.
//
// Main thread only.

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "trade/core/WTDataEngineObserver.h"
#include "ui/trade-framework/RequestWait.h"
#include "ui/trade-framework/WTScreenObservation.h"
#include "ui/trade-framework/WTScreenPresets.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <memory>

class AlertView;
class Timer;

class WTTableViewBaseController : public ViewController,
                                  public WTDataEngineOberverInterface,
                                  public WTScreenPresets,
                                  public TextFieldDelegate,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    explicit WTTableViewBaseController(TableView::Style style = TableView::Style::Plain);
    ~WTTableViewBaseController() override;

    // A view taken down with its window (the application ending) is off
    // screen too, though nothing said it disappeared.
    [[nodiscard]] bool isviewupdate() const { return m_isviewupdate && isViewLoaded(); }
    [[nodiscard]] AlertView* message() const;
    void setMessage(AlertView* alert);
    // Closes the waiting message, when one is shown, and forgets it.
    void dismissMessage();
    // The request the catalogue sent last is one the waiting message waits for.
    void awaitSentUnderMessage() { m_messageRequests.keepSent(); }
    [[nodiscard]] TableView::Style tableStyle() const { return m_style; }
    // The screen's table: its view, when that is one.
    [[nodiscard]] TableView* tableView();
    // For subclasses that run a count-down; the base never starts it.
    std::unique_ptr<Timer> _countdownTimer;

    // ----- hooks, called on the same notifications as on the plain base
    virtual void showCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void hideCloseKeyBoard(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    virtual void didBecomeActive() {}
    // While on screen: back to the market home screen.
    virtual void willResignActive();
    // Titles the screen "<name> <page> / <pages>" and keeps the list's name
    // for the back button of the screen pushed over it (ListScreenTitle).
    void setListTitle(const QString& name, int page, int pages) { setTitle(m_listTitle.compose(name, page, pages)); }

    // ----- text fields
    bool shouldEndEditing(TextField& field) override;
    bool shouldReturn(TextField& field) override;

    // ----- table: no rows here
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] int supportedInterfaceOrientations() const override { return OrientationMaskPortrait; }
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

protected:
    // The screen's table dressed as a trading menu (this screen its data
    // source and delegate, no separators, the menu background); nullptr
    // while the view is no table.
    TableView* menuTable();

private:
    void observeResignation(bool observe);
    // The requests of the waiting message can no longer be answered.
    void messageLost();

    QPointer<AlertView> m_message;
    RequestWait m_messageRequests{[this] { messageLost(); }};
    ListScreenTitle m_listTitle;
    TableView::Style m_style;
    quint64 m_resignToken = 0;
    bool m_isviewupdate = false;
};

// A numbered list of row titles: subclasses fill `array` after the base's
// loadView and call setTableArray(), which numbers the titles "1.A",
// "2.B"; a row tap reaches the subclass's didSelectRow.
class MenuTableController : public WTTableViewBaseController {
public:
    MenuTableController();

    [[nodiscard]] const QStringList& array() const { return m_array; }
    void setArray(const QStringList& titles) { m_array = titles; }
    [[nodiscard]] TableView* otherview() const { return m_otherview.data(); }

    // Numbers the titles in place ("%d.%@"); nothing for an empty array.
    void setTableArray();

    void loadView() override;
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    // Subclasses handle the choice.
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    QStringList m_array;

private:
    QPointer<TableView> m_otherview;
};
