#pragma once
// The two menus of the branch services, made new for each opening:
//  - ServiceCenterViewController ("服务中心"): 客户热线 (the hotline file's
//    text in a confirmation, then the call), 营业部查询, 预约开户, the firm's
//    web site and 推荐好友. The hotline file is downloaded (asynchronously,
//    with a time-out) each time the menu is about to be shown; its text is
//    kept under kfrxJsonAlertString for the recommend screen. 客户热线
//    tapped before a text is there waits for the download (a new one when
//    the last failed) under a prompt, and says so when none comes.
//  - AppointOpenAccountListController: with viewType non-zero "营业部查询"
//    (我附近的营业部, 按城市查询: screens 15 and 16, and the map screen's
//    locator on their behalf), with 0 "预约开户" (预约上门开户, 预约柜台开户:
//    the two forms). It asks for the branch service's city list while the
//    engine has none.
//
// Main thread only.

#include "platform/ui/TableView.h"
#include "ui/shell/ProcessingPrompt.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class HotlineFile;

// A grouped table of rows with disclosure indicators, each with an action.
class BranchMenuController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    [[nodiscard]] TableView* myTableView() const { return m_tableView.data(); }
    [[nodiscard]] const QStringList& dataArray() const { return m_dataArray; }
    // Runs the action of a row, as a tap does.
    void selectRow(int row);

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    void buildMenu(const QString& title);
    void setRows(const QStringList& rows);
    virtual void rowAction(int row) = 0;
    void setMenuTitle(const QString& title);

private:
    QPointer<TableView> m_tableView;
    QStringList m_dataArray;
};

class ServiceCenterViewController : public BranchMenuController {
public:
    static constexpr int kHotlineAlertTag = 1;
    // The prompt's own time-out: later than the download's.
    static constexpr ProcessingPrompt::Times kHotlineWaitTimes{13.0, 2.0};

    ServiceCenterViewController();
    ~ServiceCenterViewController() override;

    [[nodiscard]] QString hotlineText() const { return m_hotlineText; }
    [[nodiscard]] QString hotlineNumber() const { return m_hotlineNumber; }
    // Whether the download of this showing has ended (or failed).
    [[nodiscard]] bool isHotlineSettled() const { return m_hotlineSettled; }
    // The prompt while 客户热线 waits for the download; null otherwise.
    [[nodiscard]] AlertView* hotlinePrompt() const { return m_hotlinePrompt.alert(); }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void willPresentAlertView(AlertView& alert) override;

protected:
    void rowAction(int row) override;

private:
    void showHotline();
    void takeHotline(const QString& text, const QString& number);
    // 客户热线 without a text: waits for one, then shows it or says that
    // there is none.
    void awaitHotline();

    std::unique_ptr<HotlineFile> m_hotline;
    QPointer<AlertView> m_hotlineAlert;
    QString m_hotlineText;
    QString m_hotlineNumber;
    QString m_dialled;
    bool m_hotlineSettled = false;
    ProcessingPrompt m_hotlinePrompt;
};

class AppointOpenAccountListController : public BranchMenuController {
public:
    explicit AppointOpenAccountListController(int viewType);

    [[nodiscard]] int viewType() const { return m_viewType; }
    void setViewType(int type) { m_viewType = type; }

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;

protected:
    void rowAction(int row) override;

private:
    int m_viewType;
};
