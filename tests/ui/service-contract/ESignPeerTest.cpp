// The e-signing road against the loopback trading peer: the agreements of
// 电子签约 with their states, the agreement page (55) reading its documents
// and signing, the quote-repurchase agreement's choices, the product
// contract page (54) and the electronic-signature agreement (52) with the
// account lists, the refusals and the server's errors.

#include "../trade-stock/StockTestSupport.h"
#include "ServiceContractTestSupport.h"

namespace {

using namespace servicetest;
using tradeslot::kAgreementSign;
using tradeslot::kAgreementSignList;
using tradeslot::kESignMenu;
using tradeslot::kProductContractSign;

// Page 55 opens this one address for a web document, whereas pages 54 and 52 open the document's
// own address, such as P012.html or D062.html. The tests compare the whole string, so an extra
// query or slash would fail them.
const QString kFirmAgreementPage = QStringLiteral("https://info.shuoheng.example/wap/econtract/agreement.html");

// The signing pages take their records from the TradeCatalogue singleton, so each test fills it
// first: through the menu for page 55, or through a request and handOver() for pages 54 and 52.
// Log in before using either helper.
class ESignPeerTest : public ServiceContractPeerTest {
protected:
    TradeEContactMenu* openESignMenu()
    {
        slot<TradeMenu>(0)->menuEnter(QStringLiteral("电子签约"), QString());
        auto* menu = slot<TradeEContactMenu>(kESignMenu);
        // Being on top is not enough: the rows come with the 12376 reply. Waiting for all ten lets
        // a test index any row at once; a null return means the screen or the rows did not come.
        if (!waitForTop(menu) || !settle([&] { return menu->currencyArray().size() == 10; }))
            return nullptr;
        return menu;
    }
    AgreemengSignController* agreementPage() { return slot<AgreemengSignController>(kAgreementSign); }
    // The agreement list in the engine, as the lists that open 52 leave it.
    void loadAgreements()
    {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        // Cleared first, so that ten records left by an earlier request cannot satisfy the wait
        // below before the new reply is in.
        catalogue->LIST12376.clear();
        ASSERT_TRUE(catalogue->request12376("0", "10", "", 9));
        ASSERT_TRUE(settle([&] { return catalogue->LIST12376.size() == 10; }));
    }
    // What the list screen copies before it opens a signing page.
    static void handOver(const ListNormal& record)
    {
        // Tests that open a signing page by its slot number call this before open(), because they
        // skip the list screen that would have filled these three strings.
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        catalogue->str1865 = WTRow::displayValue(record, u"1865");
        catalogue->str1867 = WTRow::displayValue(record, u"1867");
        catalogue->str1863 = WTRow::displayValue(record, u"1863");
    }
};

TEST_F(ESignPeerTest, AnUnsignedAgreementIsReadAndSignedFromTheESignMenu)
{
    logIn();
    TradeEContactMenu* menu = openESignMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("电子签约"));
    // sent() reads the last 12376 request, so this check must come before anything makes the menu
    // ask again. A null QString equals an empty one, so the third value passes whether 1026 is
    // absent or empty.
    EXPECT_EQ((QStringList{sent(12376, "1206"), sent(12376, "1277"), sent(12376, "1026")}),
              (QStringList{QStringLiteral("0"), QStringLiteral("10"), QString()}));
    EXPECT_EQ(menu->currencyArray().mid(0, 4), (QStringList{QStringLiteral("风险揭示书"), QStringLiteral("创业板交易协议"),
                                                            QStringLiteral("融资融券合同"), QStringLiteral("报价回购协议")}));
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 10);
    saveScreenshot(navigation->view(), QStringLiteral("service_esign_menu"));

    // Signed and cancelled agreements say so and open nothing.
    menu->didSelectRow(*menu->tableView(), IndexPath{0, 1});
    // close() fails when no alert carries the message, so each of these calls is the check as well
    // as the clean-up.
    close(QStringLiteral("创业板交易协议已签署！"));
    menu->didSelectRow(*menu->tableView(), IndexPath{0, 2});
    close(QStringLiteral("融资融券合同已取消！"));
    EXPECT_EQ(top(), menu);

    menu->didSelectRow(*menu->tableView(), IndexPath{0, 0});
    AgreemengSignController* page = agreementPage();
    ASSERT_TRUE(waitForTop(page));
    // The page is told the row of the menu, not the agreement's name; the test with two agreements
    // of one name depends on this.
    EXPECT_EQ(page->CurrentRow(), 0);
    EXPECT_EQ(page->title(), QStringLiteral("风险揭示书"));
    EXPECT_EQ(page->lb0()->text(), QStringLiteral("本协议为风险揭示书，请仔细阅读以下文件后签署。"));
    ASSERT_EQ(page->ComplexInfoArray().size(), 3);
    // The text document has no address; the one after it keeps its own name.
    EXPECT_EQ(page->ComplexInfoArray().at(0).address, QString());
    // Kind "1" marks the web document: link 1 goes to the browser below, while links 0 and 2 fetch
    // their text with 12378.
    EXPECT_EQ(page->ComplexInfoArray().at(1).kind, QStringLiteral("1"));
    EXPECT_EQ(page->documentLink(2)->currentTitle(), QStringLiteral("风险揭示书补充条款"));
    // The two choice lists exist only where the agreement has choices, so code that uses khqx() or
    // zjfw() must expect null.
    EXPECT_EQ(page->khqx(), nullptr);
    EXPECT_FALSE(page->btn()->isSelected());
    saveScreenshot(navigation->view(), QStringLiteral("service_agreement_page"));

    // A text document: its text from the server, in an alert titled with its name.
    press(page->documentLink(0));
    ASSERT_TRUE(waitForTitle(QStringLiteral("《风险揭示书》")));
    EXPECT_TRUE(alertWithTitle(QStringLiteral("《风险揭示书》"))->message().startsWith(QStringLiteral("《风险揭示书》\n第一条")));
    // 1864 tells the agreement and 1868 the document within it: row 0 sends V01 with D011 for its
    // first link and D013 for its third, and row 5 sends V06 with D063.
    EXPECT_EQ(sent(12378, "1864"), QStringLiteral("V01"));
    EXPECT_EQ(sent(12378, "1868"), QStringLiteral("D011"));
    tap(alertWithTitle(QStringLiteral("《风险揭示书》")), 0);
    press(page->documentLink(2));
    ASSERT_TRUE(waitForTitle(QStringLiteral("风险揭示书补充条款")));
    EXPECT_EQ(sent(12378, "1868"), QStringLiteral("D013"));
    tap(alertWithTitle(QStringLiteral("风险揭示书补充条款")), 0);

    // A web document: the firm's agreement page in the browser, titled with the document's name.
    press(page->documentLink(1));
    // No wait is needed: the recorder stores the page during the press itself, without a round
    // trip to the peer.
    ASSERT_EQ(browser.pages.size(), 1);
    EXPECT_EQ(browser.pages.first().url.toString(), kFirmAgreementPage);
    EXPECT_EQ(browser.pages.first().title, QStringLiteral("风险揭示书风险提示"));
    EXPECT_TRUE(browser.calls.contains(QStringLiteral("switchCurView 8")));

    // Signing needs the check box.
    const int signings = requestCount(12380);
    press(page->agreeButton());
    close(ContractSignPage::kNotAcceptedText);
    // close() drains the event loop before this count is compared, so a request sent in spite of
    // the empty check box would have had its chance to show up.
    EXPECT_EQ(requestCount(12380), signings);
    press(page->btn());
    EXPECT_TRUE(page->btn()->isSelected());
    press(page->agreeButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("《风险揭示书》签署成功")));
    EXPECT_EQ(sent(12380, "1864"), QStringLiteral("V01"));
    EXPECT_EQ(sent(12380, "1026"), QStringLiteral("0"));
    // Joined, the three fields are empty only if each one is. This agreement has no choices (6007,
    // 6008) and sends no account list (1019).
    EXPECT_EQ(sent(12380, "6007") + sent(12380, "6008") + sent(12380, "1019"), QString());
    // Closing the answer returns to the menu, which asks again and shows the signature.
    close(QStringLiteral("《风险揭示书》签署成功"));
    ASSERT_TRUE(waitForTop(menu));
    // value() gives a default for a missing row or key, so polling copes with a list that is still
    // empty while the menu reloads.
    ASSERT_TRUE(settle([&] { return menu->ECArray().value(0).value(QStringLiteral("1863")) == u"1"; }));
    // The same row that opened the page above is now refused, which shows that the menu decides by
    // the fresh state and not by the one it first loaded.
    menu->FundMenuEnter(0);
    close(QStringLiteral("风险揭示书已签署！"));
}

TEST_F(ESignPeerTest, TheQuoteRepurchaseAgreementSignsWithTheChosenTermAndRange)
{
    logIn();
    TradeEContactMenu* menu = openESignMenu();
    ASSERT_NE(menu, nullptr);
    menu->FundMenuEnter(3);
    AgreemengSignController* page = agreementPage();
    ASSERT_TRUE(waitForTop(page));
    EXPECT_EQ(page->title(), AgreemengSignController::kQuoteRepurchaseAgreement);
    ASSERT_NE(page->khqx(), nullptr);
    ASSERT_NE(page->zjfw(), nullptr);
    // Labels and keys are parallel lists: the entry at index 0 shows 一年 and is sent as "1", the
    // one at index 2 shows 三年 and is sent as "3".
    EXPECT_EQ(page->khqx()->list(), (QStringList{QStringLiteral("一年"), QStringLiteral("两年"), QStringLiteral("三年")}));
    EXPECT_EQ(page->openDateKeyList(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Each list starts on its last entry.
    EXPECT_EQ(page->khqx()->textField()->text(), QStringLiteral("三年"));
    EXPECT_EQ(page->zjfw()->textField()->text(), QStringLiteral("50万以上"));
    EXPECT_EQ(page->zjfw()->selectedRow(), 2);

    page->khqx()->dropdown();
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_agreement_repurchase"));
    // Only the term is changed. The range stays on its starting entry, so the signing below checks
    // a picked choice and an untouched one together.
    page->khqx()->didSelectRow(*page->khqx()->listView(), IndexPath{0, 0});
    EXPECT_EQ(page->khqx()->textField()->text(), QStringLiteral("一年"));
    press(page->btn());
    press(page->agreeButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("《报价回购协议》签署成功")));
    // 6007 carries the term's key and 6008 the range's, not their labels or row numbers: row 0 of
    // the term goes as "1", and the range left on row 2 goes as "3".
    EXPECT_EQ(sent(12380, "6007"), QStringLiteral("1"));
    EXPECT_EQ(sent(12380, "6008"), QStringLiteral("3"));
    EXPECT_EQ(sent(12380, "1864"), QStringLiteral("V04"));
}

// Lets the table below write its expected lists as u"" literals. Each item must end in a null
// character, since fromUtf16 is given no length.
QStringList texts(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

// parseChoices is static and works on its arguments alone, so this test needs neither the fixture
// nor the peer.
TEST(AgreementChoices, KeysAndLabelsComeInPairs)
{
    // The text up to ";" is a heading and is dropped; the rest splits at "," into key:label
    // entries. "期限;1:a,,2:b" gives keys 1, 2 and labels a, b, as the empty entry between the
    // commas is skipped. Text without any pair gives two empty lists.
    struct Case {
        const char16_t* text;
        QStringList keys;
        QStringList labels;
    } cases[] = {
        {u"开户期限;1:一年,2:两年", texts({u"1", u"2"}), texts({u"一年", u"两年"})},
        {u"1:一年,2:两年", texts({u"1", u"2"}), texts({u"一年", u"两年"})},
        {u"期限;7:七天", texts({u"7"}), texts({u"七天"})},
        {u"期限;1:a,,2:b", texts({u"1", u"2"}), texts({u"a", u"b"})},
        {u"没有选项", {}, {}},
        {u"", {}, {}},
    };
    for (const Case& c : cases) {
        // Fresh lists for every case, so that no result depends on what an earlier case left in
        // them.
        QStringList keys;
        QStringList labels;
        AgreemengSignController::parseChoices(QString::fromUtf16(c.text), keys, labels);
        EXPECT_EQ(keys, c.keys) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(labels, c.labels) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(ESignPeerTest, TheMenuFollowsEachReplyAndOpensOnePagePerTap)
{
    logIn();
    TradeEContactMenu* menu = openESignMenu();
    ASSERT_NE(menu, nullptr);
    // An error keeps the rows; a reply without records leaves none to tap.
    failOnce(12376, QStringLiteral("系统繁忙"));
    // Leaving for the trade menu and coming back makes the e-sign menu send 12376 again, and that
    // second request meets the failure armed above.
    mgr()->switchCurView(0);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    mgr()->switchCurView(kESignMenu);
    ASSERT_TRUE(waitForTop(menu));
    // The second request must have reached the peer and its answer been handled first; otherwise
    // the ten old rows would pass the next check without the error having arrived.
    ASSERT_TRUE(peerRead(12376, 2));
    drain();
    EXPECT_EQ(menu->currencyArray().size(), 10);
    // A failed list request stays silent, unlike a failed text (12378) or signing (12380) request,
    // whose message is shown.
    EXPECT_EQ(alertWith(QStringLiteral("系统繁忙")), nullptr);

    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12376"), 0}});
    mgr()->switchCurView(0);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    mgr()->switchCurView(kESignMenu);
    ASSERT_TRUE(settle([&] { return menu->currencyArray().isEmpty(); }));
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 0);
    // Row 0 does not exist in the emptied list; a tap that still arrives for it must be ignored.
    menu->FundMenuEnter(0);
    drain();
    EXPECT_EQ(top(), menu);

    // Two agreements of one name: one tap, one page, for the tapped record.
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    WTTableList first;
    // WTHead holds the tags and WTField the values at the same positions, so WTField[2] below is
    // the value of 1864. The two records differ in that field alone.
    first.WTHead = {QStringLiteral("1862"), QStringLiteral("1863"), QStringLiteral("1864")};
    first.WTField = {QStringLiteral("风险揭示书"), QStringLiteral("0"), QStringLiteral("V01")};
    WTTableList second = first;
    second.WTField[2] = QStringLiteral("V09");
    catalogue->LIST12376 = {first, second};
    catalogue->TYPE12376 = 0;
    // Hands the menu the reply code directly (12377 answers 12376), so that it rebuilds its rows
    // from the list set here without asking the peer, which would replace the two records.
    menu->responseC(12377, QVariant());
    ASSERT_EQ(menu->currencyArray().size(), 2);
    // Forgets the screens shown so far, so that the count below covers this one tap.
    recorder.shown.clear();
    menu->FundMenuEnter(1);
    AgreemengSignController* page = agreementPage();
    ASSERT_TRUE(waitForTop(page));
    // Both names are equal, so a search by name would stop at row 0 or match twice. Row 1 together
    // with a count of one shows that the tapped index decides.
    EXPECT_EQ(page->CurrentRow(), 1);
    EXPECT_EQ(std::count_if(recorder.shown.cbegin(), recorder.shown.cend(),
                            [&](const tradeui::Shown& s) { return s.screen == page; }),
              1);
}

TEST_F(ESignPeerTest, TheServersErrorsShowTheirText)
{
    logIn();
    TradeEContactMenu* menu = openESignMenu();
    ASSERT_NE(menu, nullptr);
    menu->FundMenuEnter(4);
    AgreemengSignController* page = agreementPage();
    ASSERT_TRUE(waitForTop(page));
    failOnce(12378, QStringLiteral("协议文本暂不可读"));
    press(page->documentLink(0));
    ASSERT_TRUE(waitForAlert(QStringLiteral("协议文本暂不可读")));
    EXPECT_EQ(alertWith(QStringLiteral("协议文本暂不可读"))->buttonTitleAtIndex(0), QStringLiteral("返回"));
    close(QStringLiteral("协议文本暂不可读"));
    // The first failure was armed for a single request of the text function, so signing needs its
    // own, set just before the press that uses it.
    failOnce(12380, QStringLiteral("签署服务繁忙"));
    press(page->btn());
    press(page->agreeButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("签署服务繁忙")));
    close(QStringLiteral("签署服务繁忙"));
    // A refused signing leaves the page open for another try; a successful one leaves it once its
    // alert is closed.
    EXPECT_EQ(top(), page);
}

TEST_F(ESignPeerTest, AProductContractIsReadAndSigned)
{
    logIn();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    ASSERT_TRUE(catalogue->request12382("0", "10"));
    ASSERT_TRUE(settle([&] { return catalogue->LIST12382.size() == 6; }));
    const ListNormal& record = catalogue->LIST12382.first();
    const QString name = WTRow::displayValue(record, u"1091");
    handOver(record);
    auto* page = open<EContactSignView>(kProductContractSign, 0);
    // The 0 passed to open() is the index into LIST12382, and the page looks its record up there.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), name);
    EXPECT_EQ(page->selectRowData().value(QStringLiteral("1090")), WTRow::displayValue(record, u"1090"));
    EXPECT_EQ(page->lb0()->text(), name + QStringLiteral("的电子合同，请阅读后签署。"));
    ASSERT_EQ(page->ComplexInfoArray().size(), 3);
    saveScreenshot(navigation->view(), QStringLiteral("service_product_contract"));

    press(page->documentLink(0));
    ASSERT_TRUE(waitForTitle(QStringLiteral("《%1》").arg(name)));
    // Product contracts have their own functions: 12384 for a text and 12386 for signing, where
    // the agreements use 12378 and 12380. The text request also names the record by its 1115.
    EXPECT_EQ(sent(12384, "1868"), QStringLiteral("P011"));
    EXPECT_EQ(sent(12384, "1115"), WTRow::displayValue(record, u"1115"));
    tap(alertWithTitle(QStringLiteral("《%1》").arg(name)), 0);
    // A web document opens its own address.
    press(page->documentLink(1));
    ASSERT_EQ(browser.pages.size(), 1);
    EXPECT_EQ(browser.pages.first().url.toString(),
              QStringLiteral("https://info.shuoheng.example/wap/econtract/P012.html"));
    EXPECT_EQ(browser.pages.first().title, name + QStringLiteral("风险提示"));

    failOnce(12384, QStringLiteral("合同文本暂不可读"));
    press(page->documentLink(2));
    ASSERT_TRUE(waitForAlert(QStringLiteral("合同文本暂不可读")));
    close(QStringLiteral("合同文本暂不可读"));

    // Counts are taken relative to this value; the last check of the test still builds on it.
    const int signings = requestCount(12386);
    press(page->agreeButton());
    close(ContractSignPage::kNotAcceptedText);
    EXPECT_EQ(requestCount(12386), signings);
    press(page->btn());
    press(page->agreeButton());
    const QString signedText = name + QStringLiteral("电子合同签署成功");
    ASSERT_TRUE(waitForAlert(signedText));
    EXPECT_EQ(sent(12386, "1026"), QStringLiteral("0"));
    EXPECT_EQ(sent(12386, "1090"), WTRow::displayValue(record, u"1090"));
    close(signedText);
    ASSERT_TRUE(settle([&] { return top() != page; }));

    // A second signature is refused by the server, with its text.
    mgr()->switchCurView(kProductContractSign, 0);
    ASSERT_TRUE(waitForTop(page));
    // The slot gives back the same page object, so the tick from the first signing must have been
    // cleared on opening.
    EXPECT_FALSE(page->btn()->isSelected());
    press(page->btn());
    press(page->agreeButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("您已签署，无需重复签署")));
    close(QStringLiteral("您已签署，无需重复签署"));

    // An index outside the list: no record, nothing to sign.
    mgr()->popView(false);
    // The list has six records, with indexes 0 to 5, so 7 finds none.
    mgr()->switchCurView(kProductContractSign, 7);
    ASSERT_TRUE(waitForTop(page));
    EXPECT_TRUE(page->selectRowData().isEmpty());
    EXPECT_EQ(page->ComplexInfoArray().size(), 0);
    // Ticked on purpose: the page would otherwise stop at the unaccepted check box, and the
    // missing record would not be tested.
    press(page->btn());
    press(page->agreeButton());
    drain();
    // One request for the accepted signing and one for the signing the server refused; neither the
    // unticked press nor the page without a record adds any.
    EXPECT_EQ(requestCount(12386), signings + 2);
}

TEST_F(ESignPeerTest, TheElectronicSignatureAgreementSendsEveryAccountWhole)
{
    logIn();
    loadAgreements();
    // A reference into the catalogue's own list, so it must not be used after LIST12376 is cleared
    // or filled again.
    const WTTableList& record = TradeCatalogue::Instance()->LIST12376.at(5);
    // Guards the peer's data: the test counts on row 5 being a record with 1819 set to "1", and
    // stops here if the rows are ever reordered.
    ASSERT_EQ(WTRow::displayValue(record, u"1819"), QStringLiteral("1"));
    handOver(record);
    auto* page = open<WTEContactSignView>(kAgreementSignList, 5);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("电子签名约定书"));
    ASSERT_EQ(page->ComplexInfoArray().size(), 3);
    EXPECT_EQ(page->documentLink(2)->currentTitle(), QStringLiteral("电子签名约定书补充条款"));
    saveScreenshot(navigation->view(), QStringLiteral("service_esignature_agreement"));

    press(page->documentLink(2));
    ASSERT_TRUE(waitForTitle(QStringLiteral("电子签名约定书补充条款")));
    EXPECT_EQ(sent(12378, "1864"), QStringLiteral("V06"));
    EXPECT_EQ(sent(12378, "1868"), QStringLiteral("D063"));
    tap(alertWithTitle(QStringLiteral("电子签名约定书补充条款")), 0);
    press(page->documentLink(1));
    ASSERT_EQ(browser.pages.size(), 1);
    EXPECT_EQ(browser.pages.first().url.toString(), QStringLiteral("https://info.shuoheng.example/wap/econtract/D062.html"));

    // The accounts of the login, whole: the peer refuses an account it does not know.
    press(page->btn());
    press(page->agreeButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("《电子签名约定书》签署成功")));
    // Both lists end in a comma and run in the same order: A123456789 goes with type 3 and
    // 0123456789 with type 2. The permission query 12476 sends the same accounts without the last
    // comma.
    EXPECT_EQ(sent(12380, "1019"), QStringLiteral("A123456789,0123456789,"));
    EXPECT_EQ(sent(12380, "1021"), QStringLiteral("3,2,"));
    EXPECT_EQ(sent(12380, "6007") + sent(12380, "6008"), QString());
    close(QStringLiteral("《电子签名约定书》签署成功"));
    ASSERT_TRUE(settle([&] { return top() != page; }));

    // An error of the text request.
    mgr()->switchCurView(kAgreementSignList, 5);
    ASSERT_TRUE(waitForTop(page));
    failOnce(12378, QStringLiteral("约定书文本暂不可读"));
    press(page->documentLink(0));
    ASSERT_TRUE(waitForAlert(QStringLiteral("约定书文本暂不可读")));
    close(QStringLiteral("约定书文本暂不可读"));
}

// The peer's document site is changed before the agreements are requested, because the addresses
// arrive inside the records.
TEST_F(ESignPeerTest, AWebDocumentOffTheAllowedHostsDoesNotOpen)
{
    set(QStringLiteral("document_site"), QStringLiteral("http://elsewhere.example"));
    logIn();
    loadAgreements();
    handOver(TradeCatalogue::Instance()->LIST12376.at(0));
    auto* page = open<WTEContactSignView>(kAgreementSignList, 0);
    ASSERT_NE(page, nullptr);
    // The foreign address is kept in the page's list as it came; the refusal happens only when the
    // link is pressed.
    ASSERT_EQ(page->ComplexInfoArray().value(1).address,
              QStringLiteral("http://elsewhere.example/wap/econtract/D012.html"));
    press(page->documentLink(1));
    close(QStringLiteral("  该文档暂时无法打开。"));
    // The alert alone would not prove the refusal, so the recorder must also have received no
    // page.
    EXPECT_TRUE(browser.pages.isEmpty());
}

} // namespace
