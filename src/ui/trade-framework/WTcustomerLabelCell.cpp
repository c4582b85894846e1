#include "ui/trade-framework/WTcustomerLabelCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

WTcustomerLabelCell::WTcustomerLabelCell(const RectF& frame, const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier), m_left(new Label()), m_right(new Label())
{
    if (!frame.isEmpty())
        setFrame(frame);
    for (Label* label : {m_left, m_right}) {
        label->setFont(Fonts::boldSystemFont(16));
        label->setBackgroundColor(clearColor());
        contentView()->addSubview(label);
    }
}

void WTcustomerLabelCell::setLeftLabelFrame(const RectF& frame)
{
    m_left->setFrame(frame);
}

void WTcustomerLabelCell::setLeftLabelText(const QString& text)
{
    m_left->setText(text);
}

void WTcustomerLabelCell::setLeftLabelFont(const QFont& font)
{
    m_left->setFont(font);
}

void WTcustomerLabelCell::setLeftTextColor(const QColor& color)
{
    m_left->setTextColor(color);
}

void WTcustomerLabelCell::setLeftTextAlignment(TextAlignment alignment)
{
    m_left->setTextAlignment(alignment);
}

void WTcustomerLabelCell::setRightLabelFrame(const RectF& frame)
{
    m_right->setFrame(frame);
}

void WTcustomerLabelCell::setRightLabelText(const QString& text)
{
    m_right->setTextAlignment(TextAlignment::Right);
    m_right->setText(text);
}

void WTcustomerLabelCell::setRightLabelFont(const QFont& font)
{
    m_right->setFont(font);
}

void WTcustomerLabelCell::setRightTextColor(const QColor& color)
{
    m_right->setTextColor(color);
}

void WTcustomerLabelCell::setRightTextAlignment(TextAlignment alignment)
{
    m_right->setTextAlignment(alignment);
}
