// Fund account opening and investment plans against the trading peer: the
// company list leads to the opening form filled with the customer's data,
// whose Chinese address and e-mail go out whole and open the account; a
// plan registered by fund code (a fund above the customer's risk level
// after the server's warning) appears in the peer's plans and the plan
// query lists it.

#include "FundTestSupport.h"

namespace {

using namespace fundtest;

class FundAccountPlanPeerTest : public FundPeerTest {
protected:
    // The fund companies opened from the fund menu, listed; null if they
    // did not come.
    FundCompanyTable* openCompanies()
    {
        fundMenu()->FundMenuEnter(QStringLiteral("基金开户"));
        auto* companies = screen<FundCompanyTable>(FundCompanyTable::kSlot);
        if (!waitForTop(companies)
            || !settle([&] { return companies->companies().contains(QStringLiteral("广联基金")); }))
            return nullptr;
        return companies;
    }
    // The plan form opened from its menu, its companies listed; null if
    // they did not come.
    AIPOpen* openPlan()
    {
        mgr()->switchCurView(AIPMenu::kSlot);
        auto* menu = screen<AIPMenu>(AIPMenu::kSlot);
        if (!waitForTop(menu))
            return nullptr;
        menu->FundMenuEnter(QStringLiteral("基金定时定额登记"));
        auto* form = screen<AIPOpen>(AIPOpen::kSlot);
        if (!waitForTop(form) || !settle([&] { return !form->companyNames().isEmpty(); }))
            return nullptr;
        return form;
    }
    // The plan form opened from its menu with the answers to a request
    // held; null unless that request went out.
    AIPOpen* openPlanHolding(int function)
    {
        mgr()->switchCurView(AIPMenu::kSlot);
        auto* menu = screen<AIPMenu>(AIPMenu::kSlot);
        if (!waitForTop(menu))
            return nullptr;
        holdAnswer(function, true);
        const int asked = requestCount(function);
        menu->FundMenuEnter(QStringLiteral("基金定时定额登记"));
        auto* form = screen<AIPOpen>(AIPOpen::kSlot);
        if (!waitForTop(form) || !peerRead(function, asked + 1))
            return nullptr;
        return form;
    }
};

// The customer data the reading alert waits for lost with their link: the
// alert gives way to the time-out notice over the form.
TEST_F(FundAccountPlanPeerTest, TheReadingAlertEndsWhenTheCustomerDataAreLost)
{
    logInFunds();
    FundCompanyTable* companies = openCompanies();
    ASSERT_NE(companies, nullptr);
    holdAnswer(12052, true);
    const int asked = requestCount(12052);
    companies->CompanyMenuEnter(int(companies->companies().indexOf(QStringLiteral("广联基金"))));
    auto* form = screen<FundOpenForm>(FundOpenForm::kSlot);
    ASSERT_TRUE(waitForTop(form));
    ASSERT_TRUE(peerRead(12052, asked + 1));
    ASSERT_NE(companies->readingAlert(), nullptr);
    trade->aysncSock->EndInstance();
    ASSERT_TRUE(settle([&] { return companies->readingAlert() == nullptr; }));
    EXPECT_EQ(tradeui::timeoutNoticesOver(form->view()), 1);
    holdAnswer(12052, false);
}

TEST_F(FundAccountPlanPeerTest, OpeningAnAccountAtACompanyWithoutOne)
{
    logInFunds();
    FundCompanyTable* companies = openCompanies();
    ASSERT_NE(companies, nullptr);
    shot(QStringLiteral("companies_58"));
    companies->CompanyMenuEnter(int(companies->companies().indexOf(QStringLiteral("广联基金"))));
    auto* form = screen<FundOpenForm>(FundOpenForm::kSlot);
    ASSERT_TRUE(waitForTop(form));
    // The customer's data arrive and close the reading alert.
    ASSERT_TRUE(settle([&] { return !form->mobileField()->text().isEmpty(); }));
    ASSERT_TRUE(settle([&] { return companies->readingAlert() == nullptr; }));
    EXPECT_EQ(form->companyField()->text(), QStringLiteral("广联基金"));
    EXPECT_EQ(form->openKind(), 0);
    // A Chinese address and an e-mail with "@" are taken whole.
    form->addressField()->setText(QString());
    typeInto(form->addressField(), QStringLiteral("上海市浦东新区世纪大道100号环球金融中心"));
    form->emailField()->setText(QString());
    typeInto(form->emailField(), QStringLiteral("zhang.wei+fund@example.com.cn"));
    EXPECT_EQ(form->emailField()->text(), QStringLiteral("zhang.wei+fund@example.com.cn"));
    // The postcode takes digits only.
    form->postcodeField()->setText(QString());
    typeInto(form->postcodeField(), QStringLiteral("20a0120"));
    EXPECT_EQ(form->postcodeField()->text(), QStringLiteral("200120"));
    shot(QStringLiteral("opening_59"));
    form->iconAction();
    if (form->alertMsg())
        tap(form->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  开户请求提交成功。合同号为：")));
    const QJsonObject sent = lastRequest(11918);
    EXPECT_EQ(fieldOf(sent, "1115"), QStringLiteral("04"));
    bool opened = false;
    for (const QJsonValue& o : fundBook().value(QStringLiteral("opened")).toArray()) {
        const QJsonObject open = o.toObject();
        if (open.value(QStringLiteral("company")).toString() == QStringLiteral("04")) {
            opened = true;
            EXPECT_EQ(open.value(QStringLiteral("address")).toString(),
                      QStringLiteral("上海市浦东新区世纪大道100号环球金融中心"));
            EXPECT_EQ(open.value(QStringLiteral("email")).toString(), QStringLiteral("zhang.wei+fund@example.com.cn"));
        }
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(fundBook().value(QStringLiteral("accounts")).toObject().value(QStringLiteral("04")).toArray().isEmpty());
}

// The plan form's available funds lost on the link: "-" and the notice
// over the form after the time-out, not before, and the companies asked
// all the same; the registration button asks again and sends nothing.
TEST_F(FundAccountPlanPeerTest, LostFundsEndTheirWaitAndTheCompaniesStillCome)
{
    constexpr int kFunds = 11104;
    logIn();
    FakeClock clock;
    AIPOpen* form = openPlanHolding(kFunds);
    ASSERT_NE(form, nullptr);
    const auto awaiting = [&] { return form->isAwaitingFunds(); };
    EXPECT_TRUE(awaiting());
    EXPECT_TRUE(form->companyNames().isEmpty());
    expectMaximumLost(clock, form->view(), [&] { return form->availableAmount()->text(); }, awaiting);
    ASSERT_TRUE(settle([&] { return !form->companyNames().isEmpty(); }));
    clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
    drain();

    expectAskedAgain(kFunds, [&] { form->iconAction(); }, awaiting, [&] { return form->availableAmount()->text(); },
                     [&] { return requestCount(12082); });
}

// The plan form's companies (11924), then the first company's funds (11916
// by company), each lost on the link in turn: the list stays empty and
// the notice shows at the time-out, not before; the registration button
// asks again, an answer come after that wait's time-out is not shown, and
// the next press brings the list. Nothing is registered.
TEST_F(FundAccountPlanPeerTest, LostCompaniesAndTheirFundsEndTheirWaitsAndAreAskedAgain)
{
    constexpr int kCompanies = 11924;
    constexpr int kFundInfo = 11916;
    logIn();
    trade->observer.attachObserver(&m_answers);
    FakeClock clock;
    AIPOpen* form = openPlanHolding(kCompanies);
    ASSERT_NE(form, nullptr);
    const auto press = [&] {
        form->iconAction();
        dismissAll();
    };
    const auto registered = [&] { return requestCount(12082); };
    const auto passNotice = [&] {
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
    };
    // Lost at the time-out; asked again by the press, its answer held past
    // that wait's time-out and then let go: not shown.
    const auto expectLostAndLateDropped = [&](int function, const std::function<bool()>& awaiting,
                                              const std::function<QString()>& shown) {
        EXPECT_TRUE(awaiting());
        expectMaximumLost(clock, form->view(), shown, awaiting, QString());
        passNotice();
        holdAnswer(function, false);
        expectLateAnswerDropped(clock, form->view(), function, press, awaiting, shown, QString());
        passNotice();
    };
    {
        SCOPED_TRACE("companies");
        const auto awaiting = [&] { return form->isAwaitingCompanies(); };
        const auto shown = [&] { return form->companyNames().join(u','); };
        expectLostAndLateDropped(kCompanies, awaiting, shown);
        // Asked again, they come, and the first company's funds are asked (held).
        holdAnswer(kFundInfo, true);
        const int fundsAsked = requestCount(kFundInfo);
        expectAskedAgain(kCompanies, press, awaiting, shown, registered);
        ASSERT_TRUE(peerRead(kFundInfo, fundsAsked + 1));
        EXPECT_FALSE(form->fundCompany()->text().isEmpty());
    }
    {
        SCOPED_TRACE("company_funds");
        const auto awaiting = [&] { return form->isAwaitingCompanyFunds(); };
        const auto shown = [&] { return form->fundNames().join(u','); };
        expectLostAndLateDropped(kFundInfo, awaiting, shown);
        expectAskedAgain(kFundInfo, press, awaiting, shown, registered);
    }
}

// A plan's fund looked up again after its look-up was lost: the press
// waits for that answer rather than call the fund's name missing.
TEST_F(FundAccountPlanPeerTest, APlanFundLookedUpAgainIsNotRefused)
{
    logIn();
    AIPOpen* form = openPlan();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle([&] { return !form->isAwaitingCompanyFunds(); }));
    FakeClock clock;
    expectLookedUpAgainNotRefused(
        clock, form, form->fundCode(), kOpenFund, 11916, 12082,
        [&] {
            form->cycleDay()->setText(QStringLiteral("8"));
            form->aipAmount()->setText(QStringLiteral("500"));
        },
        [&] { return form->isAwaitingFundInfo(); }, [&] { return form->fundName()->text(); });
}

TEST_F(FundAccountPlanPeerTest, PlanRegisteredByCodeIsListedAndARiskyOneIsWarnedFirst)
{
    logIn();
    AIPOpen* form = openPlan();
    ASSERT_NE(form, nullptr);
    const int plansBefore = int(fundBook().value(QStringLiteral("plans")).toArray().size());

    for (const QString& code : {kOpenFund, kRiskyFund}) {
        SCOPED_TRACE(code.toStdString());
        typeInto(form->fundCode(), code);
        ASSERT_TRUE(settle([&] { return !form->fundName()->text().isEmpty(); }));
        EXPECT_FALSE(form->fundCompany()->text().isEmpty());
        form->openWheel(AIPOpen::Wheel::Mode);
        form->selectWheelRow(0);
        form->confirmWheel();
        dismissAll();
        typeInto(form->cycleDay(), QStringLiteral("8"));
        typeInto(form->aipAmount(), QStringLiteral("500"));
        if (code == kOpenFund) {
            // The amount's editing scrolled the rows up: back to the top, as a drag would.
            auto* rows = dynamic_cast<ScrollView*>(form->fundCode()->superview());
            ASSERT_NE(rows, nullptr);
            rows->setContentOffset(PointF(0, 0), false);
            shot(QStringLiteral("plan_104"));
        }
        form->iconAction();
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("定投金额：500")));
        tap(form->alertMsg(), 1);
        if (code == kRiskyFund) {
            ASSERT_TRUE(settle([&] { return form->warningAlert() != nullptr; }));
            EXPECT_EQ(fieldOf(lastRequest(12082), "1515"), QStringLiteral("0"));
            tap(form->warningAlert(), 1);
        }
        ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。委托号为：")));
        dismissAll();
    }
    const QJsonArray plans = fundBook().value(QStringLiteral("plans")).toArray();
    EXPECT_EQ(plans.size(), plansBefore + 2);
    // The plan query of the menu lists them.
    mgr()->switchCurView(AIPMenu::kSlot);
    auto* menu = screen<AIPMenu>(AIPMenu::kSlot);
    ASSERT_TRUE(waitForTop(menu));
    const int asked = requestCount(12086);
    menu->FundMenuEnter(QStringLiteral("基金定时定额查询"));
    ASSERT_TRUE(peerRead(12086, asked + 1));
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    for (qsizetype i = plansBefore; i < plans.size(); ++i) {
        const QString contract = plans.at(i).toObject().value(QStringLiteral("1042")).toString();
        ASSERT_FALSE(contract.isEmpty());
        bool listed = false;
        for (int row = 0; row < host->listView()->rows().size(); ++row)
            listed = listed || cell(host->listView(), row, "1042") == contract;
        EXPECT_TRUE(listed) << contract.toStdString();
    }
    shot(QStringLiteral("plan_query"));
}

} // namespace
