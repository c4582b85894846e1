#pragma once
// Reply rows of the stock account (funds, cancellable orders, orders, deals,
// holdings, new-share allotments, share-transfer quotes, funds flow), of the
// stock-option queries that share them, and of the collateral-transfer
// login. The row shape is described in TradeRows.h.
//
// Tags the screens name: 1019 shareholder account, 1021 account (market)
// type, 1026 business code, 1027 order type, 1028 currency, 1036 security
// code, 1037 security name, 1040 order quantity, 1041 price, 1042 contract
// number, 1043 order status, 1059 seat code, 1347 agreement number, 1382
// operable type.

#include "trade/core/TradeRows.h"

// 11105 funds of the stock account (ZCCX11104).
#define QNV_CAPITAL_TABLE_LIST(F, N) F(1028) F(1077) F(1078) F(1065) F(1087)
struct CapitalTableList : ListNormal {
    QNV_ROW_TYPED(QNV_CAPITAL_TABLE_LIST)
    bool operator==(const CapitalTableList&) const = default;
};

// 12579 funds of the stock-option account (GGQQZCCX12578).
#define QNV_GGQQ_CAPITAL_TABLE_LIST(F, N) F(1028) F(1642) F(1078) F(1474) F(1077) F(1834)
struct GGQQCapitalTableList : ListNormal {
    QNV_ROW_TYPED(QNV_GGQQ_CAPITAL_TABLE_LIST)
    bool operator==(const GGQQCapitalTableList&) const = default;
};

// 11133 cancellable orders (JYCD11132), 12617 bank-wealth cancellable orders
// (JYCD12616), 12575 stock-option cancellable orders (GGQQJYCD12574).
#define QNV_CANCEL_TABLE_LIST(F, N) \
    F(1037) F(1040) F(1041) F(1026) F(1039) F(1036) F(1042) F(1019) F(1003) F(1021) F(1800)
struct CancelTableList : ListNormal {
    QNV_ROW_TYPED(QNV_CANCEL_TABLE_LIST)
    bool operator==(const CancelTableList&) const = default;
};

// 11135, 12345, 12427 today's orders; 12615 bank-wealth today's orders.
#define QNV_ENTRUST_TABLE_LIST(F, N) \
    F(1037) F(1043) F(1040) F(1041) F(1026) F(1039) F(1047) F(1048) F(1036) F(1042)
struct EntrustTableList : ListNormal {
    QNV_ROW_TYPED(QNV_ENTRUST_TABLE_LIST)
    bool operator==(const EntrustTableList&) const = default;
};

// 11141 today's deals; 12573, 12577 stock-option orders and deals; 12605
// bank-wealth products; 12625 bank-wealth today's deals.
#define QNV_BARGAIN_TABLE_LIST(F, N) F(1037) F(1294) F(1047) F(1048) F(1026) F(1046) F(1036) F(1027)
struct BargainTableList : ListNormal {
    QNV_ROW_TYPED(QNV_BARGAIN_TABLE_LIST)
    bool operator==(const BargainTableList&) const = default;
};

// 11143 history deals; 12591 stock-option history deals.
#define QNV_BARGAIN_TABLE_H_LIST(F, N) F(1037) F(1047) F(1048) F(1026) F(1045) F(1046) F(1036)
struct BargainTableHList : ListNormal {
    QNV_ROW_TYPED(QNV_BARGAIN_TABLE_H_LIST)
    bool operator==(const BargainTableHList&) const = default;
};

// 11147 holdings (CGMX11146); 12581 stock-option holdings (CGMX12580).
#define QNV_HOLDING_TABLE_LIST(F, N) F(1037) F(1060) F(1061) F(1181) F(1062) F(1064) F(1320) F(1036)
struct HoldingTableList : ListNormal {
    QNV_ROW_TYPED(QNV_HOLDING_TABLE_LIST)
    bool operator==(const HoldingTableList&) const = default;
};

// 11149 new-share allotment numbers; 12511 credit-account allotment numbers;
// 12523 credit-account lottery wins.
#define QNV_LUCKY_TABLE_LIST(F, N) F(1037) F(1057) F(1058) F(1056) F(1036)
struct LuckyTableList : ListNormal {
    QNV_ROW_TYPED(QNV_LUCKY_TABLE_LIST)
    bool operator==(const LuckyTableList&) const = default;
};

// 12075 share-transfer intention quotes; 12097 history fund-allocation flow;
// 12243 margin contracts; 12453 vote query. In share-transfer quotes the
// order types 64 to 69 are intention buy/sell, fixed-price buy/sell and
// deal-confirmation buy/sell.
#define QNV_MARKET_INQUIRY_LIST(F, N)                                                            \
    F(1346) F(1036) F(1037) F(1040) F(1041) F(1026) F(1027) F(1059) F(1018) F(1024) F(1248) \
    F(1347) F(1348) F(1382)
struct MarketInquiryList : ListNormal {
    QNV_ROW_TYPED(QNV_MARKET_INQUIRY_LIST)
    bool operator==(const MarketInquiryList&) const = default;
};

// 11151 funds flow by date range (ZJLS11150).
#define QNV_CHECKING_TABLE_LIST(F, N) F(1045) F(1047) F(1083) F(1080) F(1081)
struct CheckingTableList : ListNormal {
    QNV_ROW_TYPED(QNV_CHECKING_TABLE_LIST)
    bool operator==(const CheckingTableList&) const = default;
};

// 12235 collateral-transfer login: one account of the collateral account
// (LIST12234). Always typed, no generic lists.
//
// str1030 is the collateral account's password (the collateral-transfer
// login screen writes it into every row): a secret. Never log it; whoever
// keeps these rows calls wipePassword when the session ends.
#define QNV_ITEM12234(F, N) F(1019) F(1021) F(1016) F(1059) F(1005) F(1030) F(1394)
struct ITEM12234 {
    QNV_ROW_TYPED(QNV_ITEM12234)
    // Overwrites the password's characters, then empties it.
    void wipePassword();
    bool operator==(const ITEM12234&) const = default;
};

// 12595 shareholder accounts with their seat numbers (LIST12594). Always
// typed, no generic lists.
#define QNV_ITEM12594(F, N) F(1019) F(1059) F(1021)
struct ITEM12594 {
    QNV_ROW_TYPED(QNV_ITEM12594)
    bool operator==(const ITEM12594&) const = default;
};
