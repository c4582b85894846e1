#pragma once
// SoftwareInfomation: the hidden diagnostics screen ("版本相关信息") behind
// the search screen's shortcut code. It lists the current market, trading
// and management servers, the version, the platform, the broker code and
// the network type, shows the push token, and edits a market server's
// address and port.
//
// A changed server is checked (host syntax, port 1-65535) and confirmed by
// the user before it is used; it then shows as the current market server,
// and the saved market password is forgotten, so no saved credential goes
// to the new server before the user logs in again.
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
    static constexpr int kTokenRow = 6;
    static constexpr int kFirstServerRow = 10;
    static constexpr qreal kRowHeight = 30;

    SoftwareInfomation();
    ~SoftwareInfomation() override;

    [[nodiscard]] const QStringList& listArray() const { return m_listArray; }
    [[nodiscard]] int curSelIndex() const { return m_curSelIndex; }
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
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

    void willPresentAlertView(AlertView& alert) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    bool shouldReturn(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

private:
    void fillFieldsFromCurrent();

    QPointer<TableView> m_listRowView;
    QPointer<TextField> m_txtAddress;
    QPointer<TextField> m_txtPort;
    QStringList m_listArray;
    QString m_pendingAddress;
    int m_pendingPort = 0;
    int m_curSelIndex = -1;
};
