#include "ui/trade-fund/FundForm.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/KeyboardCloseButton.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// The command that shows the open-end fund menu over the first two screens.
constexpr int kFundMenuCommand = WTViewControllerMgr::kFundMenuCommand;

} // namespace

FundForm::FundForm(const QString& name, const QString& title)
    : m_submission(*this, this, fundform::kResultSeconds), m_title(title),
      m_keys([this] { iconAction(); })
{
    setObjectName(name);
    setTitle(title);
    m_submission.setTexts(fundform::orderTexts());
}

FundForm::~FundForm() = default;

QList<TextField*> FundForm::fields() const
{
    QList<TextField*> out;
    for (const QPointer<TextField>& field : m_fields) {
        if (field)
            out.append(field.data());
    }
    return out;
}

void FundForm::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(colorWithRGBA(0.2, 0.2, 0.2, 1.0));
    root->addSubview(new WT_BG(bounds));
    auto* content = new View(bounds);
    content->setBackgroundColor(clearColor());
    root->addSubview(content);
    setView(root);
    buildForm(content);
    m_closeBtn = tradekit::makeKeyboardCloseButton(root);
    m_closeBtn->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
}

ScrollView* FundForm::makeScrollContent(View* root, qreal contentHeight)
{
    auto* scroll = new ScrollView(root->bounds());
    scroll->setBackgroundColor(clearColor());
    scroll->setContentSize(SizeF(root->bounds().width(), contentHeight));
    root->addSubview(scroll);
    return scroll;
}

void FundForm::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    m_keys.setActive(true);
}

void FundForm::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
    closeLists();
    for (TextField* field : fields())
        field->resignFirstResponder();
}

Label* FundForm::addCaption(View* parent, const QString& caption, qreal y)
{
    return tradekit::makeLabel(parent, caption, RectF(5, y, 80, 30), 15);
}

TextField* FundForm::addShownField(View* parent, const QString& caption, qreal y)
{
    if (!caption.isNull())
        addCaption(parent, caption, y);
    auto* field = new TextField(RectF(90, y, 190, 30));
    field->setTextAlignment(TextAlignment::Center);
    field->setTextColor(colorWithRGBA(0, 0, 0));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setAdjustsFontSizeToFitWidth(true);
    field->setEnabled(false);
    field->setAlpha(0.6);
    parent->addSubview(field);
    return field;
}

TextField* FundForm::addField(View* parent, const QString& caption, qreal y, Input input, KeyboardType keyboard)
{
    TextField* field = addShownField(parent, caption, y);
    field->setEnabled(true);
    field->setAlpha(1.0);
    field->setKeyboardType(keyboard);
    field->setDelegate(this);
    m_fields.append(field);
    setInput(field, input);
    return field;
}

void FundForm::setInput(TextField* field, Input input)
{
    m_inputs.insert(field, input);
    switch (input) {
    case Input::Any:
        field->setInputRule({});
        break;
    case Input::Code:
        tradekit::setCodeInput(field);
        break;
    case Input::Amount:
        tradekit::setNumberInput(field, tradekit::NumberKind::Decimal);
        break;
    }
}

EntrustDropDownList* FundForm::addChoice(View* parent, const QString& caption, qreal y, const QStringList& rows)
{
    addCaption(parent, caption, y);
    auto* list = new EntrustDropDownList(RectF(90, y, 190, 30));
    list->textField()->setPlaceholder(QStringLiteral("请选择"));
    list->setList(rows);
    list->setDelegate(this);
    parent->addSubview(list);
    m_lists.append(list);
    return list;
}

Button* FundForm::addSubmitButton(View* parent, const QString& title, const RectF& frame)
{
    Button* button = tradekit::makeButton(parent, title, frame);
    button->titleLabel()->setFont(Fonts::boldSystemFont(15));
    button->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
    m_submit = button;
    m_submission.setButton(button);
    return button;
}

bool FundForm::closeLists()
{
    bool closed = false;
    for (const QPointer<EntrustDropDownList>& list : m_lists) {
        if (list && list->showList()) {
            list->setShowList(false);
            closed = true;
        }
    }
    return closed;
}

// ----- typing

bool FundForm::shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement)
{
    const Input input = m_inputs.value(&field, Input::Any);
    if (input == Input::Any)
        return true;
    if (!fundform::codeCharacters(replacement))
        return false;
    if (input != Input::Amount)
        return true;
    return fundform::amountText(field.text().replace(location, length, replacement));
}

bool FundForm::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void FundForm::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath)
{
    list.setCurrentRow(indexPath.row);
    if (TableView* table = list.listView())
        table->reloadData();
}

// ----- keyboard

void FundForm::showCloseKeyBoard(const QVariantMap& userInfo)
{
    tradekit::showKeyboardCloseButton(m_closeBtn, userInfo);
}

void FundForm::hideCloseKeyBoard(const QVariantMap& userInfo)
{
    Q_UNUSED(userInfo);
    if (m_closeBtn && !m_closeBtn->isHidden())
        m_closeBtn->setHidden(true);
}

void FundForm::closeAction()
{
    if (m_closeBtn)
        m_closeBtn->setHidden(true);
    for (TextField* field : fields())
        field->resignFirstResponder();
}

// ----- the order road

void FundForm::confirm(const QString& title, const QString& message)
{
    tradekit::showOrderConfirmation(m_AlertMsg, this, title, message);
}

void FundForm::showResult(const QString& text, const QString& title)
{
    if (m_okmsg)
        m_okmsg->dismissWithClickedButtonIndex(0, false);
    m_okmsg = new AlertView(title, text, this, QStringLiteral("返回"));
    m_okmsg->show();
}

void FundForm::showContract(const QString& contract)
{
    showResult(contract.isEmpty() ? QStringLiteral("  委托请求提交成功。") : tradekit::successText(contract));
}

void FundForm::resend(const std::function<bool()>& send)
{
    if (m_submission.isPending())
        return;
    m_submission.begin();
    m_submission.sent(send());
}

bool FundForm::isOnTop()
{
    NavigationController* navigation = WTNavigation::navigationController();
    return navigation && navigation->topViewController() == this;
}

void FundForm::showFundMenu()
{
    if (isOnTop())
        WTViewControllerMgr::Instance()->switchCurView(kFundMenuCommand);
}

void FundForm::popIfOnTop()
{
    if (isOnTop())
        WTNavigation::navigationController()->popViewController(true);
}

void FundForm::resultClosed()
{
    popIfOnTop();
}

void FundForm::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_AlertMsg.data()) {
        if (index != 1 || m_submission.isPending())
            return;
        m_submission.begin();
        m_submission.sent(sendOrder());
        return;
    }
    if (&alert == m_okmsg.data()) {
        resultClosed();
        return;
    }
    if (m_submission.isWaitingAlert(alert)) {
        if (m_submission.isPending()) {
            m_submission.giveUp();
            waitGivenUp();
        }
        return;
    }
    otherAlertTapped(alert, index);
}
