#pragma once
// The two e-signing menus of the trading side:
//
//   TradeEContactMenu (70, "电子签约")        the agreements the broker offers
//                                              the account (12376, the first
//                                              ten, asked on every appearance)
//                                              by name; an unsigned one opens
//                                              the agreement page (55), a
//                                              signed or cancelled one says so
//   EContractMenuController (115, "电子合同")  "电子合同签署" (the product
//                                              contracts, list 49 type 17) and
//                                              "电子合同签署查询" (query host 13,
//                                              type 11)
//
// Rows are white single-label cells with a disclosure indicator. A row acts
// on its own record: two agreements of one name open one page for one tap.
//
// Main thread only.

#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QStringList>

// A table screen of the e-signing side: the menu background without
// separators, its rows shown afresh from the top at every appearance.
class EContractTable : public WTTableViewBaseController {
public:
    void loadView() override;
    void viewWillAppear(bool animated) override;
};

// What the rows of both menus share: the trading menus' label cells (white,
// 41 points high, a black 16-point label, a grey line at the bottom, the
// disclosure indicator).
class EContractMenuBase : public EContractTable {
public:
    static constexpr qreal kRowHeight = AccordionMenu::kRowHeight;

    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

    // The row labels.
    [[nodiscard]] virtual QStringList rowTitles() const = 0;
};

class TradeEContactMenu : public EContractMenuBase {
public:
    TradeEContactMenu();

    // The agreement records of the last reply (tag -> value) and their names.
    [[nodiscard]] const QList<QMap<QString, QString>>& ECArray() const { return m_ECArray; }
    [[nodiscard]] const QStringList& currencyArray() const { return m_currencyArray; }
    [[nodiscard]] QString currentStrName() const { return m_currentStrName; }

    // The reply: the records of the engine's list, and their names as rows.
    void GetEContactList();
    // A tap on a row.
    void FundMenuEnter(int row);

    [[nodiscard]] QStringList rowTitles() const override { return m_currencyArray; }
    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void responseC(int number, const QVariant& userobj) override;

private:
    QList<QMap<QString, QString>> m_ECArray;
    QStringList m_currencyArray;
    QString m_currentStrName;
};

class EContractMenuController : public EContractMenuBase {
public:
    EContractMenuController();

    [[nodiscard]] const QStringList& contractMenuArray() const { return m_contractMenuArray; }
    // A tap on the row of that label.
    void EContractMenuEnter(const QString& label);

    [[nodiscard]] QStringList rowTitles() const override { return m_contractMenuArray; }
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    QStringList m_contractMenuArray;
};
