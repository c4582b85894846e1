/*
 * Carries a vote from a typed code to the server's answer. A complete code starts a look-up in
 * stopEditing; showSecurity then notes the code in m_quotedCode and picks the matching account;
 * iconAction checks the form and asks for confirmation; sendOrder sends the fields and clears
 * them; formReply shows the result. m_selectrow ties the steps together: it is the chosen
 * account's row in the engine's lists 1019 and 1021 and in the picker, so these must keep the same
 * order.
 */
#include "ui/service-contract/CustomerVote.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <cmath>

namespace {

constexpr int kVoteRequest = 12246;

View* panel(View* parent, qreal y, qreal height)
{
    auto* view = new View(RectF(0, y, Screen::main().bounds().width(), height));
    view->setBackgroundColor(clearColor());
    parent->addSubview(view);
    return view;
}

} // namespace

CustomerVote::CustomerVote() : tradekit::TradeForm(QStringLiteral("CustomerVote"), QStringLiteral("网上投票"), 0)
{
    // Captions at the left edge of their panel, fields beside them.
    setGeometry({.captionX = 0, .fieldX = 80});
    // The panels scroll with the background.
    setRowsOnView(true);
    // "返回" on the waiting alert only closes it: the answer shows when it comes.
    setTellsGivenUp(false);
}

CustomerVote::~CustomerVote()
{
    // An alert may still exist when the form goes, and it must not keep the destroyed form as its
    // delegate.
    for (AlertView* alert : {alertMsg(), okmsg(), message()}) {
        if (alert)
            alert->setDelegate(nullptr);
    }
}

View* CustomerVote::makeBackground(const RectF& bounds)
{
    auto* mainView = new ScrollView(bounds);
    mainView->setBackgroundColor(palette::kFormBackground);
    // The content is kEditOffset (35) taller than the visible area, the same distance that
    // buildForm hands to lift(). buildForm puts its panels on m_mainView, so this method has to
    // run first.
    mainView->setContentSize(SizeF(bounds.width(), bounds.height() + kEditOffset));
    m_mainView = mainView;
    m_loginBG1 = new LoginBG(RectF(0, 0, bounds.width(), bounds.height() + kEditOffset));
    mainView->addSubview(m_loginBG1);
    return mainView;
}

void CustomerVote::buildForm(View* content)
{
    Q_UNUSED(content);
    ScrollView* mainView = m_mainView.data();
    View* account = panel(mainView, 5, 90);
    addCaption(account, QStringLiteral("股东账号"), 5);
    m_tx0 = tradekit::makeFormField(account, geometry().field(5),
                                    {.editable = false, .keyboard = KeyboardType::NumberPad, .clearsOnBegin = true},
                                    this);
    m_choose = tradekit::makeButton(account, QStringLiteral("选择"), RectF(275, 5, 40, 30));
    m_choose->titleLabel()->setFont(Fonts::boldSystemFont(12));
    m_choose->setTag(0);
    m_choose->addTarget(Control::TouchUpInside, [this](Control&) { done(); });
    addCaption(account, QStringLiteral("证券代码"), 50);
    m_tx1 = tradekit::makeFormField(account, RectF(80, 50, 120, 30),
                                    {.input = tradekit::FieldInput::Code, .keyboard = KeyboardType::NumberPad}, this);
    takeField(m_tx1, tradekit::FieldInput::Code);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) {
        // The flag is off from viewWillDisappear until the next viewWillAppear, so a change of the
        // text in between, such as the emptying in viewDidDisappear, cannot start a look-up.
        if (m_watchingCode)
            stopEditing();
    });
    auto* name = new Label(RectF(230, 52, 80, 20));
    name->setTextColor(palette::kFieldText);
    name->setTextAlignment(TextAlignment::Center);
    name->setBackgroundColor(clearColor());
    name->setAdjustsFontSizeToFitWidth(true);
    account->addSubview(name);
    m_tsname = name;

    View* buy = panel(mainView, 95, 180);
    const tradekit::FieldOptions voteOptions{.input = tradekit::FieldInput::Code,
                                             .keyboard = KeyboardType::NumbersAndPunctuation,
                                             .clearsOnBegin = true,
                                             .maxLength = tradekit::kFieldBytes};
    m_tx2 = addField(buy, QStringLiteral("委托价格"), 5, voteOptions);
    m_tx3 = addField(buy, QStringLiteral("委托数量"), 50, voteOptions);

    // Starts at 185, while the panel before it spans 95 to 275. A further row in that panel at y
    // 90 or below would therefore share its space with these buttons.
    View* add = panel(mainView, 185, 135);
    // Not the base's submit button: the account sheet rising over the form
    // would lift the form towards it, and the screen keeps its place.
    m_ok = tradekit::makeButton(add, QStringLiteral("确定"), RectF(25, 0, 120, 30));
    m_ok->setTag(0);
    m_ok->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(0); });
    m_clear = tradekit::makeButton(add, QStringLiteral("清空"), RectF(175, 0, 120, 30));
    m_clear->setTag(1);
    m_clear->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(1); });
    lift().setContent(mainView, kEditOffset);
    lift().addFields({m_tx1, m_tx3});
}

void CustomerVote::viewWillAppear(bool animated)
{
    tradekit::TradeForm::viewWillAppear(animated);
    m_watchingCode = true;
    // Coming back from the account sheet: the typed texts, the chosen row and the picker stay as
    // they are. The flag is used up here, so the next real appearance starts afresh.
    if (m_sheetShown) {
        m_sheetShown = false;
        return;
    }
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Without accounts there is nothing to pick; the emptied m_mArray also makes done() return at
    // once.
    if (engine->GDYD1019.isEmpty()) {
        m_mArray.clear();
        return;
    }
    m_selectrow = 0;
    m_tx1->setEnabled(true);
    m_tx1->setAlpha(1);
    m_mArray = engine->GDYD1019;
    m_tx0->setText(m_mArray.first());
    m_pickerView = makePicker();
    m_closeBtn->setHidden(true);
}

void CustomerVote::viewWillDisappear(bool animated)
{
    tradekit::TradeForm::viewWillDisappear(animated);
    m_watchingCode = false;
}

void CustomerVote::viewDidDisappear(bool animated)
{
    tradekit::TradeForm::viewDidDisappear(animated);
    // The account sheet is covering the form, which must keep its contents until the sheet closes.
    if (m_sheetShown)
        return;
    m_selectrow = 0;
    m_tsname->setText(QString());
    m_quotedCode.clear();
    m_quoteWait.forget();
    for (TextField* field : {m_tx0.data(), m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->setText(QString());
}

PickerView* CustomerVote::makePicker()
{
    auto* picker = new PickerView(RectF(0, 0, Screen::main().bounds().width(), 216));
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->setShowsSelectionIndicator(true);
    // A picker that was never put into a sheet has no superview to own it, so it is deleted here;
    // one inside a sheet is left to that view. The caller stores the new picker in m_pickerView.
    if (m_pickerView && !m_pickerView->superview())
        delete m_pickerView.data();
    return picker;
}

// ----- code and security

void CustomerVote::stopEditing()
{
    const QString code = m_tx1->text();
    if (code.isEmpty())
        return;
    // Any other length means that the code is being changed, so the name, motion and choice of the
    // former code go too. A text of seven characters, say "1234567", passes here as well, but then
    // goes on below and is cut to "123456" before the look-up.
    if (code.size() != kCodeLength) {
        m_tsname->setText(QString());
        m_tx2->setText(QString());
        m_tx3->setText(QString());
        m_quotedCode.clear();
        m_quoteWait.forget();
    }
    // Only a change made while the field is being edited goes on to a look-up; a text set at
    // another time stops here.
    if (code.size() < kCodeLength || !m_tx1->isEditing())
        return;
    tradekit::endCodeEditing(m_tx1);
    lift().drop();
    m_str1036 = code.left(kCodeLength);
    m_tx1->setText(m_str1036);
    // Nothing of the old code's security goes with another.
    m_tsname->setText(QString());
    m_quotedCode.clear();
    m_quoteWait.forget();
    lookUp();
}

void CustomerVote::lookUp()
{
    if (!lookUpQuote(m_str1036))
        econtract::showNotSent();
}

void CustomerVote::showSecurity()
{
    // Only a record of the code shown is its security: none (a code the
    // server does not know), or one of a code typed over since, is not.
    if (!tradekit::quoteIsOf(m_tx1->text()))
        return;
    // From here on iconAction accepts this code. It is set before the account lists are tested, so
    // the security counts as found even when no account can be matched to it.
    m_quotedCode = m_tx1->text();
    m_tsname->setText(QStringLiteral("(%1)").arg(tradekit::quoteText(1037)));
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return;
    // The quote's 1021 is matched against the accounts' 1021, with the 1394 flags and the present
    // row as further input. A result outside the list leaves the present account in place.
    const int row = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, tradekit::quoteText(1021), m_selectrow);
    if (row < 0 || row >= engine->GDYD1019.size())
        return;
    m_selectrow = row;
    m_tx0->setText(engine->GDYD1019.at(row));
    // Keeps the picker on the same row as m_selectrow, so that opening the sheet later shows the
    // account that is in the field.
    if (m_pickerView)
        m_pickerView->selectRow(row, 0, false);
}

// ----- buttons

void CustomerVote::done()
{
    if (m_mArray.isEmpty())
        return;
    if (!m_pickerView)
        m_pickerView = makePicker();
    // The message is eleven line breaks and no text: it gives the sheet the height that the
    // picker, 200 high at y 8, needs.
    auto* sheet = new AlertController(QString(), QString(11, u'\n'), AlertController::Style::ActionSheet);
    // m_selectrow is read when "确定" is tapped, not when the sheet opens, so the field gets the row
    // that is current at that moment.
    sheet->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [this] {
        if (!m_mArray.isEmpty())
            m_tx0->setText(m_mArray.value(m_selectrow));
    });
    sheet->view();
    if (View* panel = sheet->panel()) {
        m_pickerView->setFrame(RectF(0, 8, panel->bounds().width(), 200));
        panel->addSubview(m_pickerView);
    }
    // The rows are loaded anew before one is selected, because m_mArray may have changed since the
    // picker was last filled.
    m_pickerView->reloadAllComponents();
    m_pickerView->selectRow(m_selectrow, 0, false);
    m_sheet = sheet;
    // Must be set before the sheet is presented: viewDidDisappear would otherwise take the
    // covering for a leaving and empty the fields.
    m_sheetShown = true;
    sheet->setFilledView(m_tx0);
    presentViewController(sheet, true);
}

void CustomerVote::iconAction(int tag)
{
    if (tag == 1) {
        clearForm(true);
        return;
    }
    // A vote still awaiting its answer blocks another one, but "清空" above works meanwhile.
    if (tag != 0 || isOrderPending())
        return;
    const QString code = m_tx1->text();
    // Runs ahead of the checks, so that a look-up whose answer was lost is asked again by this
    // very tap, even if the tap itself ends in a notice.
    lookUpQuoteAgainIfLost(code);
    QString failure;
    // The first failing check gives the notice. With a code and a quantity present, a code of five
    // characters stops at the length check; a full code reaches quotedCheck, which is told whether
    // m_quotedCode equals it and returns an empty text when the vote may go on.
    if (code.isEmpty())
        failure = QStringLiteral("  股票代码必须填写。");
    else if (m_tx3->text().isEmpty())
        failure = QStringLiteral("  数量必须填写。");
    else if (code.size() != kCodeLength)
        failure = QStringLiteral("  股票代码须为完整 6 位。");
    else
        failure = m_quoteWait.quotedCheck(code, !m_quotedCode.isEmpty() && m_quotedCode == code,
                                          tradekit::checktext::unquoted()).text;
    if (!failure.isEmpty()) {
        tradekit::showNotice(failure);
        return;
    }
    confirm(QStringLiteral("网上投票确认信息"),
            tradekit::orderConfirmationText({{QStringLiteral("股东账号"), m_tx0->text()},
                                             {QStringLiteral("证券代码"), m_tx1->text()},
                                             {QStringLiteral("证券名称"), m_tsname->text()},
                                             {QStringLiteral("委托价格"), m_tx2->text()},
                                             {QStringLiteral("委托数量"), m_tx3->text()}}));
}

bool CustomerVote::sendOrder()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The motion and the choice go as typed: the server reads them.
    const bool sent = TradeCatalogue::Instance()->request12246(
        econtract::wire(engine->GDYD1021.value(m_selectrow)), econtract::wire(m_tx0->text()),
        econtract::wire(m_tx1->text()), econtract::wire(m_tx2->text()), econtract::wire(m_tx3->text()));
    // Clears only after the request has taken its texts from the fields. The form is emptied
    // whether or not the sending worked; sent keeps the outcome for the notice and the caller.
    clearForm(false);
    if (!sent)
        econtract::showNotSent();
    return sent;
}

void CustomerVote::clearForm(bool fromButton)
{
    // Only the button's way takes the focus from the quantity field. Both ways keep the
    // shareholder account and m_selectrow, so the next vote starts with the same account.
    if (fromButton)
        m_tx3->resignFirstResponder();
    m_tsname->setText(QString());
    m_quotedCode.clear();
    m_quoteWait.forget();
    for (TextField* field : {m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->setText(QString());
    lift().drop();
}

// ----- keyboard

void CustomerVote::showCloseKeyBoard(const QVariantMap& userInfo)
{
    if (isviewupdate())
        tradekit::showKeyboardCloseButton(m_closeBtn, userInfo);
}

void CustomerVote::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (isviewupdate() && m_closeBtn)
        m_closeBtn->setHidden(true);
}

// ----- replies

int CustomerVote::quoteType() const
{
    return replytype::kQuoteVote;
}

void CustomerVote::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // 12247 passes true as the second argument of orderAccepted and 12246 passes false; other
    // numbers never reach it. Either way the text shown comes from Fun12246No1208.
    if ((number == kVoteRequest || number == kVoteRequest + 1) && orderAccepted(true, number == kVoteRequest + 1))
        showResult(TradeCatalogue::Instance()->Fun12246No1208);
}
