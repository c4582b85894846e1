/*
 * Runs table screens from a list of items, each a plain text or a child screen, with a detail text
 * kept at the same index of a second list. The base controller builds the table in loadView(),
 * answers its questions from those lists and hands taps to the operation object. One subclass adds
 * a single check mark remembered by title; the other also files each item under a group name and
 * shows the groups as sections. Changing the items does not redraw anything: flush() has to follow
 * once the table exists.
 */
#include "ui/shell/UITableViewBaseController.h"

#include "platform/DeviceInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/customerLabelCell.h"
#include "ui/shell/hasDetailLabelCell.h"
#include "util/Util.h"

#include <QtCore/QtMath>

#include <algorithm>

const QString UITableViewBaseController::kCellIdentifier = QStringLiteral("Cell");

namespace {

// Gives up the controller's hold on a screen item. A screen still on a
// navigation stack must not be deleted under it: it is only let go.
void releaseItem(const TableItem& item)
{
    // Plain text items hold no screen and need no release.
    if (!item.screen)
        return;
    // Clearing the parent keeps this controller's destruction from deleting a screen the stack
    // still shows. A screen off the stack goes through deleteLater(), so it outlives the call in
    // progress.
    if (item.screen->navigationController())
        item.screen->setParent(nullptr);
    else
        item.screen->deleteLater();
}

// Reads the title from whichever label the cell's type uses, so that a lookup by title works for
// both cell kinds of the base list.
QString cellText(TableViewCell* cell)
{
    if (!cell)
        return QString();
    if (auto* detail = dynamic_cast<hasDetailLabelCell*>(cell))
        return detail->mLabelText()->text();
    return cell->textLabel()->text();
}

} // namespace

QString TableItem::title() const
{
    // A screen's title is read at each call rather than stored, so a screen renamed later shows
    // its new name at the next reload.
    return screen ? screen->title() : text;
}

// ----- UITableViewBaseController

UITableViewBaseController::UITableViewBaseController(const QString& title)
    : m_curRect(Screen::main().bounds()),
      m_curSepClr(palette::kTableSeparatorLight),
      m_subjectInfoFont(Fonts::boldSystemFont(19)),
      m_detailInfoFont(Fonts::systemFont(14)),
      m_curCellStyle(DeviceInfo::platformVersion() >= 7 ? 1 : 2)
{
    setTitle(title);
}

// The table may outlive the controller, so it is cut off from both roles first; otherwise it could
// call back into a destroyed object.
UITableViewBaseController::~UITableViewBaseController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

// Both lists grow together on each add. Rows look up their detail text by the item's index, so an
// append to one list alone would shift every later detail.
void UITableViewBaseController::addTableItem(const QString& item, const QString& detailtext)
{
    m_tableitem.append(TableItem{item, nullptr});
    m_detailtext.append(detailtext);
}

void UITableViewBaseController::addTableItem(ViewController* item, const QString& detailtext)
{
    // Takes ownership only of a screen that is on no navigation stack; one already on a stack
    // keeps its present parent.
    if (item && !item->navigationController())
        item->setParent(this);
    m_tableitem.append(TableItem{QString(), item});
    m_detailtext.append(detailtext);
}

void UITableViewBaseController::removeallitem()
{
    // Screens are released before the list is cleared, since the list is where their pointers are
    // found.
    for (const TableItem& item : std::as_const(m_tableitem))
        releaseItem(item);
    m_tableitem.clear();
    m_detailtext.clear();
}

void UITableViewBaseController::removeDictionaryData()
{
    removeallitem();
    // The reload comes after the clearing because the table counts its rows from the item list.
    flush();
}

void UITableViewBaseController::flush()
{
    if (m_table)
        m_table->reloadData();
}

QString UITableViewBaseController::getitemTitle(int index) const
{
    if (index < 0 || index >= m_tableitem.size())
        return QString();
    return m_tableitem.at(index).title();
}

// Searches only the cells on screen: a row scrolled out of view gives null even though its item
// exists. With equal titles the first visible cell wins.
TableViewCell* UITableViewBaseController::getCellObj(const QString& text) const
{
    if (!m_table)
        return nullptr;
    for (TableViewCell* cell : m_table->visibleCells()) {
        if (cellText(cell) == text)
            return cell;
    }
    return nullptr;
}

void UITableViewBaseController::setOffset(const PointF& offset, bool animate)
{
    if (m_table)
        m_table->setContentOffset(offset, animate);
}

BarButtonItem* UITableViewBaseController::loadNavBarItem(const QStringList& titles,
                                                         const QList<int>& itemTagArray,
                                                         const SizeF& rtItemSize,
                                                         std::function<void(Button&)> action)
{
    return makeSegmentNavBarItem(titles, itemTagArray, rtItemSize, std::move(action));
}

void UITableViewBaseController::showRightBarButtonSaveItem()
{
    // Takes the same right-hand place as the search button, so whichever of the two was called
    // last is shown.
    navigationItem()->setRightBarButtonItem(
        makeScreenNavBarItem(this, QStringLiteral("保存"), &UITableViewBaseController::saveAction));
}

void UITableViewBaseController::showRightBarButtonSearchItem()
{
    navigationItem()->setRightBarButtonItem(
        makeScreenNavBarItem(this, QStringLiteral("查询"), &UITableViewBaseController::findStock));
}

void UITableViewBaseController::saveAction()
{
    if (m_operation)
        m_operation->saveData(this);
}

void UITableViewBaseController::findStock()
{
    pushStockSearch(*this);
}

void UITableViewBaseController::loadView()
{
    TableLook look{.style = TableView::Style::Grouped, .flushSeparators = true};
    // Style 1 is the grouped table with its default colours; any other value gives a plain table,
    // and only that one uses the configured background and separator colours.
    if (m_curTableStyle != 1) {
        look.style = TableView::Style::Plain;
        look.background = m_curColor;
        look.separatorColor = m_curSepClr;
    }
    TableView* table = makeTable(nullptr, m_curRect, this, look);
    table->setIndicatorWhite(true);
    m_table = table;
    setView(table);
    // Every load puts the save button back, so a screen that wants the search button has to ask
    // for it after this method.
    showRightBarButtonSaveItem();
}

void UITableViewBaseController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // Only a list type that was set names the screen (no type is not type 0).
    if (m_viewType.isValid()) {
        // A null title means the type has no name of its own; the screen then keeps the title it
        // had.
        const QString title = Util::getCustomListTitleByType(m_viewType.toInt());
        if (!title.isNull())
            setTitle(title);
    }
}

void UITableViewBaseController::viewDidUnload()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
    // Once this is null, flush(), setOffset() and getCellObj() do nothing, and tableWidth() falls
    // back to the configured rectangle.
    m_table = nullptr;
}

int UITableViewBaseController::supportedInterfaceOrientations() const
{
    return OrientationMaskPortrait;
}

qreal UITableViewBaseController::tableWidth() const
{
    return m_table ? m_table->bounds().width() : m_curRect.width();
}

// The pointer leads into the item list itself, so it must not be kept across an add or a removal.
// The section is ignored, as this list is flat.
const TableItem* UITableViewBaseController::itemAt(const IndexPath& indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= m_tableitem.size())
        return nullptr;
    return &m_tableitem.at(indexPath.row);
}

QString UITableViewBaseController::detailAt(const IndexPath& indexPath) const
{
    // value() gives an empty string for a row out of range, so no check is needed here.
    return m_detailtext.value(indexPath.row);
}

int UITableViewBaseController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_tableitem.size());
}

TableViewCell* UITableViewBaseController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const TableItem* item = itemAt(indexPath);
    const QString title = item ? item->title() : QString();
    if (m_isShowDetailLabel) {
        hasDetailLabelCell* cell =
            reusableCell(table, kCellIdentifier, [] { return new hasDetailLabelCell(kCellIdentifier); });
        cell->setBackgroundColor(palette::kPageBackground);
        const int a = UtilView::GetSysFontHeight2(20);
        const int d = UtilView::GetSysFontHeight2(14);
        const qreal height = m_curRowHeight;
        const qreal width = tableWidth();
        // Centres the two lines as one block. With a row height of 44 and font heights of 20 and
        // 14, e is 5: the title starts at 5 and the detail at 25.
        const int e = int((height - a - d) / 2);
        cell->setSubjectLabelFrame(RectF(15, e, width - 15, a + 1));
        cell->setDetailLabelFrame(RectF(15, a + e, width - 15, d));
        cell->setSubjectText(title);
        cell->setSubjectInfoFont(m_subjectInfoFont);
        cell->setSubjectTextColor(m_subjectFontClr);
        cell->setDetailText(detailAt(indexPath));
        cell->setDetailInfoFont(m_detailInfoFont);
        cell->setDetailTextColor(m_detailFontColor);
        return cell;
    }
    TableViewCell* cell = reusableCell(table, kCellIdentifier);
    cell->textLabel()->setText(title);
    // Both cases set the accessory, because a reused cell still carries the one from its previous
    // row.
    if (item && item->isScreen())
        cell->setAccessoryType(TableViewCell::AccessoryType(m_curCellStyle));
    else
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
    return cell;
}

qreal UITableViewBaseController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return m_curRowHeight;
}

void UITableViewBaseController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // The operation may close this screen and destroy the table with it, so the table is touched
    // afterwards only if the guard still holds.
    QPointer<TableView> guard(&table);
    if (m_operation)
        m_operation->onClicked(this, indexPath);
    if (guard)
        guard->deselectRow(indexPath, true);
}

void UITableViewBaseController::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    QPointer<TableView> guard(&table);
    // A tap on the accessory does not pass through didSelectRow(), so the row is selected here to
    // give the operation the same state as a tap on the row.
    table.selectRow(indexPath, true, TableView::ScrollPosition::None);
    if (m_operation)
        m_operation->onClicked(this, indexPath);
    if (guard)
        guard->deselectRow(indexPath, true);
}

// ----- SimpleListTableViewC

SimpleListTableViewC::SimpleListTableViewC(const QString& title) : UITableViewBaseController(title)
{
}

void SimpleListTableViewC::setSelpos(UITableViewBaseController* controller, TableViewCell* cell)
{
    Q_UNUSED(controller);
    // Takes the choice from the cell's label, which cellForRow() filled with the item's title.
    // Without a cell the title is null, and every row with a non-empty title loses its mark.
    selectTitle(cell ? cell->textLabel()->text() : QString());
}

void SimpleListTableViewC::selectTitle(const QString& title)
{
    // Writes a state for every item, so choosing B among A, B and C also clears A and C. The
    // states are keyed by title: items with equal titles are checked together.
    for (const TableItem& item : std::as_const(m_tableitem))
        m_stateDictionary.insert(item.title(), item.title() == title);
    updateCheckMarks();
}

void SimpleListTableViewC::updateCheckMarks()
{
    if (!uitable())
        return;
    // Only visible cells need changing by hand; the others get their mark from the stored states
    // when cellForRow() builds them.
    for (TableViewCell* cell : uitable()->visibleCells()) {
        cell->setAccessoryType(isSelected(cell->textLabel()->text())
                                   ? TableViewCell::AccessoryType::Checkmark
                                   : TableViewCell::AccessoryType::None);
    }
}

void SimpleListTableViewC::viewWillAppear(bool animated)
{
    UITableViewBaseController::viewWillAppear(animated);
    flush();
    // Runs at every appearance, not just the first, so an operation that adds items here must
    // clear the old ones or they pile up.
    if (operation())
        operation()->datainit(this);
}

TableViewCell* SimpleListTableViewC::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, kCellIdentifier);
    const TableItem* item = itemAt(indexPath);
    const QString title = item ? item->title() : QString();
    cell->textLabel()->setText(title);
    cell->setAccessoryType(isSelected(title) ? TableViewCell::AccessoryType::Checkmark
                                             : TableViewCell::AccessoryType::None);
    return cell;
}

void SimpleListTableViewC::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // The new choice is stored before the operation runs, so isSelected() already answers for it.
    // The table is not used after onClicked(), which is why no guard is held.
    setSelpos(this, table.cellForRowAtIndexPath(indexPath));
    table.deselectRow(indexPath, true);
    if (operation())
        operation()->onClicked(this, indexPath);
}

// ----- UITabelList

UITabelList::UITabelList(const QString& title) : UITableViewBaseController(title) {}

void UITabelList::addToGroup(const TableItem& item, const QString& detailtext,
                             const QString& grouptxt)
{
    // One name is kept per item, in the order of adding; runStarts() depends on these repeats.
    m_groupid.append(grouptxt);
    // The first item with a new name creates its group. The two arrays of a group must stay
    // equally long, just like the base lists.
    MENUITEM& group = m_dict[grouptxt];
    group.array1.append(item);
    group.array2.append(detailtext);
}

void UITabelList::addTableItem2(const QString& item, const QString& detailtext,
                                const QString& grouptxt)
{
    addTableItem(item, detailtext);
    // The group receives a copy of the entry just appended, so the base list has to be extended
    // first.
    addToGroup(m_tableitem.constLast(), detailtext, grouptxt);
}

void UITabelList::addTableItem2(ViewController* item, const QString& detailtext,
                                const QString& grouptxt)
{
    addTableItem(item, detailtext);
    addToGroup(m_tableitem.constLast(), detailtext, grouptxt);
}

void UITabelList::removeallitem()
{
    // Screens are released through the base list alone. The groups hold copies of the same
    // pointers and are simply dropped, so no screen is released twice.
    UITableViewBaseController::removeallitem();
    m_groupid.clear();
    m_dict.clear();
}

// Finds the indexes where the group name differs from the one before: A, A, B gives 0 and 2.
QList<int> UITabelList::runStarts() const
{
    QList<int> starts;
    for (int i = 0; i < m_groupid.size(); ++i) {
        if (i == 0 || m_groupid.at(i) != m_groupid.at(i - 1))
            starts.append(i);
    }
    return starts;
}

const MENUITEM* UITabelList::groupOfSection(int section) const
{
    QStringList names = m_dict.keys();
    // Sorts without regard to case and settles ties by case, so alpha, beta, Beta becomes alpha,
    // Beta, beta. The tie rule keeps the order the same from call to call, which matters because
    // it is worked out anew for each row asked for.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    if (section < 0 || section >= names.size())
        return nullptr;
    // The name comes from the map's own keys, so the lookup cannot fail. The pointer is good only
    // until the groups change.
    return &*m_dict.constFind(names.at(section));
}

int UITabelList::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    // An empty list still reports one section; numberOfRows() finds no group for it and answers 0.
    return m_groupid.isEmpty() ? 1 : int(runStarts().size());
}

QString UITabelList::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    const QList<int> starts = runStarts();
    if (section < 0 || section >= starts.size())
        return QString();
    return m_groupid.at(starts.at(section));
}

int UITabelList::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    const MENUITEM* group = groupOfSection(section);
    return group ? int(group->array1.size()) : 0;
}

const TableItem* UITabelList::itemAt(const IndexPath& indexPath) const
{
    const MENUITEM* group = groupOfSection(indexPath.section);
    if (!group || indexPath.row < 0 || indexPath.row >= group->array1.size())
        return nullptr;
    return &group->array1.at(indexPath.row);
}

QString UITabelList::detailAt(const IndexPath& indexPath) const
{
    const MENUITEM* group = groupOfSection(indexPath.section);
    return group ? group->array2.value(indexPath.row) : QString();
}

TableViewCell* UITabelList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    customerLabelCell* cell =
        reusableCell(table, kCellIdentifier, [] { return new customerLabelCell(kCellIdentifier); });
    const QFont font = Fonts::boldSystemFont(17);
    const int h = int(Fonts::xHeight(font) + Fonts::capHeight(font));
    const qreal width = tableWidth();
    const int y = int((curRowHeight() - h) / 2);
    const TableItem* item = itemAt(indexPath);
    cell->setLeftLabelFont(font);
    cell->setRightLabelFont(font);
    // At a width of 320 the left label spans 20 to 148 and the right one 158 to 286, which leaves
    // 34 at the edge for the accessory.
    cell->setLeftLabelFrame(RectF(20, y, 0.4 * width, h));
    cell->setLeftLabelText(item ? item->title() : QString());
    cell->setRightLabelFrame(RectF(0.4 * width + 30, y, 0.4 * width, h));
    cell->setRightLabelText(detailAt(indexPath));
    cell->setAccessoryType(item && item->isScreen()
                               ? TableViewCell::AccessoryType::DisclosureIndicator
                               : TableViewCell::AccessoryType::None);
    return cell;
}
