#pragma once
// LabelMenuController: the plain trading menus of single labels (the NEEQ
// menu, the share quotation-transfer menu ...): one section of rows 41
// points high, each a black 16-point label 25 points from the left on
// white with a thin grey line along its bottom and a disclosure arrow (the
// menus' label cell). A tap on a row or on its accessory hands the row's
// label to menuEnter(), which opens the function by the label's text.
//
// Every appearance sets the title, reloads the rows and scrolls to the top.
//
// Main thread only.

#include "ui/trade-framework/WTTableViewBaseController.h"

class LabelMenuController : public WTTableViewBaseController {
public:
    [[nodiscard]] const QStringList& labels() const { return m_labels; }
    // The function of a label; a label the menu does not know opens nothing.
    virtual void menuEnter(const QString& label) = 0;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

protected:
    LabelMenuController(const QString& title, const QStringList& labels);

private:
    void enter(const IndexPath& indexPath);

    QString m_menuTitle;
    QStringList m_labels;
};
