#pragma once
// Saved trading accounts: what the login screen remembers of an account it
// logged in with, so that it can offer it again.
//
// WTAccount is a value: eight texts, all empty when made. Its archive is a
// property-list dictionary with each text under its own name ("accountID",
// "accountType", "accountTypeCode", "phoneNumber", "traderName",
// "departmentName", "departmentCode"); a text that is null is left out and
// reads back null. verifyCode is deliberately not archived: it is a
// verification secret, which never goes into the plain user defaults, and
// nothing needs it after the login that used it. An archive that still
// holds one (written by an earlier version) has it ignored.
//
// Account numbers are shown masked (displayAccountID); accountID itself is
// the full number the login sends. Neither is ever logged.
//
// WTAccountGroup holds the accounts of one trader and phone. Copies of a
// group share one account list, as the saved model always did: adding to
// a copy adds to the original.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class WTAccount {
public:
    WTAccount();

    // From an archive; a key that is missing or holds no text leaves its
    // property null ("nothing"). Nothing when the archive is no dictionary.
    [[nodiscard]] static std::optional<WTAccount> initWithCoder(const QVariant& archive);
    [[nodiscard]] QVariantMap encodeWithCoder() const;

    // Takes all eight texts of another account.
    void setValueOfAccount(const WTAccount& other);
    // Writes nothing: account numbers stay out of logs.
    void accountLog() const {}

    [[nodiscard]] const QString& accountID() const { return m_accountID; }
    [[nodiscard]] const QString& accountType() const { return m_accountType; }
    [[nodiscard]] const QString& accountTypeCode() const { return m_accountTypeCode; }
    [[nodiscard]] const QString& phoneNumber() const { return m_phoneNumber; }
    [[nodiscard]] const QString& verifyCode() const { return m_verifyCode; }
    [[nodiscard]] const QString& traderName() const { return m_traderName; }
    [[nodiscard]] const QString& departmentName() const { return m_departmentName; }
    [[nodiscard]] const QString& departmentCode() const { return m_departmentCode; }
    void setAccountID(const QString& value) { m_accountID = value; }
    void setAccountType(const QString& value) { m_accountType = value; }
    void setAccountTypeCode(const QString& value) { m_accountTypeCode = value; }
    void setPhoneNumber(const QString& value) { m_phoneNumber = value; }
    void setVerifyCode(const QString& value) { m_verifyCode = value; }
    void setTraderName(const QString& value) { m_traderName = value; }
    void setDepartmentName(const QString& value) { m_departmentName = value; }
    void setDepartmentCode(const QString& value) { m_departmentCode = value; }

    // The account number as every screen shows it (TradeHelper::maskAccount).
    [[nodiscard]] QString displayAccountID() const;

    bool operator==(const WTAccount&) const = default;

private:
    QString m_accountID;        // account number
    QString m_accountType;      // account-type text of the login screen
    QString m_accountTypeCode;  // account-type code, sent as 1021
    QString m_phoneNumber;      // mobile number
    QString m_verifyCode;       // a verification text; memory only
    QString m_traderName;       // broker name
    QString m_departmentName;   // branch name
    QString m_departmentCode;   // branch code, sent as 1005
};

class WTAccountGroup {
public:
    // Empty texts and an empty list.
    WTAccountGroup();
    // The trader name set; the rest as above.
    explicit WTAccountGroup(const QString& traderName);
    // A copy has the same texts and the same list object, and no observers.
    WTAccountGroup(const WTAccountGroup& other);
    WTAccountGroup& operator=(const WTAccountGroup& other);

    // Archive: "traderName", "phoneNumber" and "accounts" (the accounts'
    // archives in order). verifyCode is not archived, as for WTAccount.
    // Nothing when the archive is no dictionary; accounts that are no
    // dictionary are skipped.
    [[nodiscard]] static std::optional<WTAccountGroup> initWithCoder(const QVariant& archive);
    [[nodiscard]] QVariantMap encodeWithCoder() const;

    // Appends the account (nothing for none); observers of the list are told
    // before (true) and after (false) the change.
    void addAccount(const std::optional<WTAccount>& account);
    // Removes every account with the same accountID and accountType.
    void deleteAccount(const WTAccount& account);
    // The last account, or nothing.
    [[nodiscard]] std::optional<WTAccount> lastAccount() const;
    void accountGroupLog() const;

    [[nodiscard]] const QString& traderName() const { return m_traderName; }
    [[nodiscard]] const QString& phoneNumber() const { return m_phoneNumber; }
    [[nodiscard]] const QString& verifyCode() const { return m_verifyCode; }
    [[nodiscard]] QList<WTAccount>& accounts() { return *m_accounts; }
    [[nodiscard]] const QList<WTAccount>& accounts() const { return *m_accounts; }
    void setTraderName(const QString& value) { m_traderName = value; }
    void setPhoneNumber(const QString& value) { m_phoneNumber = value; }
    void setVerifyCode(const QString& value) { m_verifyCode = value; }
    // Takes the list object itself (shared with whoever passed it).
    void setAccounts(std::shared_ptr<QList<WTAccount>> accounts);
    [[nodiscard]] std::shared_ptr<QList<WTAccount>> sharedAccounts() const { return m_accounts; }

    // Observers of "accounts": called with true before a change, false after.
    using AccountsObserver = std::function<void(bool prior)>;
    void addAccountsObserver(AccountsObserver observer);

private:
    QString m_traderName;
    QString m_phoneNumber;
    QString m_verifyCode;
    std::shared_ptr<QList<WTAccount>> m_accounts;
    QList<AccountsObserver> m_observers;
};
