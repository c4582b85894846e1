/*
 * Sets up and changes one shared label for the menu cells. The setter base creates it with its
 * starting font and background, and a SubCell constructor then adds it to the cell's content view,
 * so the setters work on the label the row shows.
 */
#include "ui/trade-framework/SubCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

// The label has no superview yet; a derived cell has to add it, as both SubCell constructors do.
MenuLabelOperations::MenuLabelOperations() : m_label(new Label())
{
    m_label->setFont(Fonts::boldSystemFont(14));
    m_label->setBackgroundColor(clearColor());
}

void MenuLabelOperations::setLabelFrame(const RectF& frame)
{
    m_label->setFrame(frame);
}

void MenuLabelOperations::setLabelText(const QString& text)
{
    m_label->setText(text);
}

void MenuLabelOperations::setLabelTextAlignment(TextAlignment alignment)
{
    m_label->setTextAlignment(alignment);
}

void MenuLabelOperations::setLabelTextColor(const QColor& color)
{
    m_label->setTextColor(color);
}

void MenuLabelOperations::setLabelTextFont(const QFont& font)
{
    m_label->setFont(font);
}

void MenuLabelOperations::setLabelTextBackgroundColor(const QColor& color)
{
    m_label->setBackgroundColor(color);
}

SubCell::SubCell(const RectF& frame, const QString& reuseIdentifier) : TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(frame);
    m_label->setFrame(frame);
    m_label->setTextColor(palette::kSubCellText);
    contentView()->addSubview(m_label);
}

SubCell::SubCell(Style style, const QString& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
{
    contentView()->addSubview(m_label);
}
