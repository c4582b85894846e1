/*
 * Shows a list of branches, fetches cities and branches, opens the map for a row and dials a
 * branch after a confirmation. Requests go through the shared DataEngine: loadCityList asks with
 * city index 0, requestSales1004 with the row plus one, and responseSalesDepartmentInfo sorts the
 * answers by view type and index. Rows come from displayed(), and answers are passed on to
 * citiesTaken or showCityBranches. m_askedCity and m_answered record what this list waits for,
 * which decides whether a late answer counts and whether the hint for an empty list may show.
 */
#include "ui/branches/DepartmentListController.h"

#include "market/engine/DataEngine.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/Toolbar.h"
#include "ui/account/AccountSupport.h"
#include "ui/branches/BranchSupport.h"
#include "ui/branches/MapViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

namespace {

Label* branchLabel(const RectF& frame)
{
    auto* label = new Label(frame);
    label->setTextColor(palette::kPageText);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Fonts::systemFont(14));
    label->setLineBreakMode(LineBreakMode::WordWrap);
    // Zero lines means no limit, so a long address wraps within its frame.
    label->setNumberOfLines(0);
    return label;
}

} // namespace

DepartmentInfoTableViewCell::DepartmentInfoTableViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(RectF(0, 0, 320, 90));
    setSelectionStyle(SelectionStyle::Gray);
    m_nameLabel = branchLabel(RectF(12, 0, 280, 25));
    m_addressLabel = branchLabel(RectF(12, 25, 280, 35));
    m_phoneLabel = branchLabel(RectF(12, 63, 200, 30));
    m_callPhoneBtn = new Button(Button::Type::Custom, RectF(267, 60, 38, 38));
    m_callPhoneBtn->setBackgroundImage(Image::named(QStringLiteral("phoneCallBtn.png")));
    m_callPhoneBtn->setBackgroundColor(Qt::transparent);
    for (View* child : {static_cast<View*>(m_nameLabel), static_cast<View*>(m_addressLabel),
                        static_cast<View*>(m_phoneLabel), static_cast<View*>(m_callPhoneBtn)})
        contentView()->addSubview(child);
}

void DepartmentInfoTableViewCell::resetValueForLabel(const SaleDepartmentInfo& info, int indexRow)
{
    m_nameLabel->setText(info.name);
    m_addressLabel->setText(info.addr);
    m_phoneLabel->setText(info.telo);
    // The button's handler finds its branch by this tag alone, so it has to be renewed whenever a
    // cell is reused for another row.
    m_callPhoneBtn->setTag(indexRow);
}

void DepartmentListController::buildList(View* root)
{
    // On a screen 568 high the table runs from 50 to 464, the hint starts at 209, and the bottom
    // bar starts at 484 less the status bar's thickness, the last measured in view() and not in
    // root.
    const RectF bounds = Screen::main().bounds();
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    m_tableView = makeTable(root, RectF(0, 50, w, h - 154), this,
                            {.rowHeight = kRowHeight, .background = palette::kPageBackground, .flushSeparators = true});
    auto* label = new Label(RectF(0, (h - 50) / 2 - 50, w, 50));
    label->setText(branches::kNoDepartments);
    label->setTextColor(palette::kHintText);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(TextAlignment::Center);
    // Hidden until reloadList finds an answer without branches.
    label->setHidden(true);
    root->addSubview(label);
    m_noDepartmentsLabel = label;
    loadBottomBar(view(), h - 84 - TitleView::statusBarThickness(), w);
}

void DepartmentListController::reloadList()
{
    if (m_tableView)
        m_tableView->reloadData();
    // The hint needs an answer as well as an empty list; otherwise it would claim there are no
    // branches while the request is still running.
    if (m_noDepartmentsLabel)
        m_noDepartmentsLabel->setHidden(!m_answered || !displayed().isEmpty());
}

bool DepartmentListController::awaiting() const
{
    return DataEngine::Instance()->asksSalesDepartment(branchView());
}

// True means the engine already had the cities and m_myCities can be used at once. False means a
// request has gone out, and the list comes later through responseSalesDepartmentInfo and
// citiesTaken.
bool DepartmentListController::loadCityList()
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->cityarray.isEmpty()) {
        m_myCities = engine->cityarray;
        return true;
    }
    // Index 0 stands for the city list itself; responseSalesDepartmentInfo reads it to tell such
    // an answer from the branches of a city.
    engine->cityindex = 0;
    engine->requestSalesDepartment1004(0, branchView());
    return false;
}

void DepartmentListController::responseSalesDepartmentInfo()
{
    DataEngine* engine = DataEngine::Instance();
    // The engine serves several view types, so answers to another type's request are left alone.
    if (engine->Type1004Request != branchView())
        return;
    if (engine->cityindex != 0) {
        // A city chosen before this one, answered late.
        if (engine->cityindex != m_askedCity)
            return;
        // Set before the branches are passed on, so that a reload made while showing them already
        // counts the answer.
        m_answered = true;
        showCityBranches(engine->citysales);
        return;
    }
    m_myCities = engine->cityarray;
    citiesTaken();
}

void DepartmentListController::responseSalesDepartmentTimeout(int cityNo, int viewType)
{
    Q_UNUSED(cityNo);
    if (viewType != branchView())
        return;
    // m_answered is left as it is: after a city request that ran out it is still false, and the
    // list does not claim that the city has no branches.
    reloadList();
    // Only the list on screen speaks up.
    if (isviewupdate())
        branches::showTimedOut();
}

// Makes the matched city the current one and returns its name, or returns nothing when the list
// should stay as it is. With "上海" both current and matched and rows showing, the result is
// nullopt; with "北京" matched instead, that name is stored and returned. The returned name can be
// empty when no match has been stored.
std::optional<QString> DepartmentListController::adoptMatchedCity(bool hasRows)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString matched = defaults.stringForKey(branches::kCityMatchedKey);
    const QString current = defaults.stringForKey(branches::kCurrentCityKey);
    // A fix of the place already current leaves the list alone while it
    // shows rows or waits for the branches of a city asked for: a city the
    // customer chose is not taken over by the place it replaced.
    if (!current.isEmpty() && current == matched && (hasRows || (m_askedCity != 0 && awaiting())))
        return std::nullopt;
    defaults.setObject(matched, branches::kCurrentCityKey);
    defaults.synchronize();
    if (m_myCities.isEmpty())
        m_myCities = DataEngine::Instance()->cityarray;
    return matched;
}

void DepartmentListController::requestSales1004(int row)
{
    DataEngine* engine = DataEngine::Instance();
    // City numbers start at 1 because 0 means the city list, so row 0 asks for city 1.
    engine->cityindex = row + 1;
    m_askedCity = row + 1;
    m_answered = false;
    // The old city's branches go away at once. The asked city and the flag are set before the
    // request goes out, so that even an answer arriving during that call would be matched against
    // the new city.
    showCityBranches({});
    engine->requestSalesDepartment1004(row + 1, branchView());
}

void DepartmentListController::showNoCity()
{
    // With 0 here no late answer for a city can match, since those carry an index of at least 1.
    // Counting as answered lets the hint appear for the empty list.
    m_askedCity = 0;
    m_answered = true;
    showCityBranches({});
}

int DepartmentListController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(displayed().size());
}

TableViewCell* DepartmentListController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, QStringLiteral("Cell"), [&] {
        auto* made = new DepartmentInfoTableViewCell(QStringLiteral("Cell"));
        // The button sits in a cell that the table may keep longer than this controller lives, so
        // the handler holds a guarded pointer. It reads the tag at the time of the tap and so gets
        // the row the cell shows now, not the one it was made for.
        QPointer<DepartmentListController> self(this);
        made->callPhoneBtn()->addTarget(Control::TouchUpInside, [self](Control& button) {
            if (self)
                self->showPhoneCallAlert(button.tag());
        });
        return made;
    });
    // The table may still ask for a row that a shorter list no longer has; the cell is then
    // returned without new values.
    if (indexPath.row >= 0 && indexPath.row < displayed().size())
        cell->resetValueForLabel(displayed().at(indexPath.row), indexPath.row);
    return cell;
}

void DepartmentListController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    openMapForRow(indexPath.row);
}

void DepartmentListController::openMapForRow(int row)
{
    if (row < 0 || row >= displayed().size())
        return;
    // A copy, because the branch is still needed after the screen switch, when displayed() may
    // have changed.
    const SaleDepartmentInfo branch = displayed().at(row);
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    auto* map = dynamic_cast<MapViewController*>(manager->screenAt(QnvViewControllerMgr::kMapScreen));
    if (!map)
        return;
    // The target and the flag are set before the switch, so the map has them when it comes on
    // screen; the last call then has it show the branch.
    map->setTargetSaleDepartmentInfo(branch);
    map->setLocationFlag(1);
    manager->switchCurView(QnvViewControllerMgr::kMapScreen, QVariant());
    map->showSingleTargetLocationWithDepartInfo(branch);
}

void DepartmentListController::showPhoneCallAlert(int row)
{
    // This number only tests whether the device handles tel links; it is not dialled.
    if (!Application::shared().canOpenURL(QUrl(QStringLiteral("tel:10086")))) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("当前设备不支持打电话"), QStringLiteral("确定"));
        return;
    }
    if (row < 0 || row >= displayed().size())
        return;
    const SaleDepartmentInfo& branch = displayed().at(row);
    const QString number = branches::branchDialNumber(branch.telo);
    if (number.isEmpty()) {
        branches::refuseCall();
        return;
    }
    // Kept as text because the answer to the alert comes later, when the row may hold another
    // branch.
    m_phoneCallNumberString = number;
    // Both values go into one arg call, so a "%2" inside a branch name is not taken for a
    // placeholder.
    auto* alert = new AlertView(QStringLiteral("确认提示"), QStringLiteral("%1\n%2").arg(branch.name, number), this,
                                QStringLiteral("取消"), {QStringLiteral("拨打")});
    alert->setTag(kCallAlertTag);
    m_callAlert = alert;
    alert->show();
}

void DepartmentListController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Only the call alert opened last may lead to a call. Clearing the pointer below makes a
    // second report of the same alert end here.
    if (&alert != m_callAlert.data())
        return;
    m_callAlert = nullptr;
    // Index 1 is "拨打"; any other index closes the matter without a call.
    if (index == 1 && !m_phoneCallNumberString.isEmpty())
        Application::shared().openURL(QStringLiteral("tel://%1").arg(m_phoneCallNumberString));
}
