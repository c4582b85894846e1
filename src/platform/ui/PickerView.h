#pragma once
// PickerView: one or more columns ("components") of rows to choose from,
// one list each; the chosen row of a column is highlighted. The titles are
// asked for every row when the picker (re)loads, which it also does by
// itself before its first layout. A row the user picks (click, arrow keys)
// is reported to the delegate; selectRow() is not.

#include "platform/ui/View.h"

#include <QtCore/QList>

class PickerView;
class QListWidget;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRows(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView& picker, int row, int component)
    {
        Q_UNUSED(picker);
        Q_UNUSED(row);
        Q_UNUSED(component);
        return QString();
    }
    virtual void didSelectRow(PickerView& picker, int row, int component)
    {
        Q_UNUSED(picker);
        Q_UNUSED(row);
        Q_UNUSED(component);
    }
    // Below 0: the columns share the width equally.
    virtual qreal widthForComponent(PickerView& picker, int component)
    {
        Q_UNUSED(picker);
        Q_UNUSED(component);
        return -1;
    }
};

class PickerView : public View {
public:
    static constexpr qreal kRowHeight = 36;

    explicit PickerView(const RectF& frame = RectF(0, 0, 320, 216));
    ~PickerView() override;

    void setDataSource(PickerViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(PickerViewDelegate* delegate) { m_delegate = delegate; }
    void setShowsSelectionIndicator(bool shows);

    void reloadAllComponents();
    void reloadComponent(int component);
    [[nodiscard]] int numberOfComponents() const { return int(m_lists.size()); }
    [[nodiscard]] int numberOfRowsInComponent(int component) const;
    // -1 when the column has no rows.
    [[nodiscard]] int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    [[nodiscard]] QListWidget* listForComponent(int component) const { return m_lists.value(component); }

    void layoutSubviews() override;

private:
    void fill(int component);
    [[nodiscard]] QString listStyleSheet() const;

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<QListWidget*> m_lists;
    bool m_showsIndicator = true;
    bool m_loaded = false;
    bool m_filling = false;
};
