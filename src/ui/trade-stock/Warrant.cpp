/*
 * Runs an exercise form whose fields are filled by two chained requests and whose order goes out
 * after a confirmation. A complete code makes stopEditing() look up the quote; quoteArrived()
 * passes it to onQuote(), which shows the name, picks the account and asks for the available
 * quantity, and formReply() puts that answer into the last field. The confirm button goes through
 * iconAction() and sendOrder(), whose reply also ends in formReply(). m_visible keeps field edits,
 * quotes and quantity answers from acting while the screen is away.
 */
#include "ui/trade-stock/Warrant.h"

#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// Replies to the order come to formReply() under this number or the next one, 12021.
constexpr int kWarrantOrder = 12020;
// stopEditing() tests the same length as "size <= 5", so the two must change together.
constexpr int kWarrantCodeLength = 6;

TextField* warrantField(View* parent, const RectF& frame, bool editable)
{
    tradekit::FieldOptions options{.editable = editable,
                             .keyboard = KeyboardType::NumbersAndPunctuation,
                             .shrinks = false,
                             .clearsOnBegin = true};
    // The grey background marks the fields that the form fills itself.
    if (!editable)
        options.background = palette::kReadOnlyFieldBackground;
    return tradekit::makeFormField(parent, frame, options);
}

QByteArray warrantBytes(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, 19);
}

} // namespace

Warrant::Warrant()
    : ShareholderAccountForm(QStringLiteral("Warrant"), QStringLiteral("权证行权"), kResultSeconds)
{
}

Warrant::~Warrant() = default;

void Warrant::loadView()
{
    auto* root = new WT_BG(Screen::main().bounds());
    // Rows lie 40 apart, starting at 10, so row 3 is at 130. The captions follow this numbering:
    // the account list takes row 0 and the five fields rows 1 to 5, and a reordered caption would
    // label the wrong field.
    const auto row = [](int i) { return 10.0 + 40.0 * i; };
    const QStringList captions{QStringLiteral("股东账号"), QStringLiteral("行权代码"), QStringLiteral("行权价格"),
                               QStringLiteral("行权数量"), QStringLiteral("证券名称"), QStringLiteral("可用数量")};
    for (int i = 0; i < captions.size(); ++i)
        tradekit::makeLabel(root, captions.at(i), RectF(5, row(i), 80, 30), 15);
    m_tx1 = warrantField(root, RectF(90, row(1), 190, 30), true);
    tradekit::setCodeInput(m_tx1);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) {
        if (m_visible)
            stopEditing();
    });
    m_tx2 = warrantField(root, RectF(90, row(2), 190, 30), true);
    tradekit::setNumberInput(m_tx2, tradekit::NumberKind::Decimal);
    // warrantField() passes no delegate, so the price field gets one here;
    // shouldChangeCharacters() needs it to check the price.
    m_tx2->setDelegate(this);
    m_tx2->addTarget(Control::EditingChanged, [this](Control&) {
        if (m_visible)
            getMaxQuantity();
    });
    m_tx3 = warrantField(root, RectF(90, row(3), 190, 30), true);
    tradekit::setNumberInput(m_tx3, tradekit::NumberKind::Whole);
    m_tx4 = warrantField(root, RectF(90, row(4), 190, 30), false);
    m_tx5 = warrantField(root, RectF(90, row(5), 190, 30), false);
    m_ok = tradekit::makeButton(root, QStringLiteral("确定"), RectF(140, 260, 80, 40));
    m_ok->addTarget(Control::TouchUpInside, [this](Control&) { submitPressed(); });
    m_submission.setButton(m_ok);
    addAccountList(root, RectF(90, row(0), 190, 30));
    setView(root);
}

void Warrant::viewWillAppear(bool animated)
{
    ShareholderAccountForm::viewWillAppear(animated);
    m_visible = true;
    showAccounts();
}

void Warrant::viewWillDisappear(bool animated)
{
    ShareholderAccountForm::viewWillDisappear(animated);
    // From here on quotes, quantity answers and quantity timeouts are dropped. Order replies are
    // not tied to this flag and are still handled.
    m_visible = false;
    hideAccounts();
    setClear();
}

void Warrant::setClear()
{
    for (TextField* field : {m_tx1.data(), m_tx2.data(), m_tx3.data(), m_tx4.data(), m_tx5.data()})
        field->setText(QString());
    // The wait and the quote are dropped with the texts, since a late answer would otherwise
    // belong to a code no longer in the form.
    m_maximumWait.forget();
    forgetQuote();
}

bool Warrant::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    if (&field != m_tx2.data())
        return ShareholderAccountForm::shouldChangeCharacters(field, location, length, replacement);
    // The price is judged as the whole text after the change, worked out on a copy: adding "." to
    // "1.5" is tested as "1.5.". Checking the inserted character alone would miss the second
    // point.
    const QString after = field.text().replace(location, length, replacement);
    return PriceTextField::isAcceptedPrice(after);
}

// Runs at each change of the code field. Five characters clear the old price, name and available
// quantity and stop there; the sixth, typed while the field is being edited, skips the clearing,
// ends the editing and asks for the quote. Text that changes outside editing clears but asks
// nothing. The typed quantity stays in each case.
void Warrant::stopEditing()
{
    const QString code = m_tx1->text();
    if (code.size() <= 5 || m_tx1->isEditing()) {
        // Nothing of the old code's quote or maximum goes with another.
        for (TextField* field : {m_tx2.data(), m_tx4.data(), m_tx5.data()})
            field->setText(QString());
        m_maximumWait.forget();
        forgetQuote();
    }
    if (code.size() <= 5 || !m_tx1->isEditing())
        return;
    tradekit::endCodeEditing(m_tx1);
    lookUpQuote(code);
}

QString Warrant::marketForRequest() const
{
    const QStringList& markets = TradeDataEngine::Instance()->GDYD1021;
    // The market list is read by the chosen account's row. A row outside it, such as -1, falls
    // back on the market of the quote.
    return m_selectrow >= 0 && m_selectrow < markets.size() ? markets.at(m_selectrow) : tradekit::quoteText(1021);
}

void Warrant::onQuote()
{
    const QString market = tradekit::quoteText(1021);
    const QString latest = tradekit::quoteText(1181);
    const QString previousClose = tradekit::quoteText(1178);
    // The name in a field's text colour: no move colour reads on the light
    // grey of a read-only field.
    m_tx4->setTextColor(palette::kFieldText);
    m_tx4->setText(tradekit::quoteText(1037));
    // Before a first trade the latest price can be zero, so the previous close stands in: "0.00"
    // with a close of "1.25" asks for the maximum at 1.25. The price serves the request only and
    // is not written into the price field.
    const QString price = entrust::isZeroPrice(latest) ? previousClose : latest;
    if (chooseQuoteAccount(market))
        requestMaximum(price);
}

void Warrant::getMaxQuantity()
{
    // An emptied price field falls back on the latest price of the quote.
    requestMaximum(m_tx2->text().isEmpty() ? tradekit::quoteText(1181) : m_tx2->text());
}

void Warrant::requestMaximum(const QString& price)
{
    // The request carries the form's own type, which formReply() compares so as not to take an
    // answer meant for another form.
    TradeCatalogue::Instance()->request11110(TradeCatalogue::Request11110{
        .accountType = warrantBytes(marketForRequest()), .shareholderAccount = warrantBytes(chosenAccount()),
        .exchange = warrantBytes(tradekit::quoteText(1003)), .code = warrantBytes(m_tx1->text()),
        .price = warrantBytes(price), .availableFunds = "0", .tag1247 = "0"}, kMaxType);
    m_maximumWait.await();
}

void Warrant::maximumTimedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!m_visible || m_tx1->text().size() != kWarrantCodeLength)
        return;
    // The mark stays in the quantity field, where iconAction() looks for it and asks again.
    tradekit::MaximumWait::showLost(*m_tx5, view());
}

void Warrant::iconAction()
{
    if (m_submission.isPending())
        return;
    // Asks again for a lost maximum but does not wait for it; the checks and the confirmation go
    // on at once.
    if (m_tx1->text().size() == kWarrantCodeLength && tradekit::MaximumWait::wasLost(*m_tx5))
        getMaxQuantity();
    using namespace tradekit::checktext;
    if (!tradekit::passChecks({{m_tx1->text().isEmpty(), missing(u"股票代码")},
                               {m_tx2->text().isEmpty(), missing(u"股票价格")},
                               {m_tx3->text().isEmpty(), missing(u"股票数量")},
                               {m_tx1->text().size() != kWarrantCodeLength,
                                wholeCode(u"股票代码", kWarrantCodeLength)},
                               quoteCheck(m_tx1->text())}))
        return;
    const QString text = tradekit::orderConfirmationText({
        {QStringLiteral("股东账号"), chosenAccount()},
        {QStringLiteral("证券名称"), m_tx4->text()},
        {QStringLiteral("行权代码"), m_tx1->text()},
        {QStringLiteral("行权数量"), m_tx3->text()},
        {QStringLiteral("行权价格"), m_tx2->text()},
    });
    confirm(QStringLiteral("权证行权确认信息"), text);
}

bool Warrant::sendOrder()
{
    const bool sent = TradeCatalogue::Instance()->request12020({
        .accountType = warrantBytes(chosenMarket()),
        .shareholderAccount = warrantBytes(chosenAccount()),
        .exchange = warrantBytes(tradekit::quoteText(1003)), .code = warrantBytes(m_tx1->text()),
        .price = warrantBytes(m_tx2->text()), .quantity = warrantBytes(m_tx3->text())});
    // Must follow the request, which reads its values from these fields. The form is emptied
    // whether or not the sending succeeded.
    setClear();
    return sent;
}

void Warrant::quoteArrived()
{
    if (!m_visible || !noteQuote(m_tx1->text()))
        return;
    onQuote();
}

void Warrant::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 11111:
        // The type is tested first, so an answer of another type never reaches accept() and leaves
        // this form's wait alone. An accepted answer is shown only while the form is visible.
        if (catalogue->TYPE11110 == kMaxType && m_maximumWait.accept() && m_visible) {
            m_maximumWait.answered();
            m_tx5->setText(catalogue->Str1061);
        }
        return;
    case kWarrantOrder:
    // Both numbers go to orderAccepted(), which is told which one came; the contract number is
    // shown only if it agrees.
    case kWarrantOrder + 1:
        if (orderAccepted(true, number == kWarrantOrder + 1))
            showResult(tradekit::successText(catalogue->QZXQ1042));
        return;
    default:
        return;
    }
}
