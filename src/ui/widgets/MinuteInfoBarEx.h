#pragma once
// The strip above a security's minute chart: at the left the latest price in
// large type over its change, on a price background (up, down or equal)
// with an arrow; in the middle two rows of caption/value pairs; at both ends
// a page button that moves to the previous or next security of the list the
// detail screen was opened from.
//
// MinuteInfoBarEx serves the stock detail screen, FundMinuteInfoBarEx the
// fund detail screen (the price alone at the left, pairs 3 and 4 on one
// line). The bars only show what their host sets; they read no market data.
// Page button taps go to the host (InfoBarExOperation) with the button: tag
// 0 is the left button (pageUp), 1 the right one (pageDown).
//
// The bar lays itself out when drawn, from the labels and images it holds;
// every drawing ends by hiding the arrow, so the host shows it again
// (showPriceArrow) after each redraw.
//
// The operation is not owned. Main thread only.

#include "platform/ui/Image.h"
#include "ui/shell/ViewBase.h"

#include <QtCore/QPointer>

class Button;
class ImageView;
class Label;

class InfoBarExOperation {
public:
    virtual ~InfoBarExOperation() = default;
    virtual void InfoBarBtnClick(Button* button) = 0;
};

class MinuteInfoBarEx : public ViewBase {
public:
    static constexpr int kFontSize = 14;
    static constexpr int kPageUpTag = 0;
    static constexpr int kPageDownTag = 1;

    MinuteInfoBarEx(const RectF& frame, ViewBaseController* controller);
    ~MinuteInfoBarEx() override;

    void attach(InfoBarExOperation* operation) { m_operation = operation; }
    [[nodiscard]] InfoBarExOperation* barOperation() const { return m_operation; }

    void setPriceVal(const QString& text);
    void setZDFVal(const QString& text);
    void setLabel1NameText(const QString& text);
    void setLabel2NameText(const QString& text);
    void setLabel3NameText(const QString& text);
    void setLabel4NameText(const QString& text);
    void setLabel1ValText(const QString& text);
    void setLabel2ValText(const QString& text);
    void setLabel3ValText(const QString& text);
    void setLabel4ValText(const QString& text);
    void setLabel1ValTextColor(const QColor& color);
    void setLabel2ValTextColor(const QColor& color);
    void setLabel3ValTextColor(const QColor& color);
    void setLabel4ValTextColor(const QColor& color);

    // Shown stretched at once; a null image shows no background.
    void setPriceBGImage(const Image& image);
    [[nodiscard]] Image BGImg() const { return m_bgImg; }
    // 1: the arrow upright; 2: turned by pi; anything else hides it.
    void showPriceArrow(int kind);

    // Equal-price background, no arrow, no price, change, values, nor the
    // caption of pair 2 (the other captions stay).
    void clearViewData() override;
    void pageBtnAction(Button& button);

    void drawRect(GraphicsContext& context, const RectF& rect) override;

    // The bar's parts, for its host and its tests.
    View* infoBarView;
    ImageView* BGImgV;
    ImageView* arrowImgV;
    Label* newPriceVal;
    Label* zdfVal;
    Label* label1Name;
    Label* label2Name;
    Label* label3Name;
    Label* label4Name;
    Label* label1Val;
    Label* label2Val;
    Label* label3Val;
    Label* label4Val;
    Button* pageUp;
    Button* pageDown;

protected:
    // The font height the layout works with (x-height + cap height of the
    // system font of fontsize).
    [[nodiscard]] int fontHeight() const;
    // Takes every part out of infoBarView and drops the name background of
    // the last layout; returns the new name background (not yet placed).
    ImageView* beginLayout(const RectF& rect);
    void addParts(std::initializer_list<View*> parts);

private:
    [[nodiscard]] Button* makePageButton(int tag, const QString& image);

    Image m_bgImg;
    QPointer<ImageView> m_nameBackground;
    InfoBarExOperation* m_operation = nullptr;
};

class FundMinuteInfoBarEx : public MinuteInfoBarEx {
public:
    static constexpr int kFundFontSize = 15;

    FundMinuteInfoBarEx(const RectF& frame, ViewBaseController* controller);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
};
