/*
 * Lists the branches of one city, picked from the drop list in the navigation bar or matched from
 * the user's position, and narrows them by name. Either way the city's row goes to
 * requestSales1004, and the answer comes back through showCityBranches, which fills m_all and
 * m_display alike. A search filters m_all into m_display without a new request. The position's
 * route is open only while the screen is shown, since the observer for kCitySearchNotification is
 * added and removed with it.
 */
#include "ui/branches/SearchDepartmentByCityController.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/branches/BranchSupport.h"
#include "ui/shell/Palette.h"

SearchDepartmentByCityController::SearchDepartmentByCityController() = default;

SearchDepartmentByCityController::~SearchDepartmentByCityController()
{
    // The observer's closure holds a bare this, so none may remain once the object is gone.
    NotificationCenter::defaultCenter().removeObservers(this);
}

void SearchDepartmentByCityController::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    View* root = view();
    root->setFrame(RectF(0, 0, bounds.width(), bounds.height() - 84));
    root->setBackgroundColor(palette::kSearchPanelBackground);
    m_defaultView = root;
    buildList(root);

    auto* field = new TextField(RectF(10, 5, 230, 40));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setPlaceholder(QStringLiteral("输入营业部名称"));
    field->setClearButtonMode(TextField::ViewMode::Always);
    field->setBackgroundColor(palette::kFieldBackground);
    field->setDelegate(this);
    root->addSubview(field);
    m_cityTextField = field;

    auto* search = new Button(Button::Type::Custom, RectF(250, 5, 65, 40));
    search->setBackgroundImage(Image::named(QStringLiteral("sdsearch.png")));
    search->titleLabel()->setFont(Fonts::boldSystemFont(15));
    search->setTag(0);
    QPointer<SearchDepartmentByCityController> self(this);
    search->addTarget(Control::TouchUpInside, [self](Control&) {
        if (self)
            self->item0pressed();
    });
    root->addSubview(search);
    m_searchBtn = search;

    auto* cities = new ButtonDrowList(RectF(110, 2, 110, 40), root);
    cities->label()->setTextColor(palette::kCaptionText);
    cities->setDelegate(this);
    m_titleCityList = cities;
    navigationItem()->setTitleView(cities);
}

void SearchDepartmentByCityController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (m_titleCityList)
        navigationItem()->setTitleView(m_titleCityList);
    if (m_titleCityList)
        m_titleCityList->setShowList(false);
    // With the engine's list at hand the drop list is filled now; otherwise citiesTaken fills it
    // when the requested list arrives.
    if (loadCityList() && m_titleCityList)
        m_titleCityList->setList(m_myCities);
    // Removed before being added, so two appearances in a row do not leave two observers and
    // handle one notification twice.
    NotificationCenter::defaultCenter().removeObservers(this, branches::kCitySearchNotification);
    NotificationCenter::defaultCenter().addObserver(
        branches::kCitySearchNotification, [this](const Notification&) { getDisplayDepartments(); }, this);
}

void SearchDepartmentByCityController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter().removeObservers(this, branches::kCitySearchNotification);
}

int SearchDepartmentByCityController::branchView() const
{
    return branches::kViewByCity;
}

void SearchDepartmentByCityController::showCityBranches(const QList<SaleDepartmentInfo>& branches)
{
    // Both lists are replaced, so an earlier search no longer narrows the rows and an empty answer
    // clears them.
    m_all = branches;
    m_display = m_all;
    reloadList();
}

void SearchDepartmentByCityController::citiesTaken()
{
    if (m_titleCityList)
        m_titleCityList->setList(m_myCities);
}

// Runs when the locator has matched a city. Without a value from adoptMatchedCity the current
// rows, or the request under way, are left as they are.
void SearchDepartmentByCityController::getDisplayDepartments()
{
    const std::optional<QString> matched = adoptMatchedCity(!m_display.isEmpty());
    if (!matched)
        return;
    if (m_titleCityList) {
        m_titleCityList->setList(m_myCities);
        m_titleCityList->label()->setText(*matched);
    }
    // The request goes by row, not by name: a city third in m_myCities gives row 2, and one not in
    // the list gives -1.
    const int row = int(m_myCities.indexOf(*matched));
    if (row < 0) {
        // The default city stood in for a city the branch service lacks.
        showNoCity();
        return;
    }
    requestSales1004(row);
}

void SearchDepartmentByCityController::labeldropdownListDidSelectRowAtIndexPath(ButtonDrowList& list,
                                                                                const IndexPath& indexPath)
{
    // The new city's branches arrive unfiltered, so the old search text would no longer fit the
    // rows.
    if (m_cityTextField)
        m_cityTextField->setText(QString());
    // value() yields an empty text for a row outside the list instead of failing.
    list.label()->setText(list.list().value(indexPath.row));
    requestSales1004(indexPath.row);
}

void SearchDepartmentByCityController::labeldropdownListDidBeginEditing(ButtonDrowList& list)
{
    Q_UNUSED(list);
    if (m_cityTextField)
        m_cityTextField->resignFirstResponder();
}

// Shared by the search button and the field's return key. An empty text changes nothing, so the
// rows of the last search stay.
void SearchDepartmentByCityController::item0pressed()
{
    if (!m_cityTextField)
        return;
    m_cityTextField->resignFirstResponder();
    const QString text = m_cityTextField->text();
    if (text.isEmpty())
        return;
    // Searches all the city's branches, not the rows on screen: if one search cut 12 branches to
    // 3, the next still looks through the 12.
    m_display = searchDepartmentsIncludingText(text, m_all);
    reloadList();
}

bool SearchDepartmentByCityController::shouldReturn(TextField& field)
{
    Q_UNUSED(field);
    item0pressed();
    return true;
}

// Keeps the branches whose name holds the text anywhere, matching case, in their original order.
// No match gives an empty list.
QList<SaleDepartmentInfo> SearchDepartmentByCityController::searchDepartmentsIncludingText(
    const QString& text, const QList<SaleDepartmentInfo>& branches)
{
    QList<SaleDepartmentInfo> found;
    for (const SaleDepartmentInfo& branch : branches) {
        if (branch.name.contains(text))
            found.append(branch);
    }
    return found;
}

void SearchDepartmentByCityController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Focus is given up before the row opens the map, whose keys are ignored while something is
    // being edited.
    if (m_cityTextField)
        m_cityTextField->resignFirstResponder();
    DepartmentListController::didSelectRow(table, indexPath);
}
