#pragma once
// AccountInfoController ("账户信息"): the market user's account as a
// read-only grouped list, made for each opening: user name, bound mobile
// number, points and level (shown only with a bound number) under
// "用户信息", and under "用户权限" each of the 14 rights of the last login
// answer with its end date and validity. Every appearance rebuilds the
// list from the engine; the page sends no request of its own (the points
// come with the login, through MainBGView's 2910).
//
// Main thread only.

#include "ui/shell/UITableViewBaseController.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

class AccountInfoController : public ViewBaseController {
public:
    static constexpr int kRightCount = 14;

    AccountInfoController();
    ~AccountInfoController() override;

    [[nodiscard]] UITabelList* rightTV() const { return m_rightTV.data(); }

    void loadData();
    void addRightTableview();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override {}
    void releaseResourceWhenRemoveView() override;
    void releaseResourceWhenDidUnload() override;

private:
    QPointer<UITabelList> m_rightTV;
};
