#pragma once
// HistoryTalkItem (trading screen 67): the earlier conversation with one
// chat partner, as the chat pages' history button left it in the chat
// engine (ClientArray: who spoke and when; ClientMessageArray: the texts).
// Two rows per entry, a header row and a message row, rebuilt on every
// appearance; leaving empties the engine's history lists so that the next
// request starts afresh.
//
// The title names the partner of the last request (WhichOne): the three
// seats by their number, a personal adviser by the role the authentication
// gave its chat number ("客户经理历史记录", "投资顾问历史记录"); another
// number leaves the title as it was.
//
// Main thread only.

#include "ui/trade-framework/WTViewBaseController.h"

#include "platform/ui/TableView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class HistoryTalkItem : public WTViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    HistoryTalkItem();

    // The rows' texts and, per row, "NO" for a header and "YES" for a message.
    [[nodiscard]] const QStringList& messageArray() const { return m_messageArray; }
    [[nodiscard]] const QStringList& ISmessageArray() const { return m_isMessageArray; }
    [[nodiscard]] TableView* tableview() const { return m_table; }

    void SetHistoryTalkView();
    // The height of a row of that text.
    [[nodiscard]] static qreal rowHeight(const QString& text);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;

private:
    void updateTitle();

    QPointer<TableView> m_table;
    QStringList m_messageArray;
    QStringList m_isMessageArray;
};
