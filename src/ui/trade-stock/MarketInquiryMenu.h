#pragma once
// MarketInquiryMenu: the menu of one intention quote (trading screen 82,
// "意向行情查询"). "查询" opens the intention-quote query form (screen 83)
// for the quote's code; "成交", offered when the quote has an operable
// type or is a fixed-price quote (business "66", "67"), opens the
// deal-confirmation form (screen 27) as a buy or a sell with the quote's
// code, seat and agreement number.
//
// The screen manager presets the quote on every push
// (switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2).
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

class MarketInquiryMenu : public MenuTableController {
public:
    static constexpr int kSlot = tradeslot::kMarketInquiryMenu;

    MarketInquiryMenu();

    void setSecuritiesCode(const QVariant& code) override { m_securitiesCode = code; }
    void setSeatCode(const QString& code) override { m_seatCode = code; }
    void setPromiseCode(const QString& code) override { m_promiseCode = code; }
    void setType(const QVariant& type) override { m_type = type; }
    void setType2(const QVariant& type) override { m_type2 = type; }

    // The row's action ("查询" or "成交").
    void MarketInquiryMenuEnter(int row);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    QVariant m_securitiesCode;
    QString m_seatCode;
    QString m_promiseCode;
    QVariant m_type;
    QVariant m_type2;
};
