#pragma once
// WTcustomerLabelCell: a cell of two labels, left and right (mRigthLabel,
// spelled so), both bold 16 on a clear background with an empty frame until
// the screen sets one. Each setter changes the one property it names,
// except setRightLabelText, which right-aligns the label before setting
// its text.
//
// Main thread only.

#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"

class Label;

class WTcustomerLabelCell : public TableViewCell {
public:
    WTcustomerLabelCell(const RectF& frame, const QString& reuseIdentifier);

    [[nodiscard]] Label* mLeftLabel() const { return m_left; }
    [[nodiscard]] Label* mRigthLabel() const { return m_right; }

    void setLeftLabelFrame(const RectF& frame);
    void setLeftLabelText(const QString& text);
    void setLeftLabelFont(const QFont& font);
    void setLeftTextColor(const QColor& color);
    void setLeftTextAlignment(TextAlignment alignment);
    void setRightLabelFrame(const RectF& frame);
    void setRightLabelText(const QString& text);
    void setRightLabelFont(const QFont& font);
    void setRightTextColor(const QColor& color);
    void setRightTextAlignment(TextAlignment alignment);

private:
    Label* m_left;
    Label* m_right;
};
