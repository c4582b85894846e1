#pragma once
// Reply rows of the risk questionnaire and risk levels, the customer
// information, the trading-permission signing status, and WTTableList, the
// shared row of the repurchase, wealth-product, cash-product and
// e-agreement lists. These rows are filled the same way with or without a
// column configuration. The row shape is described in TradeRows.h.

#include "trade/core/TradeRows.h"

#include <QtCore/QStringList>

// One question of a risk questionnaire: replies 12077 (fund risk test) and
// 12185 (risk questionnaire), JJTEST12076. Option k (1..10) has its text in
// tag 1360 + k and its value in tag 1370 + k.
#define QNV_JJ_TEST_LIST(F, N)                                                                    \
    F(1360) F(1381) N(1361) N(1371) N(1362) N(1372) N(1363) N(1373) N(1364) N(1374) N(1365) \
    N(1375) N(1366) N(1376) N(1367) N(1377) N(1368) N(1378) N(1369) N(1379) N(1370) N(1380)
struct JJTestList {
    static constexpr int kMaxOptions = 10;

    QNV_ROW_TYPED(QNV_JJ_TEST_LIST)
    QStringList TestTitle;  // texts of options 1..n, n = str1381
    QStringList TestValue;  // values of options 1..n (12077 only)

    [[nodiscard]] const QStringList& getTitle() const { return TestTitle; }
    [[nodiscard]] const QStringList& getValue() const { return TestValue; }
    void setTestTitle(const QStringList& value) { TestTitle = value; }
    void setTestValue(const QStringList& value) { TestValue = value; }

    // Rebuilds TestTitle (and, with values, TestValue) from the option
    // fields: n = str1381 as a number, held to 0..10 (a count that is no
    // number gives no options); an option the record lacks is an empty text.
    // withValues is false for 12185, whose records carry no values.
    void buildOptionLists(bool withValues);

    bool operator==(const JJTestList&) const = default;
};

// One risk type of the risk-type table: reply 12079, JJBZ12078.
#define QNV_JJBZ_LIST(F, N) F(1322) F(1336) F(1354) F(1355)
struct JJBZList {
    QNV_ROW_TYPED(QNV_JJBZ_LIST)

    // Whether the customer's risk code is this type: both read as integers.
    [[nodiscard]] bool matchesRiskCode(const QString& code) const;
    // "得分区间--<name>:<lowest>-<highest>" and a line break.
    [[nodiscard]] QString scoreRangeText() const;

    bool operator==(const JJBZList&) const = default;
};

// The customer's risk level: reply 12283, SDXInfo12282 (readers use row 0).
// str1337 is the expiry date of the assessment.
#define QNV_SDX_INFO_LIST(F, N) F(1018) F(1322) F(1336) F(1337) F(1580) F(1351)
struct SDXInfoList {
    QNV_ROW_TYPED(QNV_SDX_INFO_LIST)

    // "当前用户风险等级：<1322>级,<1336>".
    [[nodiscard]] QString riskLevelText() const;
    // "风险评测到期日为<1337>,".
    [[nodiscard]] QString expiryDateText() const;

    bool operator==(const SDXInfoList&) const = default;
};

// The customer's personal information: reply 12365, ClientInfo12364. The
// screen fills name (1018), customer number (1016), identity-card number
// (1183, shown masked) and mobile number (1024), each only when non-empty.
#define QNV_CLIENT_INFO(F, N) \
    N(1018) N(1016) N(1183) N(1185) N(1182) N(1853) N(1024) N(3147) N(2002) N(1025)
struct CLientInfo {
    QNV_ROW_TYPED(QNV_CLIENT_INFO)
    bool operator==(const CLientInfo&) const = default;
};

// One permission and its signing status: reply 12477, ARRAY12476. str1863
// is "1" when the permission is open; str1208 the confirmation text shown
// before opening or cancelling it (none when empty); str1019 the
// shareholder account shown in the row.
#define QNV_LIST12476(F, N) N(1925) N(1863) N(1208) N(1021) N(1019)
struct List12476 {
    QNV_ROW_TYPED(QNV_LIST12476)
    [[nodiscard]] bool isOpen() const { return str1863 == u"1"; }
    bool operator==(const List12476&) const = default;
};

// The shared row of 11925 (type 3) fund companies, the repurchase lists
// (12191 .. 12419), the cash products (12301, 12315, 12319), the wealth
// products (12375, 12455), the e-agreements (12377, 12383) and 12521. Every
// parser fills the generic lists; 12377 also the typed fields.
//
// In e-agreement rows str1819 is the signing status ("0" not signed) and
// str1021 the account types the agreement covers, separated by 0x02.
#define QNV_WT_TABLE_LIST(F, N) F(1862) F(1863) N(1043) F(1864) F(1865) F(1819) F(1866) F(1021) F(1800)
struct WTTableList : ListNormal {
    // What the agreement screen answers instead of signing again.
    static constexpr char16_t kAlreadySignedText[] = u"您已签署，无需重复签署";

    QNV_ROW_TYPED(QNV_WT_TABLE_LIST)
    // The agreement groups of 1867 (12377): up to four texts each.
    QList<QStringList> list;

    // Any status but "0" counts as signed.
    [[nodiscard]] bool isAgreementSigned() const { return str1819 != u"0"; }
    // The account-type codes of str1021.
    [[nodiscard]] QStringList agreementAccountTypes() const;

    bool operator==(const WTTableList&) const = default;
};
