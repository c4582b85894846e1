/*
 * Runs the verification as a chain in which each answer starts the next request: password read,
 * key exchange, account list, account types, login form. m_pending holds the exchange type while
 * the chain runs, and the reply handlers compare it with the type the engine reports. One deadline
 * serves the whole chain and is restarted at each step. Failures and time-outs go through cancel,
 * which closes the waiting alert and releases the password, while a new verification uses stop and
 * so keeps the password it is about to send.
 */
#include "ui/trade-login/WTMobileVerifier.h"

#include "platform/ui/NavigationController.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/TradeUiLog.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/TradeLoginSupport.h"

const QString WTMobileVerifier::kTitle = QStringLiteral("提示信息");
const QString WTMobileVerifier::kWaitingText = QStringLiteral("  正在验证，请稍后......");
const QString WTMobileVerifier::kBackText = QStringLiteral("返回");
const QString WTMobileVerifier::kWrongPassword = QStringLiteral("通讯密码验证失败，请重新输入通讯密码。");

namespace {

constexpr int kKeyExchangeReply = 0;
constexpr int kAccountListRequest = 13008;
constexpr int kAccountTypesRequest = 12010;
constexpr int kAccountTypesReply = 12011;
constexpr int kMobileRegistrationCommand = WTViewControllerMgr::kMobileRegistrationCommand;

void showAlert(const QString& text)
{
    auto* alert = new AlertView(WTMobileVerifier::kTitle, text, nullptr, WTMobileVerifier::kBackText);
    alert->show();
}

} // namespace

// Built at the first call and shared by the screens, which is why pendingType tells each of them
// about an exchange that another one started.
WTMobileVerifier* WTMobileVerifier::screens()
{
    static WTMobileVerifier verifier;
    return &verifier;
}

// The deadline's callback and the waiting alert both point back to this object, so both are
// detached before it goes.
WTMobileVerifier::~WTMobileVerifier()
{
    m_deadline.cancel();
    if (m_waiting)
        m_waiting->setDelegate(nullptr);
}

bool WTMobileVerifier::verify(int type)
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->observer.attachObserver(this);
    const MobileAccountList* user = tradelogin::savedMobileUser(*engine);
    // This test comes before stop, so a call that ends here leaves a verification already running
    // as it was.
    if (!user || user->mobile.isEmpty() || !engine->savedFiles().hasCommPassword(*user)) {
        WTViewControllerMgr::Instance()->switchCurView(kMobileRegistrationCommand);
        return false;
    }
    stop();
    engine->requestQueue.clear();
    m_waiting = new AlertView(kTitle, kWaitingText, this, kBackText);
    m_waiting->show();
    m_pending = type;
    awaitAnswer();
    // The password may have to come from the secret store first.
    const quint64 attempt = ++m_attempt;
    // m_pending and m_attempt are set before the read starts, so exchangeKeys finds them whether
    // its callback runs at once or later.
    engine->savedFiles().readCommPassword(*user, [this, attempt](bool found) { exchangeKeys(attempt, found); });
    return true;
}

// Goes on only for the newest attempt. If verify runs twice before the first read returns, that
// read carries 1 while m_attempt is 2, and it is dropped. The user is looked up again because the
// saved list may have changed during the read.
void WTMobileVerifier::exchangeKeys(quint64 attempt, bool found)
{
    if (attempt != m_attempt || m_pending == 0)
        return;
    TradeDataEngine* engine = TradeDataEngine::Instance();
    const MobileAccountList* user = tradelogin::savedMobileUser(*engine);
    if (!found || !user || user->mobile.isEmpty() || user->password.isEmpty()) {
        cancel();
        WTViewControllerMgr::Instance()->switchCurView(kMobileRegistrationCommand);
        return;
    }
    engine->requestD(trade::toGB18030(user->qsname), 0, user->mobile.toLatin1(), m_pending);
}

// Gives each step the full time again: three steps of 20 seconds can take close to 60 seconds in
// all.
void WTMobileVerifier::awaitAnswer()
{
    m_deadline.cancel();
    m_deadline = runAfterDelay(kTimeoutSeconds, [this] { timedOut(); });
}

void WTMobileVerifier::timedOut()
{
    if (m_pending == 0)
        return;
    // The verification ends even when there is no navigation controller to show the notice on.
    cancel();
    if (NavigationController* navigation = WTNavigation::navigationController())
        ViewControllerHUD::showTimeoutNotice(navigation->view());
}

void WTMobileVerifier::cancel()
{
    stop();
    releasePassword();
}

void WTMobileVerifier::stop()
{
    m_deadline.cancel();
    m_pending = 0;
    m_typesPending = 0;
    if (m_waiting) {
        // The delegate is removed before the alert is dismissed, so that closing it from here is
        // not taken for a press of its button.
        m_waiting->setDelegate(nullptr);
        m_waiting->dismissWithClickedButtonIndex(0, false);
    }
    m_waiting = nullptr;
}

// Releases the password of the account that entrustIndex names at the time of the call. The range
// test covers an empty account list and a negative index.
void WTMobileVerifier::releasePassword()
{
    TradeDataEngine* engine = TradeDataEngine::existingInstance();
    if (!engine)
        return;
    const int index = engine->entrustIndex;
    if (index >= 0 && index < engine->MobileAccountArray.size())
        engine->savedFiles().releaseCommPassword(engine->MobileAccountArray[index]);
}

void WTMobileVerifier::fail(const QString& text)
{
    cancel();
    showAlert(text);
}

void WTMobileVerifier::responseD(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    TradeDataEngine* engine = TradeDataEngine::Instance();
    if (number != kKeyExchangeReply || m_pending == 0 || engine->DType != m_pending)
        return;
    switch (engine->Judgekey) {
    case 1: {
        const MobileAccountList* user = tradelogin::savedMobileUser(*engine);
        if (!user) {
            fail(kWrongPassword);
            return;
        }
        QByteArray password = trade::toGB18030(user->password);
        const bool sent = engine->request13008("10", user->mobile.toLatin1(), password, "-1", m_pending);
        // The encoded copy is wiped before the result is looked at, so it goes whether or not the
        // request was sent.
        trade::secureWipe(password);
        if (!sent)
            fail(engine->Str21009);
        else
            awaitAnswer();
        return;
    }
    case 2:
        fail(engine->Str21009);
        return;
    default:
        cancel();
        showAlert(kWrongPassword);
        WTViewControllerMgr::Instance()->switchCurView(kMobileRegistrationCommand);
        return;
    }
}

void WTMobileVerifier::response13009(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // A non-zero m_typesPending means that the types request is already out, so a repeated 13009
    // does not send it twice.
    if (m_pending == 0 || engine->AccoMsgType != m_pending || m_typesPending != 0)
        return;
    // The account types offered to this user, for the login form; the
    // form falls back on the usual ones when none come.
    TradeDataEngine* trade = TradeDataEngine::Instance();
    // Emptied first, so that types left from an earlier login are not taken for this user's when
    // none arrive.
    trade->NSMA12011.clear();
    m_typesPending = m_pending;
    if (!trade->request12010("", "10", m_pending))
        openLoginForm();
    else
        awaitAnswer();
}

void WTMobileVerifier::openLoginForm()
{
    m_typesPending = 0;
    cancel();
    WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kLoginCommand);
}

void WTMobileVerifier::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // An answer and a refusal both open the login form, since the types are a help to it and not a
    // condition.
    if ((number == kAccountTypesReply || number == kAccountTypesRequest) && m_typesPending != 0 &&
        TradeDataEngine::Instance()->TYPE12011 == m_typesPending) {
        openLoginForm();
        return;
    }
    // 13009 has its own callback; a refused 13008 comes back under its own
    // number with the server's text.
    if (number == kAccountListRequest && m_pending != 0)
        fail(TradeDataEngine::Instance()->Str21009);
}

void WTMobileVerifier::responseError(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (number == kAccountListRequest && m_pending != 0)
        fail(TradeDataEngine::Instance()->Str21009);
}

// Pressing the button on the waiting alert clears m_pending, so a key exchange or account list
// reply still on its way is ignored. The alert is only forgotten here and not dismissed from code.
void WTMobileVerifier::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    if (&alert == m_waiting.data()) {
        m_deadline.cancel();
        m_pending = 0;
        m_waiting = nullptr;
        releasePassword();
    }
}
