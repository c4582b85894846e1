/*
 * Turns a fixed list of labels into a one-section table menu. The row count and cells come from
 * the list, viewWillAppear reloads them, and both kinds of tap end in enter, which passes the
 * row's label to the subclass's menuEnter.
 */
#include "ui/trade-kit/LabelMenuController.h"

#include "ui/trade-framework/AccordionMenu.h"

LabelMenuController::LabelMenuController(const QString& title, const QStringList& labels)
    : m_menuTitle(title), m_labels(labels)
{
}

void LabelMenuController::loadView()
{
    WTTableViewBaseController::loadView();
    tableView()->setRowHeight(AccordionMenu::kRowHeight);
}

void LabelMenuController::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    setTitle(m_menuTitle);
    if (TableView* table = menuTable()) {
        table->reloadData();
        // With no labels there is no row 0 to scroll to.
        if (!m_labels.isEmpty())
            table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    }
}

int LabelMenuController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? int(m_labels.size()) : 0;
}

TableViewCell* LabelMenuController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    return AccordionMenu::labelCell(table, m_labels.value(indexPath.row));
}

void LabelMenuController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    enter(indexPath);
}

void LabelMenuController::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    enter(indexPath);
}

void LabelMenuController::enter(const IndexPath& indexPath)
{
    // Rows outside the list are dropped; with 3 labels, rows 0 to 2 get through.
    if (indexPath.row >= 0 && indexPath.row < m_labels.size())
        menuEnter(m_labels.at(indexPath.row));
}
