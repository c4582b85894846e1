/*
 * Supplies the request and return steps that the shared transfer form leaves to its subclasses.
 * The form calls the overrides with texts already encoded as bytes; they pair them with field tags
 * and send them through one helper to the data engine, and the engine's result goes back as the
 * return value.
 */
#include "ui/trade-repurchase/MarginBankTransferController.h"

#include "platform/ui/NavigationController.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

// The manager's command that shows the bank-transfer menu over the first
// two screens.
constexpr int kTransferMenuCommand = WTViewControllerMgr::kTransferMenuCommand;

// The fields keep the order of the pairs, and the values go out unchanged: nothing here tests for
// empty ones. An empty list sends the function with no fields, as requestBankList does.
bool marginTransferRequest(QByteArrayView function, const QList<std::pair<const char*, QByteArray>>& pairs)
{
    QList<trade::TradeField> fields;
    fields.reserve(pairs.size());
    for (const auto& [tag, value] : pairs)
        fields.append(trade::TradeField{QByteArray(tag), value});
    return TradeDataEngine::Instance()->requestCLogin(function, fields);
}

} // namespace

MarginBankTransferController::MarginBankTransferController()
{
    setObjectName(QStringLiteral("MarginBankTransferController"));
    // The credit account's requests wait without the waiting alert.
    setShowsWaitingAlert(false);
}

bool MarginBankTransferController::requestBankList()
{
    return marginTransferRequest("11130", {});
}

bool MarginBankTransferController::sendTransfer(const QByteArray& direction, const QByteArray& bank,
                                                const QByteArray& fundsPassword, const QByteArray& bankPassword,
                                                const QByteArray& amount, const QByteArray& currency)
{
    return marginTransferRequest("11122", {{"1193", direction},
                                           {"1186", bank},
                                           {"1031", fundsPassword},
                                           {"1189", bankPassword},
                                           {"1192", amount},
                                           {"1028", currency}});
}

// Takes the same tags as sendTransfer for bank, passwords and currency, but no direction (1193)
// and no amount (1192).
bool MarginBankTransferController::sendBalance(const QByteArray& bank, const QByteArray& fundsPassword,
                                               const QByteArray& bankPassword, const QByteArray& currency)
{
    return marginTransferRequest("11126",
                                 {{"1186", bank}, {"1031", fundsPassword}, {"1189", bankPassword}, {"1028", currency}});
}

// Switches only while this form is on top. If the user has already moved to another screen, or
// there is no navigation controller, a late result must not pull the menu over what is shown.
void MarginBankTransferController::finished()
{
    NavigationController* navigation = WTNavigation::navigationController();
    if (navigation && navigation->topViewController() == this)
        WTViewControllerMgr::Instance()->switchCurView(kTransferMenuCommand);
}
