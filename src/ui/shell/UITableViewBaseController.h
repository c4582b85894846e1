#pragma once
// UITableViewBaseController: the base of the plain table screens (settings
// lists, the account page, small menus): a title, one section of items with
// a detail text each, and a TableOperation delegate that hears taps, fills
// the state before the list shows and saves.
//
// An item is a title text or a screen (whose title is shown); a screen item
// is kept by the controller. In detail mode each row shows the title over
// its detail text (hasDetailLabelCell); in plain mode a default cell with
// the title and, for screen items, the chosen accessory.
//
// SimpleListTableViewC: single choice with a check mark. UITabelList: rows
// grouped under section titles.
//
// Main thread only. The delegate is not owned.

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/Palette.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>

class BarButtonItem;
class Button;
class TableViewCell;
class UITableViewBaseController;

class TableOperation {
public:
    virtual ~TableOperation() = default;
    virtual void onClicked(UITableViewBaseController* controller, const IndexPath& selidx)
    {
        Q_UNUSED(controller);
        Q_UNUSED(selidx);
    }
    // Set the list's state before it shows (single-choice lists).
    virtual void datainit(UITableViewBaseController* controller) { Q_UNUSED(controller); }
    // The save button.
    virtual void saveData(UITableViewBaseController* controller) { Q_UNUSED(controller); }
};

// One entry of a table screen: a title text or a screen.
struct TableItem {
    QString text;
    QPointer<ViewController> screen;

    [[nodiscard]] bool isScreen() const { return !screen.isNull(); }
    // The screen's title or the text.
    [[nodiscard]] QString title() const;
};

class UITableViewBaseController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static const QString kCellIdentifier;  // "Cell"

    explicit UITableViewBaseController(const QString& title);
    ~UITableViewBaseController() override;

    [[nodiscard]] TableView* uitable() const { return m_table.data(); }

    // ----- items
    void addTableItem(const QString& item, const QString& detailtext);
    // Takes the screen (it becomes this controller's child).
    void addTableItem(ViewController* item, const QString& detailtext);
    virtual void removeallitem();
    // Empties the lists and reloads.
    void removeDictionaryData();
    // Reloads.
    void flush();
    [[nodiscard]] int itemCount() const { return int(m_tableitem.size()); }
    [[nodiscard]] const TableItem& tableItem(int index) const { return m_tableitem.at(index); }
    [[nodiscard]] QStringList detailtext() const { return m_detailtext; }
    // The item's title; null outside the list.
    [[nodiscard]] QString getitemTitle(int index) const;
    // The visible cell whose text is `text`, or nullptr.
    [[nodiscard]] TableViewCell* getCellObj(const QString& text) const;

    // ----- creation parameters (used when the table is built)
    void setUITableViewStyle(int style) { m_curTableStyle = style; }
    void setUITableViewFrame(const RectF& rect) { m_curRect = rect; }
    void setUItableBackgroundColor(const QColor& color) { m_curColor = color; }
    void setUItableSeparatorColor(const QColor& color) { m_curSepClr = color; }
    void setSubjectTitleColor(const QColor& color) { m_subjectFontClr = color; }
    void setDetailTitleColor(const QColor& color) { m_detailFontColor = color; }
    void setSubjectTitleFont(const QFont& font) { m_subjectInfoFont = font; }
    void setDetailTitleFont(const QFont& font) { m_detailInfoFont = font; }
    void setUITableRowHeight(int height) { m_curRowHeight = height; }
    // 1 disclosure indicator, 2 detail disclosure button (screen items in
    // plain mode).
    void setUITableCellAccessoryType(int type) { m_curCellStyle = type; }
    void setDetailLabelInformation(bool detail) { m_isShowDetailLabel = detail; }
    void setBtnFrame(const RectF& frame) { Q_UNUSED(frame); }
    void setHideBtn(bool hide) { Q_UNUSED(hide); }
    [[nodiscard]] int curTableStyle() const { return m_curTableStyle; }
    [[nodiscard]] int curRowHeight() const { return m_curRowHeight; }
    [[nodiscard]] int curCellStyle() const { return m_curCellStyle; }
    [[nodiscard]] bool isShowDetailLabel() const { return m_isShowDetailLabel; }

    // The list type: chooses the screen title (Util::getCustomListTitleByType).
    [[nodiscard]] QVariant viewType() const { return m_viewType; }
    void setViewType(const QVariant& type) { m_viewType = type; }

    void setOffset(const PointF& offset, bool animate);
    void attach(TableOperation* operation) { m_operation = operation; }
    [[nodiscard]] TableOperation* operation() const { return m_operation; }

    // ----- navigation bar
    void showRightBarButtonSaveItem();    // 保存 -> saveAction
    void showRightBarButtonSearchItem();  // 查询 -> findStock
    // As the market screens' one, but the tags are not applied.
    [[nodiscard]] BarButtonItem* loadNavBarItem(const QStringList& titles,
                                                const QList<int>& itemTagArray,
                                                const SizeF& rtItemSize,
                                                std::function<void(Button&)> action);
    virtual void saveAction();
    virtual void findStock();

    // ----- framework
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload();
    [[nodiscard]] int supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

    // ----- table
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
    void accessoryButtonTapped(TableView& table, const IndexPath& indexPath) override;

protected:
    // The item a row shows (the base: one section of all items).
    [[nodiscard]] virtual const TableItem* itemAt(const IndexPath& indexPath) const;
    [[nodiscard]] virtual QString detailAt(const IndexPath& indexPath) const;
    [[nodiscard]] qreal tableWidth() const;

    QList<TableItem> m_tableitem;
    QStringList m_detailtext;

private:
    QPointer<TableView> m_table;
    int m_curTableStyle = 1;
    RectF m_curRect;
    QColor m_curColor = palette::kPageBackground;
    QColor m_curSepClr;
    QColor m_subjectFontClr = palette::kPageText;
    QColor m_detailFontColor = palette::kPageText;
    QFont m_subjectInfoFont;
    QFont m_detailInfoFont;
    int m_curRowHeight = 44;
    int m_curCellStyle = 1;
    bool m_isShowDetailLabel = false;
    QVariant m_viewType;
    TableOperation* m_operation = nullptr;
};

class SimpleListTableViewC : public UITableViewBaseController {
public:
    explicit SimpleListTableViewC(const QString& title);

    // Chooses the item whose title is the cell's text (none for no cell):
    // that title's state becomes true, every other false, and the visible
    // cells' check marks follow.
    void setSelpos(UITableViewBaseController* controller, TableViewCell* cell);
    // Chooses by title.
    void selectTitle(const QString& title);
    [[nodiscard]] bool isSelected(const QString& title) const
    {
        return m_stateDictionary.value(title, false);
    }
    [[nodiscard]] QHash<QString, bool> stateDictionary() const { return m_stateDictionary; }

    void viewWillAppear(bool animated) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void updateCheckMarks();

    QHash<QString, bool> m_stateDictionary;
};

// The items and detail texts of one group.
struct MENUITEM {
    QList<TableItem> array1;
    QStringList array2;
};

class UITabelList : public UITableViewBaseController {
public:
    explicit UITabelList(const QString& title);

    // Items of one group must be added together, groups in their
    // case-insensitive order: section titles follow the insertion runs,
    // section contents the sorted group names.
    void addTableItem2(const QString& item, const QString& detailtext, const QString& grouptxt);
    void addTableItem2(ViewController* item, const QString& detailtext, const QString& grouptxt);
    void removeallitem() override;

    [[nodiscard]] QStringList groupid() const { return m_groupid; }
    [[nodiscard]] QHash<QString, MENUITEM> dict() const { return m_dict; }

    int numberOfSections(TableView& table) override;
    QString titleForHeader(TableView& table, int section) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

protected:
    [[nodiscard]] const TableItem* itemAt(const IndexPath& indexPath) const override;
    [[nodiscard]] QString detailAt(const IndexPath& indexPath) const override;

private:
    void addToGroup(const TableItem& item, const QString& detailtext, const QString& grouptxt);
    [[nodiscard]] const MENUITEM* groupOfSection(int section) const;
    // Where each run of equal consecutive group names starts.
    [[nodiscard]] QList<int> runStarts() const;

    QStringList m_groupid;
    QHash<QString, MENUITEM> m_dict;
};
