/*
 * Turns saved trading accounts, and groups of them, into variant maps and back, and manages the
 * account list of a group. Both directions go through two small text helpers, so a null text is
 * left out of the map and a missing key comes back null. A group leaves each of its accounts to
 * the account's own encoder and decoder. Copied groups share one list, while observers stay with
 * the group object they were added to.
 */
#include "trade/core/WTAccount.h"

#include "trade/core/TradeHelper.h"

#include <QtCore/QVariantList>

namespace {

// These spellings are the stored format: with one changed, archives already saved would read that
// text as null. The phone and trader keys serve both the account and the group.
const QString kAccountID = QStringLiteral("accountID");
const QString kAccountType = QStringLiteral("accountType");
const QString kAccountTypeCode = QStringLiteral("accountTypeCode");
const QString kPhoneNumber = QStringLiteral("phoneNumber");
const QString kTraderName = QStringLiteral("traderName");
const QString kDepartmentName = QStringLiteral("departmentName");
const QString kDepartmentCode = QStringLiteral("departmentCode");
const QString kAccounts = QStringLiteral("accounts");

// A text under key, or null when the key is missing or holds something else.
QString decodeText(const QVariantMap& archive, const QString& key)
{
    // The type is checked because toString would also convert a number: a stored 123 reads as null
    // here, not as "123".
    const QVariant value = archive.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void encodeText(QVariantMap& archive, const QString& key, const QString& value)
{
    // Only null is left out. An empty text is written, so a newly made account archives seven
    // empty texts.
    if (!value.isNull())
        archive.insert(key, value);
}

} // namespace

// --- WTAccount ---------------------------------------------------------------------------

WTAccount::WTAccount()
    : m_accountID(QStringLiteral("")), m_accountType(QStringLiteral("")), m_accountTypeCode(QStringLiteral("")),
      m_phoneNumber(QStringLiteral("")), m_verifyCode(QStringLiteral("")), m_traderName(QStringLiteral("")),
      m_departmentName(QStringLiteral("")), m_departmentCode(QStringLiteral(""))
{
}

std::optional<WTAccount> WTAccount::initWithCoder(const QVariant& archive)
{
    // Checked first, since toMap gives an empty map for a plain text or number, which would then
    // pass as an account of null texts.
    if (archive.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archive.toMap();
    WTAccount account;
    account.m_accountID = decodeText(map, kAccountID);
    account.m_accountType = decodeText(map, kAccountType);
    account.m_accountTypeCode = decodeText(map, kAccountTypeCode);
    account.m_phoneNumber = decodeText(map, kPhoneNumber);
    account.m_verifyCode = QString();  // never read back from the defaults
    account.m_traderName = decodeText(map, kTraderName);
    account.m_departmentName = decodeText(map, kDepartmentName);
    account.m_departmentCode = decodeText(map, kDepartmentCode);
    return account;
}

QVariantMap WTAccount::encodeWithCoder() const
{
    QVariantMap archive;
    encodeText(archive, kAccountID, m_accountID);
    encodeText(archive, kAccountType, m_accountType);
    encodeText(archive, kAccountTypeCode, m_accountTypeCode);
    encodeText(archive, kPhoneNumber, m_phoneNumber);
    encodeText(archive, kTraderName, m_traderName);
    encodeText(archive, kDepartmentName, m_departmentName);
    encodeText(archive, kDepartmentCode, m_departmentCode);
    return archive;
}

void WTAccount::setValueOfAccount(const WTAccount& other)
{
    *this = other;
}

QString WTAccount::displayAccountID() const
{
    return TradeHelper::Instance()->maskAccount(m_accountID);
}

// --- WTAccountGroup ----------------------------------------------------------------------

WTAccountGroup::WTAccountGroup() : WTAccountGroup(QStringLiteral("")) {}

WTAccountGroup::WTAccountGroup(const QString& traderName)
    : m_traderName(traderName), m_phoneNumber(QStringLiteral("")), m_verifyCode(QStringLiteral("")),
      m_accounts(std::make_shared<QList<WTAccount>>())
{
}

WTAccountGroup::WTAccountGroup(const WTAccountGroup& other)
    : m_traderName(other.m_traderName), m_phoneNumber(other.m_phoneNumber), m_verifyCode(other.m_verifyCode),
      m_accounts(other.m_accounts)
{
}

// Takes over the other group's list and lets go of its own, which lives on if another group still
// holds it. Observers already added to this group stay, whereas a copy-constructed group begins
// with none.
WTAccountGroup& WTAccountGroup::operator=(const WTAccountGroup& other)
{
    if (this != &other) {
        m_traderName = other.m_traderName;
        m_phoneNumber = other.m_phoneNumber;
        m_verifyCode = other.m_verifyCode;
        m_accounts = other.m_accounts;
    }
    return *this;
}

std::optional<WTAccountGroup> WTAccountGroup::initWithCoder(const QVariant& archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archive.toMap();
    // A new group brings a fresh list, so the appends below reach no other group; without a usable
    // "accounts" entry it stays empty.
    WTAccountGroup group;
    group.m_traderName = decodeText(map, kTraderName);
    group.m_phoneNumber = decodeText(map, kPhoneNumber);
    group.m_verifyCode = QString();
    const QVariant accounts = map.value(kAccounts);
    if (accounts.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : accounts.toList()) {
            if (auto account = WTAccount::initWithCoder(entry))
                group.m_accounts->append(*account);
        }
    }
    return group;
}

QVariantMap WTAccountGroup::encodeWithCoder() const
{
    QVariantMap archive;
    encodeText(archive, kTraderName, m_traderName);
    encodeText(archive, kPhoneNumber, m_phoneNumber);
    QVariantList accounts;
    accounts.reserve(m_accounts->size());
    for (const WTAccount& account : std::as_const(*m_accounts))
        accounts.append(account.encodeWithCoder());
    archive.insert(kAccounts, accounts);
    return archive;
}

void WTAccountGroup::addAccount(const std::optional<WTAccount>& account)
{
    if (!account)
        return;
    // A copy, so that an observer may add further observers.
    const QList<AccountsObserver> observers = m_observers;
    // Told before the append, so that an observer can still see the old list: with two accounts
    // held it finds two now, and three at the call with false.
    for (const AccountsObserver& observer : observers)
        observer(true);
    m_accounts->append(*account);
    for (const AccountsObserver& observer : observers)
        observer(false);
}

void WTAccountGroup::deleteAccount(const WTAccount& account)
{
    // Both texts must match: deleting "100" of type "A" keeps "100" of type "B". Groups that share
    // the list see the removal too.
    m_accounts->removeIf([&](const WTAccount& held) {
        return held.accountID() == account.accountID() && held.accountType() == account.accountType();
    });
}

std::optional<WTAccount> WTAccountGroup::lastAccount() const
{
    if (m_accounts->isEmpty())
        return std::nullopt;
    return m_accounts->last();
}

void WTAccountGroup::accountGroupLog() const
{
    for (const WTAccount& account : std::as_const(*m_accounts))
        account.accountLog();
}

void WTAccountGroup::setAccounts(std::shared_ptr<QList<WTAccount>> accounts)
{
    // m_accounts is never null, and the other methods dereference it unchecked, so a null argument
    // becomes a new empty list.
    m_accounts = accounts ? std::move(accounts) : std::make_shared<QList<WTAccount>>();
}

void WTAccountGroup::addAccountsObserver(AccountsObserver observer)
{
    // Calling an empty std::function throws, so one is dropped here and addAccount can call what
    // it holds without a test.
    if (observer)
        m_observers.append(std::move(observer));
}
