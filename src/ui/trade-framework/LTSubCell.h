#pragma once
// The cells of a two-column menu: LTSubCell (left column: a label and a
// caret shown while focused) and RTSubCell (right column: a label that
// turns cyan while focused). Both stand on a gradient that follows the
// focus: slate while focused, flat dark grey otherwise.
//
// Main thread only.

#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"
#include "ui/trade-framework/SubCell.h"

class GradientView;
class ImageView;
class Label;

class TwoColumnCell : public TableViewCell, public MenuLabelOperations {
public:
    [[nodiscard]] GradientView* gradient() const { return m_gradient; }

protected:
    TwoColumnCell(const RectF& frame, const QString& reuseIdentifier);
    // The gradient and background of the focus state.
    void applyFocus(bool focused);

private:
    GradientView* m_gradient;
};

class LTSubCell : public TwoColumnCell {
public:
    explicit LTSubCell(const RectF& frame);

    [[nodiscard]] Label* mTextL() const { return m_label; }
    [[nodiscard]] ImageView* mImg() const { return m_img; }
    void setFocus(bool focused);

private:
    ImageView* m_img;
};

class RTSubCell : public TwoColumnCell {
public:
    explicit RTSubCell(const RectF& frame);

    [[nodiscard]] Label* mText() const { return m_label; }
    void setFocus(bool focused);
};
