#pragma once
// QSLISTController: the broker list (trading screen 8). Brokers are listed
// by their index letter ("A 朔衡证券"); a row chooses the broker: its saved
// mobile user, one of its trading servers, and the way on (JudgeMethod).
//
// The search field above the rows keeps the brokers whose letter or name
// holds the text typed.
//
// Every appearance lines the saved mobile users up with the broker list
// (entry i belongs to broker i) and points entrustIndex at the broker last
// chosen.
//
// Main thread only.

#include "ui/trade-login/LoginMenus.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <functional>

class QSLISTController : public TitledMenu {
public:
    QSLISTController();

    void setListType(const QVariant& type) override { m_listType = type; }
    // The broker at entrustIndex: one of its servers becomes the trading
    // server; without a saved mobile number its route property ("4") picks
    // the verification screen, without a password the registration; with
    // both the automatic mobile login starts.
    void JudgeMethod();
    // The broker indexes in the order of the rows.
    [[nodiscard]] const QList<int>& rowBrokers() const { return m_rowBrokers; }
    [[nodiscard]] TextField* searchField() const { return m_search.data(); }
    // Tests: the random choice of a server (below the count given).
    static void setRandomSource(std::function<int(int)> source);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    // The rows of the brokers the search keeps.
    void fillRows();

    QPointer<TextField> m_search;
    QVariant m_listType;
    QList<int> m_rowBrokers;
};
