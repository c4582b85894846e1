/*
 * Describes the orders of the margin account as tables of request forms and replies, and reads the
 * reply of the collateral login, 12235, by hand. Most replies are single records whose tags go
 * straight to strings. Reply 12235 instead reaches ExplanFix12235String, which walks its rows into
 * LIST12234 while collateralBuffers copies the account and password to DANBAOPIN_ACCOUNT and
 * DANBAOPIN_PASS. The password is then taken out of the engine's table of that reply.
 */
#include "trade/catalogue/TradeDataEngineMarginOrder.h"

#include "trade/catalogue/CatalogueSchema.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineMarginOrder)

namespace {

// In the longer tag notation #n means the nth argument. 12234 jumps from 1019=#4 to 1329=#6
// because the fifth argument, i1324, is accepted but not sent; it still counts among the 7.
// Overloads such as 12026 have one row per selector. The one with c1990 has no keep entry, so
// TYPE12026 still shows the last call that had a type.
const RequestForm kMarginOrderForms[] = {
    {"request12124:c1021:c1019:c1036:c1041:c1028:type:", Before, 6, true, "1026 1021 1019 1036 1041 1028", {keep(&C::type12124)}},
    {"requestETF12124:c1021:c1019:c1036:c1041:c1028:c1221:c1906:type:", Before, 8, true, "1026=%1026 1021=#2 1019=#3 1036=#4 1041=#5 1028=#6 1221=#7 1906=#8", {keep(&C::type12124)}},
    {"request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:c1990:", Before, 10, false, "1026 1021 1019 1036 1041 1040 1028 1558 1221 1990"},
    {"request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:type:", Before, 9, true, "1026 1021 1019 1036 1041 1040 1028 1558 1221", {keep(&C::TYPE12026)}},
    {"request12134:c1021:c1019:c1003:c1036:c1041:c1040:type:", Before, 7, true, "1026 1021 1019 1003 1036 1041 1040", {keep(&C::TYPE12134)}},
    {"request12136:c1036:c1037:c1026:c1042:c1019:c1003:c1800:", Before, 8, false, "1212 1036 1037 1026 1042 1019 1003 1800"},
    {"request12150:c1021:c1019:c1036:c1040:c1661:type:", Before, 6, true, "1026 1021 1019 1036 1040 1661", {keep(&C::TYPE12150)}},
    {"request12150:c1021:c1019:c1036:c1040:c1661:c1715:type:", Before, 7, true, "1026 1021 1019 1036 1040 1661 1715", {keep(&C::TYPE12150)}},
    {"request12182:c1036:c1037:c1026:c1042:c1019:c1003:c1021:c1800:", Before, 9, false, "1212 1036 1037 1026 1042 1019 1003 1021 1800"},
    {"request12230:c1021:c1019:c1003:c1036:c1213:c1029:c1040:type:", Before, 8, true, "1026 1021 1019 1003 1036 1213 1029 1040", {keep(&C::TYPE12230)}},
    {"request12232:c1021:c1019:c1036:c1213:c1040:c1221:type:", Before, 7, true, "1026 1021 1019 1036 1213 1040 1221", {keep(&C::TYPE12232)}},
    {"request12234:i1016:i1021:i1019:i1324:i1329:i1330:", Own, 7, false, "21010=@ 1030=#1 1207=@ 1005=@ 1016=#2 1205=@ 1203=@ 1021=#3 1019=#4 1329=#6 1330=#7", {}, 511},
    {"request12234:i1016:i1021:i1019:i1324:i1329:i1330:i1755:", Own, 8, false, "21010=@ 1030=#1 1207=@ 1005=@ 1016=#2 1205=@ 1203=@ 1021=#3 1019=#4 1329=#6 1330=#7 1755=#8", {}, 511},
    {"request12420:c1485:c1026:", Before, 3, false, "1475 1485 1026"},};

// Contract numbers are reset to null and the two cancellation messages to empty. QString tells
// these apart through isNull(), so code that tests for it sees a difference between the two
// groups. Both 12124 forms are answered by 12125.
const ReplySpec kMarginOrderReplies[] = {
    single(12125, Reset::Null,
           {{1462, &C::Fun12124No1462},
            {1568, &C::Fun12124No1568},
            {1078, &C::Fun12124No1078},
            {1945, &C::Fun12124No1945},
            {1077, &C::Fun12124No1077}}),
    single(12027, Reset::Null, {{1042, &C::Fun12026No1042}}),
    single(12135, Reset::Null, {{1042, &C::Fun12134No1042}}),
    single(12137, Reset::Empty, {{1208, &C::Fun12136No1208}}),
    single(12151, Reset::Null, {{1042, &C::Fun12150No1042}}),
    single(12183, Reset::Empty, {{1208, &C::Fun12182No1208}}),
    single(12231, Reset::Null, {{1042, &C::Fun12230No1042}}),
    single(12233, Reset::Null, {{1042, &C::Fun12232No1042}}),
    single(12421, Reset::Null, {{1042, &C::Fun12420No1042}}),
    special<&C::ExplanFix12235String>(12235),
};

// The account's fields a collateral row takes: all but the password.
constexpr int kCollateralRowTags[] = {1005, 1016, 1019, 1021, 1059, 1394};

// The collateral account and password of a kept row go to the buffers of
// the collateral head. A value that does not fit is not cut (it would name
// another account): the buffer is emptied instead.
template <qsizetype N>
void takeCollateral(FixedBuffer<N>& buffer, int tag, QByteArrayView value)
{
    // One byte of the buffer is left for the terminator: with N = 16, a value of 15 bytes is taken
    // and one of 16 is refused. A zero byte inside is refused as well, since text read up to the
    // first zero would end early.
    if (value.size() <= N - 1 && !value.contains('\0')) {
        buffer.setText(value);
        return;
    }
    // Wiping also drops the value of an earlier login, so that an old account is not left standing
    // beside a new password. The log names the tag and not the value, because tag 1030 is a
    // password.
    buffer.wipe();
    qCWarning(lcTradeEngine) << "collateral login: value of tag" << tag << "too long; not kept";
}

void collateralBuffers(C&, const Record& record, Fill)
{
    // A record without one of the two tags leaves that buffer as it was. If several records come
    // through here, the later one replaces the earlier.
    for (const ReplyField& field : record) {
        if (field.tag == 1016)
            takeCollateral(DANBAOPIN_ACCOUNT, 1016, field.value);
        else if (field.tag == 1030)
            takeCollateral(DANBAOPIN_PASS, 1030, field.value);
    }
}

} // namespace

AreaTables catalogue::marginOrderTables()
{
    return {kMarginOrderForms, kMarginOrderReplies};
}

void TradeDataEngineMarginOrder::ExplanFix12235String(QByteArrayView body, qsizetype)
{
    // The list is emptied before anything is read, so rows of an earlier login do not survive a
    // reply that turns out short or without rows.
    LIST12234 = {};
    BodyReader reader(body);
    ReplyField field;
    // The number starts at index 6 of the raw first field. The test asks for more than 6 bytes so
    // that sliced(6) stays in range and leaves at least one byte: of ABCDEF12 the part read is 12.
    if (reader.next(field) && field.raw.size() > 6) {
        const int n = leadingNumber(field.raw.sliced(6));
        COUNT12234 = n;
        // A count of zero or below starts no walk and leaves the list empty.
        if (n >= 1)
            walkFreeRecords(self(), reader, 12235, n, listOf<&C::LIST12234>(), Fill::Typed, kCollateralRowTags,
                            collateralBuffers);
    }
    // The password lives on in the collateral buffer only.
    auto table = self().engine().dataItemListDic.find(QStringLiteral("12235"));
    // This stands outside the branch above, so it runs whatever the count was. The lookup may find
    // no table for 12235, hence the test against end() before its lists are touched.
    if (table != self().engine().dataItemListDic.end()) {
        for (DataList& list : table->Lists)
            list.Items.remove(u"1030");
    }
}
