/*
 * Keeps three lists of saved accounts in the user defaults, each under its own key. The by-name
 * functions only choose a list and pass on to the general operations, which read the whole list
 * and, when it changes, store the whole list again. As nothing is cached, an index means a
 * position in the list as stored at the moment of the call, and it goes stale once an earlier
 * entry is removed.
 */
#include "trade/core/WTAccountManager.h"

#include "platform/UserDefaults.h"
#include "trade/core/TradeLog.h"

#include <QtCore/QVariantList>

namespace {

using List = WTAccountManager::List;

// The list under its key: nothing stored reads as empty, and so does an
// entry that is not an array of account dictionaries (present is set when
// the key holds anything at all).
QList<WTAccount> readList(List list, bool* present = nullptr)
{
    const QString key = WTAccountManager::defaultsKey(list);
    const QVariant stored = UserDefaults::standardUserDefaults().objectForKey(key);
    // Set before the type checks, so a value that is unreadable and comes back as an empty list
    // still counts as present, and deleteAll replaces it.
    if (present)
        *present = stored.isValid();
    if (!stored.isValid())
        return {};
    if (stored.typeId() != QMetaType::QVariantList) {
        qCWarning(lcTradeEngine).noquote() << "saved accounts" << key << "are no list; read as none";
        return {};
    }
    QList<WTAccount> accounts;
    for (const QVariant& entry : stored.toList()) {
        // One undecodable entry also drops those read before it, whereas the decoder of
        // WTAccountGroup skips such an entry and keeps the rest.
        std::optional<WTAccount> account = WTAccount::initWithCoder(entry);
        if (!account) {
            qCWarning(lcTradeEngine).noquote() << "saved accounts" << key << "hold an unreadable entry; read as none";
            return {};
        }
        accounts.append(*account);
    }
    return accounts;
}

void writeList(List list, const QList<WTAccount>& accounts)
{
    QVariantList archive;
    archive.reserve(accounts.size());
    for (const WTAccount& account : accounts)
        archive.append(account.encodeWithCoder());
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(archive, WTAccountManager::defaultsKey(list));
    if (!defaults.synchronize())
        qCWarning(lcTradeEngine) << "saved accounts could not be written now; kept for the next save";
}

bool inRange(int index, qsizetype size)
{
    // For a size of 3, indexes 0 to 2 pass while -1 and 3 fail; for an empty list none passes.
    return index >= 0 && index < size;
}

} // namespace

QString WTAccountManager::defaultsKey(List list)
{
    switch (list) {
    case List::Ordinary:
        return QStringLiteral("qnvAccountArray");
    case List::Margin:
        return QStringLiteral("qnvMarginAccountArray");
    case List::StockOption:
        return QStringLiteral("qnvStockOptionAccountArray");
    }
    // Getting here is undefined behaviour, so a list added to the enum needs its own case above.
    Q_UNREACHABLE();
    return QString();
}

bool WTAccountManager::addNew(List list, const WTAccount& account)
{
    QList<WTAccount> accounts = readList(list);
    for (const WTAccount& held : std::as_const(accounts)) {
        // Only the number is compared, and a held account keeps its old details: with "100" and
        // "200" stored, adding "200" again writes nothing, while adding "300" stores all three
        // with "300" last.
        if (held.accountID() == account.accountID())
            return true;
    }
    accounts.append(account);
    writeList(list, accounts);
    return true;
}

void WTAccountManager::deleteAt(List list, int index)
{
    QList<WTAccount> accounts = readList(list);
    // An unreadable value comes back as an empty list, so every index fails here and the stored
    // value is left as it is.
    if (!inRange(index, accounts.size()))
        return;
    accounts.removeAt(index);
    writeList(list, accounts);
}

std::optional<WTAccount> WTAccountManager::accountAt(List list, int index)
{
    const QList<WTAccount> accounts = readList(list);
    if (!inRange(index, accounts.size()))
        return std::nullopt;
    return accounts.at(index);
}

QStringList WTAccountManager::accountIDs(List list)
{
    QStringList ids;
    for (const WTAccount& account : readList(list))
        ids.append(account.accountID());
    return ids;
}

// Follows the same stored order as accountIDs, so a position in this list is the index that
// accountAt and deleteAt take.
QStringList WTAccountManager::displayIDs(List list)
{
    QStringList ids;
    for (const WTAccount& account : readList(list))
        ids.append(account.displayAccountID());
    return ids;
}

void WTAccountManager::deleteAll(List list)
{
    bool present = false;
    (void)readList(list, &present);
    // The key is kept, with an empty array as its value. Without this test, clearing a list that
    // was never saved would create its key.
    if (present)
        writeList(list, {});
}

QList<WTAccount> WTAccountManager::accounts(List list)
{
    return readList(list);
}

// --- by name ------------------------------------------------------------------------------

bool WTAccountManager::addNewAccount(const WTAccount& account) { return addNew(List::Ordinary, account); }
void WTAccountManager::deleteAccount(int index) { deleteAt(List::Ordinary, index); }
std::optional<WTAccount> WTAccountManager::getAccount(int index) { return accountAt(List::Ordinary, index); }
QStringList WTAccountManager::getAccountList() { return accountIDs(List::Ordinary); }
QStringList WTAccountManager::getAccountDisplayList() { return displayIDs(List::Ordinary); }
void WTAccountManager::deleteAllAccount() { deleteAll(List::Ordinary); }

// Duplicates are looked for only in the list named, so one account number may be held in the
// ordinary, margin and stock-option lists at once.
bool WTAccountManager::addNewMarginAccount(const WTAccount& account) { return addNew(List::Margin, account); }
void WTAccountManager::deleteMarginAccount(int index) { deleteAt(List::Margin, index); }
std::optional<WTAccount> WTAccountManager::getMarginAccount(int index) { return accountAt(List::Margin, index); }
QStringList WTAccountManager::getMarginAccountList() { return accountIDs(List::Margin); }
QStringList WTAccountManager::getMarginAccountDisplayList() { return displayIDs(List::Margin); }
void WTAccountManager::deleteAllMarginAccount() { deleteAll(List::Margin); }

bool WTAccountManager::addNewStockOptionAccount(const WTAccount& account)
{
    return addNew(List::StockOption, account);
}
void WTAccountManager::deleteStockOptionAccount(int index) { deleteAt(List::StockOption, index); }
std::optional<WTAccount> WTAccountManager::getStockOptionAccount(int index)
{
    return accountAt(List::StockOption, index);
}
QStringList WTAccountManager::getStockOptionAccountList() { return accountIDs(List::StockOption); }
QStringList WTAccountManager::getStockOptionAccountDisplayList() { return displayIDs(List::StockOption); }
void WTAccountManager::deleteAllStockOptionAccount() { deleteAll(List::StockOption); }
