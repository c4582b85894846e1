#pragma once
// StkAddBatController: the self-selected list editor ("编辑自选"). It shows
// the engine's self-selected codes 50 at a time with their names, deletes
// and reorders codes, clears the list, and adds codes through the search
// screen (view type 2). Every edit goes straight into the engine's list;
// the list is saved when the editor is left. The quote list screen under
// it asks for the list again as it shows again (once: the editor asks
// nothing itself), at a position the editor has kept inside the list.
//
// The rows are rebuilt from the engine's list on every appearance and
// after every add, and delete and move act by code: the engine may refuse
// an added code, and the home screen may add one while the editor is
// covered, so a row index alone could name another code.
//
// Desktop habits: each row has a delete button and a grip that drags it to
// another place; Up / Down choose a row, Alt or Ctrl with Up / Down move it.
// Made new for each opening. Main thread only.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "ui/shell/MarketSpinnerWait.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "market/model/StockList.h"

class Button;

class StkAddBatController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr int kPageRows = 50;
    static constexpr qreal kRowHeight = 50;
    static constexpr qreal kFooterHeight = 44;
    static constexpr int kClearAlertTag = 1;

    StkAddBatController();
    ~StkAddBatController() override;

    [[nodiscard]] const QList<StockID>& array() const { return m_array; }
    [[nodiscard]] int firstPos() const { return m_firstPos; }
    [[nodiscard]] TableView* table() const { return m_table.data(); }
    [[nodiscard]] View* footerView() const { return m_footer.data(); }
    [[nodiscard]] bool isFooterShown() const;
    [[nodiscard]] ActivityIndicatorView* activityView() const { return m_activityV.data(); }

    // ----- editing
    void segmentActionR(int tag);
    void loadNextPageAction();
    // A code the search screen added (at the head of the engine's list).
    void addSelfStock(const QString& code, const QString& name);
    void refreshFooterViewStatus();
    // Deletes the code of row `row`; nothing for a row outside the table.
    void deleteRow(int row);
    // Moves the code of row `from` to position `to` of the engine's list.
    void moveRow(int from, int to);

    // ----- framework
    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showSelfView() override {}
    void removeSelfView() override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    // ----- market answers
    void responseSelfStock(int tag) override;
    void responseSecurityStatic() override;
    void responseSelfSelOperation(int result) override;
    void responseNoData() override;

    // ----- table
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    bool canMoveRow(TableView& table, const IndexPath& indexPath) override;
    void moveRow(TableView& table, const IndexPath& from, const IndexPath& to) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows again from the engine's list: as many as were loaded (at
    // least a page), names kept by code.
    void rebuildRows(int count);
    void requestNames(int pos);
    void clearListScreen();

    QPointer<TableView> m_table;
    QPointer<View> m_footer;
    QPointer<ActivityIndicatorView> m_activityV;
    MarketSpinnerWait m_namesWait;  // m_activityV's, for a page of names
    QList<StockID> m_array;
    QString m_addSelfStkCode;
    QString m_addSelfStkName;
    int m_firstPos = 0;
};
