// The request builders of the catalogue: the exact text of every builder
// form, the kept type fields, the values the builders compute, and what
// they refuse.

#include "CatalogueTestSupport.h"

#include <QtCore/QSet>

#include <functional>

using namespace cattest;
using namespace trade;

namespace {

using C = TradeCatalogue;

// Calls the request builders on catalogue and compares the bytes they send, or the refusal they
// leave in engine->lastRequestError. kGolden holds one row per builder form and is checked against
// TradeCatalogue::selectors(), so a form without a row fails. The remaining tests take single
// builders further: the type members they keep, values that are computed or left out, head fields
// that follow session state, and limits on bytes and length. Sent text is read or taken away after
// each accepted call, before the next one. The texts A1 to A12 differ so that swapped arguments
// show.
constexpr char A1[] = "A1", A2[] = "A2", A3[] = "A3", A4[] = "A4", A5[] = "A5", A6[] = "A6", A7[] = "A7",
               A8[] = "A8", A9[] = "A9", A10[] = "A10", A11[] = "A11", A12[] = "A12";
// No expected text in kGolden contains a field with the value 7, so a builder that put its type
// into the message would fail its row. The type is kept in members of the catalogue instead, such
// as type12152. Where the type is a text argument the row passes a text, as request12092(A1) does,
// and there too the value is absent from what is sent: the row expects just 12092H.
constexpr int T = 7;  // the trailing type argument

// A row ties together a builder form, a call of exactly that form and the message it has to
// produce. A new builder needs its row here, with An for the nth text argument; the first test
// reports a selector that has none. The numbering need not follow the order of struct members or
// fields: request12304 sets endDate = A5 and reservedAmount = A6 ahead of serial = A3, and its
// text puts 1023 and 1737 ahead of 1800.
struct Golden {
    // Must be spelled exactly as TradeCatalogue::selectors() spells it, colons included, because
    // the two are compared as bytes. It separates forms that share a C++ name, such as
    // request11916 with four, six or eight colons. A number inside it is no proof of the tag sent:
    // request12224:c1277:c1306: expects 1036=A3.
    const char* selector;
    // Receives the catalogue as an argument instead of capturing it, because the table belongs to
    // no fixture. The result is the builder's own: true once the request is accepted. Where two
    // overloads take a struct, the rows name it, as with Request11110 and
    // Request11110WithBusiness, since bare braces could fit both. The designators must keep the
    // order in which the struct declares its members, or the row does not compile.
    std::function<bool(C&)> call;
    // The head begins and ends with a separator of its own. So 11104^H1028=A1^ has two separators
    // in a row before 21010, while 11114H1212=A1^ has one, and 12594^H^ ends in two. These
    // differences belong to the exact text, so do not even them out. The longer request11146,
    // request12350 and request12234 have their head fields written out instead of H, because
    // account and password come from the arguments.
    const char* text;  // after "8=QNV1.0^21004="; '^' separator, 'H' the session head
};

// One row per builder form: every text argument An is "An", the type 7.
const Golden kGolden[] = {
    // Stock orders and order-form queries
    {"request11102:::", [](C& c) { return c.request11102(A1, A2, T); }, "11102^H1003=A1^1036=A2^"},
    {"request11104::::", [](C& c) { return c.request11104(A1, A2, A3, T); }, "11104^H1028=A1^1234=A2^1026=A3^"},
    {"request11104:::", [](C& c) { return c.request11104(A1, A2, T); }, "11104^H1028=A1^1234=A2^"},
    {"request11110::::::::", [](C& c) { return c.request11110(TradeCatalogue::Request11110{.accountType = A1,
        .shareholderAccount = A2, .exchange = A3, .code = A4, .price = A5, .availableFunds = A6, .tag1247 = A7}, T); },
     "11110^H1021=A1^1019=A2^1003=A3^1036=A4^1041=A5^1078=A6^1247=A7^"},
    {"request11110:index1021:index1019:index1003:index1036:index1041:index1078:index1247:type:",
     [](C& c) { return c.request11110(TradeCatalogue::Request11110WithBusiness{.business = A1, .accountType = A2,
         .shareholderAccount = A3, .exchange = A4, .code = A5, .price = A6, .availableFunds = A7, .tag1247 = A8}, T); },
     "11110^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1041=A6^1078=A7^1247=A8^"},
    {"request11114:i1036:i1037:i1026:i1042:i1019:i1003:i1800:",
     [](C& c) { return c.request11114({.tag1212 = A1, .code = A2, .name = A3, .business = A4, .contract = A5,
         .shareholderAccount = A6, .exchange = A7, .serial = A8}); },
     "11114H1212=A1^1036=A2^1037=A3^1026=A4^1042=A5^1019=A6^1003=A7^1800=A8^"},
    {"request11116:::::::::", [](C& c) { return c.request11116({.business = A1, .accountType = A2,
        .shareholderAccount = A3, .exchange = A4, .code = A5, .price = A6, .tag1029 = A7, .quantity = A8}, T); },
     "11116^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1041=A6^1029=A7^1040=A8^"},
    {"requestNJ11116:::::::::::", [](C& c) { return c.requestNJ11116({.business = A1, .accountType = A2,
        .shareholderAccount = A3, .exchange = A4, .code = A5, .price = A6, .tag1029 = A7, .quantity = A8, .tag1396 = A9,
        .tag1515 = A10}, T); },
     "11116^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1041=A6^1029=A7^1040=A8^1396=A9^1515=A10^"},
    // Stock account queries
    {"request11132::::", [](C& c) { return c.request11132(A1, A2, A3, A4); }, "11132^H1206=A1^1277=A2^1036=A3^1026=A4^"},
    {"request11134::::", [](C& c) { return c.request11134(A1, A2, A3, A4); }, "11134^H1206=A1^1277=A2^1036=A3^1026=A4^"},
    {"request11136::::", [](C& c) { return c.request11136(A1, A2, A3, A4); }, "11136^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request11140:::::", [](C& c) { return c.request11140(A1, A2, A3, A4, A5); },
     "11140^H1206=A1^1277=A2^1217=A3^1036=A4^1026=A5^"},
    {"request11142:::::::", [](C& c) { return c.request11142({.startDate = A1, .endDate = A2, .start = A3, .count = A4,
        .tag1217 = A5, .code = A6, .business = A7}); },
     "11142^H1022=A1^1023=A2^1206=A3^1277=A4^1217=A5^1036=A6^1026=A7^"},
    {"request11146:::::", [](C& c) { return c.request11146(A1, A2, A3, A4, T); },
     "11146^H1019=A1^1036=A2^1206=A3^1277=A4^"},
    {"request11146::::::::", [](C& c) { return c.request11146({.head1005 = A1, .tradingAccount = A2, .password = A3,
        .shareholderAccount = A4, .code = A5, .start = A6, .count = A7}, T); },
     "11146^21010=S^1205=10^1207=A^1203=M^1005=A1^1016=A2^1030=A3^1750=2^1019=A4^1036=A5^1206=A6^1277=A7^"},
    {"request11148::::", [](C& c) { return c.request11148(A1, A2, A3, A4); }, "11148^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request11150:::::", [](C& c) { return c.request11150(A1, A2, A3, A4, A5); },
     "11150H1022=A1^1023=A2^1028=A3^1206=A4^1277=A5^"},
    {"request11152:c1277:c1022:c1023:c1028:", [](C& c) { return c.request11152(A1, A2, A3, A4, A5); },
     "11152^H1206=A1^1277=A2^1022=A3^1023=A4^1028=A5^"},
    // Further stock functions
    {"request12020::::::", [](C& c) { return c.request12020({.accountType = A1, .shareholderAccount = A2,
        .exchange = A3, .code = A4, .price = A5, .quantity = A6}); },
     "12020H1021=A1^1019=A2^1003=A3^1036=A4^1041=A5^1040=A6^"},
    {"request12072:index1021:index1019:index1036:index1041:index1040:index1059:index1347:type:",
     [](C& c) { return c.request12072({.business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4,
         .price = A5, .quantity = A6, .seat = A7, .agreementNumber = A8, .type = "3"}); },
     "12072^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1040=A6^1059=A7^1347=A8^"},
    {"request12074::::", [](C& c) { return c.request12074(A1, A2, A3, A4); }, "12074^H1206=A1^1277=A2^1036=A3^1026=A4^"},
    {"request12084::::", [](C& c) { return c.request12084(A1, A2, A3, A4); }, "12084^H1115=A1^1090=A2^1038=A3^1042=A4^"},
    {"request12344:i1214:i1206:i1277:", [](C& c) { return c.request12344(A1, A2, A3, A4); },
     "12344^H1036=A1^1214=A2^1206=A3^1277=A4^"},
    {"request12348:i1042:i1019:i1021:i1800:", [](C& c) { return c.request12348(A1, A2, A3, A4, A5); },
     "12348^H1036=A1^1042=A2^1019=A3^1021=A4^1800=A5^"},
    {"request12350:c1030:c1036:c1552:c1206:c1277:type:",
     [](C& c) { return c.request12350({.tradingAccount = A1, .password = A2, .code = A3, .marginSession = A4,
         .start = A5, .count = A6}, T); },
     "12350^21010=S^1205=10^1207=A^1203=M^1005=B^1016=A1^1030=A2^1036=A3^1552=A4^1206=A5^1277=A6^"},
    {"request12508:c1019:c1036:c1041:c1040:type:", [](C& c) { return c.request12508(A1, A2, A3, A4, A5, T); },
     "12508^H1021=A1^1019=A2^1036=A3^1041=A4^1040=A5^"},
    {"request12512:c1019:c1036:c1041:c1040:type:", [](C& c) { return c.request12512(A1, A2, A3, A4, A5, T); },
     "12512^H1021=A1^1019=A2^1036=A3^1041=A4^1040=A5^"},
    {"request12594", [](C& c) { return c.request12594(); }, "12594^H^"},
    // Bank-securities and fund transfers
    {"request11122:::::::", [](C& c) { return c.request11122({.direction = A1, .bank = A2, .fundsPassword = A3,
        .bankPassword = A4, .transferAmount = A5, .currency = A6}, T); },
     "11122^H1193=A1^1186=A2^1031=A3^1189=A4^1192=A5^1028=A6^"},
    {"request11124::::::", [](C& c) { return c.request11124({.bank = A1, .startDate = A2, .endDate = A3, .start = A4,
        .count = A5, .currency = A6}); },
     "11124^H1186=A1^1022=A2^1023=A3^1206=A4^1277=A5^1028=A6^"},
    {"request11126::::", [](C& c) { return c.request11126(A1, A2, A3, A4); }, "11126H1186=A1^1031=A2^1189=A3^1028=A4^"},
    {"request11130:", [](C& c) { return c.request11130(T); }, "11130^H^"},
    {"request12632:::::::", [](C& c) { return c.request12632({.direction = A1, .bank = A2, .fundsPassword = A3,
        .bankPassword = A4, .transferAmount = A5, .currency = A6, .tradingSystem = A7}); },
     "12632^H1193=A1^1186=A2^1031=A3^1189=A4^1192=A5^1028=A6^2315=A7^"},
    {"request12634:::::::", [](C& c) { return c.request12634({.bank = A1, .startDate = A2, .endDate = A3, .start = A4,
        .count = A5, .currency = A6, .tradingSystem = A7}); },
     "12634^H1186=A1^1022=A2^1023=A3^1206=A4^1277=A5^1028=A6^2315=A7^"},
    {"request12636:::::", [](C& c) { return c.request12636(A1, A2, A3, A4, A5); },
     "12636H1186=A1^1031=A2^1189=A3^1028=A4^2315=A5^"},
    {"request12638:", [](C& c) { return c.request12638(A1); }, "12638^H2315=A1^"},
    {"request12092:", [](C& c) { return c.request12092(A1); }, "12092H"},
    {"request12094:::::", [](C& c) { return c.request12094(A1, A2, A3, A4, A5); },
     "12094H1405=A1^1406=A2^1192=A3^1028=A4^1031=A5^"},
    {"request12096:::::", [](C& c) { return c.request12096(A1, A2, A3, A4, A5); },
     "12096H1028=A1^1022=A2^1023=A3^1206=A4^1277=A5^"},
    {"request12098:::", [](C& c) { return c.request12098(A1, A2, A3); }, "12098H1028=A1^1206=A2^1277=A3^"},
    {"request12100:::", [](C& c) { return c.request12100(A1, A2, A3); }, "12100H1406=A1^1028=A2^1031=A3^"},
    // E-contracts and NEEQ
    {"request12376::::", [](C& c) { return c.request12376(A1, A2, A3, T); }, "12376^H1206=A1^1277=A2^1026=A3^"},
    {"request12378::::", [](C& c) { return c.request12378(A1, A2, A3, T); }, "12378^H1864=A1^1868=A2^1800=A3^"},
    {"request12380::::::::", [](C& c) { return c.request12380({.tag1864 = A1, .business = A2, .accountType = A3,
        .shareholderAccount = A4, .openingTerm = A5, .fundsRange = A6, .serial = A7}, T); },
     "12380^H1864=A1^1026=A2^1021=A3^1019=A4^6007=A5^6008=A6^1800=A7^"},
    {"request12382::", [](C& c) { return c.request12382(A1, A2); }, "12382^H1206=A1^1277=A2^"},
    {"request12384::::", [](C& c) { return c.request12384(A1, A2, A3, A4); }, "12384^H1090=A1^1115=A2^1868=A3^1800=A4^"},
    {"request12386::::", [](C& c) { return c.request12386(A1, A2, A3, A4); }, "12386^H1090=A1^1115=A2^1026=A3^1800=A4^"},
    {"request12436:c1206:c1277:", [](C& c) { return c.request12436(A1, A2, A3); }, "12436^H1090=A1^1206=A2^1277=A3^"},
    {"request12438:c1022:c1023:c1206:c1277:", [](C& c) { return c.request12438(A1, A2, A3, A4, A5); },
     "12438^H1090=A1^1022=A2^1023=A3^1206=A4^1277=A5^"},
    {"request12476:c1021:c1019:", [](C& c) { return c.request12476(A1, A2, A3); }, "12476H1925=A1^1021=A2^1019=A3^"},
    {"request12478:c1021:c1019:c1925:", [](C& c) { return c.request12478(A1, A2, A3, A4); },
     "12478^H1026=A1^1021=A2^1019=A3^1925=A4^"},
    {"request12526:index1021:index1019:index1036:index1041:index1040:index1059:index2324:index1347:index2325:"
     "index1024:type:",
     [](C& c) { return c.request12526({.business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4,
         .price = A5, .quantity = A6, .seat = A7, .counterpartyAccount = A8, .agreementNumber = A9, .tag2325 = A10,
         .tag1024 = A11}, T); },
     "12526^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1040=A6^1059=A7^2324=A8^1347=A9^2325=A10^1024=A11^"},
    {"request12598:c1277:c1214:c1036:c1026:c1042:", [](C& c) { return c.request12598({.start = A1, .count = A2,
        .cancellableOnly = A3, .code = A4, .business = A5, .contract = A6}); },
     "12598^H1206=A1^1277=A2^1214=A3^1036=A4^1026=A5^1042=A6^"},
    {"request12600:c1277:c1036:c1026:c1042:", [](C& c) { return c.request12600(A1, A2, A3, A4, A5); },
     "12600^H1206=A1^1277=A2^1036=A3^1026=A4^1042=A5^"},
    // Margin orders and repayments
    {"request12124:c1021:c1019:c1036:c1041:c1028:type:", [](C& c) { return c.request12124({.business = A1,
        .accountType = A2, .shareholderAccount = A3, .code = A4, .price = A5, .currency = A6}, T); },
     "12124^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1028=A6^"},
    {"requestETF12124:c1021:c1019:c1036:c1041:c1028:c1221:c1906:type:",
     [](C& c) { return c.requestETF12124({.business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4,
         .price = A5, .currency = A6, .debtContract = A7, .etfKind = A8}, T); },
     "12124^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1028=A6^1221=A7^1906=A8^"},
    {"request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:c1990:",
     [](C& c) { return c.request12026(TradeCatalogue::Request12026WithContracts{.business = A1, .accountType = A2,
         .shareholderAccount = A3, .code = A4, .price = A5, .quantity = A6, .currency = A7, .tag1558 = A8,
         .debtContract = A9, .contracts = A10}); },
     "12026^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1040=A6^1028=A7^1558=A8^1221=A9^1990=A10^"},
    {"request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:type:",
     [](C& c) { return c.request12026(TradeCatalogue::Request12026{.business = A1, .accountType = A2,
         .shareholderAccount = A3, .code = A4, .price = A5, .quantity = A6, .currency = A7, .tag1558 = A8,
         .debtContract = A9}, T); },
     "12026^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1040=A6^1028=A7^1558=A8^1221=A9^"},
    {"request12134:c1021:c1019:c1003:c1036:c1041:c1040:type:",
     [](C& c) { return c.request12134({.business = A1, .accountType = A2, .shareholderAccount = A3, .exchange = A4,
         .code = A5, .price = A6, .quantity = A7}, T); },
     "12134^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1041=A6^1040=A7^"},
    {"request12136:c1036:c1037:c1026:c1042:c1019:c1003:c1800:",
     [](C& c) { return c.request12136({.tag1212 = A1, .code = A2, .name = A3, .business = A4, .contract = A5,
         .shareholderAccount = A6, .exchange = A7, .serial = A8}); },
     "12136^H1212=A1^1036=A2^1037=A3^1026=A4^1042=A5^1019=A6^1003=A7^1800=A8^"},
    {"request12150:c1021:c1019:c1036:c1040:c1661:type:", [](C& c) { return c.request12150(TradeCatalogue::Request12150{
        .business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4, .quantity = A5, .tag1661 = A6}, T); },
     "12150^H1026=A1^1021=A2^1019=A3^1036=A4^1040=A5^1661=A6^"},
    {"request12150:c1021:c1019:c1036:c1040:c1661:c1715:type:",
     [](C& c) { return c.request12150(TradeCatalogue::Request12150WithTag1715{.business = A1, .accountType = A2,
         .shareholderAccount = A3, .code = A4, .quantity = A5, .tag1661 = A6, .tag1715 = A7}, T); },
     "12150^H1026=A1^1021=A2^1019=A3^1036=A4^1040=A5^1661=A6^1715=A7^"},
    {"request12182:c1036:c1037:c1026:c1042:c1019:c1003:c1021:c1800:",
     [](C& c) { return c.request12182({.tag1212 = A1, .code = A2, .name = A3, .business = A4, .contract = A5,
         .shareholderAccount = A6, .exchange = A7, .accountType = A8, .serial = A9}); },
     "12182^H1212=A1^1036=A2^1037=A3^1026=A4^1042=A5^1019=A6^1003=A7^1021=A8^1800=A9^"},
    {"request12230:c1021:c1019:c1003:c1036:c1213:c1029:c1040:type:",
     [](C& c) { return c.request12230({.business = A1, .accountType = A2, .shareholderAccount = A3, .exchange = A4,
         .code = A5, .orderTypeNumber = A6, .tag1029 = A7, .quantity = A8}, T); },
     "12230^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1213=A6^1029=A7^1040=A8^"},
    {"request12232:c1021:c1019:c1036:c1213:c1040:c1221:type:",
     [](C& c) { return c.request12232({.business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4,
         .orderTypeNumber = A5, .quantity = A6, .debtContract = A7}, T); },
     "12232^H1026=A1^1021=A2^1019=A3^1036=A4^1213=A5^1040=A6^1221=A7^"},
    {"request12234:i1016:i1021:i1019:i1324:i1329:i1330:",
     [](C& c) { return c.request12234(TradeCatalogue::Request12234{.password = A1, .tradingAccount = A2,
         .accountType = A3, .shareholderAccount = A4, .tag1324 = A5, .tag1329 = A6, .tag1330 = A7}); },
     "12234^21010=S^1030=A1^1207=A^1005=B^1016=A2^1205=10^1203=M^1021=A3^1019=A4^1329=A6^1330=A7^"},
    {"request12234:i1016:i1021:i1019:i1324:i1329:i1330:i1755:",
     [](C& c) { return c.request12234(TradeCatalogue::Request12234WithTag1755{.password = A1, .tradingAccount = A2,
         .accountType = A3, .shareholderAccount = A4, .tag1324 = A5, .tag1329 = A6, .tag1330 = A7, .tag1755 = A8}); },
     "12234^21010=S^1030=A1^1207=A^1005=B^1016=A2^1205=10^1203=M^1021=A3^1019=A4^1329=A6^1330=A7^1755=A8^"},
    {"request12420:c1485:c1026:", [](C& c) { return c.request12420(A1, A2, A3); }, "12420^H1475=A1^1485=A2^1026=A3^"},
    // Margin queries
    {"request12126:c1277:c1028:", [](C& c) { return c.request12126(A1, A2, A3); }, "12126^H1206=A1^1277=A2^1028=A3^"},
    {"request12028:c1277:c1036:c1019:", [](C& c) { return c.request12028(A1, A2, A3, A4); },
     "12028^H1206=A1^1277=A2^1036=A3^1019=A4^"},
    {"request12130:c1277:c1036:c1019:type:", [](C& c) { return c.request12130(A1, A2, A3, A4, T); },
     "12130^H1206=A1^1277=A2^1036=A3^1019=A4^"},
    {"request12132:c1234:", [](C& c) { return c.request12132(A1, A2); }, "12132^H1028=A1^1234=A2^"},
    {"request12132:c1234:c1026:type:", [](C& c) { return c.request12132(A1, A2, A3, T); },
     "12132^H1028=A1^1234=A2^1026=A3^"},
    {"request12138:c1277:c1036:c1026:", [](C& c) { return c.request12138(A1, A2, A3, A4); },
     "12138^H1206=A1^1277=A2^1036=A3^1026=A4^"},
    {"request12140:c1277:c1036:c1026:", [](C& c) { return c.request12140(A1, A2, A3, A4); },
     "12140^H1206=A1^1277=A2^1036=A3^1026=A4^"},
    {"request12142:c1277:c1036:c1026:c1217:", [](C& c) { return c.request12142(A1, A2, A3, A4, A5); },
     "12142^H1206=A1^1277=A2^1036=A3^1026=A4^1217=A5^"},
    {"request12144:c1023:c1206:c1277:", [](C& c) { return c.request12144(A1, A2, A3, A4); },
     "12144^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12146:c1023:c1206:c1277:c1217:c1036:c1026:",
     [](C& c) { return c.request12146({.startDate = A1, .endDate = A2, .start = A3, .count = A4, .tag1217 = A5,
         .code = A6, .business = A7}); },
     "12146^H1022=A1^1023=A2^1206=A3^1277=A4^1217=A5^1036=A6^1026=A7^"},
    {"request12148:c1023:c1206:c1277:c1028:", [](C& c) { return c.request12148(A1, A2, A3, A4, A5); },
     "12148^H1022=A1^1023=A2^1206=A3^1277=A4^1028=A5^"},
    {"request12152:c1277:c1036:type:", [](C& c) { return c.request12152(A1, A2, A3, T); },
     "12152^H1206=A1^1277=A2^1036=A3^"},
    {"request12154:c1277:c1036:type:", [](C& c) { return c.request12154(A1, A2, A3, T); },
     "12154^H1206=A1^1277=A2^1036=A3^"},
    {"request12180:c1277:c1036:c1214:", [](C& c) { return c.request12180(A1, A2, A3, A4); },
     "12180^H1206=A1^1277=A2^1036=A3^1214=A4^"},
    {"request12224:c1277:c1306:", [](C& c) { return c.request12224(A1, A2, A3); }, "12224^H1206=A1^1277=A2^1036=A3^"},
    {"request12226:c1277:c1306:", [](C& c) { return c.request12226(A1, A2, A3); }, "12226^H1206=A1^1277=A2^1036=A3^"},
    {"request12242:c1277:", [](C& c) { return c.request12242(A1, A2); }, "12242^H1206=A1^1277=A2^"},
    {"request12252:c1277:c1036:type:", [](C& c) { return c.request12252(A1, A2, A3, T); },
     "12252^H1206=A1^1277=A2^1036=A3^"},
    {"request12254:c1277:c1036:type:", [](C& c) { return c.request12254(A1, A2, A3, T); },
     "12254^H1206=A1^1277=A2^1036=A3^"},
    {"request12320:c1023:c1206:c1277:", [](C& c) { return c.request12320(A1, A2, A3, A4); },
     "12320^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12322:c1277:c1022:c1023:", [](C& c) { return c.request12322(A1, A2, A3, A4); },
     "12322^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12324:c1277:c1022:c1023:", [](C& c) { return c.request12324(A1, A2, A3, A4); },
     "12324^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12326:c1206:c1277:", [](C& c) { return c.request12326(A1, A2, A3); }, "12326^H1028=A1^1206=A2^1277=A3^"},
    {"request12352:c1277:", [](C& c) { return c.request12352(A1, A2); }, "12352^H1206=A1^1277=A2^"},
    {"request12368:c1277:", [](C& c) { return c.request12368(A1, A2); }, "12368^H1206=A1^1277=A2^"},
    {"request12370:c1277:", [](C& c) { return c.request12370(A1, A2); }, "12370^H1206=A1^1277=A2^"},
    {"request12416:c1277:", [](C& c) { return c.request12416(A1, A2); }, "12416^H1206=A1^1277=A2^"},
    {"request12422:c1023:c1206:c1277:", [](C& c) { return c.request12422(A1, A2, A3, A4); },
     "12422^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12452:c1277:c1036:", [](C& c) { return c.request12452(A1, A2, A3); }, "12452^H1206=A1^1277=A2^1036=A3^"},
    {"request12466::::", [](C& c) { return c.request12466(A1, A2, A3, A4); }, "12466H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12510::::", [](C& c) { return c.request12510(A1, A2, A3, A4); }, "12510^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12514", [](C& c) { return c.request12514(); }, "12514^H"},
    {"request12516", [](C& c) { return c.request12516(); }, "12516^H"},
    {"request12518:c1277:c1036:c1026:c1347:type:", [](C& c) { return c.request12518(A1, A2, A3, A4, A5, T); },
     "12518^H1206=A1^1277=A2^1036=A3^1026=A4^1347=A5^"},
    {"request12522::::", [](C& c) { return c.request12522(A1, A2, A3, A4); }, "12522^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12558:c1019:c1206:c1277:", [](C& c) { return c.request12558(A1, A2, A3, A4); },
     "12558^H1021=A1^1019=A2^1206=A3^1277=A4^"},
    {"request13082:c1277:", [](C& c) { return c.request13082(A1, A2); }, "13082^H1206=A1^1277=A2^"},
    // Risk assessment, customer information and permissions
    {"request12068:::", [](C& c) { return c.request12068(A1, A2, A3); }, "12068H^1334=A1^1333=A2^1322=A3^"},
    {"request12076:::", [](C& c) { return c.request12076(A1, A2, A3); }, "12076H^1352=A1^1353=A2^"},
    {"request12184:::::", [](C& c) { return c.request12184(A1, A2, A3, A4, A5); },
     "12184H^1352=A1^1353=A2^1350=0^1671=A4^"},
    {"request12186:::", [](C& c) { return c.request12186(A1, A2, A3); }, "12186H^1350=0^1671=A2^1333=A3^"},
    {"request12246:c1019:c1036:c1041:c1040:", [](C& c) { return c.request12246(A1, A2, A3, A4, A5); },
     "12246^H1021=A1^1019=A2^1036=A3^1041=A4^1040=A5^"},
    {"request12282::", [](C& c) { return c.request12282(A1, A2); }, "12282^H1671=A1^"},
    {"request12332:index1021:", [](C& c) { return c.request12332(A1, A2); }, "12332^H1820=A1^1021=A2^"},
    {"request12334:index1021:index1019:index1820:type:", [](C& c) { return c.request12334(A1, A2, A3, A4, T); },
     "12334^H1026=A1^1021=A2^1019=A3^1820=A4^"},
    {"request12364", [](C& c) { return c.request12364(); }, "12364H^"},
    {"request12474", [](C& c) { return c.request12474(); }, "12474H"},
    // Open-end funds
    {"request11900:::::", [](C& c) { return c.request11900(A1, A2, A3, A4, A5); },
     "11900^H1088=A1^1090=A2^1093=A3^1092=A4^1097=A5^"},
    {"request11900:i1090:i1093:i1092:i1097:i1096:i1396:i1515:",
     [](C& c) { return c.request11900i1090i1093i1092i1097i1096i1396i1515({.fundBusiness = A1, .fundCode = A2,
         .amount = A3, .shares = A4, .tag1097 = A5, .dividendMethod = A6, .tag1396 = A7, .tag1515 = A8}); },
     "11900^H1088=A1^1090=A2^1093=A3^1092=A4^1097=A5^1096=A6^1396=A7^1515=A8^"},
    {"request11900::::::::", [](C& c) { return c.request11900({.fundBusiness = A1, .fundCode = A2, .amount = A3,
        .shares = A4, .tag1097 = A5, .tag1396 = A6, .tag1515 = A7, .largeRedemption = A8}); },
     "11900^H1088=A1^1090=A2^1093=A3^1092=A4^1097=A5^1396=A6^1515=A7^1583=A8^"},
    {"request11902:::::", [](C& c) { return c.request11902(A1, A2, A3, A4, A5); },
     "11902H1090=A1^1042=A2^1038=A3^1092=A4^1800=A5^"},
    {"request11904::::::", [](C& c) { return c.request11904(TradeCatalogue::Request11904{.fundCode = A1,
        .targetFund = A2, .amount = A3, .shares = A4, .tag1396 = A5, .tag1515 = A6}); },
     "11904H1090=A1^1095=A2^1093=A3^1092=A4^1396=A5^1515=A6^"},
    {"request11904:::::::", [](C& c) { return c.request11904(TradeCatalogue::Request11904WithLargeRedemption{
        .fundCode = A1, .targetFund = A2, .amount = A3, .shares = A4, .tag1396 = A5, .tag1515 = A6,
        .largeRedemption = A7}); },
     "11904H1090=A1^1095=A2^1093=A3^1092=A4^1396=A5^1515=A6^1583=A7^"},
    {"request11906::::", [](C& c) { return c.request11906(A1, A2, A3, T); }, "11906^H1090=A1^1206=A2^1277=A3^"},
    {"request11908::::::", [](C& c) { return c.request11908(A1, A2, A3, A4, A5, T); },
     "11908^H1022=A1^1023=A2^1206=A3^1277=A4^1214=A5^"},
    {"request11912::::", [](C& c) { return c.request11912(A1, A2, A3, A4); }, "11912^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request11914::", [](C& c) { return c.request11914(A1, A2); }, "11914H1090=A1^1096=A2^"},
    {"request11916::::", [](C& c) { return c.request11916(A1, A2, A3, T); }, "11916^H1090=A1^1206=A2^1277=A3^"},
    {"request11916:index1206:index1277:index1321:index1395:type:",
     [](C& c) { return c.request11916(A1, A2, A3, A4, A5, T); },
     "11916^H1090=A1^1206=A2^1277=A3^1321=A4^1395=A5^"},
    {"request11916:index1206:index1277:index1321:index1395:index1115:index1412:type:",
     [](C& c) { return c.request11916({.fundCode = A1, .start = A2, .count = A3, .tag1321 = A4, .tag1395 = A5,
         .companyCode = A6, .tag1412 = A7}, T); },
     "11916^H1090=A1^1206=A2^1277=A3^1321=A4^1395=A5^1115=A6^1412=A7^"},
    {"request11918::::::::::::",
     [](C& c) { return c.request11918({.companyCode = A1, .fundsPassword = A2, .address = A3, .postcode = A4,
         .telephone = A5, .mobile = A6, .email = A7, .openingKind = A8, .fundAccount = A9, .customerName = A10,
         .tag1184 = A11, .identityNumber = A12}); },
     "11918H1115=A1^1031=A2^1182=A3^1185=A4^1290=A5^2002=A6^1025=A7^1293=A8^1114=A9^1018=A10^1184=A11^1183=A12^"},
    {"request11924::::", [](C& c) { return c.request11924(A1, A2, A3, T); }, "11924^H1011=A1^1206=A2^1277=A3^"},
    {"request11924:::::", [](C& c) { return c.request11924(A1, A2, A3, A4, T); },
     "11924^H1011=A1^1206=A2^1277=A3^1115=A4^"},
    {"request11926::", [](C& c) { return c.request11926(A1, A2); }, "11926^H1206=A1^1277=A2^"},
    {"request12052:", [](C& c) { return c.request12052(T); }, "12052^H^"},
    {"request12078:", [](C& c) { return c.request12078(A1); }, "12078H^"},
    // Fund queries, ETF and investment plans
    {"request12008:", [](C& c) { return c.request12008(A1); }, "12008H1800=A1^"},
    {"request12018::::::::", [](C& c) { return c.request12018({.business = A1, .accountType = A2,
        .shareholderAccount = A3, .exchange = A4, .code = A5, .price = A6, .quantity = A7}, T); },
     "12018^H1026=A1^1021=A2^1019=A3^1003=A4^1036=A5^1041=A6^1040=A7^"},
    {"request12024::::", [](C& c) { return c.request12024(A1, A2, A3, A4); }, "12024^H1022=A1^1023=A2^1206=A3^1277=A4^"},
    {"request12082:::::::", [](C& c) { return c.request12082(TradeCatalogue::Request12082{.companyCode = A1,
        .fundCode = A2, .amount = A3, .startDate = A4, .endDate = A5, .cycleDay = A6, .period = A7}); },
     "12082^H1115=A1^1090=A2^1093=A3^1022=A4^1023=A5^1397=A6^1398=A7^"},
    {"request12082::::::::::", [](C& c) { return c.request12082(TradeCatalogue::Request12082WithFlags{.companyCode = A1,
        .fundCode = A2, .amount = A3, .startDate = A4, .endDate = A5, .cycleDay = A6, .period = A7, .tag1396 = A8,
        .tag1515 = A9, .tag1255 = A10}); },
     "12082^H1115=A1^1090=A2^1093=A3^1022=A4^1023=A5^1397=A6^1398=A7^1396=A8^1515=A9^1255=A10^"},
    {"request12342:i1021:i1019:i1036:i1040:i1945:type:", [](C& c) { return c.request12342({.business = A1,
        .accountType = A2, .shareholderAccount = A3, .code = A4, .quantity = A5, .tag1945 = A6}, T); },
     "12342^H1026=A1^1021=A2^1019=A3^1036=A4^1040=A5^1945=A6^"},
    {"request12346:i1022:i1023:i1206:i1277:", [](C& c) { return c.request12346(A1, A2, A3, A4, A5); },
     "12346H1036=A1^1022=A2^1023=A3^1206=A4^1277=A5^"},
    {"request12374::", [](C& c) { return c.request12374(A1, A2); }, "12374^H1206=A1^1277=A2^"},
    {"request12424:c1036:c1026:c1021:c1019:c1040:type:", [](C& c) { return c.request12424({.etfKind = A1, .code = A2,
        .business = A3, .accountType = A4, .shareholderAccount = A5, .quantity = A6}, T); },
     "12424^H1906=A1^1036=A2^1026=A3^1021=A4^1019=A5^1040=A6^"},
    {"request12446:i1021:i1019:i1036:i1040:type:", [](C& c) { return c.request12446(A1, A2, A3, A4, A5, T); },
     "12446^H1026=A1^1021=A2^1019=A3^1036=A4^1040=A5^"},
    {"request12520::::", [](C& c) { return c.request12520(A1, A2, A3, A4); }, "12520^H1206=A1^1277=A2^1090=A3^1115=A4^"},
    {"request12556:c1019:c1206:c1277:", [](C& c) { return c.request12556(A1, A2, A3, A4); },
     "12556^H1021=A1^1019=A2^1206=A3^1277=A4^"},
    // Repurchase
    {"request12190:::", [](C& c) { return c.request12190(A1, A2, A3); }, "12190^H1206=A1^1277=A2^1036=A3^"},
    {"request12192::::::::", [](C& c) { return c.request12192({.accountType = A1, .shareholderAccount = A2, .code = A3,
        .tag1683 = A4, .quantity = A5, .autoRenew = A6, .tag1684 = A7, .endDate = A8}); },
     "12192^H1021=A1^1019=A2^1036=A3^1683=A4^1040=A5^1688=A6^1684=A7^1023=A8^"},
    {"request12194:::", [](C& c) { return c.request12194(A1, A2, A3); }, "12194^H1206=A1^1277=A2^1036=A3^"},
    {"request12196:i1221:i1800:", [](C& c) { return c.request12196(A1, A2, A3); }, "12196^H1038=A1^1221=A2^1800=A3^"},
    {"request12198:::", [](C& c) { return c.request12198(A1, A2, A3); }, "12198^H1206=A1^1277=A2^1036=A3^"},
    {"request12200:::::::::", [](C& c) { return c.request12200({.orderTime = A1, .debtContract = A2, .code = A3,
        .shareholderAccount = A4, .tag1684 = A5, .contract = A6, .tag1046 = A7, .tag1050 = A8, .quantity = A9}); },
     "12200^H1038=A1^1221=A2^1036=A3^1019=A4^1684=A5^1042=A6^1046=A7^1050=A8^1040=A9^"},
    {"request12202:::", [](C& c) { return c.request12202(A1, A2, A3); }, "12202^H1206=A1^1277=A2^1036=A3^"},
    {"request12202:::::", [](C& c) { return c.request12202(A1, A2, A3, A4, A5); },
     "12202^H1206=A1^1277=A2^1022=A3^1023=A4^1036=A5^"},
    {"request12204:i1221:i1039:i1059:i1287:i1800:", [](C& c) { return c.request12204({.orderTime = A1,
        .debtContract = A2, .tag1039 = A3, .seat = A4, .appointmentDate = A5, .serial = A6}); },
     "12204^H1038=A1^1221=A2^1039=A3^1059=A4^1287=A5^1800=A6^"},
    {"request12210:c1277:", [](C& c) { return c.request12210(A1, A2); }, "12210^H1206=A1^1277=A2^"},
    {"request12248:::", [](C& c) { return c.request12248(A1, A2, A3); }, "12248^H1206=A1^1277=A2^1036=A3^"},
    {"request12250::::", [](C& c) { return c.request12250(A1, A2, A3, A4); }, "12250^H1221=A1^1039=A2^1287=A3^1800=A4^"},
    {"request12284::", [](C& c) { return c.request12284(A1, A2); }, "12284^H1206=A1^1277=A2^"},
    {"request12286:c1277:", [](C& c) { return c.request12286(A1, A2); }, "12286^H1206=A1^1277=A2^"},
    {"request12288:c1800:", [](C& c) { return c.request12288(A1, A2); }, "12288^H1042=A1^1800=A2^"},
    {"request12290:i1277:i1022:i1023:i1036:", [](C& c) { return c.request12290(A1, A2, A3, A4, A5); },
     "12290^H1206=A1^1277=A2^1022=A3^1023=A4^1036=A5^"},
    {"request12328", [](C& c) { return c.request12328(); }, "12328^H^"},
    {"request12340:::::", [](C& c) { return c.request12340(A1, A2, A3, A4, A5); },
     "12340^H1206=A1^1277=A2^1022=A3^1023=A4^1036=A5^"},
    {"request12388::", [](C& c) { return c.request12388(A1, A2); }, "12388^H1206=A1^1277=A2^"},
    {"request12390::::", [](C& c) { return c.request12390(A1, A2, A3, A4); }, "12390^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12394::::", [](C& c) { return c.request12394(A1, A2, A3, A4); }, "12394^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12396::::", [](C& c) { return c.request12396(A1, A2, A3, A4); }, "12396^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12398::::", [](C& c) { return c.request12398(A1, A2, A3, A4); }, "12398^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12400::::", [](C& c) { return c.request12400(A1, A2, A3, A4); }, "12400^H1206=A1^1277=A2^1022=A3^1023=A4^"},
    {"request12402:c1277:c1036:", [](C& c) { return c.request12402(A1, A2, A3); }, "12402^H1206=A1^1277=A2^1036=A3^"},
    {"request12404:c1019:c1036:c1287:c1800:", [](C& c) { return c.request12404(A1, A2, A3, A4, A5); },
     "12404^H1021=A1^1019=A2^1036=A3^1287=A4^1800=A5^"},
    {"request12406:c1277:", [](C& c) { return c.request12406(A1, A2); }, "12406^H1206=A1^1277=A2^"},
    {"request12408:", [](C& c) { return c.request12408(A1); }, "12408^H1800=A1^"},
    {"request12410:::", [](C& c) { return c.request12410(A1, A2, A3); }, "12410^H1206=A1^1277=A2^1036=A3^"},
    {"request12418:::::", [](C& c) { return c.request12418(A1, A2, A3, A4, A5); },
     "12418^H1206=A1^1277=A2^1022=A3^1023=A4^1036=A5^"},
    {"request12454::::::", [](C& c) { return c.request12454({.start = A1, .count = A2, .startDate = A3, .endDate = A4,
        .cancellableOnly = A5, .fundCode = A6}); },
     "12454^H1206=A1^1277=A2^1022=A3^1023=A4^1214=A5^1090=A6^"},
    {"request12492::::", [](C& c) { return c.request12492(A1, A2, A3, A4); }, "12492^H1090=A1^1115=A2^1092=A3^1583=A4^"},
    // Cash-management products
    {"request12294::", [](C& c) { return c.request12294(A1, A2); }, "12294H1206=A1^1277=A2^"},
    {"request12296:i1090:i1026:i1737:", [](C& c) { return c.request12296(A1, A2, A3, A4); },
     "12296H1115=A1^1090=A2^1026=A3^1737=A4^"},
    {"request12298:", [](C& c) { return c.request12298(A1); }, "12298H1552=A1^"},
    {"request12300::", [](C& c) { return c.request12300(A1, A2); }, "12300^H1206=A1^1277=A2^"},
    {"request12302:", [](C& c) { return c.request12302(A1); }, "12302H1552=A1^"},
    {"request12304::::::", [](C& c) { return c.request12304({.contract = A1, .state = A2, .endDate = A5,
        .reservedAmount = A6, .serial = A3, .fundCode = A4}); },
     "12304^H1042=A1^1026=A2^1023=A5^1737=A6^1800=A3^1090=A4^"},
    {"request12306::::", [](C& c) { return c.request12306(A1, A2, A3, T); }, "12306^H1042=A1^1800=A2^1090=A3^"},
    {"request12308:::::", [](C& c) { return c.request12308(A1, A2, A3, A4, A5); },
     "12308^H1042=A1^1598=A2^1737=A3^1800=A4^1090=A5^"},
    {"request12310:", [](C& c) { return c.request12310(A1); }, "12310H1552=A1^"},
    {"request12312:::::::", [](C& c) { return c.request12312({.transferAmount = A1, .appointmentDate = A2, .serial = A3,
        .fundCode = A4, .business = A5, .bank = A6}, T); },
     "12312^H1192=A1^1287=A2^1800=A3^1090=A4^1026=A5^1186=A6^"},
    {"request12314::", [](C& c) { return c.request12314(A1, A2); }, "12314^H1206=A1^1277=A2^"},
    {"request12316:c1115:c1800:", [](C& c) { return c.request12316(A1, A2, A3); }, "12316H1090=A1^1115=A2^1800=A3^"},
    {"request12318::", [](C& c) { return c.request12318(A1, A2); }, "12318^H1206=A1^1277=A2^"},
    // Stock options
    {"request12560:i1021:i1019:i2285:i1041:i1040:i2314:i2315:",
     [](C& c) { return c.request12560({.business = A1, .accountType = A2, .shareholderAccount = A3,
         .optionContract = A4, .price = A5, .quantity = A6, .pricedOrderTypeNumber = A7, .tradingSystem = A8}); },
     "12560^H1026=A1^1021=A2^1019=A3^2285=A4^1041=A5^1040=A6^2314=A7^2315=A8^"},
    {"request12562:i1021:i2285:i1041:i1040:i2315:", [](C& c) { return c.request12562({.shareholderAccount = A1,
        .accountType = A2, .optionContract = A3, .price = A4, .quantity = A5, .tradingSystem = A6}); },
     "12562^H1019=A1^1021=A2^2285=A3^1041=A4^1040=A5^2315=A6^"},
    {"request12564:i2315:", [](C& c) { return c.request12564(A1, A2); }, "12564^H1800=A1^2315=A2^"},
    {"request12566:i1021:i2315:type:", [](C& c) { return c.request12566(A1, A2, A3, T); },
     "12566^H2285=A1^1021=A2^2315=A3^"},
    {"request12568:i2287:i2288:i2315:i1206:i1277:", [](C& c) { return c.request12568({.optionContract = A1,
        .underlying = A2, .callOrPut = A3, .tradingSystem = A4, .start = A5, .count = A6}); },
     "12568^H2285=A1^2287=A2^2288=A3^2315=A4^1206=A5^1277=A6^"},
    {"request12570:i1021:i1019:i2285:i1041:i1213:i2287:i1755:i2321:i2315:type:",
     [](C& c) { return c.request12570({.business = A1, .accountType = A2, .shareholderAccount = A3,
         .optionContract = A4, .price = A5, .orderTypeNumber = A6, .underlying = A7, .tag1755 = A8, .tag2321 = A9,
         .tradingSystem = A10}, T); },
     "12570^H1026=A1^1021=A2^1019=A3^2285=A4^1041=A5^1213=A6^2287=A7^1755=A8^2321=A9^2315=A10^"},
    {"request12572:i1277:i2285:i2287:i1026:i1214:i1042:i2315:",
     [](C& c) { return c.request12572({.start = A1, .count = A2, .optionContract = A3, .underlying = A4, .business = A5,
         .cancellableOnly = A6, .contract = A7, .tradingSystem = A8}); },
     "12572^H1206=A1^1277=A2^2285=A3^2287=A4^1026=A5^1214=A6^1042=A7^2315=A8^"},
    {"request12574:i2287:i1026:i1042:i1206:i1277:i2315:",
     [](C& c) { return c.request12574({.optionContract = A1, .underlying = A2, .business = A3, .contract = A4,
         .start = A5, .count = A6, .tradingSystem = A7}); },
     "12574^H2285=A1^2287=A2^1026=A3^1042=A4^1206=A5^1277=A6^2315=A7^"},
    {"request12576:i1277:i2285:i2287:i1026:i1042:i2315:",
     [](C& c) { return c.request12576({.start = A1, .count = A2, .optionContract = A3, .underlying = A4, .business = A5,
         .contract = A6, .tradingSystem = A7}); },
     "12576^H1206=A1^1277=A2^2285=A3^2287=A4^1026=A5^1042=A6^2315=A7^"},
    {"request12578:i2315:", [](C& c) { return c.request12578(A1, A2); }, "12578^H1028=A1^2315=A2^"},
    {"request12580:i2286:i1206:i1277:i2315:", [](C& c) { return c.request12580(A1, A2, A3, A4, A5); },
     "12580^H2285=A1^2286=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12582:i1021:i1019:i2287:i1040:i1755:i2321:",
     [](C& c) { return c.request12582({.business = A1, .accountType = A2, .shareholderAccount = A3, .underlying = A4,
         .quantity = A5, .tag1755 = A6, .tag2321 = A7}); },
     "12582^H1026=A1^1021=A2^1019=A3^2287=A4^1040=A5^1755=A6^2321=A7^"},
    {"request12584:i1021:i1019:i2285:i1040:i1213:i2315:",
     [](C& c) { return c.request12584({.business = A1, .accountType = A2, .shareholderAccount = A3,
         .optionContract = A4, .quantity = A5, .orderTypeNumber = A6, .tradingSystem = A7}); },
     "12584^H1026=A1^1021=A2^1019=A3^2285=A4^1040=A5^1213=A6^2315=A7^"},
    {"request12586:i1019:i1755:i2321:i2287:i1026:i1206:i1277:i2315:",
     [](C& c) { return c.request12586({.accountType = A1, .shareholderAccount = A2, .tag1755 = A3, .tag2321 = A4,
         .underlying = A5, .business = A6, .start = A7, .count = A8, .tradingSystem = A9}); },
     "12586^H1021=A1^1019=A2^1755=A3^2321=A4^2287=A5^1026=A6^1206=A7^1277=A8^2315=A9^"},
    {"request12588:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:",
     [](C& c) { return c.request12588({.startDate = A1, .endDate = A2, .optionContract = A3, .underlying = A4,
         .business = A5, .contract = A6, .start = A7, .count = A8, .tradingSystem = A9}); },
     "12588^H1022=A1^1023=A2^2285=A3^2287=A4^1026=A5^1042=A6^1206=A7^1277=A8^2315=A9^"},
    {"request12590:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:",
     [](C& c) { return c.request12590({.startDate = A1, .endDate = A2, .optionContract = A3, .underlying = A4,
         .business = A5, .contract = A6, .start = A7, .count = A8, .tradingSystem = A9}); },
     "12590^H1022=A1^1023=A2^2285=A3^2287=A4^1026=A5^1042=A6^1206=A7^1277=A8^2315=A9^"},
    // OTC and bank-wealth products
    {"request12602:", [](C& c) { return c.request12602(A1); }, "12602^H1800=A1^"},
    {"request12604:c1206:c1277:c1217:c1036:c1026:itype:",
     [](C& c) { return c.request12604({.productCode = A1, .start = A2, .count = A3, .tag1217 = A4, .code = A5,
         .business = A6}, T); },
     "12604^H6002=A1^1206=A2^1277=A3^1217=A4^1036=A5^1026=A6^2315=2^"},
    {"request12606::::::", [](C& c) { return c.request12606({.business = A1, .productCode = A2, .productCompany = A3,
        .quantity = A4, .tag1945 = A5, .tag1396 = A6}); },
     "12606^H1026=A1^6002=A2^6003=A3^1040=A4^1945=A5^1396=A6^2315=2^"},
    {"request12610:c1206:c1277:itype:", [](C& c) { return c.request12610(A1, A2, A3, T); },
     "12610^H1090=A1^1206=A2^1277=A3^2315=2^"},
    {"request12612:c6002:c2315:type:", [](C& c) { return c.request12612(A1, A2, A3, T); },
     "12612^H1026=A1^6002=A2^2315=A3^"},
    {"request12614:c1277:c1036:c1026:", [](C& c) { return c.request12614(A1, A2, A3, A4); },
     "12614^H1206=A1^1277=A2^1036=A3^1026=A4^2315=2^"},
    {"request12616:c1277:c1036:c1026:", [](C& c) { return c.request12616(A1, A2, A3, A4); },
     "12616^H1206=A1^1277=A2^1036=A3^1026=A4^2315=2^"},
    {"request12618:c1023:c1206:c1277:", [](C& c) { return c.request12618(A1, A2, A3, A4); },
     "12618^H1022=A1^1023=A2^1206=A3^1277=A4^2315=2^"},
    {"request12620:c1277:c1022:c1023:c1028:", [](C& c) { return c.request12620(A1, A2, A3, A4, A5); },
     "12620^H1206=A1^1277=A2^1022=A3^1023=A4^1028=A5^2315=2^"},
    {"request12624:c1277:c1217:c1036:c1026:", [](C& c) { return c.request12624(A1, A2, A3, A4, A5); },
     "12624^H1206=A1^1277=A2^1217=A3^1036=A4^1026=A5^2315=2^"},
    {"request12626:c1023:c1206:c1277:c1217:c1036:c1026:",
     [](C& c) { return c.request12626({.startDate = A1, .endDate = A2, .start = A3, .count = A4, .tag1217 = A5,
         .code = A6, .business = A7}); },
     "12626^H1022=A1^1023=A2^1206=A3^1277=A4^1217=A5^1036=A6^1026=A7^2315=2^"},
    {"request12692:c1395:c3009:c6032:c1206:c1277:c2315:",
     [](C& c) { return c.request12692({.productCode = A1, .tag1395 = A2, .tag3009 = A3, .tag6032 = A4, .start = A5,
         .count = A6, .tradingSystem = A7}); },
     "12692^H6002=A1^1395=A2^3009=A3^6032=A4^1206=A5^1277=A6^2315=A7^"},
    {"request12694:c1021:c1019:c6002:c1041:c1040:c1347:c2325:c1024:c1396:c2315:",
     [](C& c) { return c.request12694({.business = A1, .accountType = A2, .shareholderAccount = A3, .productCode = A4,
         .price = A5, .quantity = A6, .agreementNumber = A7, .tag2325 = A8, .tag1024 = A9, .tag1396 = A10,
         .tradingSystem = A11}); },
     "12694^H1026=A1^1021=A2^1019=A3^6002=A4^1041=A5^1040=A6^1347=A7^2325=A8^1024=A9^1396=A10^2315=A11^"},
    {"request12696:c1021:c6002:c1206:c1277:c2315:", [](C& c) { return c.request12696({.shareholderAccount = A1,
        .accountType = A2, .productCode = A3, .start = A4, .count = A5, .tradingSystem = A6}); },
     "12696^H1019=A1^1021=A2^6002=A3^1206=A4^1277=A5^2315=A6^"},
    {"request12698:c1042:c6002:c1206:c1277:c2315:", [](C& c) { return c.request12698({.business = A1, .contract = A2,
        .productCode = A3, .start = A4, .count = A5, .tradingSystem = A6}); },
     "12698^H1026=A1^1042=A2^6002=A3^1206=A4^1277=A5^2315=A6^"},
    {"request12700:c2315:", [](C& c) { return c.request12700(A1, A2); }, "12700^H1800=A1^2315=A2^"},
    {"request12702:c1026:c1042:c1214:c1206:c1277:c2315:",
     [](C& c) { return c.request12702({.productCode = A1, .business = A2, .contract = A3, .cancellableOnly = A4,
         .start = A5, .count = A6, .tradingSystem = A7}); },
     "12702^H6002=A1^1026=A2^1042=A3^1214=A4^1206=A5^1277=A6^2315=A7^"},
    {"request12704:c1026:c1042:c1206:c1277:c2315:", [](C& c) { return c.request12704({.productCode = A1, .business = A2,
        .contract = A3, .start = A4, .count = A5, .tradingSystem = A6}); },
     "12704^H6002=A1^1026=A2^1042=A3^1206=A4^1277=A5^2315=A6^"},
    {"request12706:c1023:c6002:c1026:c1206:c1277:c2315:",
     [](C& c) { return c.request12706({.startDate = A1, .endDate = A2, .productCode = A3, .business = A4, .start = A5,
         .count = A6, .tradingSystem = A7}); },
     "12706^H1022=A1^1023=A2^6002=A3^1026=A4^1206=A5^1277=A6^2315=A7^"},
    {"request12708:c1023:c6002:c1026:c1206:c1277:c2315:",
     [](C& c) { return c.request12708({.startDate = A1, .endDate = A2, .productCode = A3, .business = A4, .start = A5,
         .count = A6, .tradingSystem = A7}); },
     "12708^H1022=A1^1023=A2^6002=A3^1026=A4^1206=A5^1277=A6^2315=A7^"},
    {"request12710:c2315:", [](C& c) { return c.request12710(A1, A2); }, "12710^H1028=A1^2315=A2^"},
    {"request12726:c1023:c1206:c1277:c2315:", [](C& c) { return c.request12726(A1, A2, A3, A4, A5); },
     "12726^H1022=A1^1023=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12878:c1019:c6075:c6076:c6077:c1026:c1040:c1036:c1552:c2315:",
     [](C& c) { return c.request12878({.accountType = A1, .shareholderAccount = A2, .tag6075 = A3, .tag6076 = A4,
         .tag6077 = A5, .business = A6, .quantity = A7, .code = A8, .marginSession = A9, .tradingSystem = A10}); },
     "12878^H1021=A1^1019=A2^6075=A3^6076=A4^6077=A5^1026=A6^1040=A7^1036=A8^1552=A9^2315=A10^"},
    {"request12880:c1277:c6075:c1026:c1552:c2315:", [](C& c) { return c.request12880({.start = A1, .count = A2,
        .tag6075 = A3, .business = A4, .marginSession = A5, .tradingSystem = A6}); },
     "12880^H1206=A1^1277=A2^6075=A3^1026=A4^1552=A5^2315=A6^"},
    {"request12882:c1277:c6075:c6076:c6077:c1036:c1026:c1552:c2315:",
     [](C& c) { return c.request12882({.start = A1, .count = A2, .tag6075 = A3, .tag6076 = A4, .tag6077 = A5,
         .code = A6, .business = A7, .marginSession = A8, .tradingSystem = A9}); },
     "12882^H1206=A1^1277=A2^6075=A3^6076=A4^6077=A5^1036=A6^1026=A7^1552=A8^2315=A9^"},
    // HK connect
    {"request12650:index1021:index1019:index1036:index1041:index1040:index6014:index6015:index1396:index1552:"
     "index2315:type:",
     [](C& c) { return c.request12650({.business = A1, .accountType = A2, .shareholderAccount = A3, .code = A4,
         .price = A5, .quantity = A6, .orderType = A7, .tag6015 = A8, .tag1396 = A9, .marginSession = A10,
         .tradingSystem = A11}, T); },
     "12650^H1026=A1^1021=A2^1019=A3^1036=A4^1041=A5^1040=A6^6014=A7^6015=A8^1396=A9^1552=A10^2315=A11^"},
    {"request12652:c2315:", [](C& c) { return c.request12652(A1, A2); }, "12652^H1800=A1^2315=A2^"},
    {"request12654:c1206:c1277:c2315:", [](C& c) { return c.request12654(A1, A2, A3, A4); },
     "12654^H1026=A1^1206=A2^1277=A3^2315=A4^"},
    {"request12656:c1277:c1036:c2315:", [](C& c) { return c.request12656(A1, A2, A3, A4); },
     "12656^H1206=A1^1277=A2^1036=A3^2315=A4^"},
    {"request12658:c1277:c1036:c2315:", [](C& c) { return c.request12658(A1, A2, A3, A4); },
     "12658^H1206=A1^1277=A2^1036=A3^2315=A4^"},
    {"request12660:c1277:c1036:c2315:", [](C& c) { return c.request12660(A1, A2, A3, A4); },
     "12660^H1206=A1^1277=A2^1036=A3^2315=A4^"},
    {"request12662:c1023:c1206:c1277:c2315:", [](C& c) { return c.request12662(A1, A2, A3, A4, A5); },
     "12662^H1022=A1^1023=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12664:c1023:c1206:c1277:c2315:", [](C& c) { return c.request12664(A1, A2, A3, A4, A5); },
     "12664^H1022=A1^1023=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12666:index2315:", [](C& c) { return c.request12666(A1, A2); }, "12666^H1028=A1^2315=A2^"},
    {"request12670:index1021:index2315:type:", [](C& c) { return c.request12670(A1, A2, A3, T); },
     "12670^H1036=A1^1021=A2^2315=A3^"},
    {"request12674:index1019:index1036:index6020:index6021:index6017:index6018:index6019:index1800:index2315:",
     [](C& c) { return c.request12674({.accountType = A1, .shareholderAccount = A2, .code = A3, .announcement = A4,
         .motion = A5, .votesFor = A6, .votesAgainst = A7, .abstentions = A8, .serial = A9, .tradingSystem = A10}); },
     "12674^H1021=A1^1019=A2^1036=A3^6020=A4^6021=A5^6017=A6^6018=A7^6019=A8^1800=A9^2315=A10^"},
    {"request12676:c1023:c1206:c1277:c2315:", [](C& c) { return c.request12676(A1, A2, A3, A4, A5); },
     "12676^H1022=A1^1023=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12678:index2315:", [](C& c) { return c.request12678(A1, A2); }, "12678^H6028=A1^2315=A2^"},
    {"request12772:index1019:index1036:index6034:index1738:index6035:index6036:index1800:index2315:",
     [](C& c) { return c.request12772({.accountType = A1, .shareholderAccount = A2, .code = A3, .actionCode = A4,
         .actionBusiness = A5, .declarationType = A6, .declarationQuantity = A7, .serial = A8, .tradingSystem = A9}); },
     "12772^H1021=A1^1019=A2^1036=A3^6034=A4^1738=A5^6035=A6^6036=A7^1800=A8^2315=A9^"},
    {"request12774:c1019:c1036:c1022:c1023:c1206:c1277:c2315:",
     [](C& c) { return c.request12774({.accountType = A1, .shareholderAccount = A2, .code = A3, .startDate = A4,
         .endDate = A5, .start = A6, .count = A7, .tradingSystem = A8}); },
     "12774^H1021=A1^1019=A2^1036=A3^1022=A4^1023=A5^1206=A6^1277=A7^2315=A8^"},
    {"request12776:c1019:c1036:c1022:c1023:c1206:c1277:c2315:",
     [](C& c) { return c.request12776({.accountType = A1, .shareholderAccount = A2, .code = A3, .startDate = A4,
         .endDate = A5, .start = A6, .count = A7, .tradingSystem = A8}); },
     "12776^H1021=A1^1019=A2^1036=A3^1022=A4^1023=A5^1206=A6^1277=A7^2315=A8^"},
    {"request12778:c1036:c1206:c1277:c2315:", [](C& c) { return c.request12778(A1, A2, A3, A4, A5); },
     "12778^H1021=A1^1036=A2^1206=A3^1277=A4^2315=A5^"},
    {"request12814:c1019:c1036:c1022:c1023:c1206:c1277:c2315:",
     [](C& c) { return c.request12814({.accountType = A1, .shareholderAccount = A2, .code = A3, .startDate = A4,
         .endDate = A5, .start = A6, .count = A7, .tradingSystem = A8}); },
     "12814^H1021=A1^1019=A2^1036=A3^1022=A4^1023=A5^1206=A6^1277=A7^2315=A8^"},
    {"request12816:c1019:c1036:c1022:c1023:c1206:c1277:c2315:",
     [](C& c) { return c.request12816({.accountType = A1, .shareholderAccount = A2, .code = A3, .startDate = A4,
         .endDate = A5, .start = A6, .count = A7, .tradingSystem = A8}); },
     "12816^H1021=A1^1019=A2^1036=A3^1022=A4^1023=A5^1206=A6^1277=A7^2315=A8^"},
    {"request12818:c1019:c1036:c1022:c1023:c1738:c1206:c1277:c2315:",
     [](C& c) { return c.request12818({.accountType = A1, .shareholderAccount = A2, .code = A3, .startDate = A4,
         .endDate = A5, .actionBusiness = A6, .start = A7, .count = A8, .tradingSystem = A9}); },
     "12818^H1021=A1^1019=A2^1036=A3^1022=A4^1023=A5^1738=A6^1206=A7^1277=A8^2315=A9^"},
};

// Adds nothing to the base and gives these tests a suite name of their own. The tests change
// members of engine, such as IS_MARGIN and Fun11101No1350, as well as g_head and the DANBAOPIN_
// buffers, and do not put the old values back themselves. A new test should therefore set each
// value it depends on and not count on what a neighbour left.
class CatalogueRequestTest : public CatalogueTest {};

// Two checks in one test. The first loop compares each row's message in full, so an absent field,
// a changed order or an extra separator fails. The second loop walks the forms known to
// TradeCatalogue and looks for each among the selectors collected by the first, which catches a
// builder added without a row. That comparison goes from the schema to the table.
TEST_F(CatalogueRequestTest, EveryBuilderFormSendsItsExactText)
{
    // Filled while the rows run and read after the loop. A set is enough because the second loop
    // looks up one selector at a time, so the order of the table does not matter.
    QSet<QByteArray> golden;
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.selector);
        // Recorded whatever the comparison below gives, so that a wrong text is not reported as an
        // absent row too.
        golden.insert(QByteArray(g.selector));
        // A refused call leaves nothing to compare, so the test ends here. The coverage loop is
        // then not reached either, and the run says nothing about forms without a row.
        ASSERT_TRUE(g.call(*catalogue));
        // The literal is broken after \x01 because a hex escape takes in all the hex digits behind
        // it, so an unbroken one would not give a separator followed by 21004. The prefix and the
        // tag 21004 are the same for each builder, which is why the rows start with the function
        // number.
        EXPECT_EQ(sentText(), QByteArray("8=QNV1.0\x01" "21004=") + expand(g.text));
    }
    // Every form of the schema has its row here.
    for (const QByteArray& selector : TradeCatalogue::selectors())
        EXPECT_TRUE(golden.contains(selector)) << selector.constData();
}

// The same builder form has a row in kGolden. Here the head is written out byte by byte, which
// also pins down what H means there. Then a session value is changed, to show that the head
// follows the session from one request to the next and is not kept from the first.
TEST_F(CatalogueRequestTest, TheFundsQueryAsTheOrderFormsSendIt)
{
    // 0 and 1 become 1028 and 1234; the third argument, 4, is the type, which is absent from the
    // text below.
    ASSERT_TRUE(catalogue->request11104("0", "1", 4));
    // After 11104 come two separators, one that ends the field and one that opens the head. The
    // fields from 21010 to 1750 are the head; 1028 and 1234 are the request's own. The values of
    // 21010 and 1016 come from slots of g_head, which the refusal tests further down overwrite to
    // spoil the head.
    EXPECT_EQ(sentText(), QByteArray("8=QNV1.0\x01" "21004=11104\x01\x01" "21010=S\x01" "1205=10\x01" "1207=A\x01"
                                     "1203=M\x01" "1005=B\x01" "1016=C\x01" "1030=P\x01" "1552=0\x01" "1750=2\x01"
                                     "1028=0\x01" "1234=1\x01"));
    // The call that follows is the same as the first; the difference looked for is 1552, which
    // goes from 0 to 1.
    engine->IS_MARGIN = true;
    ASSERT_TRUE(catalogue->request11104("0", "1", 4));
    // The separators and the neighbouring fields are part of the search text, so the match holds
    // for the complete field 1552=1 in its place before 1750 and 1028, not for a longer value that
    // merely begins with 1.
    EXPECT_TRUE(sentText().contains("\x01" "1552=1\x01" "1750=2\x01" "1028=0\x01"));
    // 4 is in no field of the text compared above; TYPE11104 is where it goes instead.
    EXPECT_EQ(catalogue->TYPE11104, 4);
}

// Builders leave some of their arguments in members of the catalogue, and the selector tests of
// the replies show parsers choosing their target by such members. A member may be filled from the
// trailing type or from another argument read as a number, depending on the builder, so each row
// pairs one call with one member and the value it must hold.
TEST_F(CatalogueRequestTest, BuildersKeepTheirTypeFields)
{
    const struct {
        const char* name;
        // The texts that do not matter to a row are empty. An empty value is accepted and sent as
        // a field without content, as 1093=^ in the next test shows, so the call still succeeds.
        std::function<bool(C&)> call;
        // Reads the member through a const catalogue, so looking at it cannot change it. A call
        // that fills two members takes two rows: request11102 stores its 9 in both SearchHQType
        // and TYPE12343_11112, and request12184 spreads its last two arguments over TestType and
        // TYPE12184.
        std::function<int(const C&)> kept;
        // request11116 gets type 2 and business 1, and EntrustType must be 1, so it comes from
        // 1026 and not from the type. request12184 with 0, 50, 9, 1 and 2 leaves 1 in TestType and
        // 2 in TYPE12184. Texts are read as numbers: 42 gives 42 and 03 gives 3, while x9 and x
        // give 0 and do not make the call fail.
        int expected;
    } cases[] = {
        {"quote: SearchHQType", [](C& c) { return c.request11102("1", "600000", 9); },
         [](const C& c) { return c.SearchHQType; }, 9},
        {"quote: TYPE12343_11112", [](C& c) { return c.request11102("1", "600000", 9); },
         [](const C& c) { return c.TYPE12343_11112; }, 9},
        {"order: EntrustType from 1026", [](C& c) { return c.request11116({.business = "1", .accountType = "",
            .shareholderAccount = "", .exchange = "", .code = "", .price = "", .tag1029 = "1", .quantity = "100"}, 2); },
         [](const C& c) { return c.EntrustType; }, 1},
        {"share transfer: text read as a number", [](C& c) { return c.request12072({.business = "", .accountType = "",
            .shareholderAccount = "", .code = "", .price = "", .quantity = "", .seat = "", .agreementNumber = "",
            .type = "42"}); },
         [](const C& c) { return c.TYPE12072; }, 42},
        {"share transfer: no number gives 0", [](C& c) { return c.request12072({.business = "", .accountType = "",
            .shareholderAccount = "", .code = "", .price = "", .quantity = "", .seat = "", .agreementNumber = "",
            .type = "x9"}); },
         [](const C& c) { return c.TYPE12072; }, 0},
        {"transfer direction", [](C& c) { return c.request11122({.direction = "1", .bank = "", .fundsPassword = "",
            .bankPassword = "", .transferAmount = "", .currency = ""}, 5); },
         [](const C& c) { return c.TransferType; }, 1},
        {"fund accounts: argument as a number", [](C& c) { return c.request12092("3"); },
         [](const C& c) { return c.ZJZH12092; }, 3},
        {"questionnaire: TYPE12184 is the fifth", [](C& c) { return c.request12184("0", "50", "9", "1", "2"); },
         [](const C& c) { return c.TYPE12184; }, 2},
        {"questionnaire: TestType is the fourth", [](C& c) { return c.request12184("0", "50", "9", "1", "2"); },
         [](const C& c) { return c.TestType; }, 1},
        {"risk types: argument as a number", [](C& c) { return c.request12078("2"); },
         [](const C& c) { return c.TYPE12078; }, 2},
        {"fund order: a1 03 reads as 3", [](C& c) { return c.request11900({.fundBusiness = "03", .fundCode = "",
            .amount = "", .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "", .largeRedemption = ""}); },
         [](const C& c) { return c.FundEntrustType; }, 3},
        {"fund order: x reads as 0", [](C& c) { return c.request11900({.fundBusiness = "x", .fundCode = "",
            .amount = "", .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "", .largeRedemption = ""}); },
         [](const C& c) { return c.FundEntrustType; }, 0},
        {"HK order: HKEntrustType from 1026", [](C& c) { return c.request12650({.business = "1", .accountType = "17",
            .shareholderAccount = "", .code = "", .price = "", .quantity = "", .orderType = "", .tag6015 = "1",
            .tag1396 = "", .marginSession = "0", .tradingSystem = "3"}, 1); },
         [](const C& c) { return c.HKEntrustType; }, 1},
        {"margin selector", [](C& c) { return c.request12152("0", "20", "", 2); },
         [](const C& c) { return c.type12152; }, 2},
    };
    // All rows run on one catalogue in the order of the table, so a member can still hold a value
    // from an earlier row. For TYPE12072 the order helps: it is 42 when the row that expects 0
    // begins, so the 0 must really have been written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test on a refusal, since the member is then no evidence of what an accepted
        // call keeps.
        ASSERT_TRUE(c.call(*catalogue));
        EXPECT_EQ(c.kept(*catalogue), c.expected);
        // Takes the message away unread, because only the member matters here and the next row
        // should start without it.
        takeSent();
    }
}

// Covers the places where the text is not simply the arguments tag by tag: a value replaced, a
// field left out for one special value, and an argument that is accepted but not sent.
// Neighbouring values in the rows, 03 next to 3 and -10 next to -1, mark where each rule begins
// and ends.
TEST_F(CatalogueRequestTest, ComputedAndOmittedFields)
{
    const struct {
        // Names that begin with three dots continue the rule of the row above, so keep such rows
        // together when the table is rearranged.
        const char* name;
        // The redemption rows give fundBusiness as 3, 03 and x. The argument is read as a number,
        // and a 3 goes out as 1088=2, for 3 and 03 alike; x is no number and goes out as it came.
        // The test before shows the other half: FundEntrustType keeps 3 for 03, so the member and
        // the field sent do not agree for a redemption.
        std::function<bool(C&)> call;
        // The code is dropped for -1 and not for its neighbours. request11906 with -1 begins its
        // own fields at 1206, with -10 it sends 1090=-10, and request12610 still sends 1090=-2, so
        // neither a leading -1 nor a negative number is enough. An empty text is another matter:
        // 1093=^ shows that such a field is still sent, without a value.
        const char* text;
    } cases[] = {
        {"fund redemption sends 1088=2 for 3", [](C& c) { return c.request11900({.fundBusiness = "3", .fundCode = "F",
            .amount = "", .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "", .largeRedemption = "1"}); },
         "11900^H1088=2^1090=F^1093=^1092=^1097=^1396=^1515=^1583=1^"},
        {"... also for 03", [](C& c) { return c.request11900({.fundBusiness = "03", .fundCode = "F", .amount = "",
            .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "", .largeRedemption = "1"}); },
         "11900^H1088=2^1090=F^1093=^1092=^1097=^1396=^1515=^1583=1^"},
        {"... and x unchanged", [](C& c) { return c.request11900({.fundBusiness = "x", .fundCode = "F", .amount = "",
            .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "", .largeRedemption = "1"}); },
         "11900^H1088=x^1090=F^1093=^1092=^1097=^1396=^1515=^1583=1^"},
        {"fund holdings without a code for -1", [](C& c) { return c.request11906("-1", "0", "20", 0); },
         "11906^H1206=0^1277=20^"},
        {"... with it for -10", [](C& c) { return c.request11906("-10", "0", "20", 0); },
         "11906^H1090=-10^1206=0^1277=20^"},
        {"bank-wealth shares without 1090 for -1", [](C& c) { return c.request12610("-1", "0", "20", 0); },
         "12610^H1206=0^1277=20^2315=2^"},
        {"... with it for -2", [](C& c) { return c.request12610("-2", "0", "20", 0); },
         "12610^H1090=-2^1206=0^1277=20^2315=2^"},
        {"questionnaire never sends its third argument",
         [](C& c) { return c.request12184("0", "50", "9", "1", "2"); }, "12184H^1352=0^1353=50^1350=0^1671=1^"},
        {"second login never sends 1324",
         [](C& c) { return c.request12234(TradeCatalogue::Request12234{.password = "pw", .tradingAccount = "1001",
             .accountType = "2", .shareholderAccount = "1001", .tag1324 = "-1", .tag1329 = "", .tag1330 = "1"}); },
         "12234^21010=S^1030=pw^1207=A^1005=B^1016=1001^1205=10^1203=M^1021=2^1019=1001^1329=^1330=1^"},
    };
    // Two arguments are taken and then not sent. request12184 gets 9 as its third, and no field of
    // the expected text has it: 1350 comes from the login flag and 1671 from the fourth argument.
    // request12234 gets tag1324 = -1, and the text goes from 1019 straight to 1329. Because the
    // whole text is compared, a builder that began to send either would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.call(*catalogue));
        // Built the same way as in the golden test, so a text can be moved between the two tables
        // unchanged. Comparing the whole message is what proves a field absent; a search for
        // single fields could not.
        EXPECT_EQ(sentText(), QByteArray("8=QNV1.0\x01" "21004=") + expand(c.text));
    }
}

// 1350 is not an argument of these builders; it is taken from engine->Fun11101No1350 when the
// request is made. The rows of 12184 and 12186 in kGolden expect 1350=0, which holds only while
// that member is not 1.
TEST_F(CatalogueRequestTest, TheQuestionnaireFlagFollowsTheLogin)
{
    // Of the three texts tried only 1 gives 1350=1; 0 and the empty text give 0, and the null
    // string follows after the loop. Each pair holds a char16_t pointer and a char pointer. The
    // literals decay to these, which gives the pairs one common type; as arrays of different
    // lengths they could not stand in one braced list.
    for (const auto& [flag, sent] : {std::pair{u"1", "1350=1"}, std::pair{u"0", "1350=0"}, std::pair{u"", "1350=0"}}) {
        // The flag is set anew in each pass, before the request, because the builder reads it when
        // it is called.
        engine->Fun11101No1350 = QString::fromUtf16(flag);
        // The first argument, x, has no field in the text of request12186; the second goes out as
        // 1671 and the third as 1333, where commas and semicolons are accepted.
        ASSERT_TRUE(catalogue->request12186("x", "1", "1,;2,;"));
        // The search text starts with a separator and runs on into 1671=1, so the flag is matched
        // as a complete field; 1350=10, for instance, would not pass for 1350=1.
        EXPECT_TRUE(sentText().contains(QByteArray("\x01") + sent + "\x01" "1671=1\x01")) << sent;
    }
    // Null and empty strings compare equal in Qt yet can take different branches, so the null one
    // is tried as well, and it has to give 0 too.
    engine->Fun11101No1350 = QString();
    // Uses the second builder whose text carries 1350, so that the flag is checked in both. Of the
    // arguments 2 and 4 only the first is sent, as 1671; the 4 is the one kept in TYPE12184.
    ASSERT_TRUE(catalogue->request12184("0", "50", "", "2", "4"));
    EXPECT_TRUE(sentText().contains("\x01" "1350=0\x01"));
}

// requestETF12124 looks at business. For 100 the account and password come from DANBAOPIN_ACCOUNT
// and DANBAOPIN_PASS, which the reply to the second login, 12235, fills, and 1026 is sent as 7.
// The other value tried here, 10, uses the session head and goes out unchanged.
TEST_F(CatalogueRequestTest, TheCollateralFormUsesTheCollateralHeadFor100)
{
    // Put in directly, without a login reply, so that the test depends on the builder alone.
    // Neither value occurs in the session head, whose 1016 is C and 1030 is P, which lets the
    // checks below tell the two heads apart.
    DANBAOPIN_ACCOUNT.setText("900100");
    DANBAOPIN_PASS.setText("cpw");
    ASSERT_TRUE(catalogue->requestETF12124({.business = "100", .accountType = "2", .shareholderAccount = "0612",
        .code = "510050", .price = "2.5", .currency = "0", .debtContract = "", .etfKind = ""}, 13));
    // Kept in a variable because two checks look at the same message.
    const QByteArray collateral = sentText();
    // One search over the whole run from 1016 to 1026 also proves the order: the collateral
    // account and password, then the end of the head, and straight after it 1026=7, the value that
    // replaces 100.
    EXPECT_TRUE(collateral.contains("\x01" "1016=900100\x01" "1030=cpw\x01" "1552=0\x01" "1750=2\x01" "1026=7\x01"));
    // A message could hold both accounts if the collateral fields were added to the session head
    // instead of replacing it; this rules out the session's 1016.
    EXPECT_FALSE(collateral.contains("1016=C"));
    // The member is named after the function number 12124, which the ETF form shares with
    // request12124; the golden rows of both begin with it.
    EXPECT_EQ(catalogue->type12124, 13);

    // 10 is the beginning of 100, so comparing by prefix instead of by the whole value would send
    // this order with the collateral head. The DANBAOPIN_ buffers are still filled, which shows
    // that the choice rests on business and not on whether a second login has been made.
    ASSERT_TRUE(catalogue->requestETF12124({.business = "10", .accountType = "2", .shareholderAccount = "0612",
        .code = "510050", .price = "2.5", .currency = "0", .debtContract = "", .etfKind = ""}, 13));
    const QByteArray ordinary = sentText();
    // C and P are back although the call before used other values: the collateral head was made
    // for that one message and has not changed the session's.
    EXPECT_TRUE(ordinary.contains("\x01" "1016=C\x01" "1030=P\x01"));
    // Outside the case of 100 the business goes out as given, so 10 is not translated.
    EXPECT_TRUE(ordinary.contains("\x01" "1026=10\x01"));

    // Before any second login the collateral head has empty account and password.
    DANBAOPIN_ACCOUNT.wipe();
    // Emptied by hand, since the values set at the start of the test would otherwise still be
    // there.
    DANBAOPIN_PASS.wipe();
    ASSERT_TRUE(catalogue->requestETF12124({.business = "100", .accountType = "2", .shareholderAccount = "0612",
        .code = "510050", .price = "2.5", .currency = "0", .debtContract = "", .etfKind = ""}, 13));
    // The two fields stay in the head with no value. They are neither left out nor filled from the
    // session's C and P, so a collateral order does not go out under the ordinary account.
    EXPECT_TRUE(sentText().contains("\x01" "1016=\x01" "1030=\x01"));
}

// Fields are divided by 0x01 alone, so a separator inside a value would end that field and begin
// another. Such a call must be refused as a whole: false is returned, the reason stands in
// lastRequestError, nothing is sent and the observer is told once. The same goes for the other
// control bytes tried here, which are zero, line feed, 0x02 and, in a session value, 0x1f.
TEST_F(CatalogueRequestTest, ValuesThatWouldAddFieldsAreRefusedNamingTheTag)
{
    // A row value echoed back (1800 from a list row) carrying a separator
    // would add a second account or function number.
    const struct {
        const char* name;
        // The zero byte needs its length given: the four bytes are 1, 2, zero and 3, whereas a
        // plain C string would end after 12 and pass as an ordinary value. That literal is split
        // because \0 directly before 3 would be read as the one octal escape \03. The hex escapes
        // in the other rows are split for a like reason.
        std::function<bool(C&)> call;
        QByteArray tag;
    } cases[] = {
        {"separator in a serial", [](C& c) { return c.request12564("1\x01" "21004=12000", "1"); }, "1800"},
        {"separator in a code",
         [](C& c) { return c.request11114({.tag1212 = "1", .code = "600000\x01" "1016=999", .name = "", .business = "",
             .contract = "", .shareholderAccount = "", .exchange = "", .serial = ""}); }, "1036"},
        {"zero byte", [](C& c) { return c.request12008(QByteArrayView("12\0" "3", 4)); }, "1800"},
        {"line feed", [](C& c) { return c.request12408("a\nb"); }, "1800"},
        {"0x02 in a contract", [](C& c) { return c.request12288("1\x02" "2", "9"); }, "1042"},
    };
    // The bad byte sits in a positional argument or in a struct member, and in request11114 it is
    // in the second field, after a good 1212. Refusal must not depend on where the value stands,
    // nor may the fields before it go out as a fragment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log runs on from row to row: without this the count of 1 below would include the
        // errors of the rows before.
        observer.ownLog.clear();
        // EXPECT, not ASSERT, so that the error code and the sent text are still looked at when a
        // call is wrongly accepted.
        EXPECT_FALSE(c.call(*catalogue));
        // One code serves all the bytes tried; separator, zero, line feed and 0x02 are not told
        // apart.
        EXPECT_EQ(engine->lastRequestError, TradeRequestError::ControlByteInValue);
        // An empty array means that no message went out at all, not even one without the bad
        // field.
        EXPECT_EQ(sentText(), QByteArray());
        // Exactly one notice per refused call. It also has to stop the test on a mismatch, because
        // first() must not be called on an empty list.
        ASSERT_EQ(observer.ownLog.size(), 1);
        EXPECT_TRUE(observer.ownLog.first().startsWith(u"Error:"));
    }
    // A session value with a control byte is refused as well: it goes into
    // every head.
    g_head.setText(trade::kSlot1016.offset, trade::kSlot1016.size, "C\x1f" "1");
    // 0 and 20 are ordinary values, and request12382 is accepted in the golden test, so the
    // refusal can only come from the head. The head's values need the check as much as the
    // arguments do, because a separator there would add a field to each request that carries the
    // head.
    EXPECT_FALSE(catalogue->request12382("0", "20"));
    // The same code as for an argument, so it does not say whether the session or the caller's own
    // value was refused.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::ControlByteInValue);
}

// There are three limits: 1,023 bytes for a message, 511 for the second login and 511 for the
// head. The login and head cases stay below 1,023, so the error can be traced to the narrower
// rule. Refusing matters because a shortened code or password is a different value, and a message
// cut at its end would lose its last fields.
TEST_F(CatalogueRequestTest, TextsPastTheirLimitsAreRefusedNotCut)
{
    // 1,023 bytes of text at most: a long search code is refused.
    const QByteArray longCode(1000, '6');
    // The code is the third argument and goes out as 1036. It consists of digits only, so the
    // control-byte check has nothing to object to and the length alone decides.
    EXPECT_FALSE(catalogue->request11132("0", "20", longCode, "0"));
    // A code of its own, distinct from ControlByteInValue and HeadTooLong, so the reason can be
    // read from lastRequestError.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
    // Nothing at all is sent; a message with the code shortened to fit would show up here.
    EXPECT_EQ(sentText(), QByteArray());
    // The second login keeps within 511 bytes.
    const QByteArray longPassword(450, 'p');
    // Uses the form without 1755. Both accounts are one digit long, so nearly all the length lies
    // in the password, and tag1324 adds nothing because it is not sent.
    EXPECT_FALSE(catalogue->request12234(TradeCatalogue::Request12234{.password = longPassword, .tradingAccount = "1",
        .accountType = "2", .shareholderAccount = "1", .tag1324 = "-1", .tag1329 = "", .tag1330 = "1"}));
    // The login reports the same code as an ordinary message that is too long, though its limit is
    // lower.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
    // A head over 511 bytes.
    g_head.setText(trade::kSlot21010.offset, trade::kSlot21010.size, QByteArray(505, 's'));
    // The same call as in the check of session values, again with plain arguments, so that the
    // head is the only thing out of order.
    EXPECT_FALSE(catalogue->request12382("0", "20"));
    // Must differ from TextTooLong: shorter arguments would not help here, since the length lies
    // in the session values.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::HeadTooLong);
    EXPECT_EQ(sentText(), QByteArray());
}

} // namespace
