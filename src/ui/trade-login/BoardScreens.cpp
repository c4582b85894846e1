/*
 * Asks for the status of a special trading board on one exchange and sends the request that opens
 * it, either from an alert's button or from a chosen shareholder account. Requests go out through
 * TradeCatalogue; the answer reaches responseC as a number, with its details read from the
 * catalogue's fields. Both screens handle the same open reply, so each tags its request with its
 * own type code and checks type12334 before showing the result. The account screen takes its
 * exchange from the last status reply, so the status query has to come first.
 */
#include "ui/trade-login/BoardScreens.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/TradeLoginSupport.h"
#include "ui/trade-login/WTMobileVerifier.h"

namespace {

// The even number coming back to responseC is handled as a failure, with the engine's Str21009 as
// the message; the odd one carries the answer. For the status query that is 12332 against 12333.
constexpr int kBoardStatusRequest = 12332;
constexpr int kBoardStatusReply = 12333;
constexpr int kBoardOpenRequest = 12334;
constexpr int kBoardOpenReply = 12335;
constexpr int kBoardDelistingCode = 1;
constexpr int kBoardChooserCode = 2;

struct BoardExchange {
    const char* code;
    const char16_t* name;
};
constexpr BoardExchange kBoardExchanges[] = {{"3", u"上海证券交易所"}, {"2", u"深圳证券交易所"}};

QString boardTitle(int viewtype)
{
    return viewtype == 1 ? QStringLiteral("风险警示板开通") : QStringLiteral("退市整理板开通");
}

// The shareholder accounts of the session under exchange `code` (all of
// them for an empty code).
QStringList boardAccountsOf(const QString& code)
{
    // GDYD1019 and GDYD1021 are read as parallel lists: account i belongs to exchange code i. With
    // accounts {A, B} and codes {"3", "2"}, code "2" yields {B}. value(i) turns a missing code
    // into an empty string, so such an account appears in the unfiltered list alone.
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    QStringList accounts;
    for (qsizetype i = 0; i < engine->GDYD1019.size(); ++i) {
        if (code.isEmpty() || engine->GDYD1021.value(i) == code)
            accounts.append(engine->GDYD1019.at(i));
    }
    return accounts;
}

void boardMessage(const QString& text, AlertViewDelegate* delegate = nullptr, const QString& other = QString())
{
    QStringList others;
    if (!other.isEmpty())
        others.append(other);
    auto* alert = new AlertView(WTMobileVerifier::kTitle, text, delegate, WTMobileVerifier::kBackText, others);
    alert->show();
}

void boardOpen(const QString& exchange, const QString& account, int viewtype, int type)
{
    TradeCatalogue::Instance()->request12334("0", exchange.toLatin1(), account.toUtf8(),
                                             QByteArray::number(viewtype), type);
}

} // namespace

// ----- OpenDelistingViewControllrt

OpenDelistingViewControllrt::OpenDelistingViewControllrt()
{
    setObjectName(QStringLiteral("OpenDelistingViewControllrt"));
}

void OpenDelistingViewControllrt::setViewtype(const QVariant& type)
{
    // An invalid variant keeps the previous view type; a valid one becomes 1 for 1 and 0 for
    // everything else, so 7 reads as 0.
    if (type.isValid())
        m_viewtype = type.toInt() == 1 ? 1 : 0;
}

void OpenDelistingViewControllrt::viewWillAppear(bool animated)
{
    MenuTableController::viewWillAppear(animated);
    setTitle(boardTitle(m_viewtype));
    QStringList names;
    for (const BoardExchange& exchange : kBoardExchanges)
        names.append(QString::fromUtf16(exchange.name));
    tradelogin::showMenuRows(*this, names);
}

void OpenDelistingViewControllrt::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row < 0 || indexPath.row >= int(std::size(kBoardExchanges)))
        return;
    m_exchange = QString::fromLatin1(kBoardExchanges[indexPath.row].code);
    // Set before the request goes out, so that an answer delivered during the call would already
    // be expected.
    m_waiting = kBoardStatusReply;
    TradeCatalogue::Instance()->request12332(QByteArray::number(m_viewtype), m_exchange.toLatin1());
}

void OpenDelistingViewControllrt::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // m_waiting is the one reply number expected, 0 for none. It is cleared before an alert or a
    // screen switch, so a repeated reply does not show a second one.
    if (!isviewupdate() || m_waiting == 0)
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kBoardStatusReply && m_waiting == kBoardStatusReply) {
        m_waiting = 0;
        if (catalogue->Fun12332No1819 == u"1") {
            WTViewControllerMgr::Instance()->switchCurView(WTAccountChooseViewController::kSlot, m_viewtype);
            return;
        }
        m_statusAlert = new AlertView(WTMobileVerifier::kTitle, catalogue->Fun12332No1208, this,
                                      WTMobileVerifier::kBackText, {QStringLiteral("开通")});
        m_statusAlert->show();
    } else if (number == kBoardOpenReply && m_waiting == kBoardOpenReply && catalogue->type12334 == kBoardDelistingCode) {
        m_waiting = 0;
        boardMessage(catalogue->Fun12334No1208);
    } else if (number == kBoardStatusRequest || number == kBoardOpenRequest) {
        m_waiting = 0;
        boardMessage(TradeDataEngine::Instance()->Str21009);
    }
}

void OpenDelistingViewControllrt::clickedButtonAtIndex(AlertView& alert, int buttonIndex)
{
    // Index 1 is the button that opens the board. m_statusAlert is a QPointer: once its alert is
    // destroyed it is null and matches nothing.
    if (&alert != m_statusAlert || buttonIndex != 1)
        return;
    m_waiting = kBoardOpenReply;
    // value(0) takes the first account of the exchange, or an empty string when the session has
    // none there.
    boardOpen(m_exchange, boardAccountsOf(m_exchange).value(0), m_viewtype, kBoardDelistingCode);
}

// ----- WTAccountChooseViewController

WTAccountChooseViewController::WTAccountChooseViewController()
    : TitledMenu(QStringLiteral("WTAccountChooseViewController"), QStringLiteral("股东账号选择"))
{
}

void WTAccountChooseViewController::setViewtype(const QVariant& type)
{
    if (type.isValid())
        m_viewtype = type.toInt() == 1 ? 1 : 0;
}

void WTAccountChooseViewController::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    // Read anew at each appearance, because another status query may have named a different
    // exchange since.
    m_exchange = TradeCatalogue::Instance()->Fun12332No1021;
    m_accounts = boardAccountsOf(m_exchange);
    tradelogin::showMenuRows(*this, m_accounts);
}

void WTAccountChooseViewController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row < 0 || indexPath.row >= m_accounts.size())
        return;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QString& account = m_accounts.at(indexPath.row);
    // Without an exchange in the status reply the list mixes accounts of all exchanges, so the
    // code is looked up at the account's position in GDYD1019.
    const QString exchange = m_exchange.isEmpty() ? engine->GDYD1021.value(engine->GDYD1019.indexOf(account)) : m_exchange;
    m_sent = true;
    boardOpen(exchange, account, m_viewtype, kBoardChooserCode);
}

void WTAccountChooseViewController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // m_sent limits the handling to an open request sent from this screen; the first matching
    // answer or failure clears it.
    if (!m_sent || !isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (number == kBoardOpenReply && catalogue->type12334 == kBoardChooserCode) {
        m_sent = false;
        boardMessage(catalogue->Fun12334No1208);
    } else if (number == kBoardOpenRequest) {
        m_sent = false;
        boardMessage(TradeDataEngine::Instance()->Str21009);
    }
}
