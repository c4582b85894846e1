/*
 * Holds the lookup, clearing and parsing behind the per-reply column lists. applyColumnConfig
 * splits one configuration value into ids and titles, finds the target lists through columnPair
 * and appends to both in step. For the option lists in kMerges it appends the same columns to the
 * reconfigPair lists, then folds two of them into one leading column. Repeated values accumulate,
 * except for kReplacedReply, so clearColumnConfig has to run before a fresh set is applied.
 */
#include "trade/core/TradeColumnConfig.h"

#include "trade/core/TradeLog.h"

namespace {

// The list macro and kColumnReplyCount must change together: an extra number fails to compile, but
// a missing one leaves a trailing 0, for which columnPair returns null pointers that
// clearColumnConfig dereferences.
constexpr std::array<int, TradeColumnConfig::kColumnReplyCount> kColumnReplies = {
#define QNV_COLUMN_NUMBER(N) N,
    QNV_TRADE_COLUMN_REPLIES(QNV_COLUMN_NUMBER)
#undef QNV_COLUMN_NUMBER
};

// The one reply whose last configuration replaces the earlier ones.
constexpr int kReplacedReply = 12377;
// Known to columnPair, but applyColumnConfig answers NoPair for it.
constexpr int kUnfilledReply = 12441;

// Two columns of an option list that the Reconfig pair shows as one.
struct MergedColumns {
    int reply;
    QStringView first;
    QStringView second;
    QStringView title;
};
// Each reply here needs a case in reconfigPair, because the callers use the returned pointers
// unchecked.
constexpr MergedColumns kMerges[] = {
    {12569, u"2290", u"2285", u"合约名称编码"},
    {12575, u"2290", u"2285", u"合约名称编码"},
    {12581, u"2290", u"2285", u"合约名称编码"},
    {12587, u"1037", u"2287", u"证券代码"},
};

void removeColumn(QStringList& headers, QStringList& fields, QStringView id)
{
    const qsizetype at = fields.indexOf(id);
    if (at < 0)
        return;
    fields.removeAt(at);
    // Titles are matched by position, so the guard covers a title list shorter than the id list.
    if (at < headers.size())
        headers.removeAt(at);
}

void mergeReconfig(TradeColumnConfig::ColumnPair pair, const MergedColumns& merge)
{
    // The test sees the accumulated list, so the two columns may come from separate values; with
    // just one present nothing is merged. Ids 2290, 2285, 1036 become 20000, 1036.
    if (!pair.fields->contains(merge.first) || !pair.fields->contains(merge.second))
        return;
    removeColumn(*pair.headers, *pair.fields, merge.first);
    removeColumn(*pair.headers, *pair.fields, merge.second);
    pair.headers->prepend(merge.title.toString());
    pair.fields->prepend(QString::fromUtf16(TradeColumnConfig::kMergedColumnId));
}

} // namespace

const std::array<int, TradeColumnConfig::kColumnReplyCount>& TradeColumnConfig::columnReplies()
{
    return kColumnReplies;
}

TradeColumnConfig::ColumnPair TradeColumnConfig::columnPair(int number)
{
    switch (number) {
#define QNV_COLUMN_CASE(N) \
    case N:                \
        return {&Headers##N, &fields##N};
        QNV_TRADE_COLUMN_REPLIES(QNV_COLUMN_CASE)
#undef QNV_COLUMN_CASE
    case kUnfilledReply:
        return {&Headers12441, &fields12441};
    default:
        return {};
    }
}

TradeColumnConfig::ConstColumnPair TradeColumnConfig::columnPair(int number) const
{
    // The cast is sound because the other overload only takes addresses and changes nothing.
    const ColumnPair pair = const_cast<TradeColumnConfig*>(this)->columnPair(number);
    return {pair.headers, pair.fields};
}

TradeColumnConfig::ColumnPair TradeColumnConfig::reconfigPair(int number)
{
    switch (number) {
    case 12569: return {&Headers12569Reconfig, &fields12569Reconfig};
    case 12575: return {&Headers12575Reconfig, &fields12575Reconfig};
    case 12581: return {&Headers12581Reconfig, &fields12581Reconfig};
    case 12587: return {&Headers12587Reconfig, &fields12587Reconfig};
    default: return {};
    }
}

TradeColumnConfig::ConstColumnPair TradeColumnConfig::reconfigPair(int number) const
{
    const ColumnPair pair = const_cast<TradeColumnConfig*>(this)->reconfigPair(number);
    return {pair.headers, pair.fields};
}

void TradeColumnConfig::clearColumnConfig()
{
    for (int number : kColumnReplies) {
        const ColumnPair pair = columnPair(number);
        pair.headers->clear();
        pair.fields->clear();
    }
    Headers12441.clear();
    fields12441.clear();
    for (const MergedColumns& merge : kMerges) {
        const ColumnPair pair = reconfigPair(merge.reply);
        pair.headers->clear();
        pair.fields->clear();
    }
}

TradeColumnConfig::ConfigOutcome TradeColumnConfig::applyColumnConfig(QStringView value)
{
    // "N,k,items"
    const qsizetype firstComma = value.indexOf(u',');
    bool numberOk = false;
    const int number = firstComma < 0 ? 0 : value.first(firstComma).toInt(&numberOk);
    if (!numberOk || number <= 0) {
        qCWarning(lcTradeEngine) << "column configuration without a reply number; skipped";
        return ConfigOutcome::Unusable;
    }
    const QStringView rest = value.sliced(firstComma + 1);
    const qsizetype secondComma = rest.indexOf(u',');
    const QStringView countText = secondComma < 0 ? rest : rest.first(secondComma);
    const QStringView items = secondComma < 0 ? QStringView() : rest.sliced(secondComma + 1);
    bool countOk = false;
    const int count = countText.toInt(&countOk);
    // A bad count only warns: no items are read, yet the outcome is still Applied and a
    // kReplacedReply pair is still emptied.
    if (!countOk || count < 0)
        qCWarning(lcTradeEngine) << "column configuration of" << number << "without an item count";

    QStringList titles;
    QStringList ids;
    int withoutId = 0;
    qsizetype pos = 0;
    // The count is an upper limit, and text beyond it is ignored. In "1=A:x2=B:y" with count 2,
    // the first colon is at 3, x is skipped and reading resumes at 5.
    for (int i = 0; countOk && i < count && pos < items.size(); ++i) {
        // "id=title:" and one character, skipped.
        const qsizetype colon = items.indexOf(u':', pos);
        const QStringView item = colon < 0 ? items.sliced(pos) : items.sliced(pos, colon - pos);
        if (colon < 0) {
            pos = items.size();
        } else {
            pos = colon + 1;
            // A character outside the basic plane takes two UTF-16 units, and skipping one would
            // leave half of it in the next id.
            if (pos < items.size())
                pos += (items[pos].isHighSurrogate() && pos + 1 < items.size()) ? 2 : 1;
        }
        // The first "=" splits, so a title may contain "=" but not ":".
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0) {
            // A skipped item still uses up one of the count.
            ++withoutId;
            continue;
        }
        ids.append(item.first(eq).toString());
        titles.append(item.sliced(eq + 1).toString());
    }
    if (withoutId > 0)
        qCWarning(lcTradeEngine) << "column configuration of" << number << ":" << withoutId
                                 << "items without \"=\" skipped";

    const ColumnPair pair = number == kUnfilledReply ? ColumnPair() : columnPair(number);
    if (!pair)
        return ConfigOutcome::NoPair;
    if (number == kReplacedReply) {
        pair.headers->clear();
        pair.fields->clear();
    }
    pair.headers->append(titles);
    pair.fields->append(ids);
    for (const MergedColumns& merge : kMerges) {
        if (merge.reply != number)
            continue;
        const ColumnPair reconfig = reconfigPair(number);
        reconfig.headers->append(titles);
        reconfig.fields->append(ids);
        mergeReconfig(reconfig, merge);
    }
    return ConfigOutcome::Applied;
}
