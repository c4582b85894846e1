// The bank-securities transfer form with bank lists the peer does not
// serve: one bank in two currencies, unknown and missing password flags.
// The form shows and sends exactly the bank link picked (its bank id and
// currency), asks for the passwords of the link shown, forgets the flags
// of an earlier visit, and does not keep passwords in its fields.

#include "platform/ui/KeyNavigation.h"
#include "trade/core/TradeText.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-repurchase/BankTransferController.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"
#include "ui/trade-stock/TradeStockScreens.h"

#include "../trade-framework/TradeUiTestSupport.h"

namespace {

using namespace tradeui;
using banktransfer::BankRecord;

// One bank link of a bank list reply.
struct Link {
    const char* id;
    const char* name;
    const char* currency;  // nullptr: the record has none
    const char* in;        // 1303; nullptr: none
};

class BankTransferFormTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        registerTradeStockScreens();
        registerTradeRepurchaseScreens();
        openSession();
    }

    BankTransferController* form()
    {
        return dynamic_cast<BankTransferController*>(mgr()->screenAt(tradeslot::kBankTransfer));
    }
    void open(int kind)
    {
        mgr()->switchCurView(tradeslot::kBankTransfer, kind);
        ASSERT_TRUE(qnvtest::waitUntil([&] { return top() == form(); }));
        takeSentFields();
    }
    void banks(const QList<Link>& links)
    {
        QList<QByteArray> fields{"21000=" + QByteArray::number(links.size())};
        for (int i = 0; i < links.size(); ++i) {
            const Link& link = links.at(i);
            fields << "21002=" + QByteArray::number(i) << QByteArray("1186=") + link.id
                   << QByteArray("1187=") + QByteArray(link.name) << "1339=2" << "1340=1";
            if (link.currency)
                fields << QByteArray("1028=") + link.currency;
            if (link.in)
                fields << QByteArray("1303=") + link.in;
            fields << "21003=" + QByteArray::number(i);
        }
        fields << "21001=" + QByteArray::number(links.size());
        reply(11131, fields);
    }
    // The value of a tag in the first request of a function sent since.
    QByteArray sent(const QByteArray& function, const QByteArray& tag)
    {
        for (const QList<QByteArray>& text : m_sent) {
            if (!text.contains("21004=" + function))
                continue;
            for (const QByteArray& field : text) {
                if (field.startsWith(tag + '='))
                    return field.mid(tag.size() + 1);
            }
        }
        return "<none>";
    }
    void takeSent() { m_sent = takeSentFields(); }
    static void pick(EntrustDropDownList* list, int row)
    {
        list->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        uitest::drain();
        keynav::clearSelection();  // the press of the click on the row
        list->didSelectRow(*list->listView(), IndexPath{0, row});
    }
    static void typeInto(TextField* field, const QString& text)
    {
        field->becomeFirstResponder();
        field->insertText(text);
        field->resignFirstResponder();
    }
    void confirm()
    {
        form()->btnAction();
        ASSERT_NE(form()->msg(), nullptr);
        form()->msg()->buttonAtIndex(1)->sendActionsForControlEvents(Control::TouchUpInside);
        uitest::drain();
    }

    QList<QList<QByteArray>> m_sent;
};

TEST_F(BankTransferFormTest, TheCurrencyPickedIsTheCurrencySent)
{
    open(banktransfer::kBankToSecurities);
    // One bank in dollars and in yuan, and a second bank.
    banks({{"07", "工商银行", "1", "1"}, {"01", "工商银行", "0", "1"}, {"02", "建设银行", "0", "0"}});
    ASSERT_EQ(form()->records().size(), 3);
    // Each bank once; the yuan link shows first.
    EXPECT_EQ(form()->yhmc()->list(), (QStringList{QStringLiteral("工商银行"), QStringLiteral("建设银行")}));
    EXPECT_EQ(form()->currentRecord(), 1);
    EXPECT_EQ(form()->yhmc()->textField()->text(), QStringLiteral("工商银行"));
    EXPECT_EQ(form()->bzmc()->textField()->text(), QStringLiteral("人民币"));
    EXPECT_EQ(form()->bzmc()->list(), (QStringList{QStringLiteral("美元"), QStringLiteral("人民币")}));

    pick(form()->bzmc(), 0);
    EXPECT_EQ(form()->currentRecord(), 0);
    EXPECT_EQ(form()->bzmc()->textField()->text(), QStringLiteral("美元"));
    typeInto(form()->zzje(), QStringLiteral("50"));
    typeInto(form()->yhmm(), QStringLiteral("2468"));
    form()->btnAction();
    ASSERT_NE(form()->msg(), nullptr);
    EXPECT_EQ(form()->msg()->message(),
              QStringLiteral("转账方向：银行转证券\n银行名称：工商银行\n币种类型：美元\n转账金额：50\n\n\n   是否确认转账？"));
    confirm();
    takeSent();
    EXPECT_EQ(sent("11122", "1186"), "07");
    EXPECT_EQ(sent("11122", "1028"), "1");
    EXPECT_EQ(sent("11122", "1189"), "2468");
    EXPECT_EQ(sent("11122", "1031"), "");
    // Sent: the amount and the password leave their fields.
    EXPECT_TRUE(form()->zzje()->text().isEmpty());
    EXPECT_TRUE(form()->yhmm()->text().isEmpty());
    EXPECT_EQ(form()->zjmm()->text(), BankTransferForm::kNoPassword);

    // A bank picked by name takes its yuan link.
    reply(11123, {"21000=1", "21002=0", "1208=转账成功", "21003=0", "21001=1"});
    ASSERT_NE(form()->okmsg(), nullptr);
    form()->okmsg()->dismissWithClickedButtonIndex(0, false);
    pick(form()->yhmc(), 1);
    EXPECT_EQ(form()->currentRecord(), 2);
    pick(form()->yhmc(), 0);
    EXPECT_EQ(form()->currentRecord(), 1);
    EXPECT_EQ(form()->bzmc()->textField()->text(), QStringLiteral("人民币"));
}

TEST_F(BankTransferFormTest, PasswordsFollowTheLinkShownAndNoFlagOutlivesItsVisit)
{
    struct Case {
        const char* what;
        QList<Link> links;
        int pickBank;  // -1: the first shown
        bool bankAsked;
        bool fundsAsked;
    };
    const QList<Case> cases = {
        {"flag 0 asks nothing", {{"01", "甲银行", "0", "0"}}, -1, false, false},
        // After a visit that asked nothing, an unknown flag asks both.
        {"unknown flag asks both", {{"01", "甲银行", "0", "5"}}, -1, true, true},
        {"missing flag: the bank's password", {{"01", "甲银行", "0", nullptr}}, -1, true, false},
        {"missing currency column counts as yuan", {{"01", "甲银行", nullptr, "3"}}, -1, true, true},
        // The first record's flag does not rule the one picked.
        {"the picked bank's flag", {{"01", "甲银行", "0", "1"}, {"02", "乙银行", "0", "0"}}, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(banktransfer::kBankToSecurities);
        banks(c.links);
        if (c.pickBank >= 0)
            pick(form()->yhmc(), c.pickBank);
        EXPECT_EQ(form()->yhmm()->isEnabled(), c.bankAsked);
        EXPECT_EQ(form()->zjmm()->isEnabled(), c.fundsAsked);
        EXPECT_EQ(form()->yhmm()->text(), c.bankAsked ? QString() : BankTransferForm::kNoPassword);
        typeInto(form()->zzje(), QStringLiteral("10"));
        form()->btnAction();
        const QString expected = c.bankAsked ? QStringLiteral("银行密码必须要填写。")
                                 : c.fundsAsked ? QStringLiteral("资金密码必须要填写。")
                                                : QString();
        if (expected.isEmpty()) {
            ASSERT_NE(form()->msg(), nullptr);
            EXPECT_TRUE(form()->msg()->isAlertVisible());
        } else {
            ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
            EXPECT_EQ(AlertView::visibleAlerts().last()->message(), expected);
        }
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        navigation->popToRootViewController(false);
        uitest::drain();
        // Leaving took every typed value.
        EXPECT_TRUE(form()->zzje()->text().isEmpty());
    }
    takeSent();
    EXPECT_EQ(sent("11122", "1186"), "<none>");
}

TEST_F(BankTransferFormTest, ABalanceQueryEmptiesItsPasswordsAndGivingUpLeavesOnlyTheForm)
{
    open(banktransfer::kBalance);
    banks({{"01", "甲银行", "0", nullptr}});
    // The balance flag of every link here is "1": the bank's password.
    ASSERT_TRUE(form()->yhmm()->isEnabled());
    EXPECT_FALSE(form()->zjmm()->isEnabled());
    EXPECT_EQ(form()->zzje(), nullptr);
    typeInto(form()->yhmm(), QStringLiteral("1357"));
    form()->btnAction();
    EXPECT_EQ(form()->msg()->title(), QStringLiteral("银行余额"));
    EXPECT_EQ(form()->msg()->message(), QStringLiteral("银行名称：甲银行\n币种类型：人民币\n\n\n   是否确认银行余额查询？"));
    confirm();
    takeSent();
    EXPECT_EQ(sent("11126", "1189"), "1357");
    EXPECT_TRUE(form()->yhmm()->text().isEmpty());
    AlertView* waiting = form()->message();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->message(), QStringLiteral("  委托提交中，请稍后......"));
    EXPECT_TRUE(form()->isRequestPending());

    // "返回" on the waiting alert: the form goes, the screen below stays.
    waiting->buttonAtIndex(0)->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return top() == root; }));
    // The reply still shows; closing it leaves the screen below alone.
    reply(11127, {"21000=1", "21002=0", "1194=8888.00", "21003=0", "21001=1"});
    ASSERT_NE(form()->okmsg(), nullptr);
    EXPECT_EQ(form()->okmsg()->message(), QStringLiteral("余额为：8888.00"));
    form()->okmsg()->buttonAtIndex(0)->sendActionsForControlEvents(Control::TouchUpInside);
    uitest::drain(10);
    EXPECT_EQ(top(), root);
    EXPECT_EQ(stack().size(), 1);
}

} // namespace
