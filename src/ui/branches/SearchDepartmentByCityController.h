#pragma once
// SearchDepartmentByCityController: market screen 16, built once by the
// screen manager. All branches of one city, chosen in the navigation bar's
// city drop-down (ButtonDrowList) or given by the locator's
// PLXCitySearchNotification (heard while the screen is on screen), from
// the 1004 request of view type 4; a text field filters them by name (the
// search button or Return). A matched city that is not in the city list
// shows "暂无营业部信息" and asks for nothing.
//
// Main thread only.

#include "platform/ui/TextField.h"
#include "ui/branches/ButtonDrowList.h"
#include "ui/branches/DepartmentListController.h"

class SearchDepartmentByCityController : public DepartmentListController,
                                         public LabelDropDownListDelegate,
                                         public TextFieldDelegate {
public:
    SearchDepartmentByCityController();
    ~SearchDepartmentByCityController() override;

    [[nodiscard]] ButtonDrowList* titleCityList() const { return m_titleCityList.data(); }
    [[nodiscard]] TextField* cityTextField() const { return m_cityTextField.data(); }
    [[nodiscard]] Button* searchButton() const { return m_searchBtn.data(); }
    [[nodiscard]] const QList<SaleDepartmentInfo>& mySalesDepartmentsArray() const { return m_all; }
    const QList<SaleDepartmentInfo>& displayed() const override { return m_display; }
    int branchView() const override;

    void getDisplayDepartments();
    void item0pressed();
    static QList<SaleDepartmentInfo> searchDepartmentsIncludingText(const QString& text,
                                                                    const QList<SaleDepartmentInfo>& branches);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void labeldropdownListDidSelectRowAtIndexPath(ButtonDrowList& list, const IndexPath& indexPath) override;
    void labeldropdownListDidBeginEditing(ButtonDrowList& list) override;
    bool shouldReturn(TextField& field) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    void showCityBranches(const QList<SaleDepartmentInfo>& branches) override;
    void citiesTaken() override;

private:
    QPointer<ButtonDrowList> m_titleCityList;
    QPointer<TextField> m_cityTextField;
    QPointer<Button> m_searchBtn;
    QPointer<View> m_defaultView;
    QList<SaleDepartmentInfo> m_all;
    QList<SaleDepartmentInfo> m_display;
};
