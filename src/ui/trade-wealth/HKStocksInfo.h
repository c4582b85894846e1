#pragma once
// HKStocksInfo: the quote panel under the HK-connect order form. Four rows
// of 30 points in two halves: the latest price with its arrow, the change
// and change percent against the previous close, ask 1 and bid 1 with
// their volumes, the price step, the exchange rate of the form's side, the
// board lot and the HK-connect quota left. The form hands it each quote
// record (tag -> value) and each price step; a label whose tag the record
// lacks keeps its text.
//
// Up and down are decided on exact decimals: above the previous close red,
// below green, equal white, in the panel's own colours (a lighter red on a
// darker slate than the form's, so that every figure stays readable).
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/trade-framework/GradientView.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>

class ImageView;

// The form's side of the panel (a protocol without methods).
class HKStocksInfoDelegate {
public:
    virtual ~HKStocksInfoDelegate() = default;
};

class HKStocksInfo : public GradientView {
public:
    explicit HKStocksInfo(const RectF& frame);

    [[nodiscard]] HKStocksInfoDelegate* delegate() const { return m_delegate; }
    void setDelegate(HKStocksInfoDelegate* delegate) { m_delegate = delegate; }

    // Fills the labels from a quote record; buy: the form's buy side (the
    // rate of buying).
    void setHKStocksInfo(const QMap<QString, QString>& record, bool isBuy);
    // The step as given, "--" when its value is 0.
    void setMinPriceChange(const QString& step);
    void clearAllData();

    // The rate tag of a side: 6024 buying, 6025 selling, swapped when the
    // record's 6068 reads 1.
    [[nodiscard]] static QString rateTag(const QMap<QString, QString>& record, bool isBuy);
    // "￥%0.2f", "￥%0.2f万" or "￥%0.4f亿" of the quota text.
    [[nodiscard]] static QString quotaText(const QString& quota);

    [[nodiscard]] Label* priceLab() const { return m_PriceLab; }
    [[nodiscard]] Label* addPrice() const { return m_addPrice; }
    [[nodiscard]] Label* addPricePersent() const { return m_addPricePersent; }
    [[nodiscard]] Label* priceSell1Lab() const { return m_PriceSell1Lab; }
    [[nodiscard]] Label* accountSell1Lab() const { return m_accountSell1Lab; }
    [[nodiscard]] Label* priceBuy1Lab() const { return m_PriceBuy1Lab; }
    [[nodiscard]] Label* accountBuy1Lab() const { return m_accountBuy1Lab; }
    [[nodiscard]] Label* minPriceChangeLab() const { return m_minPriceChangeLab; }
    [[nodiscard]] Label* hdkLab() const { return m_hdkLab; }
    [[nodiscard]] Label* perStocksAccountLab() const { return m_perStocksAccountLab; }
    [[nodiscard]] Label* remainderFundLab() const { return m_remainderFundLab; }
    [[nodiscard]] ImageView* arrow() const { return m_arrow; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    [[nodiscard]] QList<Label*> valueLabels() const;

    HKStocksInfoDelegate* m_delegate = nullptr;
    ImageView* m_arrow = nullptr;  // a subview
    QPointer<Label> m_PriceLab;
    QPointer<Label> m_addPrice;
    QPointer<Label> m_addPricePersent;
    QPointer<Label> m_PriceSell1Lab;
    QPointer<Label> m_accountSell1Lab;
    QPointer<Label> m_PriceBuy1Lab;
    QPointer<Label> m_accountBuy1Lab;
    QPointer<Label> m_minPriceChangeLab;
    QPointer<Label> m_hdkLab;
    QPointer<Label> m_perStocksAccountLab;
    QPointer<Label> m_remainderFundLab;
};
