#pragma once
// SearchDepartmentNearby ("附近营业部查询"): market screen 15, built once by
// the screen manager. Lists the branches of the user's city within 1, 2 or
// 5 km of the stored position, in the server's order. The city comes from
// the locator's PLXCityNearbyNotification (heard also while hidden), the
// branches from the 1004 request of view type 3; the radius drop-down
// takes effect when the search button is pressed. A matched city that is
// not in the city list shows "暂无营业部信息" and asks for nothing.
//
// Main thread only.

#include "ui/branches/DepartmentListController.h"
#include "ui/trade-framework/DropDownList.h"

class SearchDepartmentNearby : public DepartmentListController, public LOGINDropDownListDelegate {
public:
    SearchDepartmentNearby();
    ~SearchDepartmentNearby() override;

    [[nodiscard]] LOGINDropDownList* distanceDropDownList() const { return m_distanceDropDownList.data(); }
    [[nodiscard]] float myDistance() const { return m_myDistance; }
    [[nodiscard]] const QList<SaleDepartmentInfo>& mySalesDepartmentsArrayInCity() const { return m_inCity; }
    [[nodiscard]] int currentCityIndexRow() const { return m_currentCityIndexRow; }
    [[nodiscard]] Button* searchButton() const { return m_searchBtn.data(); }
    [[nodiscard]] Button* myLocationButton() const { return m_myLocationBtn.data(); }
    const QList<SaleDepartmentInfo>& displayed() const override { return m_departmentsShow; }
    int branchView() const override;

    void getDepartmentsInCurrentCity();
    void collectDepartments();
    // 0 the search button, 1 "我的位置".
    void item0pressed(int tag);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath) override;

protected:
    void showCityBranches(const QList<SaleDepartmentInfo>& branches) override;

private:
    QStringList m_distanceArray;
    QPointer<LOGINDropDownList> m_distanceDropDownList;
    QPointer<Button> m_searchBtn;
    QPointer<Button> m_myLocationBtn;
    float m_myDistance = 5;
    int m_currentCityIndexRow = -1;
    QList<SaleDepartmentInfo> m_inCity;
    QList<SaleDepartmentInfo> m_departmentsShow;
};
