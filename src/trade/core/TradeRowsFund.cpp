/*
 * Supplies the fallback column tables for three fund lists, pairing tags with titles, and builds
 * the account label of the pooling rows.
 */
#include "trade/core/TradeRowsFund.h"

namespace {

WTFixedColumn column(int tag, const char16_t* title)
{
    // No length is passed, so the title must be zero-terminated, as u"" literals are.
    return WTFixedColumn{tag, QString::fromUtf16(title)};
}

// A null field reads as an empty text, never as a placeholder.
QString fieldText(const QString& field)
{
    return field.isNull() ? QStringLiteral("") : field;
}

} // namespace

QList<WTFixedColumn> FundEntrustTableList::fixedColumns()
{
    // Each tag here needs a field in QNV_FUND_ENTRUST_TABLE_LIST; 1800 is in the row but gets no
    // column.
    return {column(1091, u"基金名称"), column(1043, u"委托状态"), column(1111, u"委托份额"),
            column(1093, u"委托金额"), column(1027, u"委托类别"), column(1038, u"申报时间"),
            column(1042, u"合同号"),   column(1090, u"基金代码")};
}

QList<WTFixedColumn> FundBargainTableList::fixedColumns()
{
    return {column(1091, u"基金名称"), column(1045, u"申请日期"), column(1112, u"成交份额"),
            column(1027, u"委托类别"), column(1287, u"预约日期"), column(1090, u"基金代码")};
}

QList<WTFixedColumn> FundMessageTableList::fixedColumns()
{
    return {column(1091, u"基金名称"), column(1094, u"基金净值"),     column(1089, u"基金公司"),
            column(1115, u"基金公司代码"), column(1123, u"基金状态"), column(1090, u"基金代码")};
}

QString FundsFlittingList::accountText() const
{
    // The parentheses are unconditional: with both fields null the result is "()".
    return fieldText(Str1187) + u'(' + fieldText(Str1017) + u')';
}
