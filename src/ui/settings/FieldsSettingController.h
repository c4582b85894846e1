#pragma once
// FieldsSettingController ("字段设置"): which columns a market quote list
// shows and in which order, for one of three column sets (0 ranking, 1
// self-selected, any other value recently viewed). Each column has a name,
// a show switch and a sort code; the user switches columns on and off,
// "全选" turns them all on (or all off when all were on), and rows move by
// dragging their grip or with Alt+Up / Alt+Down.
//
// Leaving the screen stores the set in the engine's field settings and in
// FieldSettings.plist, recomputes the engine's column mask of the list and
// asks for the list again with the new columns: once, through the list
// screen when the editor goes back to it. There is no cancel: each
// change is also written to FieldSettings.plist within a second, so that a
// crash on this screen loses none.
//
// A set may hold 15 columns (the engine's default file) or 16 (this
// screen's default, with "代码"); both are edited and stored as they are.
// Made new for each opening.

#include "platform/DeferredSave.h"
#include "platform/ui/TableView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantList>

class Switch;

class FieldsSettingController : public ViewBaseController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr qreal kRowHeight = 50;

    explicit FieldsSettingController(int settingType = 0);

    // The keys of a set's names, show flags and sort codes.
    struct SetKeys {
        QString name;
        QString dspType;
        QString sort;
    };
    [[nodiscard]] static SetKeys keysOf(int settingType);
    // The screen's 16 default columns (names, flags 1, sort codes).
    [[nodiscard]] static QVariantList defaultNames();
    [[nodiscard]] static QVariantList defaultSorts();

    [[nodiscard]] int settingType() const { return m_settingType; }
    [[nodiscard]] const QVariantList& arrayName() const { return m_arrayName; }
    [[nodiscard]] const QVariantList& arrayType() const { return m_arrayType; }
    [[nodiscard]] const QVariantList& arraySort() const { return m_arraySort; }
    [[nodiscard]] TableView* listRowView() const { return m_listRowView.data(); }

    void fillLists();
    void SetFieldValue(int from, int to);
    // Index -1 sets every flag.
    void setDspTypeValue(int index, bool value);
    [[nodiscard]] static bool getSelectAllStatus(const QVariantList& flags);
    void selAllAction();
    void saveDataToFile();

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void removeSelfView() override;
    void rightBtnAction(View* sender) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    bool canMoveRow(TableView& table, const IndexPath& indexPath) override;
    void moveRow(TableView& table, const IndexPath& from, const IndexPath& to) override;

private:
    void switchAction(Switch& control);
    // Asks for list `kind` with the set's new mask from position 0.
    void askForList(int kind, int mask, int typeId, int num);
    // The engine's field settings with this set as edited; empty when the
    // engine has none.
    [[nodiscard]] QVariantMap editedSettings() const;
    void writeSettingsFile(const QVariantMap& settings);

    int m_settingType = 0;
    QVariantList m_arrayName;
    QVariantList m_arrayType;
    QVariantList m_arraySort;
    QPointer<TableView> m_listRowView;
    DeferredSave m_fileSave{[this] { writeSettingsFile(editedSettings()); }};
};
