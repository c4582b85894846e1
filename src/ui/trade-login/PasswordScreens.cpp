/*
 * Builds the password form, checks what was typed, asks for confirmation in an alert and hands the
 * texts to the subclass's send. The fields are read and emptied only once the user agrees, so send
 * works on local copies that are wiped right after it. m_waiting links send to responseC: it holds
 * send's result, and a response is taken only while it is true. AccountPass ends the session once
 * its result alert is answered, while FundsPass just shows the outcome and stays open.
 */
#include "ui/trade-login/PasswordScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/TradeLoginSupport.h"
#include "ui/trade-login/WTMobileVerifier.h"

namespace {

constexpr int kTradePasswordRequest = 11106;
constexpr int kTradePasswordReply = 11107;
constexpr int kFundsPasswordRequest = 11108;
constexpr int kFundsPasswordReply = 11109;
constexpr qreal kPasswordLabelWidth = 90;

} // namespace

// ----- PasswordFormScreen

PasswordFormScreen::PasswordFormScreen(const QString& className, const QString& title) : m_title(title)
{
    setObjectName(className);
    setTitle(title);
}

void PasswordFormScreen::setFormTitle(const QString& title)
{
    m_title = title;
    setTitle(title);
}

void PasswordFormScreen::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    const qreal width = container->frame().width();
    qreal y = 16;
    // Each call takes the next free row: y starts at 16 and grows by the row height plus 10, so
    // the order of the calls is the order on screen.
    const auto row = [&](const QString& title) {
        auto* field = tradelogin::makeField(tradelogin::addFormRow(*container, title, y, kPasswordLabelWidth), QString(), true);
        container->addSubview(field);
        y += tradelogin::kFormRowHeight + 10;
        return field;
    };
    // m_old stays null when the subclass needs no old password, so later code tests it before use;
    // m_new and m_repeat are used without a test once the view is loaded.
    if (needsOld())
        m_old = row(QStringLiteral("原 密 码"));
    m_new = row(QStringLiteral("新 密 码"));
    m_repeat = row(QStringLiteral("确认新密码"));
    y += 6;
    m_confirm = tradelogin::makeActionButton(QStringLiteral("确  定"), RectF(10, y, width - 20, 40));
    m_confirm->addTarget(Control::TouchUpInside, [this](Control&) { confirmPressed(); });
    container->addSubview(m_confirm);
    setView(container);
}

void PasswordFormScreen::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    clearFields();
}

void PasswordFormScreen::clearFields()
{
    // A pointer is null for a field that was never built, such as the old password in AccountPass.
    for (TextField* field : {m_old.data(), m_new.data(), m_repeat.data()}) {
        if (field)
            tradelogin::clearSecret(*field);
    }
}

void PasswordFormScreen::confirmPressed()
{
    // The repeat field needs no empty test of its own: the new password is known to be non-empty
    // here, so an empty repeat fails the comparison below.
    if ((m_old && m_old->text().isEmpty()) || m_new->text().isEmpty()) {
        showMessage(QStringLiteral("请输入密码"));
        return;
    }
    // Only the repeat is emptied on a mismatch; the old and new passwords stay as typed.
    if (m_new->text() != m_repeat->text()) {
        tradelogin::clearSecret(*m_repeat);
        showMessage(QStringLiteral("两次输入的新密码不一致"));
        return;
    }
    // The question is built from the current title, so FundsPass with list type 1 asks
    // "确定要修改通讯密码吗？".
    m_confirmAlert = new AlertView(WTMobileVerifier::kTitle, QStringLiteral("确定要%1吗？").arg(m_title), this,
                                   QStringLiteral("取消"), {QStringLiteral("确定")});
    m_confirmAlert->show();
}

void PasswordFormScreen::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert != m_confirmAlert.data())
        return;
    // Dropped before anything else, so a second callback from the same alert no longer matches and
    // cannot send twice.
    m_confirmAlert = nullptr;
    if (index != 1)
        return;
    // The texts must be copied before clearFields, which empties the fields they come from.
    QString oldPassword = m_old ? m_old->text() : QString();
    QString newPassword = m_new->text();
    clearFields();
    TradeDataEngine::Instance()->requestQueue.clear();
    // If send returns false no reply is awaited, and the failure text is shown at once.
    m_waiting = send(oldPassword, newPassword);
    trade::secureWipe(oldPassword);
    trade::secureWipe(newPassword);
    if (!m_waiting)
        showMessage(TradeDataEngine::Instance()->Str21009);
}

void PasswordFormScreen::showMessage(const QString& text, AlertViewDelegate* delegate)
{
    auto* alert = new AlertView(WTMobileVerifier::kTitle, text, delegate, QStringLiteral("确定"));
    alert->show();
}

// ----- AccountPass

AccountPass::AccountPass() : PasswordFormScreen(QStringLiteral("AccountPass"), QStringLiteral("修改交易密码")) {}

bool AccountPass::send(const QString& oldPassword, const QString& newPassword)
{
    Q_UNUSED(oldPassword);
    // The encoded bytes are a further copy of the password; the caller wipes only its own strings,
    // so this one is wiped here.
    QByteArray bytes = trade::toGB18030(newPassword);
    const bool sent = TradeDataEngine::Instance()->request11106(bytes);
    trade::secureWipe(bytes);
    return sent;
}

void AccountPass::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!m_waiting || (number != kTradePasswordReply && number != kTradePasswordRequest))
        return;
    m_waiting = false;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The request's own number coming back means the change failed; only the reply number leads on
    // to the result alert.
    if (number == kTradePasswordRequest) {
        showMessage(engine->Str21009);
        return;
    }
    // This screen is the delegate here, unlike in showMessage's default, because the session ends
    // only when the alert is answered.
    m_result = new AlertView(WTMobileVerifier::kTitle, engine->XGMM1208, this, QStringLiteral("确定"));
    m_result->show();
}

void AccountPass::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The confirmation alert goes to the base class; for the result alert the button index does
    // not matter.
    if (&alert != m_result.data()) {
        PasswordFormScreen::clickedButtonAtIndex(alert, index);
        return;
    }
    m_result = nullptr;
    // The session was opened with the old password: log in again.
    TradeDataEngine::Instance()->logout();
    TradeDataEngine::Instance()->runheartflag = false;
    WTViewControllerMgr::Instance()->switchCurView(WTViewControllerMgr::kRootCommand);
}

// ----- FundsPass

FundsPass::FundsPass() : PasswordFormScreen(QStringLiteral("FundsPass"), QStringLiteral("修改资金密码")) {}

void FundsPass::setListType(const QVariant& type)
{
    // An invalid value counts as 0, and every value except 1 is handled as the funds password.
    m_listType = type.isValid() ? type.toInt() : 0;
    setFormTitle(m_listType == 1 ? QStringLiteral("修改通讯密码") : QStringLiteral("修改资金密码"));
}

bool FundsPass::send(const QString& oldPassword, const QString& newPassword)
{
    QByteArray oldBytes = trade::toGB18030(oldPassword);
    QByteArray newBytes = trade::toGB18030(newPassword);
    const bool sent =
        TradeDataEngine::Instance()->request11108(m_listType == 1 ? "2" : "1", oldBytes, newBytes);
    trade::secureWipe(oldBytes);
    trade::secureWipe(newBytes);
    return sent;
}

void FundsPass::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!m_waiting || (number != kFundsPasswordRequest && number != kFundsPasswordReply))
        return;
    m_waiting = false;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    showMessage(number == kFundsPasswordReply ? engine->STR11109 : engine->Str21009);
}
