// The fund orders that go through a shareholder account, against the
// loopback trading peer's stock book: the listed fund, money-market fund
// and ETF forms and the structured fund's split and merge, each opened
// from its menu row, ordered through the confirmation to the contract
// number, after which the peer's book holds the order and the units moved
// the right way; bad input sends nothing.

#include "FundTestSupport.h"

#include "platform/ui/ColorContrast.h"
#include "ui/trade-framework/GradientView.h"

#include <functional>

namespace {

using namespace fundtest;

class FundExchangePeerTest : public FundPeerTest {
protected:
    // The units of a code in the peer's stock book (0 when none).
    qint64 units(const QString& code)
    {
        const QJsonObject b = book();
        for (const QJsonValue& p : b.value(QStringLiteral("positions")).toArray()) {
            if (p.toObject().value(QStringLiteral("code")).toString() == code)
                return p.toObject().value(QStringLiteral("quantity")).toVariant().toLongLong();
        }
        return 0;
    }
    QJsonObject stockOrder(const QString& contract)
    {
        const QJsonObject b = book();
        for (const QJsonValue& o : b.value(QStringLiteral("orders")).toArray()) {
            if (o.toObject().value(QStringLiteral("contract")).toString() == contract)
                return o.toObject();
        }
        return {};
    }
    // A menu's row, then the form of a slot on top.
    template <class Form>
    Form* openFrom(int menuSlot, const QString& row, int formSlot)
    {
        mgr()->switchCurView(menuSlot);
        auto* menu = screen<FundLabelMenu>(menuSlot);
        if (!waitForTop(menu))
            return nullptr;
        menu->FundMenuEnter(row);
        auto* form = screen<Form>(formSlot);
        return waitForTop(form) ? form : nullptr;
    }
    // The forms that look a code up and show a value beside it.
    struct CodeRoad {
        const char* name;
        int menuSlot;
        const char16_t* row;
        int formSlot;
        QString code;
        int function;  // the value's request, answered by the next number
        int order;     // the order's request, never sent here
        std::function<TextField*(FundForm*)> codeField;
        std::function<TextField*(FundForm*)> value;
        std::function<bool(FundForm*)> awaiting;
        std::function<QString(FundForm*)> fundName;
    };
    static QList<CodeRoad> codeRoads()
    {
        const auto codeValue = [](FundForm* f) { return dynamic_cast<CodeValueFundForm*>(f); };
        const auto etf = [](FundForm* f) { return dynamic_cast<EtfFundAtone*>(f); };
        const auto split = [](FundForm* f) { return dynamic_cast<FundMergedSplits*>(f); };
        const auto codeValueRoad = [=](const char* name, int menuSlot, const char16_t* row, int formSlot,
                                       const char* code, int function, int order) {
            return CodeRoad{name, menuSlot, row, formSlot, QString::fromLatin1(code), function, order,
                            [=](FundForm* f) { return codeValue(f)->codeField(); },
                            [=](FundForm* f) { return codeValue(f)->valueField(); },
                            [=](FundForm* f) { return codeValue(f)->isAwaitingValue(); },
                            [=](FundForm* f) { return codeValue(f)->nameField()->text(); }};
        };
        return {
            codeValueRoad("listed_subscription", IFundMenu::kSlot, u"场内认购", IFundEntrustRG::kSlot, "501001",
                          11104, 12018),
            codeValueRoad("listed_purchase", IFundMenu::kSlot, u"场内申购", IFundEntrustSG::kSlot, "510050", 11104,
                          12018),
            codeValueRoad("listed_redemption", IFundMenu::kSlot, u"场内赎回", IFundAtone::kSlot, "161725", 11146,
                          12018),
            codeValueRoad("money_purchase", HBFundMenu::kSlot, u"货币基金申购", IHBFundEntrustRG::kSlot, "511990",
                          11104, 12342),
            codeValueRoad("money_redemption", HBFundMenu::kSlot, u"货币基金赎回", IHBFundEntrustSH::kSlot, "511990",
                          11146, 12342),
            {"etf_redemption", ETFMenu::kSlot, u"ETF赎回", EtfFundAtone::kSlot, QStringLiteral("510050"), 12124,
             12424, [=](FundForm* f) { return etf(f)->codeField(); },
             [=](FundForm* f) { return etf(f)->limitField(); },
             [=](FundForm* f) { return etf(f)->isAwaitingMaximum(); },
             [=](FundForm* f) { return etf(f)->nameLabel()->text(); }},
            {"split", FundMenu::kSlot, u"基金拆分", FundMergedSplits::kSlot, QStringLiteral("502048"), 11110, 11116,
             [=](FundForm* f) { return split(f)->codeField(); },
             [=](FundForm* f) { return split(f)->unitsAvailableField(); },
             [=](FundForm* f) { return split(f)->isAwaitingMaximum(); },
             [=](FundForm* f) { return split(f)->nameField()->text(); }},
        };
    }
    // Opens each of them from its menu in turn and runs check on it.
    void forEachCodeForm(const std::function<void(const CodeRoad&, FundForm*)>& check)
    {
        for (const CodeRoad& road : codeRoads()) {
            SCOPED_TRACE(road.name);
            auto* form = openFrom<FundForm>(road.menuSlot, QString::fromUtf16(road.row), road.formSlot);
            ASSERT_NE(form, nullptr);
            check(road, form);
            if (HasFatalFailure())
                return;
        }
    }
};

// One order form's road: its fields, the code and quantity typed, what
// shows once the code is known, the code whose units move and which way.
struct ExchangeCase {
    const char* name;
    int menuSlot;
    const char16_t* row;
    int formSlot;
    QString code;
    QString quantity;
    QString title;
    QString moved;
    int direction;  // +1 more units, -1 fewer, 0 the order rests
};

TEST_F(FundExchangePeerTest, EveryFormOrdersThroughTheConfirmationAndTheBookShowsIt)
{
    logIn();
    const QList<ExchangeCase> cases = {
        {"listed_subscription_76", IFundMenu::kSlot, u"场内认购", IFundEntrustRG::kSlot, QStringLiteral("501001"),
         QStringLiteral("1000"), QStringLiteral("场内认购"), QStringLiteral("501001"), 0},
        {"listed_purchase_77", IFundMenu::kSlot, u"场内申购", IFundEntrustSG::kSlot, QStringLiteral("510050"),
         QStringLiteral("1000"), QStringLiteral("场内申购"), QStringLiteral("510050"), +1},
        {"listed_redemption_78", IFundMenu::kSlot, u"场内赎回", IFundAtone::kSlot, QStringLiteral("161725"),
         QStringLiteral("1000"), QStringLiteral("场内赎回"), QStringLiteral("161725"), -1},
        {"money_purchase_72", HBFundMenu::kSlot, u"货币基金申购", IHBFundEntrustRG::kSlot, QStringLiteral("511990"),
         QStringLiteral("1000"), QStringLiteral("货币基金申购"), QStringLiteral("511990"), +1},
        {"money_redemption_73", HBFundMenu::kSlot, u"货币基金赎回", IHBFundEntrustSH::kSlot, QStringLiteral("511990"),
         QStringLiteral("100"), QStringLiteral("货币基金赎回"), QStringLiteral("511990"), -1},
        {"etf_creation_105", ETFMenu::kSlot, u"ETF申购", EtfFundAtone::kSlot, QStringLiteral("510050"),
         QStringLiteral("900000"), QStringLiteral("ETF申购"), QStringLiteral("510050"), +1},
        {"etf_redemption_105", ETFMenu::kSlot, u"ETF赎回", EtfFundAtone::kSlot, QStringLiteral("510050"),
         QStringLiteral("10000"), QStringLiteral("ETF赎回"), QStringLiteral("510050"), -1},
        {"split_101", FundMenu::kSlot, u"基金拆分", FundMergedSplits::kSlot, QStringLiteral("502048"),
         QStringLiteral("4000"), QStringLiteral("基金拆分"), QStringLiteral("502048"), -1},
        {"merge_101", FundMenu::kSlot, u"基金合并", FundMergedSplits::kSlot, QStringLiteral("502048"),
         QStringLiteral("2000"), QStringLiteral("基金合并"), QStringLiteral("502048"), +1},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = openFrom<FundForm>(c.menuSlot, QString::fromUtf16(c.row), c.formSlot);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), c.title);
        // The code field, the quantity field and what fills once the code is known.
        TextField* code = nullptr;
        TextField* quantity = nullptr;
        TextField* ready = nullptr;
        if (auto* listed = dynamic_cast<ListedFundForm*>(form)) {
            code = listed->codeField(), quantity = listed->amountField(), ready = listed->valueField();
        } else if (auto* money = dynamic_cast<MoneyFundForm*>(form)) {
            code = money->codeField(), quantity = money->amountField(), ready = money->valueField();
        } else if (auto* etf = dynamic_cast<EtfFundAtone*>(form)) {
            code = etf->codeField(), quantity = etf->unitsField(), ready = etf->limitField();
        } else if (auto* split = dynamic_cast<FundMergedSplits*>(form)) {
            code = split->codeField(), quantity = split->unitsField(), ready = split->unitsAvailableField();
        }
        ASSERT_NE(code, nullptr);
        typeInto(code, c.code);
        ASSERT_TRUE(settle([&] { return !ready->text().isEmpty(); }));
        if (auto* etf = dynamic_cast<EtfFundAtone*>(form)) {
            // The name beside the code reads on the slate behind it.
            ASSERT_FALSE(etf->nameLabel()->text().isEmpty());
            for (const QColor& behind : GradientView::slateColors())
                EXPECT_GE(contrastRatio(etf->nameLabel()->textColor(), behind), 4.5) << qPrintable(behind.name());
        }
        const qint64 before = units(c.moved);
        typeInto(quantity, c.quantity);
        shot(QString::fromLatin1(c.name));
        form->iconAction();
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_TRUE(form->alertMsg()->message().contains(c.quantity)) << form->alertMsg()->message().toStdString();
        EXPECT_TRUE(form->alertMsg()->message().contains(c.code)) << form->alertMsg()->message().toStdString();
        tap(form->alertMsg(), 1);
        ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
        const QString contract = shownContract();
        ASSERT_FALSE(contract.isEmpty());
        EXPECT_EQ(stockOrder(contract).value(QStringLiteral("code")).toString(), c.code);
        const qint64 after = units(c.moved);
        if (c.direction > 0)
            EXPECT_GT(after, before);
        else if (c.direction < 0)
            EXPECT_LT(after, before);
        else
            EXPECT_EQ(after, before);
        dismissAll();
        drain();
    }
}

// The value each form waits on beside the code, lost on the link (see
// expectLostValueEnds): the listed and money-market funds' available funds
// or units held, the ETF's limit, the structured fund's units available.
TEST_F(FundExchangePeerTest, ALostValueBesideTheCodeEndsItsWaitAndIsAskedAgain)
{
    logIn();
    FakeClock clock;
    forEachCodeForm([&](const CodeRoad& road, FundForm* form) {
        expectLostValueEnds(clock, form, road.codeField(form), road.code, road.value(form), road.function, road.order,
                            [&] { return road.awaiting(form); });
    });
}

// The code's look-up (11102) lost on the link: the name stays empty, the
// notice shows at the time-out, and the order button looks the code up
// again.
TEST_F(FundExchangePeerTest, ALostLookUpEndsItsWaitAndIsAskedAgain)
{
    logIn();
    FakeClock clock;
    forEachCodeForm([&](const CodeRoad& road, FundForm* form) {
        expectLostShownEnds(clock, form, road.codeField(form), road.code, [&] { return road.fundName(form); }, 11102,
                            road.order, [&] { return form->isAwaitingQuote(); }, QString());
    });
}

// The same for a listed fund's quote (11102).
TEST_F(FundExchangePeerTest, AFundLookedUpAgainIsNotRefusedAsUnknown)
{
    logIn();
    FakeClock clock;
    auto* form = openFrom<ListedFundForm>(IFundMenu::kSlot, QStringLiteral("场内申购"), IFundEntrustSG::kSlot);
    ASSERT_NE(form, nullptr);
    expectLookedUpAgainNotRefused(
        clock, form, form->codeField(), QStringLiteral("510050"), 11102, 12018,
        [&] { form->amountField()->setText(QStringLiteral("1000")); }, [&] { return form->isAwaitingQuote(); },
        [&] { return form->nameField()->text(); });
}

TEST_F(FundExchangePeerTest, RefusalsShowTheServerTextAndBadInputSendsNothing)
{
    logIn();
    // More units than held: the stock book's text.
    auto* money = openFrom<IHBFundEntrustSH>(HBFundMenu::kSlot, QStringLiteral("货币基金赎回"), IHBFundEntrustSH::kSlot);
    ASSERT_NE(money, nullptr);
    typeInto(money->codeField(), QStringLiteral("511990"));
    ASSERT_TRUE(settle([&] { return !money->valueField()->text().isEmpty(); }));
    typeInto(money->amountField(), QStringLiteral("301"));
    money->iconAction();
    tap(money->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return !money->isOrderPending(); }));
    EXPECT_NE(alertWith(QStringLiteral("可卖数量不足")), nullptr);
    dismissAll();

    // An odd number of units to split: the server's text.
    auto* split = openFrom<FundMergedSplits>(FundMenu::kSlot, QStringLiteral("基金拆分"), FundMergedSplits::kSlot);
    ASSERT_NE(split, nullptr);
    typeInto(split->codeField(), QStringLiteral("502048"));
    ASSERT_TRUE(settle([&] { return !split->unitsAvailableField()->text().isEmpty(); }));
    typeInto(split->unitsField(), QStringLiteral("3"));
    split->iconAction();
    tap(split->alertMsg(), 1);
    ASSERT_TRUE(settle([&] { return !split->isOrderPending(); }));
    EXPECT_NE(alertWith(QStringLiteral("拆分合并份额须为2的整数倍")), nullptr);
    dismissAll();

    // Bad input: the form's text, no confirmation, nothing sent.
    const int sent = requestCount(11116);
    struct Bad {
        QString code;
        QString units;
        QString text;
    };
    for (const Bad& bad : {Bad{QString(), QStringLiteral("100"), QStringLiteral("  基金代码必须填写。")},
                           Bad{QStringLiteral("50204"), QStringLiteral("100"), QStringLiteral("  基金代码须为完整 6 位。")},
                           Bad{QStringLiteral("502048"), QString(), QStringLiteral("  交易份额必须填写。")}}) {
        split->codeField()->setText(bad.code);
        split->unitsField()->setText(bad.units);
        split->iconAction();
        EXPECT_NE(alertWith(bad.text), nullptr) << bad.text.toStdString();
        EXPECT_EQ(alertTitled(QStringLiteral("确认信息")), nullptr);
        dismissAll();
    }
    EXPECT_EQ(requestCount(11116), sent);
}

} // namespace
