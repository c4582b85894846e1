/*
 * Builds two table cells out of image views and labels. The picture cell creates its four subviews
 * once, with fixed frames, and its setters later swap images and texts in them. Setting the main
 * text also measures it and fills spare lines with line breaks, which keeps short texts at the
 * top. The second cell adds three labels and leaves frames and texts to its owner.
 */
#include "ui/shell/ImageLabelCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace {

constexpr qreal kRowHeight = 86;

Label* clearLabel(const RectF& frame)
{
    auto* label = new Label(frame);
    label->setBackgroundColor(clearColor());
    return label;
}

} // namespace

ImageLabelCell::ImageLabelCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    m_background = new ImageView(RectF(0, 0, 315, kRowHeight));
    m_background->setImage(Image::named(QStringLiteral("UP-86.png")));
    m_background->setAlpha(0.75);
    m_background->setBackgroundColor(clearColor());

    m_logo = new ImageView(RectF(5, 3, 66, 75));
    m_logo->setAlpha(0.95);
    m_logo->setBackgroundColor(clearColor());

    m_text = clearLabel(RectF(75, 0, 195, kRowHeight));
    m_text->setFont(UtilView::GetSysFont2(14));
    m_text->setTextColor(palette::kCellText);
    m_text->setTextAlignment(TextAlignment::Left);
    m_text->setNumberOfLines(4);
    m_text->setLineBreakMode(LineBreakMode::Clip);
    m_text->setAlpha(0.8);

    // The caption's bottom stays at y 79 whatever the font height: a height of 17 puts its top at
    // 62. The logo spans y 3 to 78, so the caption lies over its lower part.
    const int h = UtilView::GetSysFontHeight2(14);
    m_logoCaption = clearLabel(RectF(5, 79 - h, 66, h));
    m_logoCaption->setFont(Fonts::boldSystemFont(13));
    m_logoCaption->setTextColor(palette::kCaptionText);
    m_logoCaption->setTextAlignment(TextAlignment::Center);

    // Later subviews are drawn over earlier ones: the background has to go in first and the
    // caption after the logo it overlaps.
    contentView()->addSubview(m_background);
    contentView()->addSubview(m_logo);
    contentView()->addSubview(m_text);
    contentView()->addSubview(m_logoCaption);
}

void ImageLabelCell::setImageVLogo(const QString& name)
{
    m_logo->setImage(Image::named(name));
}

void ImageLabelCell::setLabelVLogoText(const QString& text)
{
    m_logoCaption->setText(text);
}

void ImageLabelCell::setLabelText(const QString& text)
{
    m_text->setText(text);
    // Must follow setText(), because the alignment reads the text back from the label.
    setVerticalAlignment(0);
}

void ImageLabelCell::setVerticalAlignment(int v)
{
    // Has to match the font the constructor gave m_text, or the measured height and the line count
    // no longer fit what is drawn.
    const QFont font = UtilView::GetSysFont2(14);
    const QString text = m_text->text();
    const qreal labelWidth = m_text->frame().width();
    const qreal needed = TextDrawing::sizeOfText(text, font, SizeF(labelWidth, kRowHeight),
                                                 m_text->lineBreakMode())
                             .height();
    // Done before the early returns below, so the label moves even for an empty text or a v
    // outside 0 to 2.
    m_text->setFrame(RectF(80, 10, labelWidth - 5, needed));
    const qreal line = TextDrawing::sizeOfLine(text, font).height();
    // An empty text has no line height to count free lines with.
    if (line <= 0)
        return;
    // Whole lines left over; the cast drops a fraction. With 17-point lines, a one-line text gives
    // (4 * 17 - 17) / 17 = 3, and v 0 then appends two breaks. A three-line text gives 1 and stays
    // unpadded.
    const int free = int((line * m_text->numberOfLines() - needed) / line);
    if (free < 2 || v < 0 || v > 2)
        return;
    QString padded = text;
    for (int i = 0; i < free - 1; ++i) {
        if (v == 0)
            padded += u'\n';
        else if (v == 2)
            padded.prepend(u'\n');
        else
            padded = u'\n' + padded + u'\n';
    }
    m_text->setText(padded);
}

// The labels start with empty frames, so nothing is visible until the owner sets them.
level2ScatterCell::level2ScatterCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier),
      m_label1(clearLabel(RectF())),
      m_label2(clearLabel(RectF())),
      m_label3(clearLabel(RectF()))
{
    setBackgroundColor(clearColor());
    contentView()->addSubview(m_label1);
    contentView()->addSubview(m_label2);
    contentView()->addSubview(m_label3);
}
