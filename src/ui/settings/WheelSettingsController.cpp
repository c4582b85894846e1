/*
 * Feeds a picker from two parallel tables, one list of titles and one width per column. Subclasses
 * fill the tables through the constructor or column(), and the picker that addPicker() creates
 * reads them through the data source and delegate calls.
 */
#include "ui/settings/WheelSettingsController.h"

#include "ui/shell/Palette.h"

#include <utility>

WheelSettingsController::WheelSettingsController(QList<QStringList> columns, QList<qreal> widths)
    : m_columns(std::move(columns)), m_widths(std::move(widths))
{
}

int WheelSettingsController::numberOfComponents(PickerView& picker)
{
    Q_UNUSED(picker);
    return int(m_columns.size());
}

int WheelSettingsController::numberOfRows(PickerView& picker, int component)
{
    Q_UNUSED(picker);
    // A listed column without titles reports 0 rows; only an index outside the table gets the
    // placeholder row, whose title value() then returns as empty.
    return component >= 0 && component < m_columns.size() ? int(m_columns.at(component).size()) : 1;
}

QString WheelSettingsController::titleForRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(picker);
    return m_columns.value(component).value(row);
}

qreal WheelSettingsController::widthForComponent(PickerView& picker, int component)
{
    Q_UNUSED(picker);
    return m_widths.value(component, 110);
}

PickerView* WheelSettingsController::addPicker(View* root, const RectF& frame)
{
    auto* picker = new PickerView(frame);
    picker->setBackgroundColor(palette::kPickerBackground);
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(this);
    picker->setDelegate(this);
    root->addSubview(picker);
    m_pickerView = picker;
    return picker;
}
