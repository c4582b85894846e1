/*
 * Keeps a table-shaped trading screen tied to the engine's observer list and the screen
 * notifications for its whole life, and to the loss of the foreground only while it shows. The
 * appear and disappear methods switch that last observation and m_isviewupdate, which decides
 * whether leaving the foreground may pop the stack and whether a lost request may show its notice.
 * A waiting message and the requests under it are replaced and closed as a pair. The numbered menu
 * list builds on this with its own table and cells.
 */
#include "ui/trade-framework/WTTableViewBaseController.h"

#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenObservation.h"

WTTableViewBaseController::WTTableViewBaseController(TableView::Style style) : m_style(style)
{
    TradeDataEngine::Instance()->observer.attachObserver(this);
    observeScreenNotifications(this, screenHooks(this));
}

WTTableViewBaseController::~WTTableViewBaseController()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

TableView* WTTableViewBaseController::tableView()
{
    return dynamic_cast<TableView*>(view());
}

TableView* WTTableViewBaseController::menuTable()
{
    // A subclass may install a view that is no table; the result is then nullptr and nothing is
    // dressed, so callers must check it.
    TableView* table = tableView();
    if (!table)
        return nullptr;
    table->setTableDelegate(this);
    table->setDataSource(this);
    table->setSeparatorColor(clearColor());
    table->setBackgroundColor(palette::kMenuBackground);
    return table;
}

void WTTableViewBaseController::willResignActive()
{
    if (m_isviewupdate)
        WTNavigation::popMarketToRoot(false);
}

bool WTTableViewBaseController::shouldEndEditing(TextField& field)
{
    Q_UNUSED(field);
    return true;
}

bool WTTableViewBaseController::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

int WTTableViewBaseController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return 0;
}

TableViewCell* WTTableViewBaseController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    return reusableCell(table, QStringLiteral("Cell"));
}

void WTTableViewBaseController::loadView()
{
    setView(makeTable(nullptr, Screen::main().applicationFrame(), this, {.style = m_style}));
}

void WTTableViewBaseController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Raised before the screen is fully shown, so subclass code that runs after this call already
    // sees the screen as showing.
    m_isviewupdate = true;
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    Application::shared().setStatusBarHidden(false, false);
}

void WTTableViewBaseController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    m_isviewupdate = true;
    observeResignation(true);
}

void WTTableViewBaseController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    titleBackButton(*this, m_listTitle);
    m_isviewupdate = false;
    observeResignation(false);
}

void WTTableViewBaseController::observeResignation(bool observe)
{
    // The old token goes in and the one to keep comes back, so the member must be overwritten on
    // each call. The leading :: is needed because this method hides the free function of the same
    // name. The lambda calls a virtual method, so a subclass's override is reached.
    m_resignToken = ::observeResignation(this, m_resignToken, observe, [this] { willResignActive(); });
}

// ----- MenuTableController

MenuTableController::MenuTableController() : WTTableViewBaseController(TableView::Style::Plain) {}

void MenuTableController::setTableArray()
{
    // Titles are changed in place, so a second call without a fresh setArray would number them
    // again: "A" becomes "1.A", then "1.1.A". The title goes in with the last arg call, so a "%1"
    // inside it is not taken for a placeholder.
    for (qsizetype i = 0; i < m_array.size(); ++i)
        m_array[i] = QStringLiteral("%1.%2").arg(i + 1).arg(m_array.at(i));
}

void MenuTableController::loadView()
{
    TableView* table = makeTable(nullptr, Screen::main().bounds(), this,
                                 {.background = palette::kTableBackground,
                                  .separatorColor = palette::kTableSeparator,
                                  .flushSeparators = true});
    setTitle(QStringLiteral(""));
    m_otherview = table;
    setView(table);
}

int MenuTableController::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return 1;
}

int MenuTableController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* MenuTableController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"));
    // A cell is white unless told otherwise: the white titles stand on the
    // table's dark grey, so the cell itself is clear.
    cell->setBackgroundColor(clearColor());
    cell->textLabel()->setTextAlignment(TextAlignment::Left);
    cell->textLabel()->setTextColor(palette::kTableText);
    // value() gives an empty title for a row past the end, where at() would require a valid index.
    cell->textLabel()->setText(m_array.value(indexPath.row));
    return cell;
}

void MenuTableController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
}

AlertView* WTTableViewBaseController::message() const
{
    return m_message.data();
}

void WTTableViewBaseController::setMessage(AlertView* alert)
{
    m_message = alert;
    // Requests kept for the earlier alert must not close the new one. For the same reason a caller
    // sets the message first and calls awaitSentUnderMessage() afterwards, or the wait is
    // forgotten here.
    m_messageRequests.forget();
}

void WTTableViewBaseController::messageLost()
{
    // The alert may already be gone by the time its requests are lost; then there is nothing to
    // close and no notice is shown.
    if (!message())
        return;
    dismissMessage();
    if (isviewupdate())
        ViewControllerHUD::showTimeoutNotice(view());
}

void WTTableViewBaseController::dismissMessage()
{
    if (AlertView* waiting = message()) {
        // The pointer is cleared before the alert is dismissed, so code that runs during the
        // dismissal finds no waiting message. The local variable keeps the alert reachable for the
        // next call.
        setMessage(nullptr);
        waiting->dismissWithClickedButtonIndex(0, false);
    }
}
