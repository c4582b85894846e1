/*
 * Supplies what small cells share: an image behind the content, and transparent labels that take
 * no space until the caller gives them a frame.
 */
#include "ui/shell/ClearLabelCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

ClearLabelCell::ClearLabelCell(const QString& reuseIdentifier) : TableViewCell(Style::Default, reuseIdentifier) {}

void ClearLabelCell::setCellImage(const Image& image)
{
    setBackgroundView(new ImageView(image));
}

Label* ClearLabelCell::addClearLabel(const QFont& font)
{
    auto* label = new Label(RectF());
    label->setBackgroundColor(clearColor());
    label->setFont(font);
    contentView()->addSubview(label);
    return label;
}
