// The open-end fund menu: its rows by the build's firm code mapping, and
// the risk gate in front of subscription, purchase and conversion, where
// an assessment past its expiry (from the peer) counts as none.

#include "FundTestSupport.h"

namespace {

using namespace fundtest;

using Variant = FundMenu::Variant;

TEST(FundMenuVariantTest, FirmCodesMapToTheirRowSets)
{
    const QString mapping = QStringLiteral("8866=C, 7001=agreement,7002=Z,,7003=J");
    struct Case {
        const char* firm;
        Variant variant;
    };
    for (const Case& c : {Case{"8866", Variant::C}, Case{"7001", Variant::Agreement}, Case{"7002", Variant::Standard},
                          Case{"7003", Variant::J}, Case{"9999", Variant::Standard}, Case{"", Variant::Standard}}) {
        SCOPED_TRACE(c.firm);
        EXPECT_EQ(FundMenu::variantOf(QString::fromLatin1(c.firm), mapping), c.variant);
    }
    // Every set starts with the four order rows; the agreement variant has the standard rows.
    const QStringList head{QStringLiteral("基金信息"), QStringLiteral("基金认购"), QStringLiteral("基金申购"),
                           QStringLiteral("基金赎回")};
    for (Variant v : {Variant::Standard, Variant::A, Variant::D, Variant::G, Variant::J, Variant::Agreement}) {
        EXPECT_EQ(FundMenu::rowsOf(v).mid(0, 4), head);
    }
    EXPECT_EQ(FundMenu::rowsOf(Variant::Agreement), FundMenu::rowsOf(Variant::Standard));
    EXPECT_TRUE(FundMenu::rowsOf(Variant::G).contains(QStringLiteral("基金拆分")));
    EXPECT_FALSE(FundMenu::rowsOf(Variant::Standard).contains(QStringLiteral("基金拆分")));
}

class FundGateTest : public FundPeerTest {};

TEST_F(FundGateTest, AnExpiredAssessmentCountsAsNone)
{
    logInFunds();
    FundMenu* menu = fundMenu();
    set(QStringLiteral("risk_expiry"), QJsonObject{{kAccount, QStringLiteral("20200101")}});
    for (const char16_t* row : {u"基金申购", u"基金认购", u"基金转换"}) {
        SCOPED_TRACE(QString::fromUtf16(row).toStdString());
        menu->FundMenuEnter(QString::fromUtf16(row));
        ASSERT_TRUE(waitForAlert(QStringLiteral("您尚未进行风险测评，请先进行风险测评才能进行基金认购、申购、转换业务。")));
        EXPECT_EQ(top(), menu);
        dismissAll();
        drain();
    }
    // Valid again: the form opens.
    set(QStringLiteral("risk_expiry"), QJsonObject{{kAccount, QJsonValue()}});
    menu->FundMenuEnter(QStringLiteral("基金申购"));
    EXPECT_TRUE(waitForTop(screen<FundEntrustSG>(FundEntrustSG::kSlot)));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

} // namespace
