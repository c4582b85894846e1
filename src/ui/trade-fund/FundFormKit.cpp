/*
 * Reads and checks what the fund order forms have in common, holding no state of its own beyond
 * constants built on first use. A form passes typed text through codeEdited to get a code worth
 * looking up, then reads the answer with fundInfo or heldShares, which take whatever reply the
 * engines hold at that moment. checkCodeAndValue and completeAmount judge the input before an
 * order, and argument cuts it to the size a request takes.
 */
#include "ui/trade-fund/FundFormKit.h"

#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtCore/QRegularExpression>

namespace fundform {

void showFailure()
{
    tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

void clearFields(std::initializer_list<TextField*> fields)
{
    for (TextField* field : fields) {
        if (field)
            field->setText(QString());
    }
}

const tradekit::OrderTexts& orderTexts()
{
    static const tradekit::OrderTexts texts{QStringLiteral("  委托请求提交中，请稍后......"),
                                            QStringLiteral("请求超时，请查看委托查询，确认是否成功提交"),
                                            QStringLiteral("委托请求已发送，请查看委托查询，确认是否成功提交")};
    return texts;
}

QByteArray argument(const QString& text)
{
    // Two-byte Chinese characters fill this quickly: nine take 18 bytes, and a tenth is dropped
    // whole.
    return tradekit::fitGB18030Bytes(text, 19);
}

bool completeAmount(const QString& text)
{
    // "12" and "12.50" match; an empty text, "12.", ".5" and "-1" do not.
    static const QRegularExpression amount(QStringLiteral("^\\d+(\\.\\d+)?$"));
    return amount.match(text).hasMatch();
}

QString codeEdited(TextField* field, const std::function<void()>& clear)
{
    const QString text = field->text();
    const entrust::CodeEdit edit = entrust::codeEdit(text, field->isEditing(), kCodeLength, kCodeLength);
    if (text.size() != kCodeLength || edit.lookUp)
        clear();
    if (!edit.lookUp)
        return QString();
    // Editing ends before the text is written, so a change that setText reports comes from a field
    // no longer being typed in.
    tradekit::endCodeEditing(field);
    field->setText(edit.code);
    return edit.code;
}

bool checkCodeAndValue(const QString& code, const QString& value, const QString& missing)
{
    return tradekit::passChecks({{code.isEmpty() || value.isEmpty(), missing},
                                 {code.size() != kCodeLength, tradekit::checktext::fullLength(u"基金代码", kCodeLength)}});
}

std::optional<FundInfo> fundInfo()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(11917);
    FundInfo info;
    // A column pair without headers counts as no configuration, and this path returns a value even
    // when the reply had no record.
    if (!pair || pair.headers->isEmpty()) {
        info.name = catalogue->Str1091;
        info.nav = catalogue->Str1094;
        info.status = catalogue->Str1123;
        info.company = catalogue->Str1089;
        return info;
    }
    if (catalogue->JJXX11917.isEmpty())
        return std::nullopt;
    const ListNormal& record = catalogue->JJXX11917.first();
    const QStringList& tags = *pair.fields;
    const QStringList& titles = *pair.headers;
    struct Kind {
        const char16_t* tag;
        const char16_t* title;
        QString FundInfo::*field;
    };
    static const Kind kinds[] = {{u"1091", u"基金名称", &FundInfo::name},
                                 {u"1094", u"基金净值", &FundInfo::nav},
                                 {u"1123", u"基金状态", &FundInfo::status},
                                 {u"1089", u"基金公司", &FundInfo::company}};
    for (qsizetype c = 0; c < tags.size(); ++c) {
        const qsizetype at = WTRow::indexOfTag(record, tags.at(c));
        if (at < 0 || at >= record.WTField.size())
            continue;
        for (const Kind& kind : kinds) {
            // The first matching kind wins: tag 1091 titled "基金净值" fills name, not nav. value(c)
            // gives an empty title when there are fewer titles than tags.
            if (tags.at(c) == QStringView(kind.tag) || titles.value(c) == QStringView(kind.title)) {
                info.*kind.field = record.WTField.at(at);
                break;
            }
        }
    }
    return info;
}

std::optional<FundInfo> fundInfo(int type)
{
    if (TradeCatalogue::Instance()->SFundCodeType != type)
        return std::nullopt;
    return fundInfo();
}

QString decimalText(qint64 micros, int places)
{
    // With two places unit is 10000: 1235000 gives (1235000 + 5000) / 10000 = 124, so "1.24".
    // Expects places from 0 to 6.
    qint64 unit = 1;
    for (int i = places; i < 6; ++i)
        unit *= 10;
    const bool negative = micros < 0;
    const qint64 scaled = ((negative ? -micros : micros) + unit / 2) / unit;
    qint64 whole = scaled;
    for (int i = 0; i < places; ++i)
        whole /= 10;
    QString text = QString::number(whole);
    if (places > 0) {
        qint64 divisor = 1;
        for (int i = 0; i < places; ++i)
            divisor *= 10;
        text += u'.' + QStringLiteral("%1").arg(scaled % divisor, places, 10, QChar(u'0'));
    }
    // -4000 at two places rounds to a scaled 0 and shows as "0.00", without a sign.
    return negative && scaled ? u'-' + text : text;
}

QString heldShares()
{
    const QList<FundHoldingTableList>& rows = TradeCatalogue::Instance()->FUHO11906;
    if (rows.isEmpty())
        return QStringLiteral("0");
    // Summed in whole millionths, so no binary fraction error builds up: 100.10 and 200.25 give
    // 300350000, shown as "300.35".
    qint64 sum = 0;
    for (const FundHoldingTableList& row : rows) {
        if (!row.WTHead.isEmpty()) {
            for (qsizetype i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i) {
                if (row.WTHead.at(i) == QLatin1String("1098"))
                    sum += entrust::decimalMicros(row.WTField.at(i));
            }
        } else {
            sum += entrust::decimalMicros(row.str1098);
        }
    }
    return decimalText(sum, 2);
}

} // namespace fundform
