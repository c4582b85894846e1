#pragma once
// What the two branch lists share (nearby branches, branches by city): the
// branch table with its cells (name, address, telephone text and a call
// button), the "暂无营业部信息" label, the call confirmation and the way to
// the map screen for a row.
//
// A call dials the branch's telephone text without its first three
// characters, keeping only digits, "+" and "-"; a text too short, or with
// nothing dialable left, is refused with an alert, and the confirmation
// names the exact number dialled.
//
// A branch-service request the list sends is over when its answer comes,
// or when its time is up (the engine's, DataEngineInfo's 1004 requests):
// the list on screen then says that it timed out. One whose link ended the
// engine sends again. Choosing a city empties the list at once, and only
// the answer for the city last asked for fills it: the branches of a city
// chosen before, answered late, are never shown under another city's name.
// "暂无营业部信息" shows only for a city the service answered without
// branches (for the nearby list: none within the radius), or one it lacks.
//
// Main thread only.

#include "market/model/SaleDepartmentInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class DepartmentInfoTableViewCell : public TableViewCell {
public:
    explicit DepartmentInfoTableViewCell(const QString& reuseIdentifier);

    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* addressLabel() const { return m_addressLabel; }
    [[nodiscard]] Label* phoneLabel() const { return m_phoneLabel; }
    [[nodiscard]] Button* callPhoneBtn() const { return m_callPhoneBtn; }

    void resetValueForLabel(const SaleDepartmentInfo& info, int indexRow);

private:
    Label* m_nameLabel;
    Label* m_addressLabel;
    Label* m_phoneLabel;
    Button* m_callPhoneBtn;
};

class DepartmentListController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr qreal kRowHeight = 100;
    static constexpr int kCallAlertTag = 1;

    [[nodiscard]] TableView* myTableView() const { return m_tableView.data(); }
    [[nodiscard]] Label* noDepartmentsLabel() const { return m_noDepartmentsLabel.data(); }
    [[nodiscard]] QString phoneCallNumberString() const { return m_phoneCallNumberString; }
    // The branch service's cities, as its last city list gave them.
    [[nodiscard]] const QStringList& myCities() const { return m_myCities; }
    // The rows.
    [[nodiscard]] virtual const QList<SaleDepartmentInfo>& displayed() const = 0;
    // The view number the list's branch-service requests carry, and by which
    // it knows its answers (branches::kViewByCity, branches::kViewNearby).
    [[nodiscard]] virtual int branchView() const = 0;

    // Asks for the branches of the city at that row of the city list.
    void requestSales1004(int row);
    // The branch service's answer for this list: a city's branches, or the
    // city list.
    void responseSalesDepartmentInfo() override;
    // A request of the list's got no answer in its time.
    void responseSalesDepartmentTimeout(int cityNo, int viewType) override;

    // The call button of a row.
    void showPhoneCallAlert(int row);
    // A row: the map screen shows the branch.
    void openMapForRow(int row);

    void clickedButtonAtIndex(AlertView& alert, int index) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    // The table (0, 50, w, h - 154), the label and the bottom bar.
    void buildList(View* root);
    // Reloads the table; the label shows when there are no rows for a city
    // whose answer came.
    void reloadList();
    // A request of the list's is out or waits to go: an empty list is not
    // yet "none".
    [[nodiscard]] bool awaiting() const;
    // The engine's city list when it has one (true); else it is asked for.
    bool loadCityList();
    // The city the location matched becomes the current one and is returned;
    // nothing when it already was and the list has rows or waits for a
    // city's branches. The city list comes from the engine when there is
    // none yet.
    [[nodiscard]] std::optional<QString> adoptMatchedCity(bool hasRows);
    // The list shows no city: no answer for a city asked before fills it.
    void showNoCity();
    // The branches of the city asked for arrived; an empty list when another
    // city is asked for.
    virtual void showCityBranches(const QList<SaleDepartmentInfo>& branches) = 0;
    // The city list asked for arrived (in m_myCities).
    virtual void citiesTaken() {}

    QStringList m_myCities;

private:
    // The city (1-based) whose branches the list shows or waits for; 0: none.
    int m_askedCity = 0;
    // The list shows the answer for the city asked (or knows there is none).
    bool m_answered = false;
    QPointer<TableView> m_tableView;
    QPointer<Label> m_noDepartmentsLabel;
    QPointer<AlertView> m_callAlert;
    QString m_phoneCallNumberString;
};
