#pragma once
// SystemSettingsController: the market side's settings menu ("设置"), a
// grouped list of seven rows: function settings, data clearing, the
// self-selected list settings, the version, the risk notice, the server
// site and the contact page. Every opening makes a new one.
//
// It owns (as their TableOperation) every list it opens and dispatches the
// lists' three calls on the list's viewType:
// - 100..103: its own sub-lists (SystemSetTableViewC): account management,
//   function settings, self-selected list settings, recommendation;
// - 0, 1: the multi-select lists of the stock-pool pop-ups and SMS alerts
//   (table entry 9); 3..6: the single-choice lists of the start page, F10
//   display, commentary pop-up and screen lock (table entry 10). Opening a
//   list copies the engine's live values to their edit copies, taps change
//   the copies and "保存" makes them live and writes user.plist;
// - 7: the data-clearing list (table entry 10). Each row asks first
//   ("取消" and Escape clear nothing); clearing trading data, or
//   everything, removes the secrets of what it clears and ends the
//   process once the secret store and every file write have finished.
//
// It also runs the self-selected list's synchronisation, upload and
// download by market user name (2912), with a 13-second time-out prompt.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "ui/shell/ProcessingPrompt.h"
#include "ui/shell/UITableViewBaseController.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>


// A settings sub-list: a grouped detail list with the search button.
class SystemSetTableViewC : public UITableViewBaseController {
public:
    explicit SystemSetTableViewC(const QString& title);
    void loadView() override;
};

class SystemSettingsController : public ViewBaseController,
                                 public TableOperation,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    // Sub-list kinds.
    static constexpr int kAccountManagement = 100;
    static constexpr int kFunctionSettings = 101;
    static constexpr int kSelfSelStockSettings = 102;
    static constexpr int kRecommandSettings = 103;
    // Choice lists.
    static constexpr int kPoolPopup = 0;
    static constexpr int kPoolSms = 1;
    static constexpr int kHomePage = 3;
    static constexpr int kF10Info = 4;
    static constexpr int kRealInfo = 5;
    static constexpr int kAutoLock = 6;
    static constexpr int kClearData = 7;
    // What a tap on a row of the menu or of a sub-list does.
    enum class Row {
        // the menu
        FunctionSettings,
        DataClearing,
        SelfSelSettings,
        Version,
        RiskNotice,
        ServerChoice,
        ContactUs,
        Guide,
        // function settings
        RefreshRate,
        F10Info,
        RealInfo,
        AutoLock,
        PoolSms,
        PoolPopup,
        // self-selected list settings
        SyncMerge,
        SyncUpload,
        SyncDownload,
        // account management
        AccountInfo,
        Login,
        Register,
        ChangePassword,
        Recharge,
        BindPhone,
        Broker,
        // recommendation
        Recommend,
        Rate,
        Feedback,
        Featured,
    };
    // Self-selected list operations (syncType).
    static constexpr int kSyncNone = -1;
    static constexpr int kSyncUpload = 1;
    static constexpr int kSyncDownload = 2;
    static constexpr int kSyncMerge = 3;
    static constexpr double kSyncTimeoutSeconds = 13.0;
    static constexpr double kSyncCloseSeconds = 2.0;
    // Alert tags.
    static constexpr int kRelogTag = 1;
    static constexpr int kRebindTag = 2;
    static constexpr int kLoginFirstTag = 3;
    static constexpr int kDownloadTag = 4;
    static constexpr int kRiskTag = 5;
    static constexpr int kNeedLoginTag = 7;

    SystemSettingsController();
    ~SystemSettingsController() override;

    // The process end after clearing trading data (tests replace it).
    static std::function<void(int code)>& processExit();

    [[nodiscard]] const QStringList& dataArray() const { return m_dataArray; }
    [[nodiscard]] int syncType() const { return m_syncType; }
    [[nodiscard]] AlertView* alertSync() const { return m_syncPrompt.alert(); }
    [[nodiscard]] AlertView* alertClearData() const { return m_alertClearData.data(); }
    [[nodiscard]] TableView* menuTable() const { return m_table.data(); }

    // ----- rows
    void selectMenuRow(int row);
    void runRow(Row id);
    // The sub-lists (pushed new).
    void loadFunctionSettings();
    void loadAccountManagement();
    void loadSelfSelStock();
    void loadRecommandSettings();
    // The choice lists (0, 1 and 3..7).
    void switchMultipleListSettings(int viewType);
    void switchSimpleListSettings(int viewType);

    // ----- TableOperation
    using ViewBaseController::onClicked;
    void onClicked(UITableViewBaseController* controller, const IndexPath& selidx) override;
    void datainit(UITableViewBaseController* controller) override;
    void saveData(UITableViewBaseController* controller) override;

    // ----- data clearing
    void clearSelfStockData();
    void clearHistoryData();
    void clearUserData();
    void clearSecurityTraderData();

    // ----- the self-selected list by user name
    void setAlertSyncSelf(const QString& title, const QString& message);
    void alertSyncTimeOut(Timer& timer);
    void alertSyncClose();
    void responseNameSelfSel(int kind) override;
    // The risk text arrives (2954 of the market screens' kind): kept for
    // the next tap on "风险提示".
    void responseUITextInfo(int kind) override;

    // ----- screen
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void willPresentAlertView(AlertView& alert) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    void pushSubList(int kind, const QString& title);
    void showRiskNotice();
    // The trading side's synchronisation, or the note that it needs a
    // registered mobile user.
    void openTradeSelfSync();
    void startSelfSync(Row id);
    void runAccountRow(Row id);
    void goToLogin();
    void openBrowser(const QString& title, const QUrl& url);
    void forgetMarketUser();
    void confirmClearing(int row);
    void runClearing(int tag);
    // Removes the secrets of what is cleared, then ends the process once
    // they and every pending file write are done.
    void finishTradeClearing(const QStringList& tradeSecretKeys, const QStringList& marketNames);
    [[nodiscard]] static bool isLoggedIn();

    QStringList m_dataArray;
    QList<Row> m_rows;  // the menu's rows, by position
    QPointer<TableView> m_table;
    int m_syncType = kSyncNone;
    ProcessingPrompt m_syncPrompt;
    QPointer<AlertView> m_alertClearData;
    QStringList m_marketNamesToForget;
    bool m_clearing = false;
};
