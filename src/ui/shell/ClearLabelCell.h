#pragma once
// ClearLabelCell: the base of the small table cells whose labels are clear
// labels in the content view with zero frames until their owner sets them
// (customerLabelCell, hasDetailLabelCell). Always of the default style.

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

#include <QtGui/QFont>

class Label;

class ClearLabelCell : public TableViewCell {
public:
    // The cell's background view shows the image.
    void setCellImage(const Image& image);

protected:
    explicit ClearLabelCell(const QString& reuseIdentifier);

    // A new clear label of the font in the content view, with a zero frame.
    [[nodiscard]] Label* addClearLabel(const QFont& font);
};
