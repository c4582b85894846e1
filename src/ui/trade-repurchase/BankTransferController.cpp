/*
 * Binds the shared transfer form to two sets of catalogue requests, the ordinary account's and the
 * option account's. The requests and bankTable each ask isOptionLogin again, so they follow the
 * login of the moment and nothing about the account is stored. The one piece of state is
 * m_awaitingFunds: requestFunds sets it and takeOwnReply clears it.
 */
#include "ui/trade-repurchase/BankTransferController.h"

#include "market/engine/DataEngine.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// The option account's trading system (2315).
constexpr char kOptionSystem[] = "1";

} // namespace

BankTransferController::BankTransferController()
{
    setObjectName(QStringLiteral("BankTransferController"));
}

bool BankTransferController::isOptionLogin()
{
    return DataEngine::Instance()->currentTransactionType == 2;
}

bool BankTransferController::requestBankList()
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return isOptionLogin() ? catalogue->request12638(kOptionSystem) : catalogue->request11130(0);
}

// Has to pair with requestBankList: the form loads the links only when the reply's number equals
// this name, so 11130 goes with 11131 and 12638 with 12639.
QString BankTransferController::bankTable() const
{
    return isOptionLogin() ? QStringLiteral("12639") : QStringLiteral("11131");
}

bool BankTransferController::sendTransfer(const QByteArray& direction, const QByteArray& bank,
                                          const QByteArray& fundsPassword, const QByteArray& bankPassword,
                                          const QByteArray& amount, const QByteArray& currency)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (isOptionLogin())
        return catalogue->request12632({.direction = direction, .bank = bank, .fundsPassword = fundsPassword,
            .bankPassword = bankPassword, .transferAmount = amount, .currency = currency,
            .tradingSystem = kOptionSystem});
    return catalogue->request11122({.direction = direction, .bank = bank, .fundsPassword = fundsPassword,
        .bankPassword = bankPassword, .transferAmount = amount, .currency = currency}, 0);
}

bool BankTransferController::sendBalance(const QByteArray& bank, const QByteArray& fundsPassword,
                                         const QByteArray& bankPassword, const QByteArray& currency)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (isOptionLogin())
        return catalogue->request12636(bank, fundsPassword, bankPassword, currency, kOptionSystem);
    return catalogue->request11126(bank, fundsPassword, bankPassword, currency);
}

void BankTransferController::requestFunds(const QString& currency)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray code = tradekit::fitGB18030Bytes(currency, 9);
    // The flag takes the call's own result; after a false, takeOwnReply claims nothing.
    m_awaitingFunds = isOptionLogin() ? catalogue->request12578(code, kOptionSystem)
                                      : catalogue->request11104(code, "0", "1", replytype::kFundsBankTransfer);
}

bool BankTransferController::takeOwnReply(int number)
{
    // An 11104 or 11105 counts only while TYPE11104 still carries this form's tag, since other
    // screens can use the same request. The option numbers have no tag here and rest on the flag
    // alone.
    const bool ours = m_awaitingFunds && (number == 12579 || number == 12578 ||
                                          ((number == 11104 || number == 11105) &&
                                           TradeCatalogue::Instance()->TYPE11104 == replytype::kFundsBankTransfer));
    if (!ours)
        return false;
    // One request claims one reply: a second 11105 returns false until requestFunds runs again.
    m_awaitingFunds = false;
    if (number == 11104)
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
    return true;
}
