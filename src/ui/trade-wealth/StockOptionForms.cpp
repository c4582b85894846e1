/*
 * Two order forms run on one base that owns the code field, name label, quantity stepper and list.
 * A code, typed to its full length or taken from a touched row, starts a quote look-up; the
 * quote's arrival fills the name and asks for the quantity available. The confirm button checks
 * the fields and shows a confirmation, and the order is then built from the fields again. Two
 * waits carry the state between request and reply, so a reply counts only while its wait is open.
 * Each form must build its fields before it appears, because appearing clears them through
 * unguarded pointers.
 */
#include "ui/trade-wealth/StockOptionForms.h"

#include "platform/UserDefaults.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-wealth/StockOptionSupport.h"

namespace {

constexpr int kPlainFormPositionList = 19;
constexpr int kPlainFormLockList = 21;
// Just below both forms: the exercise panel runs from 5 to 5 + 220 = 225, and the lock form's
// buttons from 195 to 225.
constexpr qreal kPlainFormListTop = 230;

// The rows: captions at x 10, fields at x 95, 35 points apart.
constexpr tradekit::FormGeometry kPlainFormGeometry{
    .captionX = 10, .captionWidth = 80, .fieldX = 95, .fieldWidth = 205, .rowHeight = 30, .firstRowY = 10,
    .rowPitch = 35};

// The first entry stands for the login's account. An empty list gives an empty text instead of an
// out-of-range access.
QByteArray plainFormFirst(const QStringList& values)
{
    return stockoption::argument(values.value(0));
}

} // namespace

// ----- StockOptionPlainForm

StockOptionPlainForm::StockOptionPlainForm(const QString& name, qreal panelHeight, int codeLength)
    : tradekit::TradeTableForm(name, QString(), 0), m_panelHeight(panelHeight), m_codeLength(codeLength)
{
    // Set before buildForm runs, since rowY and geometry().field() place every row from it: row 4
    // starts at 10 + 4 * 35 = 150.
    setGeometry(kPlainFormGeometry);
}

StockOptionPlainForm::~StockOptionPlainForm() = default;

View* StockOptionPlainForm::makeBackground(const RectF& bounds)
{
    // The panel keeps a fixed place and width whatever the bounds are; only its height differs
    // between the forms.
    Q_UNUSED(bounds);
    return new LoginBG(RectF(5, 5, 310, m_panelHeight));
}

// The label starts empty and is filled by a reply. With a radius of 0 it keeps its default
// background, as the exercise form's quantity row does.
Label* StockOptionPlainForm::addRowValue(View* content, int row, qreal cornerRadius)
{
    Label* label = tradekit::makeLabel(content, QString(), geometry().field(rowY(row)), 15);
    if (cornerRadius > 0) {
        label->setBackgroundColor(palette::kValueBoxBackground);
        label->layer().setCornerRadius(cornerRadius);
    }
    return label;
}

// The form passes itself as the stepper's delegate, which is why it implements priceTextField. The
// step differs by form: 1 for contracts, 100 for shares.
PriceTextField* StockOptionPlainForm::addRowQuantity(View* content, int row, float step)
{
    PriceTextField* field =
        addStepField(content, geometry().field(rowY(row)), tradekit::FieldInput::Whole, 0, step, this);
    field->setCurValue(0);
    return field;
}

// Call this last in buildForm: the change handler is attached through m_codeField, which must
// already be assigned.
void StockOptionPlainForm::finishPanel(View* content, qreal buttonsY)
{
    m_clearBtn = tradekit::makeButton(content, QStringLiteral("重置"), RectF(60, buttonsY, 80, 30));
    // setClear is virtual, so the button also empties what a derived form adds, such as the
    // exercise price.
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { setClear(); });
    addSubmitButton(content, QStringLiteral("确认"), RectF(180, buttonsY, 80, 30), false);
    m_codeField->addTarget(Control::EditingChanged, [this](Control&) { codeChanged(); });
}

void StockOptionPlainForm::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    // Runs before the derived forms set their title and ask for their list, so no code or open
    // wait survives from an earlier visit.
    setClear();
}

void StockOptionPlainForm::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    // There is no list before the first showList, and the QPointer turns null if the view is
    // destroyed.
    if (m_listRowView)
        m_listRowView->viewWillDisappear();
    closeAction();
}

// Both forms store their list filter in UserDefaults before calling this, so it is in place when
// the first page is asked. Keep that order when adding a form.
void StockOptionPlainForm::showList(int listType)
{
    stockoption::makeList(m_listRowView, *this, this, kPlainFormListTop, listType);
    // The new list would otherwise lie over the close button.
    view()->bringSubviewToFront(m_closeBtn);
    m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void StockOptionPlainForm::setClear()
{
    m_tfNumber->setCurValue(0);
    // Emptied after the value is zeroed, so the field ends blank rather than showing a number, and
    // the confirm button's check for a missing quantity catches it.
    m_tfNumber->textField()->setText(QString());
    m_codeField->setText(QString());
    m_nameLabel->setText(QString());
    m_availableLabel->setText(QString());
    // With both waits dropped, a reply still on its way cannot fill the emptied form.
    m_lookUpWait.forget();
    m_maximumWait.forget();
}

// Gives back a code only when a look-up should start. Callers must test for null.
QString StockOptionPlainForm::codeEdited()
{
    const QString text = m_codeField->text();
    // Text set by the program, as when a row is touched, is not an edit: it starts no look-up here
    // and leaves the open waits alone.
    if (!m_codeField->isEditing())
        return QString();
    // Nothing of the old code's look-up or quantity goes with another.
    m_lookUpWait.forget();
    m_maximumWait.forget();
    m_availableLabel->setText(QString());
    // Tested after the waits are dropped, so deleting one character also cancels the old look-up.
    // With a length of 8, seven characters give null and nine are cut to the first eight.
    if (text.size() < m_codeLength)
        return QString();
    tradekit::endCodeEditing(m_codeField);
    return text.left(m_codeLength);
}

// The look-up comes first because its quote asks for the quantity by itself. Only when the look-up
// was not lost does the quantity need asking alone, and its loss is read from the label.
void StockOptionPlainForm::askAgainIfLost()
{
    const QString code = m_codeField->text();
    if (m_lookUpWait.wasLost(code))
        lookUp(code);
    else if (code.size() == m_codeLength && tradekit::MaximumWait::wasLost(*m_availableLabel))
        requestMaximum();
}

// Called by m_maximumWait when no reply came in time. The mark it leaves in the label is what
// askAgainIfLost later looks for.
void StockOptionPlainForm::maximumTimedOut()
{
    // Cleared or left meanwhile: no code waits for it.
    if (!isviewupdate() || m_codeField->text().size() != m_codeLength)
        return;
    tradekit::MaximumWait::showLost(*m_availableLabel, view());
}

// A step needs no follow-up: the quantity is read from the field when the order is checked and
// sent.
void StockOptionPlainForm::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(field);
    Q_UNUSED(updown);
}

void StockOptionPlainForm::orderReplied(bool success, const QString& contract)
{
    // Only a reply to the order still pending passes, so a result is not shown twice and a stray
    // one is dropped.
    if (!takeReply())
        return;
    if (success)
        showResult(tradekit::successText(contract));
    else
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

// ----- StockOptionExerciseController

StockOptionExerciseController::StockOptionExerciseController()
    : StockOptionPlainForm(QStringLiteral("StockOptionExerciseController"), 220, kCodeLength)
{
}

// Row 4 ends at 150 + 30 = 180, so the buttons at 188 clear it and end at 218, inside the panel
// that reaches 225.
void StockOptionExerciseController::buildForm(View* content)
{
    using tradekit::FieldInput;
    m_codeField = addField(content, QStringLiteral("合约代码"), rowY(0),
                           {.input = FieldInput::Code, .keyboard = KeyboardType::NumberPad, .shrinks = false});
    addCaption(content, QStringLiteral("合约名称"), rowY(1));
    m_nameLabel = addRowValue(content, 1, 4);
    m_tfStockPrice = addField(content, QStringLiteral("委托价格"), rowY(2),
                              {.input = FieldInput::Decimal, .keyboard = KeyboardType::DecimalPad, .shrinks = false});
    addCaption(content, QStringLiteral("可开仓量"), rowY(3));
    m_availableLabel = addRowValue(content, 3, 0);
    addCaption(content, QStringLiteral("委托数量"), rowY(4));
    // An exercise counts contracts, as the option order form does: a step
    // of a hundred would pass every holding at the first press.
    m_tfNumber = addRowQuantity(content, 4, 1);
    finishPanel(content, 188);
}

void StockOptionExerciseController::viewWillAppear(bool animated)
{
    StockOptionPlainForm::viewWillAppear(animated);
    setTitle(QStringLiteral("行权"));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Written before showList so that the list is asked under this filter; the lock form uses a
    // key of its own.
    defaults.setInteger(0, stockoption::kFilter2286);
    defaults.synchronize();
    showList(kPlainFormPositionList);
}

// Reached through the virtual call on each appearance and from the reset button, so the price
// never outlasts the code it was quoted for in either case.
void StockOptionExerciseController::setClear()
{
    StockOptionPlainForm::setClear();
    m_tfStockPrice->setText(QString());
}

void StockOptionExerciseController::codeChanged()
{
    const QString code = codeEdited();
    if (code.isNull())
        return;
    // Only a typed code is kept here; a touched row goes straight to requestByCode.
    m_str2285 = code;
    requestByCode(m_str2285);
}

// The field takes the code first, because the later checks, the maximum request and the order all
// read it from there. The wait opens only if the request returned true, so a failed request leaves
// nothing to wait for. The reply type marks the answer as this form's, which formReply tests.
void StockOptionExerciseController::requestByCode(const QString& code)
{
    m_codeField->setText(code);
    if (TradeCatalogue::Instance()->request12566(tradekit::fitGB18030Bytes(code, 9),
                                                 plainFormFirst(TradeDataEngine::Instance()->GDYD1021), "1",
                                                 replytype::kOptionQuoteExercise))
        m_lookUpWait.asked(code);
}

void StockOptionExerciseController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    // Without positions there is no row to take a code from.
    if (!m_listRowView || TradeCatalogue::Instance()->CGMX12580.isEmpty())
        return;
    requestByCode(stockoption::positionCode(m_listRowView->selectRow()));
}

void StockOptionExerciseController::iconAction()
{
    if (isOrderPending())
        return;
    // Done before the checks: a lost look-up is out again by the time outCheck runs, so this press
    // stops there and a later one can go on.
    askAgainIfLost();
    const QString code = m_codeField->text();
    using namespace tradekit::checktext;
    // The quote fills the exercise price: while it is out the order waits.
    if (!tradekit::passChecks({{code.isEmpty(), missing(u"合约代码")},
                               m_lookUpWait.outCheck(code),
                               {m_tfStockPrice->text().isEmpty(), missing(u"委托价格")},
                               {m_tfNumber->textField()->text().isEmpty(), missing(u"委托数量")},
                               {code.size() != kCodeLength, wholeCode(u"合约代码", kCodeLength)},
                               m_lookUpWait.foundCheck(code, unquoted())}))
        return;
    // All four values go in with one arg call, so a percent sign inside a name is not taken for a
    // placeholder.
    const QString text = QStringLiteral("合约名称：%1\n股票代码：%2\n委托数量：%3\n委托价格：%4\n   是否交易？\n")
                             .arg(m_nameLabel->text(), code, m_tfNumber->textField()->text(), m_tfStockPrice->text());
    confirm(QStringLiteral("行权确认信息"), text);
}

// Reads the fields at the moment of sending, not the confirmed text. Both account values come from
// the first entry of their lists and so belong together.
bool StockOptionExerciseController::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    return TradeCatalogue::Instance()->request12562({.shareholderAccount = plainFormFirst(engine->GDYD1019),
        .accountType = plainFormFirst(engine->GDYD1021), .optionContract = stockoption::argument(m_codeField->text()),
        .price = stockoption::argument(m_tfStockPrice->text()),
        .quantity = stockoption::argument(m_tfNumber->textField()->text()), .tradingSystem = "1"});
}

// The price is part of the question, so the quote's price must be in its field first. The wait
// opens whatever the request returned; one that was not sent therefore ends as a time-out.
void StockOptionExerciseController::requestMaximum()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    TradeCatalogue::Instance()->request12570({.business = "7", .accountType = plainFormFirst(engine->GDYD1021),
        .shareholderAccount = plainFormFirst(engine->GDYD1019),
        .optionContract = stockoption::argument(m_codeField->text()),
        .price = stockoption::argument(m_tfStockPrice->text()), .orderTypeNumber = "", .underlying = "",
        .tag1755 = "", .tag2321 = "", .tradingSystem = "1"}, replytype::kOptionMaxExercise);
    m_maximumWait.await();
}

// Replies come in pairs: the odd number carries the data, the even one the refusal. The data lies
// in the shared catalogue, so the reply type is compared before anything is read.
void StockOptionExerciseController::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    switch (number) {
    case 12567:
        // The order of the tests matters. Another screen's quote must not use up this wait, so the
        // type comes first; take() precedes the view test so that the wait ends even when the form
        // is not showing.
        if (catalogue->TYPE12566 != replytype::kOptionQuoteExercise || !m_lookUpWait.take() || !isviewupdate())
            return;
        // A quote with a blank name does not count as found, and foundCheck then keeps the order
        // back.
        if (!stockoption::quoteField(1037).trimmed().isEmpty())
            m_lookUpWait.found();
        m_nameLabel->setText(stockoption::quoteField(1037));
        m_tfStockPrice->setText(stockoption::quoteField(2294));
        // Asked only after the price is set, since requestMaximum reads it from the field.
        requestMaximum();
        return;
    case 12566:
        // A refused quote shows nothing; it ends the wait all the same.
        if (catalogue->TYPE12566 == replytype::kOptionQuoteExercise)
            (void)m_lookUpWait.take();
        return;
    case 12571:
        if (catalogue->TYPE12570 == replytype::kOptionMaxExercise && m_maximumWait.take())
            m_availableLabel->setText(catalogue->Fun12570No1462);
        return;
    case 12570:
        if (catalogue->TYPE12570 == replytype::kOptionMaxExercise && m_maximumWait.take() && isviewupdate())
            tradekit::showNotice(engine->Str21009);
        return;
    case 12562:
    case 12563:
        orderReplied(number == 12563, catalogue->Fun12562No1042);
        return;
    default:
        return;
    }
}

// ----- StockOptionLockDetailController

StockOptionLockDetailController::StockOptionLockDetailController()
    : StockOptionPlainForm(QStringLiteral("StockOptionLockDetailController"), 185, kCodeLength)
{
}

// Must come before the form appears, because the captions and filter are chosen there. An invalid
// or null value keeps the previous mode; 1 means unlock and any other number lock.
void StockOptionLockDetailController::setViewType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_viewType = type.toInt();
}

void StockOptionLockDetailController::buildForm(View* content)
{
    m_codeField = addField(content, QStringLiteral("证券代码"), rowY(0),
                           {.input = tradekit::FieldInput::Code, .keyboard = KeyboardType::NumberPad, .shrinks = false});
    addCaption(content, QStringLiteral("证券名称"), rowY(1));
    m_nameLabel = addRowValue(content, 1, 6);
    // This caption and the one for the quantity are kept as members because viewWillAppear
    // rewrites them for the mode.
    m_lbAvailNumberTitle = addCaption(content, QStringLiteral("可锁定数"), rowY(2));
    m_availableLabel = addRowValue(content, 2, 6);
    m_lbNumber = addCaption(content, QStringLiteral("锁定数量"), rowY(3));
    m_tfNumber = addRowQuantity(content, 3, 100);
    finishPanel(content, 195);
}

// One form serves both modes, so every text that depends on the mode is set again at each
// appearance.
void StockOptionLockDetailController::viewWillAppear(bool animated)
{
    StockOptionPlainForm::viewWillAppear(animated);
    const bool unlock = m_viewType == 1;
    setTitle(unlock ? QStringLiteral("证券解锁") : QStringLiteral("证券锁定"));
    m_lbAvailNumberTitle->setText(unlock ? QStringLiteral("可解锁数") : QStringLiteral("可锁定数"));
    m_lbNumber->setText(unlock ? QStringLiteral("解锁数量") : QStringLiteral("锁定数量"));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(unlock ? 2 : 1, stockoption::kFilter1026);
    defaults.synchronize();
    showList(kPlainFormLockList);
}

void StockOptionLockDetailController::codeChanged()
{
    const QString code = codeEdited();
    if (!code.isNull())
        lookUp(code);
}

// The base form sends the quote request; it uses quoteType and quoteWait, and the answer comes
// back through quoteArrived, not formReply.
void StockOptionLockDetailController::lookUp(const QString& code)
{
    lookUpQuote(code);
}

void StockOptionLockDetailController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    if (!m_listRowView || TradeCatalogue::Instance()->NSMU12586.isEmpty())
        return;
    const QString code = stockoption::lockableCode(m_listRowView->selectRow());
    // Set before the look-up, because quoteArrived leads to requestMaximum, which reads the code
    // from the field.
    m_codeField->setText(code);
    lookUp(code);
}

void StockOptionLockDetailController::iconAction()
{
    if (isOrderPending())
        return;
    askAgainIfLost();
    const QString code = m_codeField->text();
    using namespace tradekit::checktext;
    // There is no outCheck as in the exercise form: the quote fills only the name here, not an
    // order value. foundCheck still demands that it came.
    if (!tradekit::passChecks(
            {{code.isEmpty(), missing(u"证券代码")},
             {m_tfNumber->textField()->text().isEmpty(),
              m_viewType == 1 ? QStringLiteral("解锁数量必须填写。") : QStringLiteral("锁定数量必须填写。")},
             {code.size() != kCodeLength, wholeCode(u"合约代码", kCodeLength)},
             m_lookUpWait.foundCheck(code, unquoted())}))
        return;
    const QString text = QStringLiteral("证券标的：%1\n证券名称：%2\n委托数量：%3\n   是否交易？\n")
                             .arg(code, m_nameLabel->text(), m_tfNumber->textField()->text());
    confirm(QStringLiteral("交易确认"), text);
}

bool StockOptionLockDetailController::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The mode is read again here: 2 unlocks, 1 locks. Both linked-account values go along, unlike
    // in the exercise order.
    return TradeCatalogue::Instance()->request12582({.business = m_viewType == 1 ? "2" : "1",
        .accountType = plainFormFirst(engine->GDYD1021), .shareholderAccount = plainFormFirst(engine->GDYD1019),
        .underlying = stockoption::argument(m_codeField->text()),
        .quantity = stockoption::argument(m_tfNumber->textField()->text()), .tag1755 = stockListLinkedAccount(true),
        .tag2321 = stockListLinkedAccount(false)});
}

int StockOptionLockDetailController::quoteType() const
{
    return replytype::kQuoteSecuritiesLock;
}

void StockOptionLockDetailController::quoteArrived()
{
    // A form that is not showing takes no name and asks for no quantity.
    if (!isviewupdate())
        return;
    m_nameLabel->setText(tradekit::quoteText(1037));
    requestMaximum();
}

// The code goes in as the underlying, and the contract and price stay empty, the reverse of the
// exercise form's request.
void StockOptionLockDetailController::requestMaximum()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    TradeCatalogue::Instance()->request12570({.business = m_viewType == 1 ? "9" : "8",
        .accountType = plainFormFirst(engine->GDYD1021), .shareholderAccount = plainFormFirst(engine->GDYD1019),
        .optionContract = "", .price = "", .orderTypeNumber = "",
        .underlying = stockoption::argument(m_codeField->text()), .tag1755 = stockListLinkedAccount(true),
        .tag2321 = stockListLinkedAccount(false), .tradingSystem = "1"}, replytype::kOptionMaxLock);
    m_maximumWait.await();
}

// Takes only the quantity and order replies. The type test keeps the exercise form's quantity,
// which arrives under the same numbers, out of this label.
void StockOptionLockDetailController::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12571:
        if (catalogue->TYPE12570 == replytype::kOptionMaxLock && m_maximumWait.take())
            m_availableLabel->setText(catalogue->Fun12570No1462);
        return;
    case 12570:
        // A refused quantity shows nothing; it ends the wait all the same.
        if (catalogue->TYPE12570 == replytype::kOptionMaxLock)
            (void)m_maximumWait.take();
        return;
    case 12582:
    case 12583:
        orderReplied(number == 12583, catalogue->Fun12582No1042);
        return;
    default:
        return;
    }
}
