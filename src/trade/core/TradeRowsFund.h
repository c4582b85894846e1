#pragma once
// Reply rows of the open-end fund queries, the bank-securities transfer
// queries, fund pooling and the cash-management products. The row shape is
// described in TradeRows.h.
//
// Tags the screens name: 1017 fund account, 1027 order type, 1028 currency,
// 1038 declaration time, 1042 contract number, 1043 order status, 1045
// application date, 1078 available funds, 1089 fund company, 1090 fund or
// product code, 1091 fund or product name, 1092 fund shares, 1093 order
// amount, 1094 net asset value, 1111 order shares, 1112 traded shares, 1115
// fund company code, 1123 fund status, 1186 bank id, 1187 bank name, 1192
// transfer amount, 1193 transfer direction, 1287 appointment date.

#include "trade/core/TradeRows.h"

#include <QtCore/QList>

#include <utility>

// One column of a list shown without a column configuration: the tag whose
// typed field fills it and its title.
struct WTFixedColumn {
    int tag = 0;
    QString title;
    bool operator==(const WTFixedColumn&) const = default;
};

// 11927 opened fund accounts (KHCX11926).
#define QNV_FUND_OPEN_TABLE_LIST(F, N) F(1089) F(1114) F(1020) F(1288)
struct FundOpenTableList : ListNormal {
    QNV_ROW_TYPED(QNV_FUND_OPEN_TABLE_LIST)
    bool operator==(const FundOpenTableList&) const = default;
};

// 11909 fund orders by date range, also the fund cancel list (JJDR11908).
// The fund cancel sends 1090, 1042, 1038 and 1800 of the chosen row.
#define QNV_FUND_ENTRUST_TABLE_LIST(F, N)                                                         \
    F(1091) F(1043) F(1111) F(1093) F(1283) F(1038) F(1042) F(1090) F(1115) F(1114) F(1282) \
    F(1027) F(1800)
struct FundEntrustTableList : ListNormal {
    QNV_ROW_TYPED(QNV_FUND_ENTRUST_TABLE_LIST)
    // The fund list's own columns: 基金名称, 委托状态, 委托份额, 委托金额,
    // 委托类别, 申报时间, 合同号, 基金代码.
    [[nodiscard]] static QList<WTFixedColumn> fixedColumns();
    bool operator==(const FundEntrustTableList&) const = default;
};

// 11913 fund history deals (JJCJ11912).
#define QNV_FUND_BARGAIN_TABLE_LIST(F, N) F(1091) F(1045) F(1112) F(1027) F(1287) F(1090)
struct FundBargainTableList : ListNormal {
    QNV_ROW_TYPED(QNV_FUND_BARGAIN_TABLE_LIST)
    // 基金名称, 申请日期, 成交份额, 委托类别, 预约日期, 基金代码.
    [[nodiscard]] static QList<WTFixedColumn> fixedColumns();
    bool operator==(const FundBargainTableList&) const = default;
};

// 11907 fund share holdings (FUHO11906); 12611 bank-wealth shares (FECX12610).
#define QNV_FUND_HOLDING_TABLE_LIST(F, N) F(1091) F(1092) F(1098) F(1065) F(1123) F(1090)
struct FundHoldingTableList : ListNormal {
    QNV_ROW_TYPED(QNV_FUND_HOLDING_TABLE_LIST)
    bool operator==(const FundHoldingTableList&) const = default;
};

// 11917 fund information (JJXX11917).
#define QNV_FUND_MESSAGE_TABLE_LIST(F, N)                                                         \
    F(1091) F(1094) F(1089) F(1115) F(1123) F(1090) F(1336) F(1043) F(1414) F(1255) F(1256) \
    F(1338)
struct FundMessageTableList : ListNormal {
    QNV_ROW_TYPED(QNV_FUND_MESSAGE_TABLE_LIST)
    // 基金名称, 基金净值, 基金公司, 基金公司代码, 基金状态, 基金代码.
    [[nodiscard]] static QList<WTFixedColumn> fixedColumns();
    bool operator==(const FundMessageTableList&) const = default;
};

// 11925 fund companies when the request's type is 1 (JJHQ11925). Always
// typed, no generic lists.
#define QNV_FUND_MARKET_TABLE_LIST(F, N) F(1115) F(1089)
struct FundMarketTableList {
    QNV_ROW_TYPED(QNV_FUND_MARKET_TABLE_LIST)
    bool operator==(const FundMarketTableList&) const = default;
};

// 11125 bank-securities transfer records (ZZCX11124); 12635 transfer records
// of the second trading system (ZZCX12634).
#define QNV_TRANSFER_TABLE_LIST(F, N) \
    F(1042) F(1028) F(1193) F(1192) F(1274) F(1195) F(1196) F(1191) F(1187) F(1083)
struct TransferTableList : ListNormal {
    QNV_ROW_TYPED(QNV_TRANSFER_TABLE_LIST)
    bool operator==(const TransferTableList&) const = default;
};

// 11131 banks bound to the account (CXBA11130). Always typed, no generic lists.
#define QNV_TRANSFER_LIST(F, N) F(1186) F(1187) F(1303)
struct TransferList {
    QNV_ROW_TYPED(QNV_TRANSFER_LIST)
    bool operator==(const TransferList&) const = default;
};

// 12093 fund accounts of the customer for pooling and allocation (ZJDB12093);
// filled typed and generic at once. These fields are spelled with a capital
// S and their getters have no String suffix.
#define QNV_FUNDS_FLITTING_LIST(F, N) F(1017) F(1028) F(1078) F(1187) F(1415) F(1079)
#define QNV_ROW_FIELD_CAPITAL(tag)                                       \
    QString Str##tag;                                                    \
    [[nodiscard]] const QString& get##tag() const { return Str##tag; } \
    void setStr##tag(const QString& value) { Str##tag = value; }
#define QNV_ROW_CASE_CAPITAL(tag) \
    case tag:                     \
        return &Str##tag;
struct FundsFlittingList : ListNormal {
    QNV_FUNDS_FLITTING_LIST(QNV_ROW_FIELD_CAPITAL, QNV_ROW_FIELD_CAPITAL)
    QNV_ROW_TYPED_ACCESS(QNV_FUNDS_FLITTING_LIST, QNV_ROW_CASE_CAPITAL)
    // The account as the pooling screens show it: bank name, then the fund
    // account in parentheses ("%@(%@)" of 1187 and 1017).
    [[nodiscard]] QString accountText() const;
    bool operator==(const FundsFlittingList&) const = default;
};

// 12295 cash-management products (ARRAY12294); filled typed and generic at
// once. No typed getters: the opening screen reads str1090 and str1115.
#define QNV_CQT_PRODUCT_INQUERY(F, N) N(1042) N(1115) N(1090) N(1091)
struct CQTProductInquery : ListNormal {
    QNV_ROW_TYPED(QNV_CQT_PRODUCT_INQUERY)
    bool operator==(const CQTProductInquery&) const = default;
};
