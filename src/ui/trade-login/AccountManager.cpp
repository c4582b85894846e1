/*
 * Shows a contact card and offers to call or text the number on it. Each appearance blanks the
 * card and sends a request; responseC() fills the card and stores the number that open() turns
 * into a tel or sms URL.
 */
#include "ui/trade-login/AccountManager.h"

#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-login/TradeLoginSupport.h"

#include <QtCore/QUrl>

namespace {

constexpr int kManagerReply = 13059;

} // namespace

AccountManager::AccountManager()
{
    setObjectName(QStringLiteral("AccountManager"));
    setTitle(QStringLiteral("客户经理"));
}

QString AccountManager::groupedTelephone(const QString& number)
{
    // "1234567" becomes "123-456-7". Six characters or fewer are left alone, since they would end
    // in a bare dash.
    if (number.size() <= 6)
        return number;
    return number.left(3) + u'-' + number.mid(3, 3) + u'-' + number.mid(6);
}

void AccountManager::loadSelfView()
{
    auto* container = tradelogin::makeFormContainer();
    const qreal width = container->frame().width();
    m_card = new Label(RectF(10, 16, width - 20, 140));
    m_card->setNumberOfLines(0);
    m_card->setFont(Fonts::systemFont(16));
    m_card->setBackgroundColor(palette::kLoginCardBackground);
    container->addSubview(m_card);
    Button* call = tradelogin::makeActionButton(QStringLiteral("拨打电话"), RectF(10, 172, (width - 30) / 2, 40));
    call->addTarget(Control::TouchUpInside, [this](Control&) { open(QStringLiteral("tel")); });
    container->addSubview(call);
    // At a width of 320 both buttons are 145 wide, at x 10 and 165, leaving 10 between them and at
    // each edge.
    Button* message =
        tradelogin::makeActionButton(QStringLiteral("发送短信"), RectF(20 + (width - 30) / 2, 172, (width - 30) / 2, 40));
    message->addTarget(Control::TouchUpInside, [this](Control&) { open(QStringLiteral("sms")); });
    container->addSubview(message);
    setView(container);
}

void AccountManager::showSelfView()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    m_card->setText(QString());
    // With no number stored the buttons do nothing until the new reply arrives.
    m_telephone.clear();
    // value(0) gives an empty string when there is no account, where first() would need a filled
    // list.
    TradeDataEngine::Instance()->request13058(engine->GDYD1021.value(0).toLatin1(),
                                              engine->GDYD1019.value(0).toLatin1());
}

void AccountManager::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (number != kManagerReply || !isviewupdate() || engine->KHJL13058.isEmpty())
        return;
    const AccountManagerList& manager = engine->KHJL13058.first();
    // Kept ungrouped for the URL; only the card shows dashes.
    m_telephone = manager.str1290;
    m_card->setText(QStringLiteral("  客户经理：%1\n  营业部：%2\n  电话：%3\n  %4")
                        .arg(manager.str1208, manager.str1006, groupedTelephone(manager.str1290), manager.str2002));
}

void AccountManager::open(const QString& scheme)
{
    if (!m_telephone.isEmpty())
        Application::shared().openURL(QUrl(scheme + u':' + m_telephone));
}
