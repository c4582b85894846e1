#pragma once
// SoftwareInfomation: the hidden diagnostics screen ("版本相关信息") behind
// the search screen's shortcut code. It lists the current market, trading
// and management servers, the version, the platform, the broker code and
// the network type, shows the push token, and edits a market server's
// address and port.
//
// Each row knows what it shows (its role) and, for the market server, the
// entry of the connection's server list it stands for. Only the market
// server's row opens the server editor, on that entry; "保存" without a
// valid entry changes nothing. The network row shows the push token.
//
// A changed server is checked (host syntax, port 1-65535) and confirmed by
// the user before it is used; it then replaces its entry of the saved list,
// shows as the current market server, and the saved market password is
// forgotten, so no saved credential goes to the new server before the user
// logs in again.
//
// Made new for each opening. Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class SoftwareInfomation : public ViewBaseController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public TextFieldDelegate {
public:
    static constexpr int kEditorAlertTag = 0;
    static constexpr int kTokenAlertTag = 1;
    static constexpr int kConfirmAlertTag = 2;
    enum class RowRole { Balancer, MarketServer, TradeServer, ManageServer, Version, Platform, Broker, Network };
    static constexpr qreal kRowHeight = 30;

    SoftwareInfomation();
    ~SoftwareInfomation() override;

    [[nodiscard]] const QStringList& listArray() const { return m_listArray; }
    [[nodiscard]] int curSelIndex() const { return m_curSelIndex; }
    // The first row of a role; -1 when none shows.
    [[nodiscard]] int rowOf(RowRole role) const { return int(m_rowRoles.indexOf(role)); }
    [[nodiscard]] TextField* txtAddress() const { return m_txtAddress.data(); }
    [[nodiscard]] TextField* txtPort() const { return m_txtPort.data(); }

    void loadData();
    // The network type row's text.
    [[nodiscard]] static QString networkType();
    // A tap on a row.
    void selectRow(int row);
    // The editor's "保存": checks the fields and asks the user to confirm.
    void saveServerEdit();
    // Makes the checked address and port the current market server.
    void applyServer(const QString& address, int port);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    void willPresentAlertView(AlertView& alert) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void willDismissWithButtonIndex(AlertView& alert, int index) override;
    bool shouldReturn(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

private:
    void fillFieldsFromCurrent();

    QPointer<TableView> m_listRowView;
    QPointer<TextField> m_txtAddress;
    QPointer<TextField> m_txtPort;
    QStringList m_listArray;
    QList<RowRole> m_rowRoles;
    int m_marketEntry = -1;  // the current market server's entry of the server list
    QString m_pendingAddress;
    int m_pendingPort = 0;
    int m_curSelIndex = -1;
};
