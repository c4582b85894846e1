#pragma once
// ImageLabelCell: a picture row 86 points high: a background image, a logo
// with a caption under it, and a text of up to four lines beside them that
// can sit at the top, middle or bottom of its lines.
//
// level2ScatterCell: three clear labels that their owner lays out.

#include "platform/ui/TableViewCell.h"

class ImageView;
class Label;

class ImageLabelCell : public TableViewCell {
public:
    ImageLabelCell(Style style, const QString& reuseIdentifier);

    [[nodiscard]] ImageView* mImageVBackground() const { return m_background; }
    [[nodiscard]] ImageView* mImageVLogo() const { return m_logo; }
    [[nodiscard]] Label* mLabelText() const { return m_text; }
    [[nodiscard]] Label* mLabelVLogo() const { return m_logoCaption; }

    // A bundle file shown as the logo.
    void setImageVLogo(const QString& name);
    void setLabelVLogoText(const QString& text);
    // Sets the text, then puts it at the top of its lines.
    void setLabelText(const QString& text);
    // 0 top, 1 middle, 2 bottom: pads the text with line breaks. Also moves
    // the text label to (80, 10) with its measured height.
    void setVerticalAlignment(int v);

private:
    ImageView* m_background;
    ImageView* m_logo;
    Label* m_text;
    Label* m_logoCaption;
};

class level2ScatterCell : public TableViewCell {
public:
    explicit level2ScatterCell(const QString& reuseIdentifier);

    [[nodiscard]] Label* mLabelText1() const { return m_label1; }
    [[nodiscard]] Label* mLabelText2() const { return m_label2; }
    [[nodiscard]] Label* mLabelText3() const { return m_label3; }

private:
    Label* m_label1;
    Label* m_label2;
    Label* m_label3;
};
