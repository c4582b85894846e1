/*
 * Keeps the menu as a list of sections, m_lists, and lets the table read everything from it. A
 * header tap flips the section's opened flag, updates the table and reloads it; the reload
 * rebuilds the headers, and the one matching m_nSelected may scroll its section into view before
 * clearing that mark. A row tap is resolved to its label and section title and passed to the
 * derived menu. Change the flags before reloading, since the row counts come from them.
 */
#include "ui/trade-framework/AccordionMenu.h"

#include "platform/DeviceInfo.h"
#include "platform/RunLoop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/SubCell.h"
#include "ui/trade-framework/TradeUiLog.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTSessionExit.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

AccordionMenu::AccordionMenu() : WTTableViewBaseController(TableView::Style::Plain) {}

// The observer interface's destructor detaches the menu.
AccordionMenu::~AccordionMenu() = default;

void AccordionMenu::setSections(std::initializer_list<SectionSpec> sections)
{
    m_lists.clear();
    for (const SectionSpec& spec : sections) {
        // The call with a null label creates the section even when its row list is empty. Two
        // neighbouring specs with the same title would merge into one section.
        addRow(spec.title, nullptr);
        for (const char16_t* row : spec.rows)
            addRow(spec.title, row);
    }
}

void AccordionMenu::addRow(const char16_t* section, const char16_t* label)
{
    // Only the last section is compared. The rows (A, x), (A, y), (B, null) give section 0 with
    // two rows and section 1 with none; another (A, z) after them would open a third section,
    // again titled A.
    if (m_lists.isEmpty() || m_lists.last().m_strName != QStringView(section)) {
        TradeMenuCell cell;
        cell.m_nID = int(m_lists.size());
        cell.m_strName = QString::fromUtf16(section);
        cell.imgName = QStringLiteral("left.png");
        cell.opened = false;
        m_lists.append(cell);
    }
    if (label) {
        m_lists.last().m_arraySubItems.append(SubListItem{QString::fromUtf16(label)});
        m_lists.last().showSub = true;
    }
}

void AccordionMenu::appendRows(int section, const QStringList& rows)
{
    if (section < 0 || section >= m_lists.size())
        return;
    for (const QString& row : rows)
        m_lists[section].m_arraySubItems.append(SubListItem{row});
    m_lists[section].showSub = true;
}

// Leaves m_nSelected alone, so the next reload does not scroll to the section.
void AccordionMenu::setSectionOpened(int section, bool opened)
{
    if (section >= 0 && section < m_lists.size())
        m_lists[section].opened = opened;
}

void AccordionMenu::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    TableView* table = menuTable();
    if (!table)
        return;
    // Drops a selection left from an earlier visit, so the reload below does not scroll to it.
    m_nSelected = -1;
    WTTradeState& state = WTTradeState::instance();
    // loginEnter is used up by the first menu that appears with a table: it is set back to 0 so
    // that later visits keep the sections as the user left them. Without a table the method has
    // already returned and the mark waits for the next appearance.
    if (state.loginEnter == 1) {
        for (int i = 0; i < m_lists.size(); ++i)
            m_lists[i].opened = opensAfterLogin(i);
        table->reloadData();
        table->setContentOffset(PointF(0, 0));
        state.loginEnter = 0;
    } else {
        table->reloadData();
    }
}

// ----- table

int AccordionMenu::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return int(m_lists.size());
}

int AccordionMenu::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    // A closed section reports no rows while its items stay in m_lists; this is how closing hides
    // them.
    if (section < 0 || section >= m_lists.size() || !m_lists.at(section).opened)
        return 0;
    return int(m_lists.at(section).m_arraySubItems.size());
}

qreal AccordionMenu::heightForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return kHeaderHeight;
}

qreal AccordionMenu::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return kRowHeight;
}

View* AccordionMenu::viewForHeader(TableView& table, int section)
{
    if (section < 0 || section >= m_lists.size())
        return nullptr;
    const TradeMenuCell& cell = m_lists.at(section);
    auto* header = new SectionHeaderView(RectF(0, 0, table.bounds().width(), kHeaderHeight), cell.m_strName,
                                         section, cell.imgName, cell.showSub, this);
    // The header tells what it shows: an open section's header is open.
    header->setOpened(cell.opened);
    header->setimage(cell.opened);
    // The mark serves for one header only. It is cleared for a closing section as well, otherwise
    // a later reload could scroll to a section the user did not just tap.
    if (section == m_nSelected) {
        if (cell.opened)
            scrollOpenedSectionIntoView(section);
        m_nSelected = -1;
    }
    return header;
}

void AccordionMenu::scrollOpenedSectionIntoView(int section)
{
    // Only the rows count, at 41 points each: six rows need 246, and nothing scrolls when the
    // screen height less tradelocation.y() is at least that.
    const qreal rowsHeight = qreal(m_lists.at(section).m_arraySubItems.size()) * kRowHeight;
    if (Screen::main().height() - tradelocation.y() >= rowsHeight)
        return;
    // The header is being built inside the table's layout pass; the table
    // scrolls once that pass is over. The first row goes to the top under
    // its header: the phone's table pins a section's header above its rows,
    // ours scrolls it away with them, so the header leads the scroll and
    // stays in view (with the keyboard's ring on it when Enter opened it).
    const QPointer<TableView> table = tableView();
    // By the time this runs the table may be gone or reloaded with fewer sections, or the section
    // closed again, so all three are checked anew.
    runAfterDelay(0, [table, section] {
        if (!table || section >= table->numberOfSections() || table->numberOfRowsInSection(section) <= 0)
            return;
        const qreal top = table->rectForSection(section).top();
        // The target is kept within the table's scroll range. With a section top at 420 and a
        // maximum offset of 300 the table goes to 300, and the header stops below the top edge.
        const qreal y = qBound(table->minimumContentOffset().y(), top, table->maximumContentOffset().y());
        table->setContentOffset(PointF(table->contentOffset().x(), y), true);
    }, this);
}

TableViewCell* AccordionMenu::labelCell(TableView& table, const QString& label)
{
    // The separator is added only when a cell is made, so reuse does not stack up lines. Whatever
    // follows is set on each call, because a reused cell still carries the label of its previous
    // row.
    auto* cell = reusableCell(table, QStringLiteral("Cell"), [&] {
        auto* made = new SubCell(RectF(0, 0, 320, kRowHeight), QStringLiteral("Cell"));
        // On the cell, not in its content view: the content view stops short
        // of the disclosure arrow and would cut the line off there.
        auto* separator = new ImageView(RectF(0, 40, 320, 1));
        separator->setBackgroundColor(palette::kMenuSeparator);
        made->addSubview(separator);
        return made;
    });
    cell->setLabelTextColor(palette::kMenuText);
    cell->setLabelText(label);
    cell->setLabelTextFont(Fonts::systemFont(16));
    cell->setLabelFrame(RectF(25, 0, 295, kRowHeight));
    cell->contentView()->setBackgroundColor(palette::kMenuBackground);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
    cell->setAccessoryType(DeviceInfo::platformVersion() >= 7 ? TableViewCell::AccessoryType::DisclosureIndicator
                                                               : TableViewCell::AccessoryType::DetailDisclosureButton);
    return cell;
}

TableViewCell* AccordionMenu::cellForRow(TableView& table, const IndexPath& indexPath)
{
    QString label;
    // value() returns a default item for a row out of range, so a stale index path does not read
    // past the list.
    if (indexPath.section >= 0 && indexPath.section < m_lists.size())
        label = m_lists.at(indexPath.section).m_arraySubItems.value(indexPath.row).m_strTitle;
    return labelCell(table, label);
}

void AccordionMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Done once its action is (a screen pushed, or only an alert shown):
    // the row does not stay grey beside its arrow.
    const QPointer<TableView> guard(&table);
    enterRow(indexPath);
    if (guard)
        guard->deselectRow(indexPath, true);
}

void AccordionMenu::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    enterRow(indexPath);
}

void AccordionMenu::enterRow(const IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_lists.size())
        return;
    const TradeMenuCell& cell = m_lists.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= cell.m_arraySubItems.size())
        return;
    // Both strings are references into m_lists, valid only as long as the menu's sections are not
    // rebuilt.
    menuEnter(cell.m_arraySubItems.at(indexPath.row).m_strTitle, cell.m_strName);
}

// ----- section headers

TableView* AccordionMenu::toggleSection(int section)
{
    if (section < 0 || section >= m_lists.size())
        return nullptr;
    // Marks the section for viewForHeader(), which decides on scrolling during the reload that the
    // callers start. The flag is flipped before the table is touched, so its questions are
    // answered with the new state.
    m_nSelected = section;
    m_lists[section].opened = !m_lists[section].opened;
    return tableView();
}

void AccordionMenu::sectionOpened(SectionHeaderView& header, int section)
{
    Q_UNUSED(header);
    TableView* table = toggleSection(section);
    if (!table)
        return;
    TradeMenuCell& cell = m_lists[section];
    // indexPaths holds the rows taken out at the last close. A section that has not been closed by
    // a tap has none, and the reload alone brings its rows in.
    if (cell.indexPaths) {
        table->insertRows(*cell.indexPaths);
        cell.indexPaths.reset();
    }
    table->reloadData();
}

void AccordionMenu::sectionClosed(SectionHeaderView& header, int section)
{
    Q_UNUSED(header);
    TableView* table = toggleSection(section);
    if (!table)
        return;
    TradeMenuCell& cell = m_lists[section];
    // The table is asked for the count because numberOfRows() already answers 0 for this section.
    // With three rows shown, the paths are rows 0 to 2, kept for the next opening.
    const int shown = table->numberOfRowsInSection(section);
    if (shown > 0) {
        QList<IndexPath> paths;
        for (int row = 0; row < shown; ++row)
            paths.append(IndexPath{section, row});
        cell.indexPaths = paths;
        table->deleteRows(paths);
    }
    table->reloadData();
    if (cell.m_arraySubItems.isEmpty())
        qCDebug(lcTradeUi) << "sectionClosed" << m_nSelected;
}

void AccordionMenu::switchAccount()
{
    // The one end of a session: the head, the trading and collateral
    // passwords, the order-form records and the chat login all go, so the
    // next account starts from nothing of this one.
    TradeDataEngine::Instance()->logout();
    if (NavigationController* navigation = WTNavigation::navigationController()) {
        const QList<ViewController*> stack = navigation->viewControllers();
        // mid(0, 1) keeps the first controller, and gives an empty list for an empty stack. This
        // menu may be among those dropped, so nothing after it touches a member.
        navigation->setViewControllers(stack.mid(0, 1), false);
    }
    WTLoginRoute::sendChangeD();
}

void AccordionMenu::startAlert()
{
    // Remembered so that clickedButtonAtIndex() can tell this alert from others the menu is the
    // delegate of. The guarded pointer turns null when the alert is destroyed.
    m_baseAlert = wtexit::confirmExit(this);
}

void AccordionMenu::jumpHomePage()
{
    wtexit::leaveTrading();
}

void AccordionMenu::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Button 1 is the confirming one; any other index leaves the session running.
    if (&alert == m_baseAlert.data() && index == 1)
        jumpHomePage();
}

void AccordionMenu::willResignActive()
{
    // Read before the base class handles the event, as that may change the answer.
    const bool shown = isviewupdate();
    WTTableViewBaseController::willResignActive();
    // Dismissed as button 0, which clickedButtonAtIndex() ignores, so leaving the app does not end
    // the session. The button count makes sure that index exists.
    if (shown && m_baseAlert && m_baseAlert->isAlertVisible() && m_baseAlert->numberOfButtons() >= 1)
        m_baseAlert->dismissWithClickedButtonIndex(0, false);
}
