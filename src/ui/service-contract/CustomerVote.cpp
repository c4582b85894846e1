#include "ui/service-contract/CustomerVote.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <cmath>

const QString CustomerVote::kAllowedCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.");

namespace {

constexpr int kQuoteReply = 11103;
constexpr int kVoteRequest = 12246;
constexpr double kScrollSeconds = 0.3;

View* panel(View* parent, qreal y, qreal height)
{
    auto* view = new View(RectF(0, y, Screen::main().bounds().width(), height));
    view->setBackgroundColor(clearColor());
    parent->addSubview(view);
    return view;
}

} // namespace

CustomerVote::CustomerVote()
{
    setObjectName(QStringLiteral("CustomerVote"));
    setTitle(QStringLiteral("网上投票"));
}

CustomerVote::~CustomerVote()
{
    for (AlertView* alert : {m_alertMsg.data(), m_okmsg.data(), message()}) {
        if (alert)
            alert->setDelegate(nullptr);
    }
}

void CustomerVote::loadSelfView()
{
    const RectF screen = Screen::main().bounds();
    auto* root = new View(screen);
    auto* mainView = new ScrollView(screen);
    mainView->setBackgroundColor(palette::kFormBackground);
    mainView->setContentSize(SizeF(screen.width(), screen.height() + kEditOffset));
    root->addSubview(mainView);
    m_mainView = mainView;
    m_loginBG1 = new LoginBG(RectF(0, 0, screen.width(), screen.height() + kEditOffset));
    mainView->addSubview(m_loginBG1);

    View* account = panel(mainView, 5, 90);
    tradekit::makeLabel(account, QStringLiteral("股东账号"), RectF(0, 5, 80, 30), 15);
    m_tx0 = tradekit::makeFormField(account, RectF(80, 5, 190, 30),
                                    {.editable = false, .keyboard = KeyboardType::NumberPad, .clearsOnBegin = true},
                                    this);
    m_choose = tradekit::makeButton(account, QStringLiteral("选择"), RectF(275, 5, 40, 30));
    m_choose->titleLabel()->setFont(Fonts::boldSystemFont(12));
    m_choose->setTag(0);
    m_choose->addTarget(Control::TouchUpInside, [this](Control&) { done(); });
    tradekit::makeLabel(account, QStringLiteral("证券代码"), RectF(0, 50, 80, 30), 15);
    m_tx1 = tradekit::makeFormField(account, RectF(80, 50, 120, 30),
                                    {.input = tradekit::FieldInput::Code, .keyboard = KeyboardType::NumberPad}, this);
    m_tx1->addTarget(Control::EditingChanged, [this](Control&) {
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
    tradekit::makeLabel(buy, QStringLiteral("委托价格"), RectF(0, 5, 80, 30), 15);
    const tradekit::FieldOptions voteOptions{.input = tradekit::FieldInput::Code,
                                             .keyboard = KeyboardType::NumbersAndPunctuation,
                                             .clearsOnBegin = true,
                                             .maxLength = tradekit::kFieldBytes};
    m_tx2 = tradekit::makeFormField(buy, RectF(80, 5, 190, 30), voteOptions, this);
    tradekit::makeLabel(buy, QStringLiteral("委托数量"), RectF(0, 50, 80, 30), 15);
    m_tx3 = tradekit::makeFormField(buy, RectF(80, 50, 190, 30), voteOptions, this);

    View* add = panel(mainView, 185, 135);
    m_ok = tradekit::makeButton(add, QStringLiteral("确定"), RectF(25, 0, 120, 30));
    m_ok->setTag(0);
    m_ok->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(0); });
    m_clear = tradekit::makeButton(add, QStringLiteral("清空"), RectF(175, 0, 120, 30));
    m_clear->setTag(1);
    m_clear->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(1); });

    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
    setView(root);
}

void CustomerVote::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    m_watchingCode = true;
    if (m_sheetShown) {
        m_sheetShown = false;
        return;
    }
    const TradeDataEngine* engine = TradeDataEngine::Instance();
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
    WTViewBaseController::viewWillDisappear(animated);
    m_watchingCode = false;
    if (m_sheetShown)
        return;
    for (TextField* field : {m_tx0.data(), m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->resignFirstResponder();
    m_mainView->setContentOffset(PointF(0, 0));
}

void CustomerVote::viewDidDisappear(bool animated)
{
    WTViewBaseController::viewDidDisappear(animated);
    if (m_sheetShown)
        return;
    m_selectrow = 0;
    m_tsname->setText(QString());
    for (TextField* field : {m_tx0.data(), m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->setText(QString());
}

PickerView* CustomerVote::makePicker()
{
    auto* picker = new PickerView(RectF(0, 0, Screen::main().bounds().width(), 216));
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->setShowsSelectionIndicator(true);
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
    if (code.size() != kCodeLength) {
        m_tsname->setText(QString());
        m_tx2->setText(QString());
        m_tx3->setText(QString());
    }
    if (code.size() < kCodeLength || !m_tx1->isEditing())
        return;
    m_tx1->resignFirstResponder();
    scrollTo(0);
    m_str1036 = code.left(kCodeLength);
    m_tx1->setText(m_str1036);
    if (!TradeCatalogue::Instance()->request11102("0", econtract::wire(m_str1036), replytype::kQuoteVote))
        econtract::showNotSent();
}

void CustomerVote::showSecurity()
{
    m_tsname->setText(QStringLiteral("(%1)").arg(tradekit::quoteText(1037)));
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->GDYD1019.isEmpty() || engine->GDYD1021.isEmpty())
        return;
    const int row = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, tradekit::quoteText(1021), m_selectrow);
    if (row < 0 || row >= engine->GDYD1019.size())
        return;
    m_selectrow = row;
    m_tx0->setText(engine->GDYD1019.at(row));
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
    auto* sheet = new AlertController(QString(), QString(11, u'\n'), AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [this] {
        if (!m_mArray.isEmpty())
            m_tx0->setText(m_mArray.value(m_selectrow));
    });
    sheet->view();
    if (View* panel = sheet->panel()) {
        m_pickerView->setFrame(RectF(0, 8, panel->bounds().width(), 200));
        panel->addSubview(m_pickerView);
    }
    m_pickerView->reloadAllComponents();
    m_pickerView->selectRow(m_selectrow, 0, false);
    m_sheet = sheet;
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
    if (tag != 0)
        return;
    const QString code = m_tx1->text();
    QString failure;
    if (code.isEmpty())
        failure = QStringLiteral("  股票代码必须填写。");
    else if (m_tx3->text().isEmpty())
        failure = QStringLiteral("  数量必须填写。");
    else if (code.size() != kCodeLength)
        failure = QStringLiteral("  股票代码须为完整 6 位。");
    if (!failure.isEmpty()) {
        tradekit::showNotice(failure);
        return;
    }
    confirm();
}

void CustomerVote::confirm()
{
    const QString text = QStringLiteral("股东账号：") + m_tx0->text() + u'\n' + QStringLiteral("证券代码：") +
                         m_tx1->text() + u'\n' + QStringLiteral("证券名称：") + m_tsname->text() + u'\n' +
                         QStringLiteral("委托价格：") + m_tx2->text() + u'\n' + QStringLiteral("委托数量：") +
                         m_tx3->text() + u'\n' + QStringLiteral("   是否交易？") + u'\n';
    if (m_alertMsg)
        m_alertMsg->setDelegate(nullptr);
    m_alertMsg = new AlertView(QStringLiteral("网上投票确认信息"), text, this, QStringLiteral("返回"),
                               {QStringLiteral("确定")});
    m_alertMsg->show();
}

void CustomerVote::send()
{
    auto* waiting = new AlertView(QStringLiteral("提示信息"), QStringLiteral("  委托提交中，请稍后......"), this,
                                  QStringLiteral("返回"));
    setMessage(waiting);
    waiting->show();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The motion and the choice go as typed: the server reads them.
    const bool sent = TradeCatalogue::Instance()->request12246(
        econtract::wire(engine->GDYD1021.value(m_selectrow)), econtract::wire(m_tx0->text()),
        econtract::wire(m_tx1->text()), econtract::wire(m_tx2->text()), econtract::wire(m_tx3->text()));
    clearForm(false);
    if (!sent) {
        waiting->dismissWithClickedButtonIndex(0, false);
        econtract::showNotSent();
    }
}

void CustomerVote::clearForm(bool fromButton)
{
    if (fromButton)
        m_tx3->resignFirstResponder();
    m_tsname->setText(QString());
    for (TextField* field : {m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->setText(QString());
    scrollTo(0);
}

void CustomerVote::closeAction()
{
    m_closeBtn->setHidden(true);
    for (TextField* field : {m_tx1.data(), m_tx2.data(), m_tx3.data()})
        field->resignFirstResponder();
    scrollTo(0);
}

void CustomerVote::scrollTo(qreal y)
{
    QPointer<ScrollView> main = m_mainView;
    View::animate(kScrollSeconds, [main, y] {
        if (main)
            main->setContentOffset(PointF(0, y));
    });
}

// ----- text fields

bool CustomerVote::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    Q_UNUSED(field);
    Q_UNUSED(location);
    Q_UNUSED(length);
    for (const QChar c : replacement) {
        if (!kAllowedCharacters.contains(c))
            return false;
    }
    return true;
}

void CustomerVote::didBeginEditing(TextField& field)
{
    scrollTo(&field == m_tx1.data() || &field == m_tx3.data() ? kEditOffset : 0);
}

bool CustomerVote::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    scrollTo(0);
    return true;
}

// ----- picker

int CustomerVote::numberOfComponents(PickerView& picker)
{
    Q_UNUSED(picker);
    return 1;
}

int CustomerVote::numberOfRows(PickerView& picker, int component)
{
    Q_UNUSED(picker);
    Q_UNUSED(component);
    return int(m_mArray.size());
}

QString CustomerVote::titleForRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(picker);
    Q_UNUSED(component);
    return m_mArray.value(row);
}

void CustomerVote::didSelectRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(picker);
    Q_UNUSED(component);
    if (row >= 0 && row < m_mArray.size())
        m_selectrow = row;
}

// ----- alerts

void CustomerVote::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_alertMsg.data() && index == 1)
        send();
}

void CustomerVote::didDismissWithButtonIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    if (&alert != m_okmsg.data())
        return;
    if (navigationController() && navigationController()->topViewController() == this)
        WTViewControllerMgr::Instance()->popView(true);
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

void CustomerVote::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kQuoteReply) {
        if (catalogue->SearchHQType == replytype::kQuoteVote)
            showSecurity();
        return;
    }
    if (number != kVoteRequest && number != kVoteRequest + 1)
        return;
    if (AlertView* waiting = message())
        waiting->dismissWithClickedButtonIndex(0, false);
    if (number == kVoteRequest + 1) {
        if (m_okmsg)
            m_okmsg->setDelegate(nullptr);
        m_okmsg = new AlertView(QStringLiteral("提示信息"), catalogue->Fun12246No1208, this, QStringLiteral("返回"));
        m_okmsg->show();
    } else {
        econtract::showErrorText();
    }
}
