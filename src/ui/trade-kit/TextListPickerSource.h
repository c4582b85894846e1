#pragma once
// TextListPickerSource: the data source and delegate of a one-column
// picker over a list of texts (m_mArray), and the row last picked
// (m_selectrow). A row outside the list is not taken.
//
// Main thread only.

#include "platform/ui/PickerView.h"

#include <QtCore/QStringList>

class TextListPickerSource : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView& picker) override
    {
        Q_UNUSED(picker);
        return 1;
    }
    int numberOfRows(PickerView& picker, int component) override
    {
        Q_UNUSED(picker);
        Q_UNUSED(component);
        return int(m_mArray.size());
    }
    QString titleForRow(PickerView& picker, int row, int component) override
    {
        Q_UNUSED(picker);
        Q_UNUSED(component);
        return m_mArray.value(row);
    }
    void didSelectRow(PickerView& picker, int row, int component) override
    {
        Q_UNUSED(picker);
        Q_UNUSED(component);
        if (row >= 0 && row < m_mArray.size())
            m_selectrow = row;
    }

protected:
    QStringList m_mArray;
    int m_selectrow = 0;
};
