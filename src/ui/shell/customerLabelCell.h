#pragma once
// customerLabelCell: a left and a right label (bold 16), a memo under the
// right one (bold 13) and a right button (hidden until shown) whose tap goes
// to the cell's customerLabelCellBtnOperation. All start with zero frames in
// the content view; the cell is always of the default style.

#include "platform/ui/Text.h"
#include "ui/shell/ClearLabelCell.h"

class Button;
class Label;

class customerLabelCellBtnOperation {
public:
    virtual ~customerLabelCellBtnOperation() = default;
    virtual void cellRightBtnClick(Button* button) = 0;
    // Never called by the cell; kept for owners that share the protocol.
    virtual void cellLeftBtnClick(Button* button) { (void)button; }
};

class customerLabelCell : public ClearLabelCell {
public:
    explicit customerLabelCell(const QString& reuseIdentifier);

    [[nodiscard]] Label* mLeftLabel() const { return m_leftLabel; }
    [[nodiscard]] Label* mRigthLabel() const { return m_rightLabel; }
    [[nodiscard]] Label* mRightMemo() const { return m_rightMemo; }
    [[nodiscard]] Button* mRightBtn() const { return m_rightBtn; }

    void attach(customerLabelCellBtnOperation* operation) { m_operation = operation; }

    void setLeftLabelFrame(const RectF& frame);
    void setRightLabelFrame(const RectF& frame);
    void setLeftLabelText(const QString& text);
    // Also right-aligns the right label.
    void setRightLabelText(const QString& text);
    void setLeftLabelFont(const QFont& font);
    void setRightLabelFont(const QFont& font);
    void setLeftTextColor(const QColor& color);
    void setRightTextColor(const QColor& color);
    void setLeftTextAlignment(TextAlignment alignment);
    void setRightTextAlignment(TextAlignment alignment);
    void setRightMemoText(const QString& text);
    void setRightMemoFrame(const RectF& frame);
    void setRightMemoTextAlignment(TextAlignment alignment);
    void setRightMemoFont(const QFont& font);
    void setRightMemoTextColor(const QColor& color);

    // Bundle images at double density.
    void setRightBtnImg(const QString& name);
    void setRightBtnImgWithName(const QString& name, const QString& title);
    void setRightBtnTag(int tag);
    void setRightBtnCenter(const PointF& center);
    void setRightBtnFrame(const RectF& frame);
    void setHiddenRightBtn(bool hidden);

    void btnAction(Button& button);

private:
    Label* m_leftLabel;
    Label* m_rightLabel;
    Label* m_rightMemo;
    Button* m_rightBtn;
    customerLabelCellBtnOperation* m_operation = nullptr;
};
