/*
 * Binds a mobile number in two steps that hand state to each other through the DataEngine
 * singleton. The first screen stores the checked number in bindMobileNoTmp and requests a code;
 * the second pairs that number with the typed code and, once accepted, logs in with the engine's
 * vaild_userid and reg_mobilephone. Each answer runs the same path: the response handler copies
 * the engine's result, ends the wait if the result is known, and a check method shows an alert.
 * Navigation happens when that alert is closed, in clickedButtonAtIndex, so an alert that leads on
 * must be given the screen as its delegate.
 */
#include "ui/account/RegistController.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/AccountSupport.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/UtilView.h"

namespace {

// Forgets the bound mobile number (the engine's field only).
void forgetBoundNumber()
{
    // bindMobileNoTmp and vaild_userid stay as they are; a caller that wants them reset does so
    // itself.
    DataEngine::wipeBytes(DataEngine::Instance()->reg_mobilephone);
}

} // namespace

// ----- RegistController

void RegistController::loadSelfView()
{
    // The note and the hotline are placed upwards from the bottom edge: with a height of 460 the
    // note starts at 266 and the hotline at 349.
    const RectF frame = Screen::main().applicationFrame();
    const qreal W = frame.width();
    const qreal H = frame.height();
    m_phoneTF = makeNumberField(RectF(80, 10, 195, 30));
    buildForm(QStringLiteral("绑定手机号码"), {m_phoneTF});

    m_bindBtn = addNumberRows(QStringLiteral("手机号码"), m_phoneTF, 50, QStringLiteral("绑定"),
                              RectF(80, 8, 120, 35),
                              QStringLiteral("提示: 您输入的手机号码将会收到我们的\n         验证码短信"));
    // The handler holds a bare this, so the button must not fire once the controller is gone.
    m_bindBtn->addTarget(Control::TouchUpInside, [this](Control&) { ok(); });

    auto* note = new Label(RectF(10, H - 194, W - 20, 100));
    note->setNumberOfLines(2);
    note->setLineBreakMode(LineBreakMode::CharacterWrap);
    note->setFont(UtilView::GetSysFont2(15));
    note->setBackgroundColor(Qt::transparent);
    note->setText(QStringLiteral("        绑定手机号码能帮您快速找回密码. 并能积累积分, 享受朔衡更多服务."));
    view()->addSubview(note);
    addFormHotline(H - 111);
}

// Lets through text of exactly 11 characters without the keypad's extra signs. The alerts here get
// no delegate, so closing one leaves the user on the form to correct the number.
void RegistController::ok()
{
    m_phoneTF->resignFirstResponder();
    const QString number = m_phoneTF->text();
    const bool badCharacter = number.contains(u',') || number.contains(u'#') || number.contains(u'*')
        || number.contains(u'+');
    // Signs are tested before length, so "+86138" gets the format alert although it is also too
    // short. Twelve or more characters end here too.
    if (badCharacter || number.size() >= 12) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("\n输入格式不正确\n请输入11位数字手机号码"),
                           QStringLiteral("好"));
        return;
    }
    // Takes 0 to 10 characters, the empty field included.
    if (number.size() <= 10) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("\n手机号码不足11位"), QStringLiteral("好"));
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    // Kept before the request goes out, because the verification screen reads the number from here
    // and not from this form.
    engine->bindMobileNoTmp = number;
    // The wait must be open before the answer arrives: responseUserReg drops an answer that finds
    // none.
    awaitAnswer();
    engine->requestUserReg(number);
}

void RegistController::responseUserReg(int regresult)
{
    Q_UNUSED(regresult);
    // The verification screen asks for a code again with the same request:
    // its answer, come after the customer went back here, is not this
    // screen's.
    if (!isviewupdate() || !isAwaitingAnswer())
        return;
    // The engine's field is the source of the result; the parameter is ignored.
    m_regR = DataEngine::Instance()->regresult;
    // A result without a meaning leaves the wait to its time-out.
    if (m_regR >= 0 && m_regR <= 2)
        answered();
    checkResult();
}

// The results handled here must match the 0 to 2 range in responseUserReg. A new case added only
// here would show its alert while the wait kept running.
void RegistController::checkResult()
{
    switch (m_regR) {
    case 0:
        account::showAlert(QStringLiteral("提示"), QStringLiteral("操作成功,验证码已发出"), QStringLiteral("确定"),
                           this, kSentAlertTag);
        break;
    case 1:
        account::showAlert(QStringLiteral("注意"), QStringLiteral("手机号码错误"), QStringLiteral("确定"), this,
                           kWrongNumberAlertTag);
        break;
    case 2:
        account::showAlert(QStringLiteral("注意"), QStringLiteral("注册过程出现错误"), QStringLiteral("确定"), this,
                           kFailedAlertTag);
        break;
    default:
        break;
    }
}

// Alerts are told apart by tag, and the index is ignored since each of these alerts is given a
// single button title.
void RegistController::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    switch (alert.tag()) {
    case kSentAlertTag:
        FunctionRouter::Instance().jumpToVerifyNo(*this);
        break;
    case kWrongNumberAlertTag:
    case kFailedAlertTag:
        // Number and user id are dropped together before leaving, so no half of a failed binding
        // stays in the engine.
        forgetBoundNumber();
        DataEngine::Instance()->vaild_userid = 0;
        if (IMarketScreenManager* manager = IMarketScreenManager::instance())
            manager->popView(true);
        break;
    default:
        ViewBaseController::clickedButtonAtIndex(alert, index);
        break;
    }
}

int RegistController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_viewArray.size());
}

QString RegistController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return QStringLiteral(" 请输入您要绑定的手机号码");
}

TableViewCell* RegistController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    return cellWithContent(table, indexPath, m_viewArray.value(indexPath.row), false);
}

qreal RegistController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return indexPath.row == 2 ? 70 : 50;
}

IndexPath RegistController::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return IndexPath();
}

// ----- VerifyCodeController

QString VerifyCodeController::failureText(int result)
{
    switch (result) {
    case 1:
        return QStringLiteral("验证码错误");
    case 2:
        return QStringLiteral("手机号码没有注册");
    case 3:
        return QStringLiteral("验证重试次数太多");
    case 4:
        return QStringLiteral("手机号码不正确");
    case 5:
        return QStringLiteral("其它原因的错误");
    default:
        return QString();
    }
}

void VerifyCodeController::loadSelfView()
{
    const qreal H = Screen::main().applicationFrame().height();
    m_numTF = makeNumberField(RectF(80, 8, 190, 30));
    buildForm(QStringLiteral("验证手机号码"), {m_numTF});

    m_verifyBtn = addNumberRows(QStringLiteral("验证码"), m_numTF, 45, QStringLiteral("验证"), RectF(80, 4, 120, 35),
                                QStringLiteral("提示:  亲爱的用户, 如果长时间未收取到\n"
                                               "          验证码, 请点击\"重新获取验证码\"\n"
                                               "          或者\"重新绑定手机号\"。"));
    m_verifyBtn->addTarget(Control::TouchUpInside, [this](Control&) { confirm(); });
    addFormHotline(H - 113);
}

void VerifyCodeController::confirm()
{
    const QString code = m_numTF->text();
    if (code.isEmpty() || code.size() > kMaxCodeChars) {
        account::showAlert(QStringLiteral("提示"), QStringLiteral("请输入6位验证码"), QStringLiteral("确定"));
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    if (engine->bindMobileNoTmp.isEmpty())
        return;
    // The leading decimal value: a leading zero is lost, as the service
    // expects.
    int value = 0;
    // "0427" runs 0, 4, 42, 427. Reading stops at the first non-digit, so "12a4" gives 12 and
    // "abc" gives 0. With at most 6 characters the value stays within 999999 and cannot overflow
    // an int.
    for (QChar c : code) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    awaitAnswer();
    engine->requestValidReg(engine->bindMobileNoTmp, value);
}

// Unlike responseUserReg, this does not ask whether a wait is open, so an answer that comes after
// the time-out still counts while the screen is shown.
void VerifyCodeController::responseValidReg(int vaild_uservaild)
{
    Q_UNUSED(vaild_uservaild);
    if (!isviewupdate())
        return;
    const DataEngine* engine = DataEngine::Instance();
    m_verR = engine->vaild_uservaild;
    m_uID = engine->vaild_userid;
    // A result without a meaning leaves the wait to its time-out.
    if (m_verR == 0 || !failureText(m_verR).isNull())
        answered();
    checkVer();
}

void VerifyCodeController::checkVer()
{
    DataEngine* engine = DataEngine::Instance();
    if (m_verR == 0) {
        // The alert is remembered by pointer, which clickedButtonAtIndex compares to choose the
        // follow-up.
        m_regOKA = account::showAlert(QStringLiteral("提示"), QStringLiteral("手机号码已成功绑定"),
                                      QStringLiteral("确定"), this);
        // At once: the session takes the bound number.
        engine->nLoginStatus = 2;
        // Sent without waiting for the alert to be closed. It reads reg_mobilephone, so the number
        // must not be wiped before this point.
        engine->requestKeptUserLogin(engine->vaild_userid, QString::fromUtf8(engine->reg_mobilephone));
        return;
    }
    const QString text = failureText(m_verR);
    if (!text.isNull())
        m_errAl = account::showAlert(QStringLiteral("注意"), text, QStringLiteral("确定"), this);
}

void VerifyCodeController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // A pointer whose alert is gone is null and can match no alert passed in.
    if (&alert == m_regOKA) {
        goToSettings();
    } else if (&alert == m_errAl) {
        forgetBoundNumber();
        goToSettings();
    } else {
        ViewBaseController::clickedButtonAtIndex(alert, index);
    }
}

void VerifyCodeController::goToSettings()
{
    if (ScreenRegistry::isRegistered(ScreenClass::SystemSettingsController)) {
        FunctionRouter::Instance().jumpToSystemSettings(*this);
        return;
    }
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->popToRootView(true);
}

// With a number still waiting, the request is repeated for it and no wait is started; this class
// does not override responseUserReg, so the answer brings no alert of its own here. Without one,
// the user is sent to enter a number.
void VerifyCodeController::requestCodeAgain()
{
    DataEngine* engine = DataEngine::Instance();
    if (engine->bindMobileNoTmp.isEmpty())
        FunctionRouter::Instance().jumpToBindPhoneNo(*this);
    else
        engine->requestUserReg(engine->bindMobileNoTmp);
}

void VerifyCodeController::bindAgain()
{
    // Until ok() stores a new number, confirm() now returns silently and requestCodeAgain() leads
    // to the binding screen.
    DataEngine::Instance()->bindMobileNoTmp = QString();
    FunctionRouter::Instance().jumpToBindPhoneNo(*this);
}

int VerifyCodeController::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return 2;
}

int VerifyCodeController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? int(m_viewArray.size()) : 2;
}

QString VerifyCodeController::titleForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? QStringLiteral(" 请输入验证码") : QString();
}

TableViewCell* VerifyCodeController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return cellWithContent(table, indexPath, m_viewArray.value(indexPath.row), false);
    TableViewCell* cell = cellWithContent(table, indexPath, nullptr, true);
    // The order of these two texts must match the row test in didSelectRow.
    cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("重新获取验证码") : QStringLiteral("重新绑定手机号"));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

qreal VerifyCodeController::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.section == 1)
        return 40;
    return indexPath.row == 2 ? 70 : 45;
}

IndexPath VerifyCodeController::willSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Form rows get the empty path and only the two action rows keep theirs; didSelectRow checks
    // the section again.
    return indexPath.section == 1 ? indexPath : IndexPath();
}

void VerifyCodeController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    if (indexPath.section != 1)
        return;
    if (indexPath.row == 0)
        requestCodeAgain();
    else
        bindAgain();
}
