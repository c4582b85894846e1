/*
 * Forwards a table cell's settings to the three labels and one button that its constructor builds,
 * so an owner can place and style them through the cell. Texts, fonts, colours and frames go
 * straight to the view concerned and no copy is kept here. A tap on the button runs through
 * btnAction() to the object given to attach(), which the cell holds as a plain pointer and does
 * not delete.
 */
#include "ui/shell/customerLabelCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

// The labels come from the base class's addClearLabel(); the button is made here, so it has to be
// added to the content view by hand.
customerLabelCell::customerLabelCell(const QString& reuseIdentifier)
    : ClearLabelCell(reuseIdentifier),
      m_leftLabel(addClearLabel(Fonts::boldSystemFont(16))),
      m_rightLabel(addClearLabel(Fonts::boldSystemFont(16))),
      m_rightMemo(addClearLabel(Fonts::boldSystemFont(13))),
      m_rightBtn(new Button(Button::Type::Custom, RectF()))
{
    m_rightBtn->setHidden(true);
    // The handler captures the cell itself, so it must not run after the cell is gone.
    m_rightBtn->addTarget(Control::TouchUpInside,
                          [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
    contentView()->addSubview(m_rightBtn);
}

void customerLabelCell::setLeftLabelFrame(const RectF& frame)
{
    m_leftLabel->setFrame(frame);
}

void customerLabelCell::setRightLabelFrame(const RectF& frame)
{
    m_rightLabel->setFrame(frame);
}

void customerLabelCell::setLeftLabelText(const QString& text)
{
    m_leftLabel->setText(text);
}

// The alignment is set again on each call, so an owner that wants another one must call
// setRightTextAlignment() after the text, not before it.
void customerLabelCell::setRightLabelText(const QString& text)
{
    m_rightLabel->setText(text);
    m_rightLabel->setTextAlignment(TextAlignment::Right);
}

void customerLabelCell::setLeftLabelFont(const QFont& font)
{
    m_leftLabel->setFont(font);
}

void customerLabelCell::setRightLabelFont(const QFont& font)
{
    m_rightLabel->setFont(font);
}

void customerLabelCell::setLeftTextColor(const QColor& color)
{
    m_leftLabel->setTextColor(color);
}

void customerLabelCell::setRightTextColor(const QColor& color)
{
    m_rightLabel->setTextColor(color);
}

void customerLabelCell::setLeftTextAlignment(TextAlignment alignment)
{
    m_leftLabel->setTextAlignment(alignment);
}

void customerLabelCell::setRightTextAlignment(TextAlignment alignment)
{
    m_rightLabel->setTextAlignment(alignment);
}

void customerLabelCell::setRightMemoText(const QString& text)
{
    m_rightMemo->setText(text);
}

void customerLabelCell::setRightMemoFrame(const RectF& frame)
{
    m_rightMemo->setFrame(frame);
}

void customerLabelCell::setRightMemoTextAlignment(TextAlignment alignment)
{
    m_rightMemo->setTextAlignment(alignment);
}

void customerLabelCell::setRightMemoFont(const QFont& font)
{
    m_rightMemo->setFont(font);
}

void customerLabelCell::setRightMemoTextColor(const QColor& color)
{
    m_rightMemo->setTextColor(color);
}

void customerLabelCell::setRightBtnImg(const QString& name)
{
    m_rightBtn->setImage(Gdip::getRetinaImage(name));
}

// Unlike setRightBtnImg(), this puts the picture in the background and gives the button a title
// with a font of size 12.
void customerLabelCell::setRightBtnImgWithName(const QString& name, const QString& title)
{
    m_rightBtn->setBackgroundImage(Gdip::getRetinaImage(name));
    m_rightBtn->setTitle(title);
    UtilView::setTitleFont(m_rightBtn, UtilView::GetBoldSysFont2(12));
}

// The tag goes with the button to cellRightBtnClick(), so one operation that serves several cells
// can tell them apart by it.
void customerLabelCell::setRightBtnTag(int tag)
{
    m_rightBtn->setTag(tag);
}

void customerLabelCell::setRightBtnCenter(const PointF& center)
{
    m_rightBtn->setCenter(center);
}

void customerLabelCell::setRightBtnFrame(const RectF& frame)
{
    m_rightBtn->setFrame(frame);
}

// The constructor hides the button, so an owner that wants it must pass false here.
void customerLabelCell::setHiddenRightBtn(bool hidden)
{
    m_rightBtn->setHidden(hidden);
}

// Without an attached operation the tap is dropped. The pointer is not tracked, so an operation
// that dies before the cell must first be detached with attach(nullptr).
void customerLabelCell::btnAction(Button& button)
{
    if (m_operation)
        m_operation->cellRightBtnClick(&button);
}
