#pragma once
// NetDataCountController ("流量统计"): how much data the market connection
// has moved over Wi-Fi and over the mobile network, today, this month and
// in total, in kilobytes; "清空数据" clears the counters after asking.
//
// Drawing a section folds the connection's pending byte counts of its kind
// into the counters; every tick of the engine's timer 8 while the screen is
// shown saves them (user.plist). The screen manager builds it once (table
// entry 14); the window's menu opens it ("流量统计"). Main thread only.

#include "platform/ui/TableView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

class NetDataCountController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr qreal kRowHeight = 120;

    NetDataCountController();

    [[nodiscard]] TableView* menuview() const { return m_menuview.data(); }
    [[nodiscard]] AlertView* msg() const { return m_msg.data(); }
    // The three texts of a section (0 Wi-Fi, 1 mobile network), after
    // folding its pending bytes.
    [[nodiscard]] static QStringList sectionTexts(int section);

    // "清空数据": the confirmation.
    void done();
    void cleartNetData();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void responseUpdate(Timer& timer) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    QString titleForHeader(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

private:
    QPointer<TableView> m_menuview;
    QPointer<AlertView> m_msg;
};
