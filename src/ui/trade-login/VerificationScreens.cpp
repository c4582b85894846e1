/*
 * Builds one form, with a mobile number, a get button, a second field, a confirm button and a
 * note, and lets each screen decide what the get button requests and what its answer means. A
 * press goes through checkedMobile to an engine request, and the answer arrives later in a
 * response callback, which fills the note or passes a password to storeAndVerify. That method
 * saves the number and password before it starts the shared WTMobileVerifier, which looks the
 * saved user up for itself. The verifier's pending type is also what keeps a second confirmation
 * from starting.
 */
#include "ui/trade-login/VerificationScreens.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/Palette.h"
#include "ui/trade-login/TradeLoginSupport.h"
#include "ui/trade-login/WTMobileVerifier.h"
#include "ui/trade-kit/NumberInput.h"

#include <optional>
#include <utility>

namespace {

// DHVerifed::responseC tells these two apart: the reply number carries an answer, while the
// request's own number coming back is handled as a refusal, with its text in Str21009.
constexpr int kCodeRequest = 13054;
constexpr int kCodeReply = 13055;
constexpr qreal kVerifyLabelWidth = 76;
constexpr int kMobileDigits = 11;

} // namespace

// ----- MobileFormScreen

MobileFormScreen::MobileFormScreen(const QString& className, const QString& title, const QString& secondTitle,
                                   bool secureSecond, const QString& getTitle)
    : m_secondTitle(secondTitle), m_getTitle(getTitle), m_secureSecond(secureSecond)
{
    setObjectName(className);
    setTitle(title);
}

// Places the rows from top to bottom with a running y. After each row y grows by that row's height
// plus a gap, so a row can be added without recomputing the ones below it: the get button is 36
// high with a gap of 10, hence 36 + 10.
void MobileFormScreen::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    const qreal width = container->frame().width();
    qreal y = 16;
    m_mobile = tradelogin::makeField(tradelogin::addFormRow(*container, QStringLiteral("手机号码"), y, kVerifyLabelWidth),
                                     QStringLiteral("请输入手机号码"), false);
    // A mobile number: 11 digits.
    tradekit::setNumberInput(m_mobile, tradekit::NumberKind::Digits, kMobileDigits);
    container->addSubview(m_mobile);
    y += tradelogin::kFormRowHeight + 10;
    m_get = tradelogin::makeActionButton(m_getTitle, RectF(10, y, width - 20, 36));
    m_get->addTarget(Control::TouchUpInside, [this](Control&) { getPressed(); });
    // Tab: the mobile number, this button, then the field it fills.
    keynav::setAmongInputs(m_get);
    container->addSubview(m_get);
    y += 36 + 10;
    // The placeholder is built from the caption with its inner spaces taken out, so "验 证 码" gives
    // "请输入验证码".
    m_second = tradelogin::makeField(tradelogin::addFormRow(*container, m_secondTitle, y, kVerifyLabelWidth),
                                     QStringLiteral("请输入") + m_secondTitle.simplified().remove(u' '), m_secureSecond);
    // The return key in the last field confirms, as the button does.
    m_second->addTarget(Control::EditingDidEndOnExit, [this](Control&) { confirmPressed(); });
    container->addSubview(m_second);
    y += tradelogin::kFormRowHeight + 16;
    m_confirm = tradelogin::makeActionButton(QStringLiteral("确  定"), RectF(10, y, width - 20, 40));
    m_confirm->addTarget(Control::TouchUpInside, [this](Control&) { confirmPressed(); });
    container->addSubview(m_confirm);
    y += 40 + 14;
    m_info = new Label(RectF(10, y, width - 20, 120));
    m_info->setNumberOfLines(0);
    m_info->setFont(Fonts::systemFont(14));
    m_info->setTextColor(palette::kLoginNoteText);
    m_info->setBackgroundColor(Qt::transparent);
    container->addSubview(m_info);
    setView(container);
}

// Fills in the saved number only while the field is empty, so a number already typed survives the
// view being shown again.
void MobileFormScreen::showSelfView()
{
    const MobileAccountList* user = tradelogin::savedMobileUser(*TradeDataEngine::Instance());
    if (m_mobile->text().isEmpty() && user)
        m_mobile->setText(user->mobile);
}

void MobileFormScreen::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    // The pointer is null until loadSelfView has built the form, so a screen that goes before that
    // has nothing to clear. setInfo makes the same test for the note.
    if (m_second)
        tradelogin::clearSecret(*m_second);
    // The server's note may name the communication password (13029).
    setInfo(QString());
}

// An empty result is the failure signal. The alert has been shown by then, so callers simply
// return. Surrounding spaces are trimmed before the test, and callers receive the trimmed text.
QString MobileFormScreen::checkedMobile()
{
    const QString mobile = m_mobile->text().trimmed();
    if (!tradelogin::isMobileNumber(mobile)) {
        showMessage(QStringLiteral("请输入正确的手机号码"));
        return QString();
    }
    return mobile;
}

// Asks the shared verifier and not this screen, so an exchange that another screen started through
// the same instance blocks confirming here too.
bool MobileFormScreen::isVerifying() const
{
    return WTMobileVerifier::screens()->pendingType() != 0;
}

void MobileFormScreen::confirmPressed()
{
    if (isVerifying())
        return;
    const QString mobile = checkedMobile();
    if (mobile.isEmpty())
        return;
    // The text is copied out and the field cleared before the empty check, so every path from here
    // on leaves the field cleared. A refused mobile number returns earlier and keeps what was
    // typed in the second field.
    QString password = m_second->text();
    tradelogin::clearSecret(*m_second);
    if (password.isEmpty()) {
        showMessage(QStringLiteral("请输入通讯密码"));
        return;
    }
    storeAndVerify(mobile, password, verifyType());
}

int MobileFormScreen::verifyType() const
{
    return WTMobileVerifier::kScreenType;
}

// Storing must come first: verify looks the user up again and turns to the registration screen
// when it finds no stored communication password.
void MobileFormScreen::storeAndVerify(const QString& mobile, QString password, int type)
{
    tradelogin::storeMobileUser(mobile, password);
    trade::secureWipe(password);
    WTMobileVerifier::screens()->verify(type);
}

void MobileFormScreen::showMessage(const QString& text)
{
    auto* alert = new AlertView(WTMobileVerifier::kTitle, text, nullptr, WTMobileVerifier::kBackText);
    alert->show();
}

void MobileFormScreen::setInfo(const QString& text)
{
    if (!m_info)
        return;
    // The note it replaces goes wiped: it may have named a password.
    QString previous = m_info->text();
    // The label gets its new text before the old one is wiped. QString shares its data between
    // copies, so a write through previous while the label still shared that data would only change
    // a detached copy.
    m_info->setText(text);
    trade::secureWipe(previous);
}

// ----- InitVerifed, MobileLogin, KvxMobileLogin

InitVerifed::InitVerifed() : InitVerifed(QStringLiteral("InitVerifed"), QStringLiteral("手机验证")) {}

InitVerifed::InitVerifed(const QString& className, const QString& title)
    : MobileFormScreen(className, title, QStringLiteral("通讯密码"), true, QStringLiteral("获取通讯密码"))
{
}

void InitVerifed::getPressed()
{
    const QString mobile = checkedMobile();
    if (!mobile.isEmpty())
        TradeDataEngine::Instance()->request13028(mobile.toLatin1(), "1");
}

void InitVerifed::response13029(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    // This test must come before the exchange, which empties NSS13029. A screen that took the text
    // without showing it would lose it.
    if (!isviewupdate())
        return;
    // The note may be the communication password itself: the screen that
    // shows it takes the engine's copy, so that the only one is the note,
    // wiped as the screen goes, not one kept until the session ends.
    setInfo(std::exchange(TradeDataEngine::Instance()->NSS13029, QString()));
}

MobileLogin::MobileLogin() : InitVerifed(QStringLiteral("MobileLogin"), QStringLiteral("手机注册")) {}

// The instruction is requested each time the view is shown, and response13057 puts it into the
// note when it arrives.
void MobileLogin::showSelfView()
{
    InitVerifed::showSelfView();
    TradeDataEngine::Instance()->request13056();
}

// Builds the note from the text in STR13057 and one line for each name. value(i) gives an empty
// string past the end of the values, so three names with two values still make three lines, the
// last one without a value.
void MobileLogin::response13057(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    QString text = engine->STR13057;
    // Passing both texts to a single arg() replaces the two marks in one pass, so a name that
    // itself contains %2 is not expanded.
    for (int i = 0; i < engine->name13057array.size(); ++i)
        text += QStringLiteral("\n%1  %2").arg(engine->name13057array.at(i), engine->value13057array.value(i));
    setInfo(text);
}

KvxMobileLogin::KvxMobileLogin() : InitVerifed(QStringLiteral("KvxMobileLogin"), QStringLiteral("手机登录")) {}

// The base's confirmPressed passes this type to storeAndVerify, so the override alone switches the
// screen to the other key exchange.
int KvxMobileLogin::verifyType() const
{
    return WTMobileVerifier::kKvxScreenType;
}

// ----- MobileVerifed

MobileVerifed::MobileVerifed()
    : MobileFormScreen(QStringLiteral("MobileVerifed"), QStringLiteral("短信激活"), QStringLiteral("通讯密码"), true,
                       QStringLiteral("短信获取通讯密码"))
{
}

void MobileVerifed::getPressed()
{
    const QString mobile = checkedMobile();
    if (!mobile.isEmpty())
        verifyTradePhoneNum(mobile);
}

// Takes one of two paths. Without a usable verification server the password request goes out at
// once. With one, the number is parked in m_pendingMobile, the server list is requested, and
// responseServerList sends the password request.
void MobileVerifed::verifyTradePhoneNum(const QString& mobile)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QSList broker = engine->QSInformation.value(engine->entrustIndex);
    std::optional<QSAddressLIST> server;
    // The loop has no break, so a later match replaces an earlier one: of three type "2" addresses
    // with a port, the third is used. An address without a port number is passed over.
    for (const QSAddressLIST& address : broker.Address) {
        if (address.AddType == u"2" && address.portNumber())
            server = address;
    }
    // Drops a number left waiting by an earlier press, so that on the direct path a late server
    // list cannot send it as well.
    m_pendingMobile.clear();
    if (!server) {
        DataEngine::Instance()->requestComPws(mobile, 0);
        return;
    }
    NetDataComm* comm = NetDataComm::Instance();
    comm->serverAddr = server->Address;
    comm->serverPort = *server->portNumber();
    // Must be set before the list is requested, because responseServerList ignores a reply while
    // this is empty.
    m_pendingMobile = mobile;
    DataEngine::Instance()->requestServerlist(1);
}

void MobileVerifed::responseServerList(int kind)
{
    Q_UNUSED(kind);
    if (m_pendingMobile.isEmpty())
        return;
    // Taking the number empties the member in the same step, so a second server list reply finds
    // nothing waiting and sends no second password request.
    const QString mobile = std::exchange(m_pendingMobile, QString());
    NetDataComm* comm = NetDataComm::Instance();
    comm->InitSockServerList();
    DataEngine::Instance()->requestComPws(mobile, 0);
    comm->iptype = 0;
}

void MobileVerifed::responseComPws()
{
    if (isviewupdate())
        setInfo(DataEngine::Instance()->tLoginStr);
}

// ----- DHVerifed

DHVerifed::DHVerifed()
    : MobileFormScreen(QStringLiteral("DHVerifed"), QStringLiteral("手机验证"), QStringLiteral("验 证 码"), false,
                       QStringLiteral("获取验证码"))
{
}

void DHVerifed::getPressed()
{
    const QString mobile = checkedMobile();
    if (mobile.isEmpty())
        return;
    // Both of this screen's requests are answered with 13055, so "step" records which one is open:
    // 1 a code was asked for, 2 a typed code is being checked, 0 nothing is waiting. It is set
    // before the request goes out.
    setProperty("step", 1);
    TradeDataEngine::Instance()->request13054(mobile.toLatin1());
}

// A code check blocks confirming for less than kCodeWaitSeconds. Sent at second 100, it still
// blocks at 129 and no longer at 130, so a lost reply cannot lock the button. The verification
// that follows the check blocks it through the base.
bool DHVerifed::isVerifying() const
{
    const bool checkingCode = property("step").toInt() == 2 && Clock::now() - m_codeSentAt < kCodeWaitSeconds;
    return checkingCode || MobileFormScreen::isVerifying();
}

void DHVerifed::confirmPressed()
{
    if (isVerifying())
        return;
    const QString mobile = checkedMobile();
    if (mobile.isEmpty())
        return;
    const QString code = m_second->text().trimmed();
    tradelogin::clearSecret(*m_second);
    if (code.isEmpty()) {
        showMessage(QStringLiteral("请输入验证码"));
        return;
    }
    // Step and time are set before sending, so the reply finds step 2 and isVerifying has a start
    // to measure from.
    setProperty("step", 2);
    m_codeSentAt = Clock::now();
    TradeDataEngine::Instance()->request13054(mobile.toLatin1(), code.toLatin1(), "");
}

void DHVerifed::passwordArrived()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    QString password = engine->STR13055;
    trade::secureWipe(engine->STR13055);
    engine->STR13055.clear();
    // The step is read and reset before the branches. A second 13055 for the same request then
    // falls into the last branch, which starts nothing.
    const int step = property("step").toInt();
    setProperty("step", 0);
    // After step 1 the reply only says that the code is on its way, so whatever text came with it
    // is wiped and not used as a password.
    if (step == 1) {
        trade::secureWipe(password);
        setInfo(QStringLiteral("验证码已发送，请注意查收。"));
    } else if (step == 2 && !password.isEmpty()) {
        storeAndVerify(m_mobile->text().trimmed(), password, WTMobileVerifier::kScreenType);
    } else {
        trade::secureWipe(password);
    }
}

// A refusal counts only while a step is open. Resetting the step also lets the user confirm again
// without waiting for the 30 seconds to pass.
void DHVerifed::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (number == kCodeReply) {
        passwordArrived();
    } else if (number == kCodeRequest && property("step").toInt() != 0) {
        setProperty("step", 0);
        showMessage(TradeDataEngine::Instance()->Str21009);
    }
}

// ----- CCVerifed

CCVerifed::CCVerifed()
    : MobileFormScreen(QStringLiteral("CCVerifed"), QStringLiteral("注册结果"), QStringLiteral("通讯密码"), true,
                       QStringLiteral("查询注册结果"))
{
}

// No number is checked here, because the answer brings the registered one and response13065 writes
// it into the field.
void CCVerifed::getPressed()
{
    TradeDataEngine::Instance()->request13064("10");
}

void CCVerifed::response13065(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    TradeDataEngine* engine = TradeDataEngine::Instance();
    QString password = engine->STR13065;
    trade::secureWipe(engine->STR13065);
    engine->STR13065.clear();
    // Going on takes a screen in view, a number and a password. The password has already left the
    // engine at this point, so the early return has to wipe this copy.
    if (!isviewupdate() || engine->STRSJHM.isEmpty() || password.isEmpty()) {
        trade::secureWipe(password);
        return;
    }
    m_mobile->setText(engine->STRSJHM);
    storeAndVerify(engine->STRSJHM, password, WTMobileVerifier::kScreenType);
}
