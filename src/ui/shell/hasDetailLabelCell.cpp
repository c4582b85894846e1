/*
 * Builds a cell of two stacked labels and passes the owner's settings on to them; a derived cell
 * adds a switch. The setters write directly to the labels and keep no copy, so the labels hold the
 * whole state. Placing them is left to the owner, as no method here computes a frame.
 */
#include "ui/shell/hasDetailLabelCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UiColor.h"

// The base class must be built first, since addClearLabel() is called on it while the members are
// initialised.
hasDetailLabelCell::hasDetailLabelCell(const QString& reuseIdentifier)
    : ClearLabelCell(reuseIdentifier),
      m_labelText(addClearLabel(Fonts::boldSystemFont(19))),
      m_detailText(addClearLabel(Fonts::systemFont(14)))
{
    setBackgroundColor(clearColor());
}

void hasDetailLabelCell::setSubjectLabelFrame(const RectF& frame)
{
    m_labelText->setFrame(frame);
}

void hasDetailLabelCell::setDetailLabelFrame(const RectF& frame)
{
    m_detailText->setFrame(frame);
}

void hasDetailLabelCell::setSubjectText(const QString& text)
{
    m_labelText->setText(text);
}

void hasDetailLabelCell::setDetailText(const QString& text)
{
    m_detailText->setText(text);
}

void hasDetailLabelCell::setSubjectInfoFont(const QFont& font)
{
    m_labelText->setFont(font);
}

void hasDetailLabelCell::setDetailInfoFont(const QFont& font)
{
    m_detailText->setFont(font);
}

void hasDetailLabelCell::setSubjectTextColor(const QColor& color)
{
    m_labelText->setTextColor(color);
}

void hasDetailLabelCell::setDetailTextColor(const QColor& color)
{
    m_detailText->setTextColor(color);
}

void hasDetailLabelCell::setSubjectTextAlignment(TextAlignment alignment)
{
    m_labelText->setTextAlignment(alignment);
}

void hasDetailLabelCell::setDetailTextAlignment(TextAlignment alignment)
{
    m_detailText->setTextAlignment(alignment);
}

// Line count, line break mode and resizing mask have setters for the subject alone; for the detail
// line an owner goes through mDetailText().
void hasDetailLabelCell::setSubjectNumberLines(int lines)
{
    m_labelText->setNumberOfLines(lines);
}

void hasDetailLabelCell::setSubjectLineBreaMode(LineBreakMode mode)
{
    m_labelText->setLineBreakMode(mode);
}

void hasDetailLabelCell::setSubjectAutoResizeMask(int mask)
{
    m_labelText->setAutoresizingMask(mask);
}

// The switch gets no handler here: the owner reaches it through switchView() to place it, read it
// and listen to it.
hasDetailLabelCellEx::hasDetailLabelCellEx(const QString& reuseIdentifier)
    : hasDetailLabelCell(reuseIdentifier), m_switchView(new Switch(RectF()))
{
    contentView()->addSubview(m_switchView);
}
