#pragma once
// SignStatusQuery (trading screen 108, "交易权限设置"): one trading
// permission (its code 1925 and account scope 1819, preset by the
// permission list 107) on each of the customer's accounts, asked (12476)
// on every appearance. Each row is a SignStatusCell with the account, the
// state and "开通" or "注销"; the button shows the permission's agreement
// text for confirmation (none when it is empty), sends the change (12478),
// shows the answer and closing it returns to the permission list.
//
// A row is labelled with the name of its own account type, or its code
// when the type is not among the known ones. "开通" opens (1026 "0"); only
// "注销", on an opened row, cancels ("1"). The account lists go whole into
// the request.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"
#include "trade/core/TradeRowsRisk.h"
#include "ui/service-contract/EContractMenus.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class Button;
class Label;

class SignOperationDelegate {
public:
    virtual ~SignOperationDelegate() = default;
    virtual void signOperation(int row) = 0;
};

class SignStatusCell : public TableViewCell {
public:
    SignStatusCell(const RectF& frame, const QString& reuseIdentifier);

    [[nodiscard]] Label* lbAccount() const { return m_lbAccount; }
    [[nodiscard]] Label* lbStatus() const { return m_lbStatus; }
    [[nodiscard]] Button* btnOperate() const { return m_btnOperate; }

    void setAccount(const QString& text);
    void setStatus(const QString& text);
    void setOperate(const QString& title, int tag);
    void attachOperation(SignOperationDelegate* delegate) { m_delegate = delegate; }
    // The button's action: tells the delegate the button's tag.
    void operatePermission();

    void layoutSubviews() override;

private:
    Label* m_lbAccount;
    Label* m_lbStatus;
    Button* m_btnOperate;
    View* m_line;
    SignOperationDelegate* m_delegate = nullptr;
};

class SignStatusQuery : public EContractTable, public SignOperationDelegate, public AlertViewDelegate {
public:
    static constexpr qreal kRowHeight = 90;

    SignStatusQuery();
    ~SignStatusQuery() override;

    void setStr1925(const QString& code) override { m_str1925 = code; }
    void setStr1819(const QString& scope) override { m_str1819 = scope; }
    [[nodiscard]] QString str1925() const { return m_str1925; }
    [[nodiscard]] QString str1819() const { return m_str1819; }
    [[nodiscard]] const QList<List12476>& signStatusArray() const { return m_signStatusArray; }
    [[nodiscard]] AlertView* confirmAlert() const { return m_confirmAlert.data(); }
    [[nodiscard]] AlertView* messageAlert() const { return m_messageAlert.data(); }

    // The list's text: each entry followed by ",", the last "," removed.
    [[nodiscard]] static QString getStringByArray(const QStringList& entries);
    // A row's account text.
    [[nodiscard]] QString accountText(int row) const;

    void signOperation(int row) override;

    void viewWillAppear(bool animated) override;
    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void didDismissWithButtonIndex(AlertView& alert, int index) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    void sendChange();

    QString m_str1925;
    QString m_str1819;
    QList<List12476> m_signStatusArray;
    QStringList m_accountTypeNames;
    int m_selectedRow = -1;
    QPointer<AlertView> m_confirmAlert;
    QPointer<AlertView> m_messageAlert;
};
