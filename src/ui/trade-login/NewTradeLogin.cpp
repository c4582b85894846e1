/*
 * Builds the trade login form, fills it from the engine and the remembered accounts, and carries
 * one login from the button press to its reply. A press checks the input, moves the password into
 * TRADEPASS and sends request 11100; reply 11101 remembers the account if wanted and goes on to
 * the chat or the trading menu. m_loginKind holds the kind of the login under way, -1 when there
 * is none, and replies are ignored without one. m_fresh decides whether a new showing refills the
 * form or keeps what was typed. The password stays in its field only while the form or its branch
 * lists are in front.
 */
#include "ui/trade-login/NewTradeLogin.h"

#include "chat/ChatEngine.h"
#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"
#include "trade/core/WTAccountManager.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTChatLogin.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormKeys.h"
#include "ui/trade-login/TradeLoginSupport.h"

#include <utility>

const QString NewTradeLogin::kFixedBranchName = QStringLiteral("证券交易中心");

namespace {

constexpr int kLoginRequest = 11100;
constexpr int kLoginReply = 11101;
constexpr int kRegionSlot = tradeslot::kRegionList;
constexpr qreal kRowHeight = tradelogin::kFormRowHeight;
constexpr qreal kRowGap = 10;
constexpr qreal kLabelWidth = 76;
constexpr double kChatHeartSeconds = 35;

// The login type of a kind: ordinary, margin, options.
constexpr int kLoginTypes[] = {1, 10, 2};

// An index other than 1 and 2 means the ordinary list, which includes -1 for no segment selected.
WTAccountManager::List listOfKind(int kind)
{
    switch (kind) {
    case 1: return WTAccountManager::List::Margin;
    case 2: return WTAccountManager::List::StockOption;
    default: return WTAccountManager::List::Ordinary;
    }
}

} // namespace

// The keys get the same action as the login button. They are switched on when the form shows and
// off when it disappears, so that they do not trigger a login from another screen.
NewTradeLogin::NewTradeLogin() : m_formKeys(std::make_unique<tradekit::FormKeys>([this] { item0pressed(); }))
{
    setObjectName(QStringLiteral("NewTradeLogin"));
    setTitle(QStringLiteral("交易登录"));
}

// Defined here, where FormKeys.h is included, because destroying the object held by m_formKeys
// needs its complete type.
NewTradeLogin::~NewTradeLogin() = default;

// Safe to call before the view is loaded: without the account field the result is empty.
QString NewTradeLogin::accountText() const
{
    if (!m_account)
        return QString();
    // A picked remembered account keeps its full number as the content;
    // a typed one is the field's text.
    const QString content = m_account->getContent();
    return content.isEmpty() ? m_account->textField()->text() : content;
}

void NewTradeLogin::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    const qreal width = container->frame().width();

    // y is the top of the next element. The kind selector takes 32 plus a gap of 16, so the first
    // row starts at 60; each call of `row` then moves y on by kRowHeight + kRowGap.
    qreal y = 12;
    m_kind = new SegmentedControl({QStringLiteral("普通交易"), QStringLiteral("融资融券"), QStringLiteral("个股期权")},
                                  RectF(10, y, width - 20, 32));
    m_kind->addTarget(Control::ValueChanged, [this](Control&) { kindChanged(); });
    // A Tab stop above the fields: Left and Right switch the kind.
    keynav::setAmongInputs(m_kind);
    container->addSubview(m_kind);
    y += 32 + 16;

    const auto row = [&](const QString& title) {
        const RectF field = tradelogin::addFormRow(*container, title, y, kLabelWidth);
        y += kRowHeight + kRowGap;
        return field;
    };

    // The first two rows just reserve their frames here; their drop-downs are created at the end,
    // since later subviews lie on top.
    const RectF typeFrame = row(QStringLiteral("账户类型"));
    const RectF accountFrame = row(QStringLiteral("账    号"));
    m_password = tradelogin::makeField(row(QStringLiteral("交易密码")), QStringLiteral("请输入交易密码"), true);
    // The return key logs in, as the button does (the keyboard goes, too:
    // up, it covers the button).
    m_password->addTarget(Control::EditingDidEndOnExit, [this](Control&) { item0pressed(); });
    container->addSubview(m_password);

    m_branch = tradelogin::makeValueButton(row(QStringLiteral("营 业 部")));
    m_branch->addTarget(Control::TouchUpInside, [](Control&) {
        WTViewControllerMgr::Instance()->switchCurView(kRegionSlot);
    });
    container->addSubview(m_branch);

    const RectF rememberRow = tradelogin::addFormRow(*container, QStringLiteral("记住账号"), y, kLabelWidth);
    m_remember = new Switch(RectF(rememberRow.x(), y + 3, 79, 27));
    m_remember->setOn(true);
    container->addSubview(m_remember);
    y += kRowHeight + kRowGap + 6;

    m_login = tradelogin::makeActionButton(QStringLiteral("登  录"), RectF(10, y, width - 20, 40));
    m_login->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(); });
    container->addSubview(m_login);

    // The drop-downs last: open, they lie over the rows below them.
    m_account = new LOGINDropDownList(accountFrame);
    m_account->setDelegate(this);
    // The field may show a masked number, so the account has to be read through accountText(), not
    // from the field's text.
    m_account->setIsMaskContent(true);
    m_account->setShowDeleteBtn(true);
    m_account->textField()->setPlaceholder(QStringLiteral("请输入资金账号"));
    // Typed as the password under it is: from the left, placeholder and text.
    m_account->textField()->setTextAlignment(TextAlignment::Left);
    // The list's field starts disabled; here the user types the account.
    m_account->textField()->setEnabled(true);
    container->addSubview(m_account);
    m_typeList = new DropDownList(typeFrame);
    m_typeList->attachOperation(this);
    container->addSubview(m_typeList);

    setView(container);
}

void NewTradeLogin::showSelfView()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // The flag is shared through the engine, so the heartbeat is not requested again while it is
    // set.
    if (!engine->runheartflag) {
        engine->requestheart();
        engine->runheartflag = true;
    }
    m_formKeys->setActive(true);
    // Back from the branch lists the form keeps what was typed.
    if (m_fresh) {
        m_fresh = false;
        int kind = 0;
        if (engine->IS_MARGIN)
            kind = 1;
        else if (engine->IS_STOCKOPTION)
            kind = 2;
        // The kind is set and the branch cleared before the accounts are filled in:
        // fillSavedAccounts() reads the kind to choose its list and may set the branch of the last
        // remembered account.
        m_kind->setSelectedSegmentIndex(kind);
        m_departmentCode.clear();
        m_departmentName.clear();
        fillAccountTypes();
        fillSavedAccounts();
    }
    // Runs last and on every showing, because a fixed branch replaces whatever the steps before it
    // have put in.
    fillBranch();
}

// The next showing fills the form afresh, and a reply still on its way finds no login waiting and
// is ignored.
void NewTradeLogin::removeSelfView()
{
    m_fresh = true;
    m_loginKind = -1;
}

void NewTradeLogin::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_formKeys->setActive(false);
    TradeDataEngine::Instance()->IsCustomerService = false;
    wipePasswordUnlessInLogin();
}

bool NewTradeLogin::isBranchList(const ViewController* screen)
{
    // A null screen gets slot -1 and so counts as no branch list.
    const int slot = screen ? WTViewControllerMgr::Instance()->slotOf(screen) : -1;
    return slot == tradeslot::kRegionList || slot == tradeslot::kDepartList || slot == tradeslot::kDepartments;
}

// Static, because the pickers hold no pointer to the form; it is looked up by its slot, and
// nothing happens when the slot holds no login form.
void NewTradeLogin::branchListLeft()
{
    if (auto* login = dynamic_cast<NewTradeLogin*>(WTViewControllerMgr::Instance()->screenAt(kSlot)))
        login->wipePasswordUnlessInLogin();
}

void NewTradeLogin::wipePasswordUnlessInLogin()
{
    if (!m_password || m_password->text().isEmpty())
        return;
    // The stack has changed already when a screen goes.
    const NavigationController* navigation = WTNavigation::navigationController();
    const QList<ViewController*> stack = navigation ? navigation->viewControllers() : QList<ViewController*>();
    // The password may stay when the form is on the stack with nothing but branch lists above it.
    // [login, regions, branches] keeps it, [login, menu] clears it. With the form off the stack,
    // or no navigation at all, indexOf gives -1 and it is cleared as well.
    const qsizetype at = stack.indexOf(this);
    bool inLogin = at >= 0;
    for (qsizetype i = at + 1; inLogin && i < stack.size(); ++i)
        inLogin = isBranchList(stack.at(i));
    if (!inLogin)
        tradelogin::clearSecret(*m_password);
}

void NewTradeLogin::fillAccountTypes()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    QStringList codes = engine->NSMA12011;
    // Until the engine has account types of its own, the built-in codes are offered.
    if (codes.isEmpty())
        codes = tradelogin::supportedAccountTypeCodes();
    const TradeHelper::AccountSupport support = TradeHelper::Instance()->getAccountSupport(codes);
    // Codes and names come from one result and share the row index; item0pressed() and loggedIn()
    // look both up by the selected row.
    m_typeCodes = support.codes;
    m_typeNames = support.names;
    m_typeList->setList(m_typeNames);
    // The fund account is the usual login; else the first offered.
    const int fund = int(m_typeCodes.indexOf(QStringLiteral("0")));
    const int row = fund >= 0 ? fund : 0;
    m_typeList->setSelectedRow(row);
    m_typeList->textField()->setText(m_typeNames.value(row));
}

void NewTradeLogin::fillSavedAccounts()
{
    const WTAccountManager::List list = listOfKind(m_kind->selectedSegmentIndex());
    m_account->setList(WTAccountManager::displayIDs(list));
    m_account->setshowDropDownBtn(!WTAccountManager::accountIDs(list).isEmpty());
    // Content and text are both emptied, because accountText() falls back to the text when there
    // is no content.
    m_account->setContent(QString());
    m_account->textField()->setText(QString());
    m_accountSetAside.clear();
    // The only account of the verified mobile user, else the last remembered.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QList<WTAccount> saved = WTAccountManager::accounts(list);
    // A remembered account goes first, the newest being the last entry: of three, row 2. The
    // single entry of ACCO13008 is used when this kind has none remembered.
    if (!saved.isEmpty()) {
        m_account->setCurrentRow(int(saved.size()) - 1);
        const WTAccount& last = saved.last();
        m_account->setContent(last.accountID());
        if (!last.departmentCode().isEmpty())
            setDepartment(last.departmentCode(), last.departmentName());
    } else if (engine->ACCO13008.size() == 1) {
        m_account->setContent(engine->ACCO13008.first().str1016);
    }
    // A number filled in here counts as remembered, which decides how the field behaves once it is
    // edited.
    m_accountRemembered = !m_account->getContent().isEmpty();
}

void NewTradeLogin::fillBranch()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (!engine->JUDGE13008.isEmpty()) {
        const JudgeNewAccountList& judge = engine->JUDGE13008.first();
        // A str32003 other than empty or "0" fixes the branch: code and name are set here, and the
        // disabled button keeps the customer from opening the lists.
        if (!judge.str32003.isEmpty() && judge.str32003 != QLatin1String("0")) {
            setDepartment(judge.str32002, kFixedBranchName);
            m_branch->setEnabled(false);
            return;
        }
    }
    m_branch->setEnabled(true);
    // Supplies a code without a name, so the button shows the code. Its title is the name, else
    // the code, else the prompt to choose.
    if (m_departmentCode.isEmpty() && engine->ACCO13008.size() == 1)
        m_departmentCode = engine->ACCO13008.first().str1005;
    m_branch->setTitle(m_departmentName.isEmpty() ? (m_departmentCode.isEmpty() ? QStringLiteral("请选择营业部")
                                                                                : m_departmentCode)
                                                  : m_departmentName);
}

void NewTradeLogin::setDepartment(const QString& code, const QString& name)
{
    m_departmentCode = code;
    m_departmentName = name;
    // The branch can be set before the view exists; fillBranch() then writes the title when the
    // form shows.
    if (m_branch)
        m_branch->setTitle(name.isEmpty() ? code : name);
}

// Replaces the account, and the branch if the remembered account has one; the password and the
// account type stay as they are.
void NewTradeLogin::kindChanged()
{
    fillSavedAccounts();
}

bool NewTradeLogin::isLoggingIn() const
{
    // The time limit keeps a lost reply from blocking the button: after kLoginWaitSeconds a new
    // press is accepted although m_loginKind is still set.
    return m_loginKind >= 0 && Clock::now() - m_loginSentAt < kLoginWaitSeconds;
}

void NewTradeLogin::item0pressed()
{
    // One login at a time: a second press while one waits does nothing.
    if (isLoggingIn())
        return;
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // A login the chat entry started (the chat then ends it with the chat).
    ChatEngine::Instance()->isLoginTradeByIm = engine->TYPE_Login_90 == 1 && engine->isEnterIm;
    // All three checks come before anything is wiped, so after a missing entry the customer finds
    // the rest of the form unchanged.
    const QString account = accountText().trimmed();
    QString password = m_password->text();
    if (account.isEmpty()) {
        showMessage(QStringLiteral("请输入资金账号"));
        return;
    }
    if (password.isEmpty()) {
        showMessage(QStringLiteral("请输入交易密码"));
        return;
    }
    if (m_departmentCode.isEmpty()) {
        showMessage(QStringLiteral("请选择营业部"));
        return;
    }
    // A selector without a selection gives a negative index, which must not reach the kLoginTypes
    // lookup. Margin trading, kind 1, becomes login type 10.
    const int kind = m_kind->selectedSegmentIndex() < 0 ? 0 : m_kind->selectedSegmentIndex();
    const int type = kLoginTypes[kind];
    const QString typeCode = m_typeCodes.value(m_typeList->selectedRow(), QStringLiteral("0"));

    DataEngine::Instance()->currentTransactionType = kind;
    // A login of the ordinary account begun at the wealth centre stays in
    // money mode, so that it ends on the wealth-centre menu.
    const bool money = engine->IS_MONEY && kind == 0;
    // Exactly one of the flags for stock, margin, options and money mode ends up set. Kind 0 with
    // IS_MONEY on keeps IS_MONEY and leaves IS_ASTOCK off; kind 1 sets IS_MARGIN and ends money
    // mode.
    engine->IS_ASTOCK = kind == 0 && !money;
    engine->IS_MARGIN = kind == 1;
    engine->IS_STOCKOPTION = kind == 2;
    engine->IS_MONEY = money;
    engine->IS_OPTIONAL = false;

    // TRADEPASS takes over the password as GB18030 bytes, and it must have them before the local
    // copy is wiped. The field is cleared too, so after a failed login the password has to be
    // typed again.
    QByteArray passwordBytes = trade::toGB18030(password);
    TRADEPASS.setText(passwordBytes);
    trade::secureWipe(passwordBytes);
    trade::secureWipe(password);
    tradelogin::clearSecret(*m_password);

    // Wiped first, so that nothing of a longer earlier number remains. The type code goes in at 0
    // with 10 bytes, the account right behind it at 10 with 70.
    TRADE_ACCOUNT.wipe();
    TRADE_ACCOUNT.setText(0, 10, typeCode.toLatin1());
    TRADE_ACCOUNT.setText(10, 70, trade::toGB18030(account));

    const MobileAccountList* user = tradelogin::savedMobileUser(*engine);
    const QByteArray mobile = user ? user->mobile.toLatin1() : QByteArray();
    const QByteArray branch = trade::toGB18030(m_departmentCode);
    const QByteArray accountBytes = trade::toGB18030(account);
    const QByteArray device = tradelogin::deviceAddressText();
    QByteArray tradePassword = TRADEPASS.text();
    // Kind and time are set before the request goes out, so that a reply delivered during the call
    // would find its login waiting.
    m_loginKind = kind;
    m_loginSentAt = Clock::now();
    bool sent = false;
    if (kind == 2) {
        // The options login passes one more "1" ahead of the type than the other two kinds.
        sent = engine->request11100(tradePassword, branch, accountBytes, "10", mobile, typeCode.toLatin1(),
                                    accountBytes, "-1", "-1", "", "1", device, "1", type);
    } else {
        sent = engine->request11100(tradePassword, branch, accountBytes, "10", mobile, typeCode.toLatin1(),
                                    accountBytes, "-1", "-1", "", "1", device, type);
    }
    trade::secureWipe(tradePassword);
    // No reply will come for an unsent request, so the waiting state is ended here; otherwise the
    // next press would be ignored until the wait runs out.
    if (!sent) {
        m_loginKind = -1;
        TRADEPASS.wipe();
        showMessage(engine->Str21009.isEmpty() ? QStringLiteral("登录请求未能发出，请重试") : engine->Str21009);
    }
}

void NewTradeLogin::loggedIn()
{
    // The kind is the one sent, not the one selected now: the customer may have switched the
    // selector while waiting, and the account belongs in the list of the kind logged in.
    const int kind = m_loginKind;
    m_loginKind = -1;
    if (m_remember && m_remember->isOn()) {
        WTAccount account;
        account.setAccountID(accountText().trimmed());
        const int row = m_typeList->selectedRow();
        account.setAccountType(m_typeNames.value(row));
        account.setAccountTypeCode(m_typeCodes.value(row));
        account.setDepartmentName(m_departmentName);
        account.setDepartmentCode(m_departmentCode);
        WTAccountManager::addNew(listOfKind(kind), account);
    }
    WTTradeState::instance().loginEnter = 1;
    // A login the chat entry asked for goes on into the chat.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // continueChatEntry() is tried last, after all three flags have matched; when it returns false
    // the login ends on the trading menu like any other.
    if (ChatEngine::Instance()->isLoginTradeByIm && engine->isEnterIm && engine->TYPE_Login_90 == 1
        && wtchat::continueChatEntry())
        return;
    WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kModeMenuCommand);
}

void NewTradeLogin::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Without a login of this form under way both numbers are ignored. The request's own number
    // coming back means failure and frees the button for another try.
    if (number == kLoginReply && m_loginKind >= 0) {
        loggedIn();
    } else if (number == kLoginRequest && m_loginKind >= 0) {
        m_loginKind = -1;
        showMessage(TradeDataEngine::Instance()->Str21009);
    }
}

void NewTradeLogin::responseError(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // An error under either number ends the wait, the reply's included, which responseC would take
    // for a success.
    if ((number == kLoginRequest || number == kLoginReply) && m_loginKind >= 0) {
        m_loginKind = -1;
        showMessage(TradeDataEngine::Instance()->Str21009);
    }
}

void NewTradeLogin::responseIM(const QVariant& userobj)
{
    wtchat::answerChatLogin(userobj, 0, kChatHeartSeconds, m_chatHeart);
}

// Nothing to store: the selected row is read from m_typeList when the login is sent and again when
// the account is remembered.
void NewTradeLogin::onSelectForm(DropDownList& list, int row)
{
    Q_UNUSED(list);
    Q_UNUSED(row);
}

void NewTradeLogin::dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
{
    const std::optional<WTAccount> account =
        WTAccountManager::accountAt(listOfKind(m_kind->selectedSegmentIndex()), indexPath.row);
    // A row without a stored account leaves the form as it is.
    if (!account)
        return;
    list.setContent(account->accountID());
    m_accountRemembered = true;
    // Emptied so that the end of editing, which may follow the pick, does not put the earlier
    // account back over it.
    m_accountSetAside.clear();
    const int type = int(m_typeCodes.indexOf(account->accountTypeCode()));
    // A stored type that is not offered now leaves the current selection; a branch fixed by
    // fillBranch() is likewise left alone, which its disabled button shows.
    if (type >= 0) {
        m_typeList->setSelectedRow(type);
        m_typeList->textField()->setText(m_typeNames.value(type));
    }
    if (!account->departmentCode().isEmpty() && m_branch->isEnabled())
        setDepartment(account->departmentCode(), account->departmentName());
}

void NewTradeLogin::dropdownListDidDeleteRowAtIndex(LOGINDropDownList& list, int row)
{
    Q_UNUSED(list);
    WTAccountManager::deleteAt(listOfKind(m_kind->selectedSegmentIndex()), row);
    // The rows behind the deleted one have moved up, so list and field are filled again, with the
    // last of the remaining accounts in the field.
    fillSavedAccounts();
}

void NewTradeLogin::dropdownListDidBeginEditing(LOGINDropDownList& list)
{
    if (m_accountRemembered) {
        // A remembered account is shown masked and not edited in place:
        // the field starts empty and gets it back when left untyped.
        m_accountSetAside = list.getContent();
        list.setContent(QString());
    } else {
        // The customer's own number comes back whole, to be edited.
        list.textField()->setText(list.getContent());
    }
}

void NewTradeLogin::dropdownListDidEndEditing(LOGINDropDownList& list)
{
    const QString typed = list.textField()->text().trimmed();
    // Takes the number and empties the member in one step, so it cannot be restored a second time
    // by a later edit.
    const QString setAside = std::exchange(m_accountSetAside, QString());
    if (m_accountRemembered) {
        // Nothing set aside: an account was picked from the list meanwhile.
        if (setAside.isEmpty())
            return;
        // With 12345678 set aside, leaving the field blank brings it back, still as a remembered
        // account. Typing 555 falls through and makes 555 the content.
        if (typed.isEmpty()) {
            list.setContent(setAside);
            return;
        }
    }
    // From now on the number is the customer's own, so the next edit starts from the whole number
    // instead of an empty field.
    m_accountRemembered = false;
    list.setContent(typed);
}

// The alert has no delegate: pressing its button reports nothing back to the form.
void NewTradeLogin::showMessage(const QString& text)
{
    auto* alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, QStringLiteral("返回"));
    alert->show();
}
