/*
 * Lets the user reorder, show or hide the columns of one of three column sets, chosen by the
 * setting type. Appearing copies the set from DataEngine's settings map into three parallel lists
 * (name, shown flag, sort number), which row moves and switches then edit. Disappearing merges the
 * lists back into the map, hands it to the engine, requests the affected list with the resulting
 * field value and writes the file. An index must mean the same column in all three lists
 * throughout.
 */
#include "ui/settings/FieldsSettingController.h"

#include "market/engine/DataEngine.h"
#include "platform/PlistStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableSetup.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/quote/StockListViewController.h"
#include "ui/settings/SettingsLog.h"
#include "ui/shell/Palette.h"
#include "ui/shell/hasDetailLabelCell.h"
#include "util/Util.h"

namespace {

// A default column: its name and its sort number, -1 when the column cannot be sorted by.
struct FscColumn {
    const char16_t* name;
    int sort;
};

// The order here is the default column order. defaultNames and defaultSorts both walk this table,
// so index 1 is 涨幅 in one list and its sort number 1 in the other.
constexpr FscColumn kFscColumns[] = {
    {u"最新", 4},   {u"涨幅", 1},   {u"涨跌", -1},  {u"昨收", -1}, {u"成交量", 2}, {u"成交额", 3},
    {u"最高", -1},  {u"最低", -1},  {u"振幅", 22},  {u"涨速", 25}, {u"换手", 21},  {u"量比", 20},
    {u"委比", 26},  {u"市盈", 23},  {u"市净", 24},  {u"代码", -1},
};

constexpr unsigned short kFscSelfSelList = 107;
constexpr unsigned short kFscHistoryList = 106;

} // namespace

FieldsSettingController::FieldsSettingController(int settingType) : m_settingType(settingType) {}

FieldsSettingController::SetKeys FieldsSettingController::keysOf(int settingType)
{
    // A type other than 0 or 1 selects the history set. saveDataToFile branches the same way; the
    // two must stay in step, or one set would be stored while another set's list is requested.
    if (settingType == 0)
        return {QStringLiteral("rankName"), QStringLiteral("rankDspType"), QStringLiteral("rankSort")};
    if (settingType == 1)
        return {QStringLiteral("selName"), QStringLiteral("selDspType"), QStringLiteral("selSort")};
    return {QStringLiteral("historyName"), QStringLiteral("historyDspType"), QStringLiteral("historySort")};
}

QVariantList FieldsSettingController::defaultNames()
{
    QVariantList names;
    for (const FscColumn& column : kFscColumns)
        names.append(QString::fromUtf16(column.name));
    return names;
}

QVariantList FieldsSettingController::defaultSorts()
{
    QVariantList sorts;
    for (const FscColumn& column : kFscColumns)
        sorts.append(column.sort);
    return sorts;
}

void FieldsSettingController::fillLists()
{
    m_arrayName.clear();
    m_arrayType.clear();
    m_arraySort.clear();
    const QVariantMap& settings = DataEngine::Instance()->fieldSettingsDic;
    const SetKeys keys = keysOf(m_settingType);
    const QVariantList names = settings.value(keys.name).toList();
    // Nothing is stored for this set: the 16 default columns are used, all of them shown.
    if (settings.isEmpty() || names.isEmpty()) {
        m_arrayName = defaultNames();
        m_arraySort = defaultSorts();
        for (qsizetype i = 0; i < m_arrayName.size(); ++i)
            m_arrayType.append(1);
        return;
    }
    // The three lists stay parallel: a short flag or sort list is filled up
    // (shown, not sortable), a longer one cut.
    const QVariantList flags = settings.value(keys.dspType).toList();
    const QVariantList sorts = settings.value(keys.sort).toList();
    // With three names, flags {0} and sorts {4, 1, 2, 3}, this gives flags 0, 1, 1 and sorts 4, 1,
    // 2.
    for (qsizetype i = 0; i < names.size(); ++i) {
        m_arrayName.append(names.at(i).toString());
        m_arrayType.append(i < flags.size() ? flags.at(i).toInt() : 1);
        m_arraySort.append(i < sorts.size() ? sorts.at(i).toInt() : -1);
    }
}

void FieldsSettingController::SetFieldValue(int from, int to)
{
    const int n = int(m_arrayName.size());
    // Both ends must be rows of the list, and a row dropped where it was is no change to report.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Moving 0 to 2 turns A, B, C into B, C, A. All three lists need the same move, or a name
    // would take over another column's flag and sort number.
    m_arrayName.move(from, to);
    m_arrayType.move(from, to);
    m_arraySort.move(from, to);
    m_fileSave.changed();
}

void FieldsSettingController::setDspTypeValue(int index, bool value)
{
    // Index -1 sets the flag of all columns. Another index outside the list returns without
    // reporting a change to m_fileSave.
    if (index == -1) {
        for (QVariant& flag : m_arrayType)
            flag = value ? 1 : 0;
    } else if (index >= 0 && index < m_arrayType.size()) {
        m_arrayType[index] = value ? 1 : 0;
    } else {
        return;
    }
    m_fileSave.changed();
}

bool FieldsSettingController::getSelectAllStatus(const QVariantList& flags)
{
    // Also true for an empty list, as all_of finds no hidden column there.
    return std::all_of(flags.begin(), flags.end(), [](const QVariant& flag) { return flag.toInt() != 0; });
}

void FieldsSettingController::selAllAction()
{
    // One hidden column is enough to make this show all: flags 1, 0, 1 become 1, 1, 1, and the
    // next press gives 0, 0, 0. The reload below brings the switches in line with the flags.
    setDspTypeValue(-1, !getSelectAllStatus(m_arrayType));
    if (m_listRowView)
        m_listRowView->reloadData();
}

void FieldsSettingController::rightBtnAction(View* sender)
{
    Q_UNUSED(sender);
    selAllAction();
}

QVariantMap FieldsSettingController::editedSettings() const
{
    // Works on a copy of the whole map, so the keys of the other two sets come through unchanged.
    // An empty map stays empty, which writeSettingsFile takes as nothing to write.
    QVariantMap settings = DataEngine::Instance()->fieldSettingsDic;
    if (settings.isEmpty())
        return settings;
    const SetKeys keys = keysOf(m_settingType);
    settings.insert(keys.name, m_arrayName);
    settings.insert(keys.dspType, m_arrayType);
    settings.insert(keys.sort, m_arraySort);
    return settings;
}

void FieldsSettingController::writeSettingsFile(const QVariantMap& settings)
{
    // Comes before the empty check, so m_fileSave is cancelled even when nothing is written.
    m_fileSave.cancel();
    if (settings.isEmpty())
        return;
    if (!PlistStore::writeFile(Util::getFilePath(QStringLiteral("FieldSettings.plist")), settings, true))
        qCWarning(lcSettings) << "FieldSettings.plist could not be written";
}

void FieldsSettingController::askForList(int kind, int mask, int typeId, int num)
{
    // Gone back to the list the set belongs to (the stack has changed
    // already): it asks as it shows again, so the request is the list's own,
    // or the rows would be asked for twice, the second time with the columns
    // from before.
    NavigationController* navigation = navigationController();
    // When a page was pushed on top instead, this one is still in the stack; list then stays null
    // and the request goes straight to the engine. The same happens when the page now on top shows
    // a list of another kind.
    auto* list = navigation && !navigation->viewControllers().contains(this)
                     ? dynamic_cast<StockListViewController*>(navigation->topViewController())
                     : nullptr;
    if (list && list->listTypeValue() == kind)
        list->requestListBeforeShowingAgain(kind, mask, typeId, 0, 0, num);
    else
        DataEngine::Instance()->requestStockList(quint16(kind), quint16(mask), quint16(typeId), 0, 0, quint16(num));
}

void FieldsSettingController::saveDataToFile()
{
    DataEngine* engine = DataEngine::Instance();
    // A reference into the engine, so the assignment below replaces the engine's own map. The
    // order after it matters: the engine must take the new map before its field value is read for
    // the request, or the list would be asked for with the old columns.
    QVariantMap& settings = engine->fieldSettingsDic;
    if (settings.isEmpty())
        return;
    settings = editedSettings();
    if (m_settingType == 0) {
        engine->setRankField(settings);
        // The ranking request takes its kind from the stock list screen, so without a manager or
        // that screen none is sent. The other two sets have fixed kinds and need no such lookup.
        QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
        if (auto* list = manager ? dynamic_cast<StockListViewController*>(
                                       manager->screenAt(QnvViewControllerMgr::kStockListScreen))
                                 : nullptr) {
            askForList(list->listTypeValue(), engine->nRankField, 1, 10);
        }
    } else if (m_settingType == 1) {
        engine->setSelfSelField(settings);
        askForList(kFscSelfSelList, engine->nSelfSelField, 0, 100);
    } else {
        engine->setHistoryField(settings);
        askForList(kFscHistoryList, engine->nHistoryField, 0, 100);
    }
    writeSettingsFile(settings);
}

void FieldsSettingController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    View* root = coverRoot(frame, palette::kScreenBackground);
    TableView* table = makeTable(root, RectF(0, 0, frame.width(), frame.height() - 44), this,
                                 {.rowHeight = kRowHeight,
                                  .background = palette::kSheetBackground,
                                  .separatorColor = palette::kSheetSeparator,
                                  .flushSeparators = true});
    // Editing mode is switched on from the start, so that rows can be moved through canMoveRow and
    // moveRow without a separate edit button.
    table->setEditing(true);
    m_listRowView = table;
    showSingleRightButton(QStringLiteral("全选"));
    showTitle(QStringLiteral("字段设置"));
}

void FieldsSettingController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // Rebuilds the lists from the engine's map on each appearance; edits get into that map through
    // saveDataToFile.
    fillLists();
    if (m_listRowView)
        m_listRowView->reloadData();
}

void FieldsSettingController::viewWillDisappear(bool animated)
{
    // Runs whether or not anything was edited, so leaving the page can send a list request for an
    // unchanged set.
    saveDataToFile();
    ViewBaseController::viewWillDisappear(animated);
}

void FieldsSettingController::removeSelfView()
{
    if (m_listRowView)
        m_listRowView->setContentOffset(PointF(0, 0), false);
}

int FieldsSettingController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_arrayName.size());
}

bool FieldsSettingController::canMoveRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return indexPath.row >= 0 && indexPath.row < m_arrayName.size();
}

void FieldsSettingController::moveRow(TableView& table, const IndexPath& from, const IndexPath& to)
{
    Q_UNUSED(table);
    SetFieldValue(from.row, to.row);
}

TableViewCell* FieldsSettingController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, QStringLiteral("Cell"), [&] {
        auto* made = new hasDetailLabelCellEx(QStringLiteral("Cell"));
        auto* background = new ImageView(RectF());
        background->setImage(Image::named(QStringLiteral("cellBG_H53.png")));
        background->setContentMode(ImageView::ContentMode::ScaleToFill);
        made->setBackgroundView(background);
        Switch* control = made->switchView();
        // Connected while the cell is made, not when it is filled: a reused cell would otherwise
        // have the handler added again on each use.
        control->addTarget(Control::ValueChanged, [this](Control& sender) {
            if (auto* changed = dynamic_cast<Switch*>(&sender))
                switchAction(*changed);
        });
        return made;
    });
    const qreal height = kRowHeight;
    cell->setSubjectLabelFrame(RectF(15, 0, 150, height));
    cell->setSubjectText(m_arrayName.value(indexPath.row).toString());
    cell->setSubjectInfoFont(Fonts::boldSystemFont(16));
    cell->setSubjectTextColor(palette::kCellText);
    cell->setSubjectTextAlignment(TextAlignment::Left);
    Switch* control = cell->switchView();
    control->setTag(indexPath.row);
    control->setCenter(PointF(200, height / 2));
    control->setOn(m_arrayType.value(indexPath.row).toInt() != 0);
    return cell;
}

void FieldsSettingController::switchAction(Switch& control)
{
    const int tag = control.tag();
    if (tag >= 0 && tag < m_arrayType.size())
        setDspTypeValue(tag, control.isOn());
}
