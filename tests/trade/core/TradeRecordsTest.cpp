// Records of the trading side: brokers and saved mobile users, reply rows
// in their typed and generic forms, and the build configuration shipped in
// the bundle.
#include "trade/core/MobileAccountList.h"
#include "trade/core/QSList.h"
#include "trade/core/TradeRows.h"
#include "trade/core/TradeRowsFund.h"
#include "trade/core/TradeRowsRisk.h"
#include "trade/core/TradeRowsStock.h"
#include "trade/core/WTConfigLoader.h"

#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// --- brokers and mobile users ------------------------------------------------------------

TEST(BrokerRecordsTest, GettersAndSettersNameTheFields)
{
    QSList broker;
    EXPECT_TRUE(broker.getProperty().isEmpty());  // empty lists, never absent
    EXPECT_TRUE(broker.getAddress().isEmpty());
    // isNull is stricter than isEmpty: a name that was never set can be told apart from one that
    // was set to an empty text.
    EXPECT_TRUE(broker.getName().isNull());

    broker.setName(QStringLiteral("朔衡证券"));
    broker.setLetter(QStringLiteral("S"));
    QSPropertyLIST property;
    property.setKey(QStringLiteral("4"));
    property.setValue(QStringLiteral("2"));
    QSAddressLIST address;
    // The parts of an address are held as texts, the port included; portNumber turns the port into
    // a number when one is needed, as PortsReadUnsigned checks.
    address.setAddress(QStringLiteral("trade.example.com"));
    address.setPort(QStringLiteral("7708"));
    address.setOperator(QStringLiteral("1"));
    address.setAddType(QStringLiteral("2"));
    broker.setProperty({property});
    broker.setAddress({address});

    EXPECT_EQ(broker.getName(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(broker.getLetter(), QStringLiteral("S"));
    ASSERT_EQ(broker.getProperty().size(), 1);
    EXPECT_EQ(broker.getProperty().at(0).getKey(), QStringLiteral("4"));
    EXPECT_EQ(broker.getProperty().at(0).getValue(), QStringLiteral("2"));
    ASSERT_EQ(broker.getAddress().size(), 1);
    // This is a reference into the list's storage, not a copy. It holds only while the broker
    // keeps that list; replacing the addresses before the checks below could leave it dangling.
    const QSAddressLIST& held = broker.getAddress().at(0);
    EXPECT_EQ(held.getAddress(), QStringLiteral("trade.example.com"));
    EXPECT_EQ(held.getPort(), QStringLiteral("7708"));
    EXPECT_EQ(held.getOperator(), QStringLiteral("1"));
    EXPECT_EQ(held.getAddType(), QStringLiteral("2"));

    MobileAccountList user;
    user.setMobile(QStringLiteral("13800138000"));
    user.setPassword(QStringLiteral("secret"));
    user.setQsname(QStringLiteral("朔衡证券"));
    user.setCxname(QStringLiteral("朔衡证券手机版"));
    EXPECT_EQ(user.getmobile(), QStringLiteral("13800138000"));
    EXPECT_EQ(user.getpassword(), QStringLiteral("secret"));
    EXPECT_EQ(user.getqsname(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(user.cxname, QStringLiteral("朔衡证券手机版"));
    // With its texts filled in the user counts as verified. The opposite case is in
    // MobileUsersLineUpWithTheBrokers, where an entry made up for a broker without a saved user
    // has an empty mobile and password and does not.
    EXPECT_TRUE(user.isVerified());
}

// portNumber accepts a decimal text from -32768 to 65535 and folds the negative half onto the
// upper ports by adding 65536: -25536 gives 40000, -1 gives 65535 and -32768 gives 32768. One step
// beyond either end, an empty text or trailing letters yield no number at all.
TEST(BrokerRecordsTest, PortsReadUnsigned)
{
    struct Case {
        const char* port;
        // Optional, because 0 is itself a valid reading: the text "0" gives port 0, while an
        // unreadable text has to give nothing. A plain number could not tell the two apart.
        std::optional<quint16> number;
    };
    const Case cases[] = {
        {"7708", 7708},   {"0", 0},          {"65535", 65535}, {"40000", 40000},
        // A signed reading of a port above 32767, as a saved file may hold it.
        {"-25536", 40000}, {"-1", 65535},    {"-32768", 32768},
        {"65536", std::nullopt}, {"-32769", std::nullopt}, {"", std::nullopt}, {"80a", std::nullopt},
    };
    for (const Case& c : cases) {
        QSAddressLIST address;
        address.Port = QLatin1String(c.port);
        EXPECT_EQ(address.portNumber(), c.number) << c.port;
    }
    // An address whose port was never set reads like one with an empty port text: there is no
    // number, rather than port 0.
    EXPECT_EQ(QSAddressLIST().portNumber(), std::nullopt);
}

// mobileAccountsForBrokers returns one user per broker, in the brokers' order, so that the same
// index serves both lists. The match is by broker name. Saved users are neither reordered nor
// merged: the first match is taken and the others are passed over.
TEST(BrokerRecordsTest, MobileUsersLineUpWithTheBrokers)
{
    QSList a, b, c;
    a.Name = QStringLiteral("券商A");
    b.Name = QStringLiteral("券商B");
    c.Name = QStringLiteral("券商C");
    // The saved order differs from the brokers' on purpose. There are two users for the first
    // broker, none for the second, and one whose broker is no longer in the list, which must not
    // show up in the result.
    const QList<MobileAccountList> saved = {
        MobileAccountList{QStringLiteral("139"), QStringLiteral("pwC"), QStringLiteral("券商C"), QStringLiteral("app")},
        MobileAccountList{QStringLiteral("138"), QStringLiteral("pwA"), QStringLiteral("券商A"), QStringLiteral("app")},
        MobileAccountList{QStringLiteral("137"), QStringLiteral("pwX"), QStringLiteral("券商A"), QStringLiteral("old")},
        MobileAccountList{QStringLiteral("136"), QStringLiteral("pwZ"), QStringLiteral("gone"), QStringLiteral("app")},
    };
    // Traced through: a takes saved entry 1 (138) and not entry 2 (137), which has the same
    // broker; b finds nothing and gets a filler; c takes entry 0 (139). The entry named "gone" is
    // dropped.
    const QList<MobileAccountList> users = mobileAccountsForBrokers({a, b, c}, saved);
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users.at(0), saved.at(1));  // the first saved user of that broker
    EXPECT_EQ(users.at(2), saved.at(0));
    // No saved user: unverified, empty texts, the broker's name.
    EXPECT_EQ(users.at(1).qsname, QStringLiteral("券商B"));
    // Read together with the next line: the filler's mobile is an empty text but not a null one,
    // so code that tests for null does not mistake the entry for an absent one.
    EXPECT_FALSE(users.at(1).mobile.isNull());
    EXPECT_TRUE(users.at(1).mobile.isEmpty());
    EXPECT_TRUE(users.at(1).password.isEmpty());
    EXPECT_FALSE(users.at(1).isVerified());
    // The brokers alone set the length of the result, so without brokers there are no users,
    // however many are saved.
    EXPECT_TRUE(mobileAccountsForBrokers({}, saved).isEmpty());
}

// --- reply rows ------------------------------------------------------------------------------

// A record as parseData yields it: fields in order.
ListNormal record(std::initializer_list<std::pair<const char*, const char16_t*>> fields)
{
    // Tags and values live in two parallel lists and belong together by index alone. Both are
    // appended in the same pass to keep them in step, and a tag given twice is kept twice, which
    // UnknownAndRepeatedFields relies on.
    ListNormal r;
    for (const auto& [tag, value] : fields) {
        r.WTHead.append(QLatin1String(tag));
        r.WTField.append(QString::fromUtf16(value));
    }
    return r;
}

// Every declared tag set and read back through typed access, in the
// declaration order the replies' screens rely on; one undeclared tag refused.
template <class Row>
void expectTypedTags(std::initializer_list<int> expected, const char* name)
{
    // The checks below sit in one template shared by the row types, so a failure would report the
    // same line for each of them. The trace adds the name of the type.
    SCOPED_TRACE(name);
    // Comparing whole vectors checks the order and the number of tags as well as their presence:
    // an extra, missing or moved tag fails here.
    EXPECT_EQ(std::vector<int>(std::begin(Row::kTypedTags), std::end(Row::kTypedTags)), std::vector<int>(expected));
    Row row;
    for (int tag : expected) {
        // The value is made from the tag, so 1036 stores "1036v". A read that returned what an
        // earlier tag had stored would therefore not match.
        EXPECT_TRUE(row.setTypedField(tag, QString::number(tag) + u'v')) << tag;
        // ASSERT rather than EXPECT, since the next line dereferences the pointer. It leaves only
        // this helper, which must return void for that; the calling test goes on with its next row
        // type.
        ASSERT_NE(row.typedField(tag), nullptr);
        // The line above reads through a mutable row and this one through a const row, so both
        // ways of reaching a field are used.
        EXPECT_EQ(*std::as_const(row).typedField(tag), QString::number(tag) + u'v') << tag;
    }
    // An undeclared tag is refused by a false result and a null pointer, not stored somewhere
    // else. Whoever calls typedField with a tag of unknown origin has to test the pointer first.
    EXPECT_FALSE(row.setTypedField(9999, QStringLiteral("x")));
    EXPECT_EQ(row.typedField(9999), nullptr);
}

// The lists here are a second copy of the rows' kTypedTags, so a tag added, dropped or moved in a
// row has to be changed here as well. The order is not numeric: the first row has 1065 after 1078.
TEST(TradeRowsTest, DeclaredFieldsInDeclarationOrder)
{
    expectTypedTags<CapitalTableList>({1028, 1077, 1078, 1065, 1087}, "CapitalTableList");
    expectTypedTags<GGQQCapitalTableList>({1028, 1642, 1078, 1474, 1077, 1834}, "GGQQCapitalTableList");
    expectTypedTags<CancelTableList>({1037, 1040, 1041, 1026, 1039, 1036, 1042, 1019, 1003, 1021, 1800},
                                     "CancelTableList");
    expectTypedTags<EntrustTableList>({1037, 1043, 1040, 1041, 1026, 1039, 1047, 1048, 1036, 1042},
                                      "EntrustTableList");
    expectTypedTags<BargainTableList>({1037, 1294, 1047, 1048, 1026, 1046, 1036, 1027}, "BargainTableList");
    expectTypedTags<BargainTableHList>({1037, 1047, 1048, 1026, 1045, 1046, 1036}, "BargainTableHList");
    expectTypedTags<HoldingTableList>({1037, 1060, 1061, 1181, 1062, 1064, 1320, 1036}, "HoldingTableList");
    expectTypedTags<LuckyTableList>({1037, 1057, 1058, 1056, 1036}, "LuckyTableList");
    expectTypedTags<MarketInquiryList>(
        {1346, 1036, 1037, 1040, 1041, 1026, 1027, 1059, 1018, 1024, 1248, 1347, 1348, 1382}, "MarketInquiryList");
    expectTypedTags<CheckingTableList>({1045, 1047, 1083, 1080, 1081}, "CheckingTableList");
    expectTypedTags<ITEM12234>({1019, 1021, 1016, 1059, 1005, 1030, 1394}, "ITEM12234");
    expectTypedTags<ITEM12594>({1019, 1059, 1021}, "ITEM12594");

    expectTypedTags<FundOpenTableList>({1089, 1114, 1020, 1288}, "FundOpenTableList");
    expectTypedTags<FundEntrustTableList>(
        {1091, 1043, 1111, 1093, 1283, 1038, 1042, 1090, 1115, 1114, 1282, 1027, 1800}, "FundEntrustTableList");
    expectTypedTags<FundBargainTableList>({1091, 1045, 1112, 1027, 1287, 1090}, "FundBargainTableList");
    expectTypedTags<FundHoldingTableList>({1091, 1092, 1098, 1065, 1123, 1090}, "FundHoldingTableList");
    expectTypedTags<FundMessageTableList>(
        {1091, 1094, 1089, 1115, 1123, 1090, 1336, 1043, 1414, 1255, 1256, 1338}, "FundMessageTableList");
    expectTypedTags<FundMarketTableList>({1115, 1089}, "FundMarketTableList");
    expectTypedTags<TransferTableList>({1042, 1028, 1193, 1192, 1274, 1195, 1196, 1191, 1187, 1083},
                                       "TransferTableList");
    expectTypedTags<TransferList>({1186, 1187, 1303}, "TransferList");
    expectTypedTags<FundsFlittingList>({1017, 1028, 1078, 1187, 1415, 1079}, "FundsFlittingList");
    expectTypedTags<CQTProductInquery>({1042, 1115, 1090, 1091}, "CQTProductInquery");

    // The option texts 1361 to 1370 alternate with their values 1371 to 1380, after the question
    // 1360 and the option count 1381. Option k is thus the pair 1360 + k and 1370 + k; option 3 is
    // 1363 and 1373.
    expectTypedTags<JJTestList>({1360, 1381, 1361, 1371, 1362, 1372, 1363, 1373, 1364, 1374, 1365,
                                 1375, 1366, 1376, 1367, 1377, 1368, 1378, 1369, 1379, 1370, 1380},
                                "JJTestList");
    expectTypedTags<JJBZList>({1322, 1336, 1354, 1355}, "JJBZList");
    expectTypedTags<SDXInfoList>({1018, 1322, 1336, 1337, 1580, 1351}, "SDXInfoList");
    expectTypedTags<CLientInfo>({1018, 1016, 1183, 1185, 1182, 1853, 1024, 3147, 2002, 1025}, "CLientInfo");
    expectTypedTags<List12476>({1925, 1863, 1208, 1021, 1019}, "List12476");
    expectTypedTags<WTTableList>({1862, 1863, 1043, 1864, 1865, 1819, 1866, 1021, 1800}, "WTTableList");
}

// The same record is filled both ways. A typed fill goes by tag into the declared fields and drops
// the rest; a generic fill copies the pairs into the two lists and leaves the fields alone.
// valueForTag then has to find the value in whichever place was filled.
TEST(TradeRowsTest, TypedFillKeepsOnlyDeclaredTagsAndGenericFillKeepsEverything)
{
    // Chosen for its edges: 1999 is not declared by CancelTableList, 1042 has blanks around its
    // value that must survive, and 1800 is declared but not sent.
    const ListNormal cancellable = record({{"1036", u"600000"},
                                           {"1037", u"浦发银行"},
                                           {"1021", u"3"},
                                           {"1026", u"1"},
                                           {"1999", u"unknown"},
                                           {"1042", u" 0012 "}});

    // Without column configuration: each of 1021 and 1026 in its own field,
    // values exactly as received, nothing in the generic lists.
    const auto typed = WTRow::fromRecord<CancelTableList>(cancellable, WTRow::Fill::Typed);
    EXPECT_EQ(typed.get1021String(), QStringLiteral("3"));
    EXPECT_EQ(typed.get1026String(), QStringLiteral("1"));
    EXPECT_EQ(typed.get1036String(), QStringLiteral("600000"));
    EXPECT_EQ(typed.get1037String(), QStringLiteral("浦发银行"));
    EXPECT_EQ(typed.get1042String(), QStringLiteral(" 0012 "));
    // A declared tag that the record does not carry leaves its field null, so "not sent" stays
    // distinct from "sent empty".
    EXPECT_TRUE(typed.get1800String().isNull());
    EXPECT_TRUE(typed.getWTHead().isEmpty());
    EXPECT_TRUE(typed.getWTField().isEmpty());

    // With column configuration: every field in order, typed fields absent.
    const auto generic = WTRow::fromRecord<CancelTableList>(cancellable, WTRow::Fill::Generic);
    EXPECT_EQ(generic.getWTHead(), cancellable.WTHead);
    EXPECT_EQ(generic.getWTField(), cancellable.WTField);
    // The fields are null although the record carried both tags. Code that reads a getter on a
    // generically filled row gets nothing and should go through valueForTag instead.
    EXPECT_TRUE(generic.str1036.isNull());
    EXPECT_TRUE(generic.str1021.isNull());

    // The cancel confirmation reads the same values either way.
    for (int tag : {1036, 1037, 1026, 1042, 1021})
        EXPECT_EQ(WTRow::valueForTag(typed, tag), WTRow::valueForTag(generic, tag)) << tag;
    // The loop above compares the two forms only with each other. A tag missing from the record
    // must also come back null from both, not as an empty text or a placeholder.
    EXPECT_TRUE(WTRow::valueForTag(typed, 1800).isNull());
    EXPECT_TRUE(WTRow::valueForTag(generic, 1800).isNull());
}

TEST(TradeRowsTest, UnknownAndRepeatedFields)
{
    const ListNormal unknown = record({{"1999", u"a"}, {"2999", u"b"}});
    const auto typed = WTRow::fromRecord<CapitalTableList>(unknown, WTRow::Fill::Typed);
    // Equality with a default row covers the generic lists as well as the fields, so an unknown
    // tag leaves no trace in a typed fill.
    EXPECT_EQ(typed, CapitalTableList{});
    const auto generic = WTRow::fromRecord<CapitalTableList>(unknown, WTRow::Fill::Generic);
    EXPECT_EQ(generic.getWTHead(), (QStringList{QStringLiteral("1999"), QStringLiteral("2999")}));
    // valueOfTag takes the tag as text and searches the generic list, so it also reaches tags that
    // the row type never declared, such as 2999 here.
    EXPECT_EQ(WTRow::valueOfTag(generic, u"2999"), QStringLiteral("b"));

    // A repeated tag stays twice, in order; the first is what a column shows.
    const ListNormal repeated = record({{"1036", u"600000"}, {"1037", u"x"}, {"1036", u"600001"}});
    const auto row = WTRow::fromRecord<List12130>(repeated, WTRow::Fill::Generic);
    EXPECT_EQ(row.getWTHead(), (QStringList{QStringLiteral("1036"), QStringLiteral("1037"), QStringLiteral("1036")}));
    EXPECT_EQ(row.getWTField(), (QStringList{QStringLiteral("600000"), QStringLiteral("x"), QStringLiteral("600001")}));
    // The search runs from the front and stops at the first match, so the second 1036 at index 2
    // is not found this way. Its value can still be reached by position in the lists.
    EXPECT_EQ(WTRow::indexOfTag(row, u"1036"), 0);
    EXPECT_EQ(WTRow::displayValue(row, u"1036"), QStringLiteral("600000"));
    // Typed: the later field of the tag wins.
    EXPECT_EQ(WTRow::fromRecord<HoldingTableList>(repeated, WTRow::Fill::Typed).get1036String(),
              QStringLiteral("600001"));

    // Generic classes have nothing typed to fill.
    EXPECT_TRUE(WTRow::fromRecord<ListNormal>(repeated, WTRow::Fill::Typed).WTHead.isEmpty());

    // A record whose lists disagree in length gives whole pairs only.
    ListNormal uneven = repeated;
    // This leaves three tags against two values. The last tag has no partner, so the fill must
    // stop at the shorter list, giving two pairs; going by the tag count would read past the end
    // of the values.
    uneven.WTField.removeLast();
    EXPECT_EQ(WTRow::fromRecord<List13082>(uneven, WTRow::Fill::Generic).WTHead.size(), 2);
}

// Fill::Both gives a row that serves typed getters and the generic column display from a single
// fill. The two copies are separate: the fields hold the declared tags, the lists hold the whole
// record.
TEST(TradeRowsTest, BothFormsAtOnce)
{
    const ListNormal pooling = record({{"1017", u"F001"},
                                       {"1028", u"0"},
                                       {"1078", u"1200.50"},
                                       {"1187", u"工商银行"},
                                       {"1415", u"1"},
                                       {"1079", u"1000.00"},
                                       {"1999", u"extra"}});
    const auto row = WTRow::fromRecord<FundsFlittingList>(pooling, WTRow::Fill::Both);
    EXPECT_EQ(row.get1017(), QStringLiteral("F001"));
    EXPECT_EQ(row.get1028(), QStringLiteral("0"));
    EXPECT_EQ(row.get1078(), QStringLiteral("1200.50"));
    EXPECT_EQ(row.get1187(), QStringLiteral("工商银行"));
    EXPECT_EQ(row.get1415(), QStringLiteral("1"));
    EXPECT_EQ(row.get1079(), QStringLiteral("1000.00"));
    EXPECT_EQ(row.Str1017, QStringLiteral("F001"));
    // Six declared fields plus the undeclared 1999, which only the lists can hold.
    EXPECT_EQ(row.getWTHead().size(), 7);
    EXPECT_EQ(row.accountText(), QStringLiteral("工商银行(F001)"));
    // accountText puts 1187 before 1017 in brackets and adds no special case for missing parts, so
    // an empty row still yields the bare brackets. A caller that wants nothing shown has to check
    // the fields itself.
    EXPECT_EQ(FundsFlittingList{}.accountText(), QStringLiteral("()"));

    const auto product = WTRow::fromRecord<CQTProductInquery>(
        record({{"1090", u"970001"}, {"1115", u"98"}, {"1091", u"现金宝"}}), WTRow::Fill::Both);
    EXPECT_EQ(product.str1090, QStringLiteral("970001"));
    EXPECT_EQ(product.str1115, QStringLiteral("98"));
    EXPECT_EQ(product.getWTField().size(), 3);
}

// displayValues returns one cell for each requested column, in the order of the columns and not of
// the record. Each cell goes through three cases: a code with a name shows the name, a value
// without one shows as it came, and a tag the record lacks shows two dashes.
TEST(TradeRowsTest, ListCellsShowCodesByNameAndMissingTagsAsDashes)
{
    // The same code means different things under different tags: 1 is a sale under 1026 but "can
    // be cancelled" under 1214, and 0 is named under 1193 while under 1040 it is a plain value.
    // Names must therefore be looked up by tag and code together.
    const ListNormal row = record({{"1026", u"1"},
                                   {"1028", u"2"},
                                   {"1214", u"1"},
                                   {"1193", u"0"},
                                   {"1021", u"3"},
                                   {"1036", u"600000"},
                                   {"1040", u"0"}});
    // The last column, 1043, is not in the record and produces the dashes. Leaving the cell out
    // instead would shorten the list and break its match with the columns.
    const QStringList columns{QStringLiteral("1036"), QStringLiteral("1026"), QStringLiteral("1028"),
                              QStringLiteral("1214"), QStringLiteral("1193"), QStringLiteral("1021"),
                              QStringLiteral("1040"), QStringLiteral("1043")};
    EXPECT_EQ(WTRow::displayValues(row, columns),
              (QStringList{QStringLiteral("600000"), QStringLiteral("卖出"), QStringLiteral("港币"),
                           QStringLiteral("可撤"), QStringLiteral("资金转入"), QStringLiteral("上海A股"),
                           QStringLiteral("0"), QStringLiteral("--")}));
    // A code without a name passes unchanged.
    EXPECT_EQ(WTRow::displayValue(record({{"1026", u"99"}}), u"1026"), QStringLiteral("99"));
    // The HK connect market has only its short name.
    EXPECT_EQ(WTRow::displayValue(record({{"1021", u"17"}}), u"1021"), QStringLiteral("港股通"));
    // A market code without a name shows as the code itself, as 99 does for 1026 above. The dashes
    // are kept for a missing tag, so an unknown code is not hidden.
    EXPECT_EQ(WTRow::displayValue(record({{"1021", u"51"}}), u"1021"), QStringLiteral("51"));
}

// One wide record feeds several row types, and each picks out just the tags it declares. The
// values differ enough that a getter wired to the wrong field mostly shows up as a mismatch.
TEST(TradeRowsTest, TypedGettersOfTheStockRows)
{
    const ListNormal all = record({{"1003", u"a3"}, {"1005", u"a5"}, {"1016", u"a16"}, {"1019", u"A123456789"},
                                   {"1021", u"2"},  {"1026", u"0"},  {"1027", u"64"}, {"1028", u"0"},
                                   {"1030", u"pw"}, {"1036", u"000001"}, {"1037", u"平安银行"},
                                   {"1059", u"S01"}, {"1077", u"100.00"}, {"1078", u"90.00"},
                                   {"1347", u"9"}, {"1382", u"1"}, {"1394", u"1"}});
    const auto capital = WTRow::fromRecord<CapitalTableList>(all, WTRow::Fill::Typed);
    EXPECT_EQ(capital.get1028String(), QStringLiteral("0"));
    EXPECT_EQ(capital.get1077String(), QStringLiteral("100.00"));
    EXPECT_EQ(capital.get1078String(), QStringLiteral("90.00"));
    // 1065 is declared by this row but left out of the record, so it stays null while its
    // neighbours are filled.
    EXPECT_TRUE(capital.get1065String().isNull());

    const auto quote = WTRow::fromRecord<MarketInquiryList>(all, WTRow::Fill::Typed);
    EXPECT_EQ(quote.get1027String(), QStringLiteral("64"));
    EXPECT_EQ(quote.get1347String(), QStringLiteral("9"));
    EXPECT_EQ(quote.get1382String(), QStringLiteral("1"));
    EXPECT_EQ(quote.get1059String(), QStringLiteral("S01"));

    auto collateral = WTRow::fromRecord<ITEM12234>(all, WTRow::Fill::Typed);
    EXPECT_EQ(collateral.get1019String(), QStringLiteral("A123456789"));
    EXPECT_EQ(collateral.get1016String(), QStringLiteral("a16"));
    EXPECT_EQ(collateral.get1005String(), QStringLiteral("a5"));
    EXPECT_EQ(collateral.get1394String(), QStringLiteral("1"));
    // The password arrives in the record as tag 1030 and can be replaced later by the setter.
    // wipePassword has to clear whatever the field holds at that moment, so the test sets a new
    // text before wiping.
    collateral.setStr1030(QStringLiteral("collateral password"));
    EXPECT_EQ(collateral.get1030String(), QStringLiteral("collateral password"));
    collateral.wipePassword();
    EXPECT_TRUE(collateral.get1030String().isEmpty());
    // Rows without generic lists ignore a generic fill.
    EXPECT_EQ(WTRow::fromRecord<ITEM12594>(all, WTRow::Fill::Generic), ITEM12594{});
    // The same record does fill this type in typed form, which shows that the empty result above
    // comes from the fill mode and not from the record.
    EXPECT_EQ(WTRow::fromRecord<ITEM12594>(all, WTRow::Fill::Typed).get1059String(), QStringLiteral("S01"));
}

TEST(TradeRowsTest, FundListsWithoutConfigurationUseTheirOwnColumns)
{
    // Joins tag and title into one text, for example "1091 " followed by its title, so a single
    // list comparison checks numbers, titles and order, and a failure prints both parts.
    const auto titles = [](const QList<WTFixedColumn>& columns) {
        QStringList out;
        for (const WTFixedColumn& c : columns)
            out.append(QString::number(c.tag) + u' ' + c.title);
        return out;
    };
    // These columns are what a list shows when no column configuration is there. Their order is
    // the display order and differs from the order of kTypedTags: 1027 comes fifth here but second
    // to last among the typed tags.
    EXPECT_EQ(titles(FundEntrustTableList::fixedColumns()),
              (QStringList{QStringLiteral("1091 基金名称"), QStringLiteral("1043 委托状态"),
                           QStringLiteral("1111 委托份额"), QStringLiteral("1093 委托金额"),
                           QStringLiteral("1027 委托类别"), QStringLiteral("1038 申报时间"),
                           QStringLiteral("1042 合同号"), QStringLiteral("1090 基金代码")}));
    EXPECT_EQ(titles(FundBargainTableList::fixedColumns()),
              (QStringList{QStringLiteral("1091 基金名称"), QStringLiteral("1045 申请日期"),
                           QStringLiteral("1112 成交份额"), QStringLiteral("1027 委托类别"),
                           QStringLiteral("1287 预约日期"), QStringLiteral("1090 基金代码")}));
    EXPECT_EQ(titles(FundMessageTableList::fixedColumns()),
              (QStringList{QStringLiteral("1091 基金名称"), QStringLiteral("1094 基金净值"),
                           QStringLiteral("1089 基金公司"), QStringLiteral("1115 基金公司代码"),
                           QStringLiteral("1123 基金状态"), QStringLiteral("1090 基金代码")}));

    // Every fixed column is a typed field of its row.
    const auto declared = [](const auto& tags, int tag) {
        // The tags are taken by reference because a plain array passed by value would decay to a
        // pointer, which std::begin does not accept.
        return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
    };
    // Without configuration a row is filled in typed form, and that drops undeclared tags. A fixed
    // column whose tag is not declared could never receive a value, so a new column needs its tag
    // in kTypedTags too.
    for (const WTFixedColumn& c : FundEntrustTableList::fixedColumns())
        EXPECT_TRUE(declared(FundEntrustTableList::kTypedTags, c.tag)) << c.tag;
    for (const WTFixedColumn& c : FundBargainTableList::fixedColumns())
        EXPECT_TRUE(declared(FundBargainTableList::kTypedTags, c.tag)) << c.tag;
    for (const WTFixedColumn& c : FundMessageTableList::fixedColumns())
        EXPECT_TRUE(declared(FundMessageTableList::kTypedTags, c.tag)) << c.tag;

    // The fund cancel's fields, from either form.
    const ListNormal order = record({{"1090", u"161005"}, {"1042", u"88"}, {"1038", u"093001"}, {"1800", u"1"}});
    const auto typed = WTRow::fromRecord<FundEntrustTableList>(order, WTRow::Fill::Typed);
    const auto generic = WTRow::fromRecord<FundEntrustTableList>(order, WTRow::Fill::Generic);
    for (int tag : {1090, 1042, 1038, 1800})
        EXPECT_EQ(WTRow::valueForTag(typed, tag), WTRow::valueForTag(generic, tag)) << tag;
    // The loop above would also pass if both forms returned null. Checking one real value rules
    // that out for this tag.
    EXPECT_EQ(typed.get1800String(), QStringLiteral("1"));
}

// buildOptionLists derives the title and value lists from the numbered fields, taking as many as
// 1381 says. Its argument tells whether the values are wanted, since one kind of reply has none.
TEST(TradeRowsTest, QuestionnaireOptions)
{
    ListNormal question = record({{"1360", u"您的投资经验？"}, {"1381", u"3"}});
    // Adds ten full options whatever the count says: k = 3 writes text3 under 1363 and value3
    // under 1373. With 1381 at 3, the options from 1364 and 1374 on must then be ignored.
    for (int k = 1; k <= 10; ++k) {
        question.WTHead.append(QString::number(1360 + k));
        question.WTField.append(QStringLiteral("text%1").arg(k));
        question.WTHead.append(QString::number(1370 + k));
        question.WTField.append(QStringLiteral("value%1").arg(k));
    }
    auto row = WTRow::fromRecord<JJTestList>(question, WTRow::Fill::Typed);
    // The lists are a product of the fields at the time of the call, so the test calls this again
    // after each change of the count.
    row.buildOptionLists(true);
    EXPECT_EQ(row.get1360String(), QStringLiteral("您的投资经验？"));
    EXPECT_EQ(row.get1381String(), QStringLiteral("3"));
    // Three options only, although the record carries ten.
    EXPECT_EQ(row.getTitle(), (QStringList{QStringLiteral("text1"), QStringLiteral("text2"), QStringLiteral("text3")}));
    EXPECT_EQ(row.getValue(), (QStringList{QStringLiteral("value1"), QStringLiteral("value2"), QStringLiteral("value3")}));

    // 12185 carries no values.
    row.buildOptionLists(false);
    // The row already held three titles and three values from the call before. Still three titles
    // and no values means that a call replaces the old lists and does not append to them.
    EXPECT_EQ(row.getTitle().size(), 3);
    EXPECT_TRUE(row.getValue().isEmpty());

    struct Case {
        const char16_t* count;
        qsizetype options;
    };
    // The count is limited to 0 to 10, the number of option fields a row has. 11 and 999999 both
    // give 10; a negative, unreadable or empty count gives 0. Without the upper limit, a count
    // from the wire would point past 1370 and 1380.
    for (const Case& c : {Case{u"10", 10}, Case{u"11", 10}, Case{u"999999", 10}, Case{u"0", 0}, Case{u"-2", 0},
                          Case{u"x", 0}, Case{u"", 0}}) {
        // The same row is reused, so each case starts with the lists of the one before: ten
        // options must shrink to none when the count goes from 999999 to 0.
        row.setStr1381(QString::fromUtf16(c.count));
        row.buildOptionLists(true);
        EXPECT_EQ(row.getTitle().size(), c.options) << QString::fromUtf16(c.count).toStdString();
        EXPECT_EQ(row.getValue().size(), c.options);
    }

    // Options the record lacks are empty texts.
    JJTestList sparse;
    sparse.setStr1381(QStringLiteral("2"));
    sparse.setStr1361(QStringLiteral("A"));
    // The count fixes the length, not the fields present. With a count of 2 and only 1361 set,
    // both lists get two entries, so title and value of an option keep the same index.
    sparse.buildOptionLists(true);
    EXPECT_EQ(sparse.getTitle(), (QStringList{QStringLiteral("A"), QStringLiteral("")}));
    EXPECT_EQ(sparse.getValue(), (QStringList{QStringLiteral(""), QStringLiteral("")}));
}

// The risk rows turn their fields into ready sentences. They insert the values as received, so the
// checks compare whole texts, with punctuation and line break.
TEST(TradeRowsTest, RiskTexts)
{
    JJBZList type;
    type.setStr1322(QStringLiteral("3"));
    type.setStr1336(QStringLiteral("稳健型"));
    type.setStr1354(QStringLiteral("37"));
    type.setStr1355(QStringLiteral("53"));
    EXPECT_EQ(type.get1322String(), QStringLiteral("3"));
    EXPECT_EQ(type.get1336String(), QStringLiteral("稳健型"));
    EXPECT_EQ(type.get1354String(), QStringLiteral("37"));
    EXPECT_EQ(type.get1355String(), QStringLiteral("53"));
    // Joins 1336, 1354 and 1355, here with a range of 37 to 53. The line break at the end is part
    // of the result.
    EXPECT_EQ(type.scoreRangeText(), QStringLiteral("得分区间--稳健型:37-53\n"));
    // The code is matched with its leading zero disregarded: "03" equals the row's "3", which a
    // plain text comparison would refuse.
    EXPECT_TRUE(type.matchesRiskCode(QStringLiteral("03")));
    EXPECT_FALSE(type.matchesRiskCode(QStringLiteral("4")));

    SDXInfoList level = WTRow::fromRecord<SDXInfoList>(
        record({{"1018", u"张三"}, {"1322", u"2"}, {"1336", u"保守型"}, {"1337", u"20160301"},
                {"1580", u"x"}, {"1351", u"y"}}),
        WTRow::Fill::Typed);
    EXPECT_EQ(level.get1018String(), QStringLiteral("张三"));
    EXPECT_EQ(level.get1580String(), QStringLiteral("x"));
    EXPECT_EQ(level.get1351String(), QStringLiteral("y"));
    EXPECT_EQ(level.riskLevelText(), QStringLiteral("当前用户风险等级：2级,保守型"));
    // The date is put in as the eight digits received, without reformatting, and the text ends in
    // a comma.
    EXPECT_EQ(level.expiryDateText(), QStringLiteral("风险评测到期日为20160301,"));
    // An absent field is an empty text in the message, not a placeholder.
    EXPECT_EQ(SDXInfoList{}.riskLevelText(), QStringLiteral("当前用户风险等级：级,"));

    const auto info = WTRow::fromRecord<CLientInfo>(
        record({{"1018", u"张三"}, {"1016", u"880001"}, {"1183", u"310101199001011234"}, {"1024", u"13800138000"}}),
        WTRow::Fill::Typed);
    EXPECT_EQ(info.str1183, QStringLiteral("310101199001011234"));
    EXPECT_EQ(info.str1024, QStringLiteral("13800138000"));
    EXPECT_TRUE(info.str2002.isNull());

    const auto permission = WTRow::fromRecord<List12476>(
        record({{"1925", u"创业板"}, {"1863", u"1"}, {"1208", u"确认开通？"}}), WTRow::Fill::Typed);
    EXPECT_TRUE(permission.isOpen());
    EXPECT_EQ(permission.str1208, QStringLiteral("确认开通？"));
    // A default row, with no 1863 at all, counts as not open, so a reply that lacks the flag does
    // not pass for a granted permission.
    EXPECT_FALSE(List12476{}.isOpen());
}

TEST(TradeRowsTest, AgreementRows)
{
    // One value can carry several account types, separated by the control character 0x02.
    // agreementAccountTypes splits it, so this text gives the two entries "2" and "3".
    const QString types = QStringLiteral("2") + QChar(0x02) + QStringLiteral("3");
    ListNormal agreement;
    for (const auto& [tag, value] : {std::pair{"1862", QStringLiteral("风险揭示书")}, std::pair{"1819", QStringLiteral("0")},
                                     std::pair{"1021", types}, std::pair{"1043", QStringLiteral("正常")},
                                     std::pair{"1800", QStringLiteral("k")}}) {
        agreement.WTHead.append(QLatin1String(tag));
        agreement.WTField.append(value);
    }
    const auto row = WTRow::fromRecord<WTTableList>(agreement, WTRow::Fill::Both);
    EXPECT_EQ(row.get1862String(), QStringLiteral("风险揭示书"));
    EXPECT_EQ(row.get1819String(), QStringLiteral("0"));
    EXPECT_EQ(row.get1800String(), QStringLiteral("k"));
    EXPECT_EQ(row.str1043, QStringLiteral("正常"));
    EXPECT_EQ(row.getWTHead().size(), 5);
    // 1819 decides this: "0" is not signed and, on the copy below, "1" is.
    EXPECT_FALSE(row.isAgreementSigned());  // may be signed
    EXPECT_EQ(row.agreementAccountTypes(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));

    // A separate row is changed here, so the original keeps its "0" and the checks on the two do
    // not affect each other.
    auto signedRow = row;
    signedRow.setStr1819(QStringLiteral("1"));
    EXPECT_TRUE(signedRow.isAgreementSigned());
    EXPECT_EQ(QString::fromUtf16(WTTableList::kAlreadySignedText), QStringLiteral("您已签署，无需重复签署"));

    // The other WTTableList replies fill the generic lists only.
    const auto repurchase = WTRow::fromRecord<WTTableList>(agreement, WTRow::Fill::Generic);
    EXPECT_TRUE(repurchase.str1819.isNull());
    // The field is null after the generic fill, yet valueForTag still finds 1819 in the lists.
    // isAgreementSigned is checked above only on rows whose typed field was filled.
    EXPECT_EQ(WTRow::valueForTag(repurchase, 1819), QStringLiteral("0"));
}

// --- build configuration --------------------------------------------------------------------

TEST(BuildConfigurationTest, TheShippedBundleDescribesBroker8866)
{
    // The main bundle is shared by the whole process, so an earlier test may have pointed it
    // elsewhere. The reset has to come before the loader is made and asked.
    Bundle::mainBundle().resetForTesting();  // the source tree's resources
    WTConfigLoader loader;
    // Despite their prefix, these three return the texts themselves; only the two checks on
    // multiple transactions and servers below give a yes or no.
    EXPECT_EQ(loader.hasQSFLAG(), QStringLiteral("8866"));
    EXPECT_EQ(loader.hasQSNAME(), QStringLiteral("朔衡证券"));
    EXPECT_EQ(loader.hasAPPNAME(), QStringLiteral("朔衡证券手机版"));
    EXPECT_TRUE(loader.hasMultipleTransactions());
    EXPECT_TRUE(loader.hasMultipleServer());

    // If no list was found there is nothing to compare, so the test stops here. The list's
    // settings are then read without an explicit loadConfigFile call.
    ASSERT_FALSE(loader.filePath().isNull());
    EXPECT_TRUE(loader.filePath().endsWith(QStringLiteral("/8866/8866QnvIphone-Info.plist")));
    // The build's own list agrees with the information dictionary.
    EXPECT_EQ(loader.getConfigOfKey(QStringLiteral("QSFLAG")).toString(), loader.hasQSFLAG());
    EXPECT_EQ(loader.getConfigOfKey(QStringLiteral("QSNAME")).toString(), loader.hasQSNAME());
    EXPECT_EQ(loader.getConfigOfKey(QStringLiteral("APPNAME")).toString(), loader.hasAPPNAME());
    // An unknown key gives an invalid QVariant rather than an empty text. Since toString turns an
    // invalid one into an empty string, isValid is the way to tell a missing key from an empty
    // setting.
    EXPECT_FALSE(loader.getConfigOfKey(QStringLiteral("no such key")).isValid());

    // Puts in a key that the shipped list does not have, as a marker for the reload below.
    loader.setConfigData({{QStringLiteral("k"), 1}});
    EXPECT_EQ(loader.getConfigOfKey(QStringLiteral("k")).toInt(), 1);
    // Loading replaces the held settings and does not merge into them, so the marker key is gone
    // afterwards. Values set through setConfigData do not outlive a reload.
    loader.loadConfigFile();
    EXPECT_FALSE(loader.getConfigOfKey(QStringLiteral("k")).isValid());
}

} // namespace
