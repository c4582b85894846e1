/*
 * Builds the bar's labels, images and page buttons once, then lays them out again at each drawing.
 * Setters write straight into the labels, so texts and colours survive a redraw. A drawing calls
 * beginLayout, which empties infoBarView, sets the frames, and ends with addParts, whose order is
 * the stacking order. Parts that a layout leaves out have no superview and belong to the bar, so
 * the destructor has to look for them.
 */
#include "ui/widgets/MinuteInfoBarEx.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

#include <QtCore/QtMath>

namespace {

constexpr int kExPriceFontSize = 20;
constexpr qreal kArrowWidth = 16;
constexpr qreal kArrowHeight = 22;
constexpr qreal kPriceBlockWidth = 110;
constexpr qreal kPageButtonWidth = 40;
// Caption/value pairs: x of the first caption, caption and value widths, and
// the steps from a caption to its value and from a value to the next caption.
constexpr qreal kPairX = 131;
constexpr qreal kCaptionWidth = 36;
constexpr qreal kValueWidth = 60;
// The steps are smaller than the widths, so neighbouring boxes overlap: a 36-wide caption is
// followed by its value after 33, a 60-wide value by the next caption after 55.
constexpr qreal kCaptionToValue = 33;
constexpr qreal kValueToCaption = 55;

Image stretched(const QString& name)
{
    return Image::named(name).stretchable(0, 0);
}

Label* makeLabel(const QFont& font, TextAlignment alignment)
{
    auto* label = new Label();
    label->setFont(font);
    label->setTextColor(palette::kCaptionText);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(clearColor());
    return label;
}

} // namespace

MinuteInfoBarEx::MinuteInfoBarEx(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(kFontSize);
    infoBarView = new View(RectF(0, 0, frame.width(), frame.height()));
    infoBarView->setBackgroundColor(clearColor());
    addSubview(infoBarView);

    m_bgImg = stretched(QStringLiteral("BG_Equal_H45.png"));
    BGImgV = new ImageView();
    BGImgV->setImage(m_bgImg);

    // Centres the arrow in the height above the change line, in whole points: a height of 45 and a
    // font height of 12 give (33 - 22) / 2 = 5. The layouts do not set this frame again.
    const int fh = fontHeight();
    arrowImgV = new ImageView(
        RectF(2, (int(frame.height() - fh) - int(kArrowHeight)) / 2, kArrowWidth, kArrowHeight));
    arrowImgV->setImage(Image::named(QStringLiteral("Arrow.png")));
    arrowImgV->setHidden(true);

    newPriceVal = makeLabel(Fonts::boldSystemFont(kExPriceFontSize), TextAlignment::Center);
    zdfVal = makeLabel(Fonts::boldSystemFont(fontsize() - 1), TextAlignment::Center);
    const QFont pairFont = Fonts::boldSystemFont(fontsize());
    label1Name = makeLabel(pairFont, TextAlignment::Left);
    label2Name = makeLabel(pairFont, TextAlignment::Left);
    label3Name = makeLabel(pairFont, TextAlignment::Left);
    label4Name = makeLabel(pairFont, TextAlignment::Left);
    label1Val = makeLabel(pairFont, TextAlignment::Left);
    label2Val = makeLabel(pairFont, TextAlignment::Left);
    label3Val = makeLabel(pairFont, TextAlignment::Left);
    label4Val = makeLabel(pairFont, TextAlignment::Left);
    pageUp = makePageButton(kPageUpTag, QStringLiteral("Left_TR.png"));
    pageDown = makePageButton(kPageDownTag, QStringLiteral("Right_TR.png"));

    // Everything lives in infoBarView from the start, so that the parts a
    // layout leaves out are still owned by the bar.
    addParts({BGImgV, newPriceVal, zdfVal, pageUp, pageDown, label1Name, label1Val, label2Name, label2Val,
              label3Name, label3Val, label4Name, label4Val, arrowImgV});
}

// Deletes only the parts without a superview, such as zdfVal after a fund layout; the others go
// with infoBarView and would otherwise be freed twice. A new part has to join this list too.
MinuteInfoBarEx::~MinuteInfoBarEx()
{
    m_operation = nullptr;
    for (View* part : std::initializer_list<View*>{BGImgV, arrowImgV, newPriceVal, zdfVal, label1Name, label2Name,
                                                   label3Name, label4Name, label1Val, label2Val, label3Val,
                                                   label4Val, pageUp, pageDown}) {
        if (!part->superview())
            delete part;
    }
}

Button* MinuteInfoBarEx::makePageButton(int tag, const QString& image)
{
    auto* button = new Button(Button::Type::Custom);
    button->setTag(tag);
    button->setImage(Gdip::getRetinaImage(image));
    button->setBackgroundColor(clearColor());
    button->setShowsTouchWhenHighlighted(true);
    button->addTarget(Control::TouchUpInside, [this](Control& sender) { pageBtnAction(static_cast<Button&>(sender)); });
    return button;
}

int MinuteInfoBarEx::fontHeight() const
{
    return UtilView::GetSysFontHeight2(fontsize());
}

void MinuteInfoBarEx::setPriceVal(const QString& text) { newPriceVal->setText(text); }
void MinuteInfoBarEx::setZDFVal(const QString& text) { zdfVal->setText(text); }
void MinuteInfoBarEx::setLabel1NameText(const QString& text) { label1Name->setText(text); }
void MinuteInfoBarEx::setLabel2NameText(const QString& text) { label2Name->setText(text); }
void MinuteInfoBarEx::setLabel3NameText(const QString& text) { label3Name->setText(text); }
void MinuteInfoBarEx::setLabel4NameText(const QString& text) { label4Name->setText(text); }
void MinuteInfoBarEx::setLabel1ValText(const QString& text) { label1Val->setText(text); }
void MinuteInfoBarEx::setLabel2ValText(const QString& text) { label2Val->setText(text); }
void MinuteInfoBarEx::setLabel3ValText(const QString& text) { label3Val->setText(text); }
void MinuteInfoBarEx::setLabel4ValText(const QString& text) { label4Val->setText(text); }
void MinuteInfoBarEx::setLabel1ValTextColor(const QColor& color) { label1Val->setTextColor(color); }
void MinuteInfoBarEx::setLabel2ValTextColor(const QColor& color) { label2Val->setTextColor(color); }
void MinuteInfoBarEx::setLabel3ValTextColor(const QColor& color) { label3Val->setTextColor(color); }
void MinuteInfoBarEx::setLabel4ValTextColor(const QColor& color) { label4Val->setTextColor(color); }

void MinuteInfoBarEx::setPriceBGImage(const Image& image)
{
    // Stored in its stretched form, so BGImg() returns that and not the image passed in.
    m_bgImg = image.isNull() ? image : image.stretchable(0, 0);
    BGImgV->setImage(m_bgImg);
}

void MinuteInfoBarEx::showPriceArrow(int kind)
{
    if (kind != 1 && kind != 2) {
        arrowImgV->setHidden(true);
        return;
    }
    // Sets the whole transform each time, so kind 1 after kind 2 stands upright again; hiding
    // leaves the last transform in place.
    arrowImgV->setTransform(kind == 2 ? QTransform().rotateRadians(M_PI) : QTransform());
    arrowImgV->setHidden(false);
}

void MinuteInfoBarEx::clearViewData()
{
    setPriceBGImage(Image::named(QStringLiteral("BG_Equal_H45.png")));
    showPriceArrow(0);
    // The value colours are not reset, so the next texts appear in the old ones unless the host
    // sets them too.
    for (Label* label : {newPriceVal, zdfVal, label1Val, label2Val, label3Val, label4Val, label2Name})
        label->setText(QString());
}

void MinuteInfoBarEx::pageBtnAction(Button& button)
{
    if (m_operation)
        m_operation->InfoBarBtnClick(&button);
}

// Has to be followed by addParts in the same drawing, as the removed parts live on without a
// superview. Before the first layout m_nameBackground is null and matches no part, so nothing is
// discarded.
ImageView* MinuteInfoBarEx::beginLayout(const RectF& rect)
{
    infoBarView->setFrame(rect);
    for (View* part : infoBarView->subviews()) {
        if (part == m_nameBackground)
            part->discard();
        else
            part->removeFromSuperview();
    }
    auto* nameBackground = new ImageView();
    nameBackground->setImage(stretched(QStringLiteral("BG_STKNAME_H45.png")));
    // The caller has to add this view to infoBarView: the destructor's list does not include it.
    m_nameBackground = nameBackground;
    return nameBackground;
}

void MinuteInfoBarEx::addParts(std::initializer_list<View*> parts)
{
    // Later parts lie over earlier ones, so the lists begin with the backgrounds.
    for (View* part : parts)
        infoBarView->addSubview(part);
}

void MinuteInfoBarEx::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    const qreal W = rect.width();
    const qreal H = rect.height();
    const int fh = fontHeight();
    ImageView* nameBackground = beginLayout(rect);

    BGImgV->setFrame(RectF(0, 0, kPriceBlockWidth, H + 1));
    nameBackground->setFrame(RectF(kPriceBlockWidth, 0, W, H));
    // With H = 45 and fh = 12 the price spans 0 to 33 and the change 31 to 43, so the two boxes
    // share 2 points.
    newPriceVal->setFrame(RectF(16, 0, 94, H - fh));
    zdfVal->setFrame(RectF(5, H - fh - 2, 105, fh));
    // The left button spans 103 to 143, across the price block's edge at 110; the right one runs
    // 11 points past W.
    pageUp->setFrame(RectF(103, 0, kPageButtonWidth, H));
    pageDown->setFrame(RectF(W - 29, 0, kPageButtonWidth, H));

    // Each row keeps 2 points from the middle: H = 45 and fh = 12 give tops at 8.5 and 24.5.
    const qreal rows[2] = {H / 2 - fh - 2, H / 2 + 2};
    Label* const pairs[4][2] = {{label1Name, label1Val}, {label2Name, label2Val},
                                {label3Name, label3Val}, {label4Name, label4Val}};
    for (int i = 0; i < 4; ++i) {
        // i / 2 picks the row and i % 2 the column: pair 4 (i = 3) is in the lower row, caption at
        // 131 + 88 = 219, value at 252.
        const qreal y = rows[i / 2];
        const qreal captionX = kPairX + (i % 2) * (kCaptionToValue + kValueToCaption);
        pairs[i][0]->setFrame(RectF(captionX, y, kCaptionWidth, fh));
        pairs[i][1]->setFrame(RectF(captionX + kCaptionToValue, y, kValueWidth, fh));
    }

    addParts({BGImgV, nameBackground, newPriceVal, zdfVal, pageUp, pageDown, label1Name, label1Val, label2Name,
              label2Val, label3Name, label3Val, label4Name, label4Val, arrowImgV});
    showPriceArrow(0);
}

FundMinuteInfoBarEx::FundMinuteInfoBarEx(const RectF& frame, ViewBaseController* controller)
    : MinuteInfoBarEx(frame, controller)
{
    // The base constructor has already built the labels in its own size 14, so the ones this bar
    // shows are given their fonts again.
    setFontsize(kFundFontSize);
    newPriceVal->setFont(Fonts::boldSystemFont(20));
    label3Name->setFont(Fonts::boldSystemFont(kFundFontSize));
    label4Name->setFont(Fonts::boldSystemFont(kFundFontSize));
    label3Val->setFont(Fonts::systemFont(kFundFontSize));
    label4Val->setFont(Fonts::systemFont(kFundFontSize));
}

// Leaves out zdfVal and pairs 1 and 2: beginLayout removes them and addParts does not return them,
// so their texts are kept but not shown.
void FundMinuteInfoBarEx::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    const qreal W = rect.width();
    const qreal H = rect.height();
    ImageView* nameBackground = beginLayout(rect);

    // The name background covers the price background here.
    BGImgV->setFrame(RectF(0, 0, 110, H + 1));
    nameBackground->setFrame(RectF(0, 0, W, H));
    newPriceVal->setFrame(RectF(5, 0, 80, H));
    newPriceVal->setTextAlignment(TextAlignment::Left);
    pageUp->setFrame(RectF(78, 0, 40, H));
    pageDown->setFrame(RectF(W - 31, 0, 40, H));
    // Whole points, so H = 45 gives 42. Each value starts where its caption ends: 109 to 149 to
    // 204, then 209 to 249 to 304.
    const qreal h = int(H - 3);
    label3Name->setFrame(RectF(109, 0, 40, h));
    label3Val->setFrame(RectF(149, 0, 55, h));
    label4Name->setFrame(RectF(209, 0, 40, h));
    label4Val->setFrame(RectF(249, 0, 55, h));

    addParts({BGImgV, nameBackground, newPriceVal, pageUp, pageDown, label3Name, label3Val, label4Name, label4Val,
              arrowImgV});
    showPriceArrow(0);
}
