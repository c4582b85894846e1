#pragma once
// The assets panel of the asset query screens: title/value pairs
// (WTAssetsItem), two to a 28-point row, and a currency switch ("¥", "$",
// "HKD") in the lower right corner. The screen adds one item per figure,
// keyed by the reply tag of that figure, and on each funds reply asks the
// panel to reload, upon which the panel asks the screen (its data source)
// for each key's text. The screen reacts to the switch itself.
//
// Main thread only; the data source is not owned.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class Label;
class SegmentedControl;
class WTAssetsTable;

class WTAssetsItem : public View {
public:
    explicit WTAssetsItem(const RectF& frame = RectF());

    [[nodiscard]] QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    // Shows the text; a null text changes nothing.
    void setTitle(const QString& title);
    void setValue(const QString& value);
    [[nodiscard]] Label* titleLabel() const { return m_title; }
    [[nodiscard]] Label* valueLabel() const { return m_value; }

protected:
    void frameDidChange(const RectF& oldFrame) override;

private:
    void layoutLabels();

    QString m_identifier = QStringLiteral("");
    Label* m_title;
    Label* m_value;
};

class WTAssetsTableDataSource {
public:
    virtual ~WTAssetsTableDataSource() = default;
    // The text of the item whose identifier this is; null: keep the value.
    virtual QString assetsTableValueOfIdentifier(WTAssetsTable& table, const QString& identifier) = 0;
};

class WTAssetsTable : public View {
public:
    static constexpr qreal kRowHeight = 28;

    explicit WTAssetsTable(const RectF& frame);
    ~WTAssetsTable() override;

    [[nodiscard]] SegmentedControl* currencySegmentCtrl() const { return m_currency; }
    [[nodiscard]] WTAssetsTableDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(WTAssetsTableDataSource* source) { m_dataSource = source; }
    [[nodiscard]] const QList<QPointer<WTAssetsItem>>& items() const { return m_items; }

    // The next half-row cell (left, then right).
    void addItem(WTAssetsItem* item);
    // The full width, at the row of the item count.
    void addItemOnOneCell(WTAssetsItem* item);
    void reloadData();
    void removeAllAssetsItems();

private:
    QList<QPointer<WTAssetsItem>> m_items;
    SegmentedControl* m_currency;
    WTAssetsTableDataSource* m_dataSource = nullptr;
};
