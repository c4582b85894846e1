/*
 * Decides whether an order form may go on: the rows are scanned in order, the first failing one
 * supplies the notice, and the shared wordings are built here.
 */
#include "ui/trade-kit/FormChecks.h"

#include "ui/trade-kit/TradeKitSupport.h"

namespace tradekit {

QString firstFailure(std::initializer_list<FormCheck> checks)
{
    for (const FormCheck& check : checks) {
        if (check.fails)
            return check.text;
    }
    return QString();
}

bool passChecks(std::initializer_list<FormCheck> checks)
{
    const QString failed = firstFailure(checks);
    // Emptiness is the only sign of a pass here, so a failing row has to carry a text.
    if (failed.isEmpty())
        return true;
    showNotice(failed);
    return false;
}

namespace checktext {

QString missing(QStringView what)
{
    return QStringLiteral("  %1必须填写。").arg(what);
}

QString wholeCode(QStringView what, int length)
{
    // With 6 as the length the text ends in 须为完整 6 位。
    return QStringLiteral("  %1须为完整 %2 位。").arg(what).arg(length);
}

QString fullLength(QStringView what, int length)
{
    return QStringLiteral("  %1必须为完整的%2位。").arg(what).arg(length);
}

QString noAccount()
{
    return QStringLiteral("  没有可用的股东账号，无法委托。");
}

QString unquoted()
{
    return QStringLiteral("  证券代码尚无行情，请稍后再试。");
}

QString unknownFund()
{
    return QStringLiteral("  未查询到该基金，请检查基金代码。");
}

QString lookUpOut()
{
    return QStringLiteral("  正在查询，请稍后再试。");
}

} // namespace checktext

} // namespace tradekit
