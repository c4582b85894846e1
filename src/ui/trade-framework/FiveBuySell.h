#pragma once
// The five-level bid/ask panels of the order forms. They show exactly the
// texts their owner writes (prices and volumes of the five best bids and
// asks, from the order-form quote record) and report a tapped price's text
// to their delegate; they hold no market data and make no requests.
//
//   FiveBuySell     horizontal: 买一..买五 on the left, 卖一..卖五 on the
//                   right, rows of 30 points, on the quote panel's dark
//                   slate gradient with corners of 5
//   NewFiveBuySell  vertical: 卖五 down to 卖一, a thin line, 买一 down to
//                   买五, rows of 21 points, on flat dark grey with corners
//                   of 2 and a light grey border
//
// Each price label has an invisible button over it: buy level i is tag i
// (1..5), sell level i is tag 10 + i (11..15). Labels are white and shrink
// their text to fit; the owner colours the prices. The desktop's Tab stops
// on the buttons of the prices shown only (Enter then takes the price into
// the form); a click on an empty one still reports its empty text.
//
// Main thread only; the delegate is not owned.

#include "ui/trade-framework/GradientView.h"

#include <array>

class Button;
class FiveBuySellPanel;
class Label;

class FiveBuySellDelegate {
public:
    virtual ~FiveBuySellDelegate() = default;
    // The panel tapped and the price text (sent as it stands, "" included).
    virtual void setValue(FiveBuySellPanel& panel, const QString& price) = 0;
};

// What both panels share: the labels and buttons of the ten levels, their
// setters and the tap report.
class FiveBuySellPanel : public GradientView {
public:
    [[nodiscard]] FiveBuySellDelegate* delegate() const { return m_delegate; }
    void setDelegate(FiveBuySellDelegate* delegate) { m_delegate = delegate; }

    // Level 1..5; nothing for another level.
    void setBuyPrice(int level, const QString& text);
    void setBuyVolume(int level, const QString& text);
    void setSellPrice(int level, const QString& text);
    void setSellVolume(int level, const QString& text);
    void setBuyColor(int level, const QColor& color);
    void setSellColor(int level, const QColor& color);

    void setBuyPrice1(const QString& t) { setBuyPrice(1, t); }
    void setBuyPrice2(const QString& t) { setBuyPrice(2, t); }
    void setBuyPrice3(const QString& t) { setBuyPrice(3, t); }
    void setBuyPrice4(const QString& t) { setBuyPrice(4, t); }
    void setBuyPrice5(const QString& t) { setBuyPrice(5, t); }
    void setBuyVolume1(const QString& t) { setBuyVolume(1, t); }
    void setBuyVolume2(const QString& t) { setBuyVolume(2, t); }
    void setBuyVolume3(const QString& t) { setBuyVolume(3, t); }
    void setBuyVolume4(const QString& t) { setBuyVolume(4, t); }
    void setBuyVolume5(const QString& t) { setBuyVolume(5, t); }
    void setSellPrice1(const QString& t) { setSellPrice(1, t); }
    void setSellPrice2(const QString& t) { setSellPrice(2, t); }
    void setSellPrice3(const QString& t) { setSellPrice(3, t); }
    void setSellPrice4(const QString& t) { setSellPrice(4, t); }
    void setSellPrice5(const QString& t) { setSellPrice(5, t); }
    void setSellVolume1(const QString& t) { setSellVolume(1, t); }
    void setSellVolume2(const QString& t) { setSellVolume(2, t); }
    void setSellVolume3(const QString& t) { setSellVolume(3, t); }
    void setSellVolume4(const QString& t) { setSellVolume(4, t); }
    void setSellVolume5(const QString& t) { setSellVolume(5, t); }
    void setBuy1Color(const QColor& c) { setBuyColor(1, c); }
    void setBuy2Color(const QColor& c) { setBuyColor(2, c); }
    void setBuy3Color(const QColor& c) { setBuyColor(3, c); }
    void setBuy4Color(const QColor& c) { setBuyColor(4, c); }
    void setBuy5Color(const QColor& c) { setBuyColor(5, c); }
    void setSell1Color(const QColor& c) { setSellColor(1, c); }
    void setSell2Color(const QColor& c) { setSellColor(2, c); }
    void setSell3Color(const QColor& c) { setSellColor(3, c); }
    void setSell4Color(const QColor& c) { setSellColor(4, c); }
    void setSell5Color(const QColor& c) { setSellColor(5, c); }

    // The action of every price button: reports the price of its level.
    void setPrice(Button& sender);

    // Level 1..5 (nullptr otherwise).
    [[nodiscard]] Label* lbBuyPrice(int level) const;
    [[nodiscard]] Label* lbBuyVolume(int level) const;
    [[nodiscard]] Label* lbSellPrice(int level) const;
    [[nodiscard]] Label* lbSellVolume(int level) const;
    [[nodiscard]] Button* btnBuyPrice(int level) const;
    [[nodiscard]] Button* btnSellPrice(int level) const;

protected:
    struct Columns {
        qreal titleX, titleW, priceX, priceW, volumeX, volumeW, rowHeight;
        int fontSize;
    };
    explicit FiveBuySellPanel(const RectF& frame);
    // One row: title, price label, price button, volume label.
    void addLevel(bool buy, int level, qreal y, const Columns& columns);

private:
    struct Level {
        Label* price = nullptr;
        Label* volume = nullptr;
        Button* button = nullptr;
    };
    std::array<Level, 5> m_buy;
    std::array<Level, 5> m_sell;
    FiveBuySellDelegate* m_delegate = nullptr;
};

class FiveBuySell : public FiveBuySellPanel {
public:
    explicit FiveBuySell(const RectF& frame);
};

// The narrow book that stands beside a form's fields (the option order
// form's): Tab reaches its prices after the form's own stops.
class NewFiveBuySell : public FiveBuySellPanel {
public:
    explicit NewFiveBuySell(const RectF& frame);
    [[nodiscard]] View* separator() const { return m_separator; }

private:
    View* m_separator = nullptr;
};
