#include "trade/core/TradeRowsRisk.h"

#include "trade/core/TradeHelper.h"

#include <algorithm>

namespace {

// A null field reads as an empty text, never as a placeholder.
QString riskText(const QString& field)
{
    return field.isNull() ? QStringLiteral("") : field;
}

} // namespace

void JJTestList::buildOptionLists(bool withValues)
{
    // The count comes from the server: at most the ten options a record
    // can carry are read, whatever it announces.
    const int n = std::clamp(str1381.trimmed().toInt(), 0, kMaxOptions);
    TestTitle.clear();
    TestValue.clear();
    for (int k = 1; k <= n; ++k) {
        TestTitle.append(riskText(*typedField(1360 + k)));
        if (withValues)
            TestValue.append(riskText(*typedField(1370 + k)));
    }
}

bool JJBZList::matchesRiskCode(const QString& code) const
{
    return str1322.trimmed().toInt() == code.trimmed().toInt();
}

QString JJBZList::scoreRangeText() const
{
    return QStringLiteral("得分区间--") + riskText(str1336) + u':' + riskText(str1354) + u'-' + riskText(str1355) + u'\n';
}

QString SDXInfoList::riskLevelText() const
{
    return QStringLiteral("当前用户风险等级：") + riskText(str1322) + QStringLiteral("级,") + riskText(str1336);
}

QString SDXInfoList::expiryDateText() const
{
    return QStringLiteral("风险评测到期日为") + riskText(str1337) + u',';
}

QStringList WTTableList::agreementAccountTypes() const
{
    return TradeHelper::Instance()->getAccountTypeSupport(str1021, QString(QChar(0x02)));
}
