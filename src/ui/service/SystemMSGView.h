#pragma once
// SystemMSGView (trading screen 69): the system messages, each with its
// title, creation time and body, read from the system-message service's
// last answer (the seat list asked for it before opening the page) with an
// XML reader. The table keeps within the screen and scrolls.
//
// Main thread only.

#include "chat/ChatAnswers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class SystemMSGView : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    SystemMSGView();

    [[nodiscard]] const QStringList& TitleArray() const { return m_titles; }
    [[nodiscard]] const QStringList& Timerray() const { return m_times; }
    [[nodiscard]] const QStringList& BodyArray() const { return m_bodies; }
    [[nodiscard]] TableView* tableview() const { return m_table; }
    [[nodiscard]] int HeightTableView() const { return m_height; }

    // Fills the three lists from the engine's system-message answer.
    void ProcXMLSystemMsg();
    // The height of the text in the system font of that size within
    // 315 x 1000, wrapped at words; 0 for no text.
    [[nodiscard]] static qreal getCellLabelHeight(const QString& text, qreal fontSize);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;

private:
    void fitTable();
    [[nodiscard]] int rowHeightAt(int row) const;

    QPointer<TableView> m_table;
    QStringList m_titles;
    QStringList m_times;
    QStringList m_bodies;
    int m_height = 0;
};
