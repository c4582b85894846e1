#pragma once
// WTAccountManager: the three lists of saved trading accounts, one per
// trading mode, kept in the user defaults:
//
//   "qnvAccountArray"             ordinary trading
//   "qnvMarginAccountArray"       margin trading
//   "qnvStockOptionAccountArray"  stock options
//
// Each entry is an array of account archives (WTAccount::encodeWithCoder:
// one dictionary per account) in the order they were added. An account
// number occurs at most once per list.
//
// Every operation reads the list from the user defaults, changes it and,
// for a change, writes it back and synchronises at once; nothing is kept in
// memory between calls. An entry that is not such an array (or holds an
// element that is no dictionary) reads as an empty list, with one warning;
// adding to it replaces it with a list of the new account alone.
//
// Main thread only. No operation reports an error.

#include "trade/core/WTAccount.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class WTAccountManager {
public:
    WTAccountManager() = delete;

    enum class List { Ordinary, Margin, StockOption };
    // The user-defaults key of a list.
    [[nodiscard]] static QString defaultsKey(List list);

    // Ordinary trading.
    // Appends the account unless one with an equal accountID is held;
    // true either way.
    static bool addNewAccount(const WTAccount& account);
    // Removes the entry at index; an index outside the list changes nothing.
    static void deleteAccount(int index);
    // The entry at index; nothing outside the list.
    [[nodiscard]] static std::optional<WTAccount> getAccount(int index);
    // The accountID texts in stored order (full numbers: for matching and
    // for the login; never show them, show getAccountDisplayList).
    [[nodiscard]] static QStringList getAccountList();
    // The same numbers masked, for the account drop-down.
    [[nodiscard]] static QStringList getAccountDisplayList();
    // Empties the list; a list never saved stays unsaved.
    static void deleteAllAccount();

    // Margin trading.
    static bool addNewMarginAccount(const WTAccount& account);
    static void deleteMarginAccount(int index);
    [[nodiscard]] static std::optional<WTAccount> getMarginAccount(int index);
    [[nodiscard]] static QStringList getMarginAccountList();
    [[nodiscard]] static QStringList getMarginAccountDisplayList();
    static void deleteAllMarginAccount();

    // Stock options.
    static bool addNewStockOptionAccount(const WTAccount& account);
    static void deleteStockOptionAccount(int index);
    [[nodiscard]] static std::optional<WTAccount> getStockOptionAccount(int index);
    [[nodiscard]] static QStringList getStockOptionAccountList();
    [[nodiscard]] static QStringList getStockOptionAccountDisplayList();
    static void deleteAllStockOptionAccount();

    // The operations above, by list.
    static bool addNew(List list, const WTAccount& account);
    static void deleteAt(List list, int index);
    [[nodiscard]] static std::optional<WTAccount> accountAt(List list, int index);
    [[nodiscard]] static QStringList accountIDs(List list);
    [[nodiscard]] static QStringList displayIDs(List list);
    static void deleteAll(List list);
    // The whole list as stored (empty when missing or unreadable).
    [[nodiscard]] static QList<WTAccount> accounts(List list);
};
