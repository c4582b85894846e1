/*
 * Edits the user's self-selected stock list: add, delete, move, clear and load further pages. The
 * engine's selfselstocklist holds the codes and decides their order; m_array is a copy of its
 * first rows, with names added. Deleting, moving and clearing change the engine's list first,
 * report it through selfSelListChanged and then bring m_array and the table in line. Names come
 * separately: requestNames asks for them and responseSelfStock fills them in, starting from
 * m_firstPos. removeSelfView saves the user data and drops the rows.
 */
#include "ui/quote/StkAddBatController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Toolbar.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/lists/StockListView.h"
#include "ui/quote/StockListViewController.h"
#include "ui/shell/Palette.h"
#include "ui/shell/customerLabelCell.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <algorithm>

namespace {

constexpr qreal kSabDeleteWidth = 50;
// Stands in a row until its name has arrived.
const QString kSabUnnamed = QStringLiteral("--");

// Null when there is no manager yet or when that place holds no stock list screen.
// existingInstance is used so that asking does not bring a manager into being.
StockListViewController* sabListScreen()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    return manager ? dynamic_cast<StockListViewController*>(manager->screenAt(QnvViewControllerMgr::kStockListScreen))
                   : nullptr;
}

} // namespace

StkAddBatController::StkAddBatController()
{
    setTitle(QString());
}

// At shutdown the application object may be gone already, hence the test. Removing a filter that
// is not installed does nothing in Qt, so it does not matter if removeSelfView has done it before.
StkAddBatController::~StkAddBatController()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
        app->removeEventFilter(this);
}

bool StkAddBatController::isFooterShown() const
{
    return m_footer && !m_footer->isHidden();
}

// ----- views -------------------------------------------------------------------------------

void StkAddBatController::loadSelfView()
{
    const RectF app = Screen::main().applicationFrame();
    const qreal w = app.width();
    View* root = coverRoot(app, palette::kScreenBackground);

    auto* footer = new View(RectF(0, 0, w, kFooterHeight));
    auto* more = new Button(Button::Type::Custom, RectF(0, 0, w, kFooterHeight));
    more->setBackgroundImage(Image::named(QStringLiteral("UP-86.png")));
    more->setTitle(QStringLiteral("点击加载后50条数据"));
    more->setTitleColor(palette::kCaptionText);
    more->setTitleColor(palette::kDetailText, Button::Highlighted);
    more->setFont(Fonts::boldSystemFont(15));
    // The button callbacks hold this guarded pointer rather than the raw one, so a tap delivered
    // after the screen is destroyed does nothing.
    QPointer<StkAddBatController> self(this);
    more->addTarget(Control::TouchUpInside, [self](Control&) {
        if (self)
            self->loadNextPageAction();
    });
    footer->addSubview(more);
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    spinner->setFrame(RectF(30, (kFooterHeight - 20) / 2, 20, 20));
    spinner->setBackgroundColor(Qt::transparent);
    // The spinner is seen only while it runs: loadNextPageAction hands it to the wait and
    // responseSelfStock ends that wait.
    spinner->setHidesWhenStopped(true);
    footer->addSubview(spinner);
    m_activityV = spinner;
    m_footer = footer;

    TableView* table = makeTable(root, RectF(0, 0, w, app.height() - kNavBarHeight - kToolbarHeight), this,
                                 {.rowHeight = kRowHeight,
                                  .background = palette::kEditTableBackground,
                                  .separatorColor = palette::kSheetSeparator,
                                  .separators = false,
                                  .flushSeparators = true});
    table->setTableFooterView(footer);
    // Stays hidden until refreshFooterViewStatus finds codes that are not loaded yet.
    footer->setHidden(true);
    // Rows move by their grips (a drag) and by the keys.
    table->setEditing(true);
    m_table = table;

    rebuildRows(kPageRows);

    loadBottomBar(root, app.height() - kNavBarHeight - kToolbarHeight, w);

    // The tags 0 and 1 are the ones segmentActionR tells apart: add and clear.
    navigationItem()->setRightBarButtonItem(
        loadNavBarItem({QStringLiteral("添加"), QStringLiteral("清空")}, {0, 1}, SizeF(43, 32),
                       [self](Button& sender) {
                           if (self)
                               self->segmentActionR(sender.tag());
                       }));
    showTitle(QStringLiteral("编辑自选"));
}

void StkAddBatController::viewWillAppear(bool animated)
{
    DataEngine::Instance()->selfSelPageType = 0;
    ViewBaseController::viewWillAppear(animated);
    // Keeps the pages loaded so far, but at least one page. With a page of 50, a screen that held
    // 100 rows asks for 100 again, while an empty one asks for 50.
    rebuildRows(std::max<int>(int(m_array.size()), kPageRows));
    if (m_table)
        m_table->reloadData();
    refreshFooterViewStatus();
    appevents::putInFront(this);
}

// Rebuilds the rows from the first count codes of the engine's list, or from fewer if the list is
// shorter. Names are carried over by code, not by position, so they survive a changed order: if A
// was named and the list now reads C, A, then C shows "--" and A keeps its name.
void StkAddBatController::rebuildRows(int count)
{
    const QStringList& codes = DataEngine::Instance()->selfselstocklist;
    QHash<QString, QString> names;
    for (const StockID& row : std::as_const(m_array))
        names.insert(row.code, row.name);
    QList<StockID> rows;
    const int n = std::min<int>(count, int(codes.size()));
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        StockID row;
        row.code = codes.at(i);
        row.name = names.value(row.code, kSabUnnamed);
        rows.append(row);
    }
    m_array = rows;
}

// The footer is there only while codes remain to be loaded: 50 rows of 70 codes show it, 70 of 70
// hide it, and so does an empty list.
void StkAddBatController::refreshFooterViewStatus()
{
    if (m_footer)
        m_footer->setHidden(m_array.size() >= DataEngine::Instance()->selfselstocklist.size());
}

// ----- editing --------------------------------------------------------------------------------

void StkAddBatController::segmentActionR(int tag)
{
    if (tag == 0) {
        // View type 2 goes through the registry to the search screen's setViewType.
        ViewController* search = ScreenRegistry::create(ScreenClass::KeypadController, QVariant(2));
        if (!search) {
            showNotAvailable(QStringLiteral("code search"));
            return;
        }
        // The navigation takes the new screen over; without one nobody else would own it, so it is
        // deleted here.
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(search, true);
        else
            delete search;
    } else if (tag == 1) {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您确认清空自选股列表么?"), this,
                                    QStringLiteral("确定"), {QStringLiteral("取消")});
        alert->setTag(kClearAlertTag);
        alert->show();
    }
}

// The engine's list is emptied before the rows, and the footer is refreshed last because it
// compares the two sizes. Index 0 is the confirming button.
void StkAddBatController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (alert.tag() != kClearAlertTag || index != 0)
        return;
    DataEngine::Instance()->selfselstocklist.clear();
    DataEngine::Instance()->selfSelListChanged();
    clearListScreen();
    m_array.clear();
    if (m_table)
        m_table->reloadData();
    refreshFooterViewStatus();
}

// Empties the grid of the list screen, if there is one. The forced update is set even when the
// grid does not exist yet.
void StkAddBatController::clearListScreen()
{
    if (StockListViewController* list = sabListScreen()) {
        list->setIsForceViewUpdate(true);
        if (StockListView* grid = list->listRowView())
            grid->clearViewData();
    }
}

// The start position is sent as a 16-bit number. The closing 2 equals the tag that
// responseSelfStock accepts.
void StkAddBatController::requestNames(int pos)
{
    DataEngine::Instance()->requestSelfStockList(StockListView::kListSelfSel, quint16(pos), 0, kPageRows, 2);
}

// Appends the next page with placeholder names at once, then asks for the names from the same
// position. With 50 rows loaded, 70 codes and a page of 50, it adds the codes 50 to 69 and asks
// from 50. m_firstPos keeps that start for the answer.
void StkAddBatController::loadNextPageAction()
{
    const int loaded = int(m_array.size());
    m_firstPos = loaded;
    const QStringList& codes = DataEngine::Instance()->selfselstocklist;
    for (int i = loaded; i < codes.size() && i < loaded + kPageRows; ++i)
        m_array.append(StockID{0, codes.at(i), kSabUnnamed});
    if (m_table)
        m_table->reloadData();
    // With nothing left to load no request goes out, and the wait is not started either, as no
    // answer would end it.
    if (!codes.isEmpty() && loaded < codes.size()) {
        requestNames(loaded);
        m_namesWait.start(m_activityV, DataEngine::kTypeStockList);
    }
}

// Takes one row more than before from the engine's list, so the code must have been offered to the
// engine already. The name is set only if the code is among the rebuilt rows, and an empty name
// does not replace an earlier one.
void StkAddBatController::addSelfStock(const QString& code, const QString& name)
{
    // The engine's list decides: a refused code (held already, or the list
    // full) leaves the rows as the list is.
    rebuildRows(int(m_array.size()) + 1);
    for (StockID& row : m_array) {
        if (row.code == code && !name.isEmpty())
            row.name = name;
    }
    if (m_table)
        m_table->reloadData();
}

void StkAddBatController::deleteRow(int row)
{
    if (row < 0 || row >= m_array.size())
        return;
    // A copy, since the row it comes from is removed below.
    const QString code = m_array.at(row).code;
    QStringList& codes = DataEngine::Instance()->selfselstocklist;
    // Removed by code rather than by row number, so repeated entries of the same code go as well.
    codes.removeAll(code);
    DataEngine::Instance()->selfSelListChanged();
    m_array.removeAt(row);
    if (m_table)
        m_table->reloadData();
    refreshFooterViewStatus();
    // codes refers to the engine's own list and so shows the state after the removal. While codes
    // remain, the names are asked for again from the top; an emptied list has nothing to ask for,
    // so the list screen is cleared directly.
    if (!codes.isEmpty()) {
        m_firstPos = 0;
        requestNames(0);
    } else {
        clearListScreen();
    }
}

// Does the same move in the engine's list and in the rows to keep them in step. The source is
// looked up by code; the target row serves as list position because the rows mirror the start of
// the list. Moving row 0 to 2 in A, B, C, D gives B, C, A, D. A move onto itself or out of range
// changes nothing and is not reported.
void StkAddBatController::moveRow(int from, int to)
{
    QStringList& codes = DataEngine::Instance()->selfselstocklist;
    if (codes.isEmpty() || from == to || from < 0 || from >= m_array.size() || to < 0 || to >= m_array.size())
        return;
    const QString code = m_array.at(from).code;
    const qsizetype at = codes.indexOf(code);
    if (at < 0 || to >= codes.size())
        return;
    codes.move(at, to);
    DataEngine::Instance()->selfSelListChanged();
    m_array.move(from, to);
    if (m_table)
        m_table->reloadData();
}

// ----- answers --------------------------------------------------------------------------------

void StkAddBatController::responseSelfStock(int tag)
{
    if (tag != 2)
        return;
    refreshFooterViewStatus();
    // The answer is matched in order: each search starts behind the previous hit, so the entries
    // must follow the order of the rows. If A, B, C stand from row 50 and the answer holds A and
    // C, rows 50 and 52 get names and B keeps its old text. The first entry without a match ends
    // the loop. Codes are compared trimmed, so padding does not matter.
    int row = m_firstPos;
    for (const StockID& entry : std::as_const(DataEngine::Instance()->selstockeditlist)) {
        int found = -1;
        for (int i = std::max(row, 0); i < m_array.size(); ++i) {
            if (m_array.at(i).code.trimmed() == entry.code.trimmed()) {
                found = i;
                break;
            }
        }
        if (found < 0)
            break;
        m_array[found].name = entry.name;
        row = found + 1;
    }
    if (m_table)
        m_table->reloadData();
    // The wait ends even if no entry matched; otherwise the spinner would keep running.
    m_namesWait.stop();
    refreshFooterViewStatus();
}

// Takes the security just looked up into the list. Its code and name are kept in any case, but the
// list changes only while this screen is being updated.
void StkAddBatController::responseSecurityStatic()
{
    DataEngine* engine = DataEngine::Instance();
    const SecurityStatic* record = engine->securitystaticlist.get();
    if (!record)
        return;
    m_addSelfStkCode = record->code;
    m_addSelfStkName = record->name;
    if (!isviewupdate())
        return;
    // Must come before addSelfStock, which reads the engine's list to build the rows.
    engine->addSelfSelStock(m_addSelfStkCode);
    if (!m_addSelfStkCode.isEmpty() && !m_addSelfStkName.isEmpty()) {
        addSelfStock(m_addSelfStkCode, m_addSelfStkName);
        refreshFooterViewStatus();
    }
}

// The rows are rebuilt whatever the result says, so after a refused operation they still equal the
// engine's list.
void StkAddBatController::responseSelfSelOperation(int result)
{
    Q_UNUSED(result);
    // The home screen may have added a code while the search covered us.
    rebuildRows(std::max<int>(int(m_array.size()), kPageRows));
    if (m_table)
        m_table->reloadData();
    refreshFooterViewStatus();
}

void StkAddBatController::responseNoData()
{
    // No message while another screen is being updated, nor for an empty list, where having no
    // data is to be expected.
    if (!isviewupdate() || DataEngine::Instance()->selfselstocklist.isEmpty())
        return;
    auto* alert = new AlertView(QStringLiteral("注意"), QStringLiteral("无此股票!"), nullptr, QStringLiteral("确定"));
    alert->show();
}

// ----- leaving ------------------------------------------------------------------------------------

void StkAddBatController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    // Back to the list (the stack has changed already): it asks for its
    // rows as it shows again, from a position still inside the list the
    // edits may have shortened.
    NavigationController* navigation = navigationController();
    // Still being on the stack means another screen, such as the code search, was pushed over this
    // one; only a real return adjusts the list screen.
    if (navigation && !navigation->viewControllers().contains(this)) {
        if (auto* list = dynamic_cast<StockListViewController*>(navigation->topViewController()))
            list->keepSelfSelOffsetInList();
    }
}

void StkAddBatController::removeSelfView()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (m_table)
        m_table->setContentOffset(PointF(0, 0), false);
    m_firstPos = 0;
    DataEngine* engine = DataEngine::Instance();
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    if (manager) {
        // The top screen has index depth - 1: with three controllers that is 2. For an empty stack
        // 0 is asked for instead of -1.
        const int depth = manager->getControllerCount();
        ViewController* top = manager->getUIControllerByIndex(depth > 0 ? depth - 1 : 0);
        if (auto* home = dynamic_cast<QnvMainScreenController*>(top))
            home->setIsNeedRequest(true);
    }
    engine->saveUserData();
    // The names go with the rows, so the next appearance starts with one page of placeholders.
    m_array.clear();
}

// ----- table ----------------------------------------------------------------------------------------

int StkAddBatController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* StkAddBatController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, QStringLiteral("Cell"),
                              [&] { return new customerLabelCell(QStringLiteral("Cell")); });
    const int row = indexPath.row;
    // A row beyond the data returns the cell as it is, without reading m_array.
    if (row < 0 || row >= m_array.size())
        return cell;
    const qreal w = table.frame().width();
    const qreal h = kRowHeight;
    cell->setFrame(RectF(0, 0, w, h));
    cell->setCellImage(Image::named(QStringLiteral("cellBG_H53.png")));
    cell->setHiddenRightBtn(true);
    cell->setLeftLabelFrame(RectF(15, 0, w - 60, 0.6 * h));
    cell->setLeftLabelFont(Fonts::systemFont(16));
    cell->setLeftTextColor(palette::kCellText);
    cell->setLeftTextAlignment(TextAlignment::Left);
    cell->setLeftLabelText(m_array.at(row).name);
    cell->setRightLabelFrame(RectF(10, int(0.55 * h), w - 60, 0.4 * h));
    cell->setRightLabelFont(Fonts::systemFont(13));
    cell->setRightTextColor(palette::kDetailText);
    cell->setRightLabelText(m_array.at(row).code);
    cell->setRightTextAlignment(TextAlignment::Left);
    auto* remove = new Button(Button::Type::Custom, RectF(0, 0, kSabDeleteWidth, h - 16));
    remove->setTitle(QStringLiteral("删除"));
    remove->setTitleColor(palette::kCaptionText);
    remove->setBackgroundColor(palette::kDeleteButtonFace);
    remove->setFont(Fonts::boldSystemFont(14));
    // The button remembers the code, not the row number, because rows shift when others are
    // deleted or moved. The tap looks up the present row and returns right after deleteRow, which
    // has changed the array being walked.
    const QString code = m_array.at(row).code;
    QPointer<StkAddBatController> self(this);
    remove->addTarget(Control::TouchUpInside, [self, code](Control&) {
        if (!self)
            return;
        for (int i = 0; i < self->m_array.size(); ++i) {
            if (self->m_array.at(i).code == code) {
                self->deleteRow(i);
                return;
            }
        }
    });
    cell->setAccessoryView(remove);
    return cell;
}

void StkAddBatController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // The clicked row is the one the keys move: marked as the arrows mark it.
    keynav::select(&table, indexPath.row);
}

bool StkAddBatController::canMoveRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Only rows backed by data may be moved.
    return indexPath.row >= 0 && indexPath.row < m_array.size();
}

void StkAddBatController::moveRow(TableView& table, const IndexPath& from, const IndexPath& to)
{
    Q_UNUSED(table);
    moveRow(from.row, to.row);
}

// Handles keys only while this screen is being updated, its table exists and no overlay is up.
// Returning true keeps the key from its receiver; everything else goes on to the base class.
bool StkAddBatController::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Up / Ctrl+Down move the selected row too (Alt and a drag of the
    // grip are the table's own).
    if (event->type() == QEvent::KeyPress && isviewupdate() && m_table && !overlays::up()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const IndexPath selected = m_table->indexPathForSelectedRow();
        if (key->modifiers() & Qt::ControlModifier && selected.isValid()
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // At either end the target falls outside the rows: Up on row 0 gives -1. Nothing moves
            // then, but the key is still consumed.
            const IndexPath to{selected.section, selected.row + (key->key() == Qt::Key_Up ? -1 : 1)};
            if (to.row >= 0 && to.row < m_array.size())
                m_table->moveRowAtIndexPath(selected, to);
            return true;
        }
        // Delete (or Backspace) is the chosen row's 删除.
        if (!(key->modifiers() & ~Qt::KeypadModifier) && selected.isValid() && selected.row < m_array.size()
            && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            // The keypad flag is left out of the modifier test, so Delete on the number pad works
            // too, while Delete with Shift, Ctrl or Alt is passed on.
            deleteRow(selected.row);
            if (m_table && !m_array.isEmpty()) {
                // The selection stays at the same number, which is now the row that followed, or
                // goes to the new last row: deleting row 4 of five selects row 3. It is set again
                // because deleteRow has reloaded the table.
                const int next = std::min(selected.row, int(m_array.size()) - 1);
                m_table->selectRow(IndexPath{selected.section, next}, false, TableView::ScrollPosition::None);
                keynav::select(m_table, next);
            }
            return true;
        }
    }
    return ViewBaseController::eventFilter(watched, event);
}
