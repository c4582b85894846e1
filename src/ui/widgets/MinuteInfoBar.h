#pragma once
// The older minute info bars, which fill themselves from the market
// engine's current quote: the price (MinuteInfoPriceLabel, with an arrow
// for the day's direction) on a price-coloured background, the change and
// the change in percent, and one or two buttons at the right end reported
// to the operation with their stored indexes.
//
// MinuteInfoBar is the stock bar with one button; StockMinuteInfoBar shows
// a second button and the percentage alone; FutureMinuteInfoBar and
// FutureMinuteFullScreenInfoBar colour by the futures rules;
// FundMinuteInfoBar shows the current fund's net value.
//
// The operation is not owned. Main thread only.

#include "platform/ui/Label.h"
#include "ui/shell/ViewBase.h"
#include "util/Color.h"

class Button;
class ImageView;
class SecurityDynamic;
class SecurityStatic;

class MinuteInfoBarOperation {
public:
    virtual ~MinuteInfoBarOperation() = default;
    virtual void InfoBarClick(Button* button, int buttonIndex, int button2Index) = 0;
};

// The price in bold 20-point white; with a change (nzf not 0) and a price
// other than "--", a white arrow 11 points wide (up for a rise, down for a
// fall) 4 points before it, arrow and text centred together.
class MinuteInfoPriceLabel : public Label {
public:
    static constexpr qreal kArrowWidth = 11;
    static constexpr qreal kArrowHeight = 12;
    static constexpr qreal kArrowGap = 4;

    explicit MinuteInfoPriceLabel(const RectF& frame = RectF());
    [[nodiscard]] int zfVal() const { return m_nzf; }
    void setZFVal(int nzf);
    // Where the arrow lands in the bounds (empty when none is drawn).
    [[nodiscard]] RectF arrowRect() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    int m_nzf = 0;
};

class MinuteInfoBar : public ViewBase {
public:
    static constexpr int kFontSize = 15;

    MinuteInfoBar(const RectF& frame, ViewBaseController* controller);

    void attach(MinuteInfoBarOperation* operation) { m_operation = operation; }
    void setBtnTitle(const QString& title, int btnIndex);
    void setBtn2Title(const QString& title, int btnIndex);
    void setBtnHidden(bool hidden);
    void setBtn2Hidden(bool hidden);

    // Greys the price background and empties the texts.
    void clearViewData() override;
    void responseSecurityDynamic() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void btnAction(Button& button);

    MinuteInfoPriceLabel* priceLabel;
    Label* zdLabel;
    Label* zfLabel;
    Button* BTN1;
    Button* BTN2;

protected:
    // Fills the labels from the engine's quote of the current security.
    virtual void applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData);
    // Lays out the change labels; the base shows both.
    virtual void layoutChange(const RectF& rect);
    void showQuote(const Color& priceBackground, const QString& price, const QString& zd, const Color& zdColor,
                   const QString& zf, const Color& zfColor);

    ImageView* m_background;
    View* m_divider;
    MinuteInfoBarOperation* m_operation = nullptr;
    int m_btnIndex = 0;
    int m_btn2Index = 0;
};

class StockMinuteInfoBar : public MinuteInfoBar {
public:
    StockMinuteInfoBar(const RectF& frame, ViewBaseController* controller);

protected:
    void layoutChange(const RectF& rect) override;
};

class FutureMinuteInfoBar : public MinuteInfoBar {
public:
    FutureMinuteInfoBar(const RectF& frame, ViewBaseController* controller);

protected:
    void applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData) override;
    void layoutChange(const RectF& rect) override;
};

class FutureMinuteFullScreenInfoBar : public MinuteInfoBar {
public:
    using MinuteInfoBar::MinuteInfoBar;

protected:
    void applyQuote(SecurityDynamic& dynamic, const SecurityStatic& staticData) override;
};

class FundMinuteInfoBar : public MinuteInfoBar {
public:
    FundMinuteInfoBar(const RectF& frame, ViewBaseController* controller);

    void responseSecurityDynamic() override {}
    void responseOpenFundTrend() override;

protected:
    // The fund bar shows no change.
    void layoutChange(const RectF& rect) override { Q_UNUSED(rect); }
};
