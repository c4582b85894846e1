/*
 * Reads single values out of the option lists and the contract quote, and builds the list view
 * under a form. The row lookups share one path: check the index, ask the trade engine which
 * columns the login configured for the reply, then pull the tag out of the row. A value that can't
 * be had comes back as an empty string, so callers test for empty.
 */
#include "ui/trade-wealth/StockOptionSupport.h"

#include "platform/ui/Screen.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-kit/WTStockListView.h"
#include "ui/trade-stock/StockListViews.h"

namespace stockoption {

namespace {

// The value of `tag` in row `row` of an option list, when the login
// configured that column for its reply.
template <class Row>
QString optionListValue(const QList<Row>& rows, int reply, int row, QStringView tag)
{
    // A touched index may no longer fit the rows now held, so it gives an empty string instead of
    // reading past the list.
    if (row < 0 || row >= rows.size())
        return QString();
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(reply);
    if (!pair || !pair.fields->contains(tag.toString()))
        return QString();
    return WTRow::valueOfTag(rows.at(row), tag);
}

} // namespace

QByteArray argument(const QString& text)
{
    // The limit counts bytes, not characters: a Chinese character takes two or four of them in
    // GB18030.
    return tradekit::fitGB18030Bytes(text, 19);
}

QString quoteField(int tag)
{
    // Field 0 stands for "no such tag" and is never passed on to r12567Text.
    const qsizetype field = trade::r12567FieldOfTag(tag);
    return field ? trade::r12567Text(field) : QString();
}

QColor changeColor(const QString& last, const QString& previous)
{
    if (last.trimmed().isEmpty() || previous.trimmed().isEmpty())
        return palette::kFlat;
    // The subtraction is on integers, so equal prices give exactly 0 and no rounding can tip the
    // colour.
    const qint64 difference = entrust::decimalMicros(last) - entrust::decimalMicros(previous);
    if (difference > 0)
        return tradekit::upColor();
    if (difference < 0)
        return tradekit::downColor();
    return palette::kFlat;
}

QString positionCode(int row)
{
    // The rows are kept under the request's number, 12580, while the column set is looked up under
    // the reply's, 12581.
    return optionListValue(TradeCatalogue::Instance()->CGMX12580, 12581, row, u"2285");
}

QString lockableCode(int row)
{
    return optionListValue(TradeCatalogue::Instance()->NSMU12586, 12587, row, u"2287");
}

void makeList(QPointer<WTStockListView>& list, ViewController& form, WTViewOperation* operation, qreal top,
              int listType)
{
    dropStockList(list);
    const RectF bounds = Screen::main().bounds();
    // With a screen 480 high and top at 180, the list gets 480 - 64 - 180 = 236 points.
    WTStockListView* made = makeStockListView(RectF(0, top, bounds.width(), bounds.height() - 64 - top), &form, listType);
    made->attachOperation(operation);
    made->setIsDetailIfotype(true);
    made->startOver();
    form.view()->addSubview(made);
    list = made;
}

} // namespace stockoption
