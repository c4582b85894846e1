#pragma once
// WheelSettingsController: the base of the settings screens that edit one
// choice on a wheel of columns (refresh rates, server site). The columns'
// titles and widths are tables the screen fills; the base answers the
// picker from them, makes the picker and places the bottom tool bar. What a
// picked row does stays with the screen (didSelectRow).

#include "platform/ui/PickerView.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

class WheelSettingsController : public ViewBaseController, public PickerViewDataSource, public PickerViewDelegate {
public:
    [[nodiscard]] PickerView* picker() const { return m_pickerView.data(); }

    int numberOfComponents(PickerView& picker) override;
    // A column past the tables has one empty row.
    int numberOfRows(PickerView& picker, int component) override;
    QString titleForRow(PickerView& picker, int row, int component) override;
    qreal widthForComponent(PickerView& picker, int component) override;

protected:
    // Column c lists columns[c] and is widths[c] points wide (110 past the
    // widths).
    WheelSettingsController(QList<QStringList> columns, QList<qreal> widths);

    [[nodiscard]] const QStringList& column(int component) const { return m_columns.at(component); }
    [[nodiscard]] QStringList& column(int component) { return m_columns[component]; }
    // A white picker of the frame with its selection bar, answered by this
    // screen, added to root.
    PickerView* addPicker(View* root, const RectF& frame);

private:
    QList<QStringList> m_columns;
    QList<qreal> m_widths;
    QPointer<PickerView> m_pickerView;
};
