#pragma once
// StkPriceAlertViewController ("股价预警"): the user's price alerts and the
// push service's messages in three tabs of a segmented control:
//   0 "当前预警"  current alerts, one section per alert        (3001/307)
//   1 "个人消息"  alert messages and information-mine notices  (3001/302)
//   2 "公共消息"  announcements and activities                 (3001/312)
// Every opener makes a new one. The lists live in the engine; the centre
// splits the two message lists by kind into its own four lists.
//
// From the centre the user edits an alert (the editor on a copy of it),
// adds one through the code search in alert-pick mode, deletes one (swipe)
// or all ("编辑" then "清空"), and opens a message's security, information
// page or activity page.
//
// An answer of sub-type 309 (the push service asks for the request again
// with the extension attribute 0) re-sends the centre's own outstanding
// list request once; a second 309 in a row ends it with a notice. Answers
// to requests the centre did not send (the editor's save, the delegate's
// refresh) still refresh the lists it shows.
//
// The delete-all confirmation puts "确定" first; Escape and closing it
// never delete (Return confirms).
//
// Main thread only.

#include "market/model/STKPriceAlertItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

#include <memory>
#include <optional>

class Label;

// The one cell of all three tabs: two labels the centre places per row.
class StkPriceAlertCell : public TableViewCell {
public:
    explicit StkPriceAlertCell(const QString& reuseIdentifier);

    [[nodiscard]] Label* lText1() const { return m_lText1; }
    [[nodiscard]] Label* lText2() const { return m_lText2; }

private:
    Label* m_lText1;
    Label* m_lText2;
};

class StkPriceAlertViewController : public ViewBaseController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public PriceAlertCenterScreen {
public:
    static constexpr int kTabCurrent = 0;
    static constexpr int kTabPersonal = 1;
    static constexpr int kTabPublic = 2;
    // Tag of the delete-all confirmation.
    static constexpr int kDeleteAllTag = 20;
    // Rows asked for per message page (only the first page is asked for).
    static constexpr int kPageSize = 30;
    static constexpr int kDefaultFontSize = 14;

    // The row text of one current alert: the two columns, and their line
    // counts (the right column padded with line breaks to the left's).
    struct DspText {
        QString left;
        QString right;
        int leftLines = 0;
        int rightLines = 0;
    };

    StkPriceAlertViewController();
    ~StkPriceAlertViewController() override;

    // ----- fields
    [[nodiscard]] int dspType() const { return m_dspType; }
    void setDspType(int dspType) override;
    [[nodiscard]] int fontSize() const { return m_fontSize; }
    [[nodiscard]] SegmentedControl* segCtrl() const { return m_segCtrl.data(); }
    [[nodiscard]] TableView* priceAlertTbl() const { return m_priceAlertTbl.data(); }
    [[nodiscard]] const std::optional<QList<STKPriceAlertItem>>& historyArray() const { return m_historyArray; }
    [[nodiscard]] const std::optional<QList<STKPriceAlertItem>>& infoMineArray() const { return m_infoMineArray; }
    [[nodiscard]] const std::optional<QList<STKPriceAlertItem>>& publicMsg() const { return m_publicMsg; }
    [[nodiscard]] const std::optional<QList<STKPriceAlertItem>>& activeMsg() const { return m_activeMsg; }
    [[nodiscard]] QStringList rightButtonTitles() const;
    // Whether the tab shows the empty-list text ("--暂无数据--"): its list
    // has nothing and is not being asked for.
    [[nodiscard]] bool showsEmptyList() const;

    // ----- requests
    void RequestCurrentAlertList() override;
    void RequestHistoryAlertList(int subType);
    // "alertArray": the ids to delete (nothing is sent for none).
    void RequestDelAlertList(const QVariantMap& userData);

    // ----- actions
    void segAction(int segment);
    void rightBtnAction(View* sender) override;
    void changeEditStatus();
    void changRightNavBarItem(const QStringList& titles);
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // ----- the current-alert row text
    [[nodiscard]] static QString getDspTitle(int condition);
    [[nodiscard]] static QString getDspUnit(int condition);
    [[nodiscard]] static DspText getDspTextArray(const STKPriceAlertItem& item);
    // The row height of an alert on tab 0: a line per condition of the left
    // column, at least 40.
    [[nodiscard]] static qreal currentAlertRowHeight(const STKPriceAlertItem& item);
    // The height of one such line (20, or the row font's line height when
    // that is more).
    [[nodiscard]] static qreal alertLineHeight();

    // ----- message targets
    // A message's security code when it is one ("SH600000": two letters,
    // then 1 to 8 digits or letters), else a null text.
    [[nodiscard]] static QString checkedCode(const QString& code);
    // The information-mine page of a code on the configured information
    // site (invalid when the code or the site is not usable).
    [[nodiscard]] static QUrl infoMineURL(const QString& code, int f10InfoIndex);

    // ----- table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    QString titleForHeader(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    bool canEditRow(TableView& table, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, const IndexPath& indexPath) override;

    // ----- screen hooks
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void showSelfView() override;
    void removeSelfView() override;
    void didBecomeActive() override;
    void responseUniversalCommonInterface(int subType, int parentType) override;
    void responseSelfStock(int kind) override;

private:
    [[nodiscard]] const STKPriceAlertItem* messageAt(const IndexPath& indexPath) const;
    [[nodiscard]] const std::optional<QList<STKPriceAlertItem>>& messageList(int section) const;
    void showRightButtons(const QStringList& titles, const QList<int>& tags, const SizeF& size);
    void showCurrentTabButtons();
    void requestTabList();
    void reloadList();
    void updateEmptyTip();
    void sendRequest(int subType, const QVariantMap* userData);
    void openSecurity(const QString& code);
    void openInfoMine(const STKPriceAlertItem& message);
    void openActivity(const STKPriceAlertItem& message);
    void openEditor(const STKPriceAlertItem& item);
    void openSearch();
    void confirmDeleteAll();

    int m_dspType = kTabCurrent;
    int m_fontSize = kDefaultFontSize;
    QPointer<SegmentedControl> m_segCtrl;
    QPointer<TableView> m_priceAlertTbl;
    QPointer<Label> m_emptyTip;
    std::optional<QList<STKPriceAlertItem>> m_historyArray;
    std::optional<QList<STKPriceAlertItem>> m_infoMineArray;
    std::optional<QList<STKPriceAlertItem>> m_publicMsg;
    std::optional<QList<STKPriceAlertItem>> m_activeMsg;
    QPointer<AlertView> m_deleteAllAlert;
    // The list request this screen waits for (0: none) and whether it has
    // been sent again after a 309 already.
    int m_pendingSubType = 0;
    bool m_resent = false;
};
