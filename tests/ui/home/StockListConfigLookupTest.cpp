// The stock-list configuration lookups of the quote list screens and the
// check of a configuration document before it replaces the one held.

#include "ui/home/StockListConfigLookup.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>

namespace {

// Feeds small JSON texts to StockListConfigLookup and compares its answers for tab titles, list
// ids, tab positions and default lists, then what isUsableDocument accepts. The lookups take a map
// from list name to entries, while the document check takes a whole document, in which that map
// sits inside the data array. Text that does not parse gives an invalid QVariant, and so an empty
// map.
QVariant json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).toVariant();
}

StockListConfigLookup lookupOf(const char* text)
{
    return StockListConfigLookup(json(text).toMap());
}

// Each list covers its own kind of input. In zdph the first state 1 is on the second entry, so the
// default is not simply the first; dpzs has types as a number, as digits and absent; zq is empty
// and gghq is no list; whsc puts a state-1 entry without a type before the one that counts, whose
// state is a string.
const char* const kConfig = R"({
  "zdph": [{"name": "沪深A股", "type": 0, "state": 0, "vs": 1},
           {"name": "上证A股", "type": 1, "state": 1, "vs": 1},
           {"name": "深证A股", "type": 2, "state": 1, "vs": 1}],
  "dpzs": [{"type": 101}, {"name": null, "type": "102"}, {}],
  "zq": [],
  "gghq": "not a list",
  "whsc": [{"name": "外汇", "state": 1}, {"name": "美元", "type": 104, "state": "1"}]
})";

TEST(StockListConfigLookupTest, TabTitlesHaveOneEntryPerTab)
{
    const StockListConfigLookup config = lookupOf(kConfig);
    EXPECT_EQ(config.loadToolBarArray(QStringLiteral("zdph")),
              (QStringList{QStringLiteral("沪深A股"), QStringLiteral("上证A股"), QStringLiteral("深证A股")}));
    // Missing and null names give empty titles, one per entry.
    EXPECT_EQ(config.loadToolBarArray(QStringLiteral("dpzs")), (QStringList{QString(), QString(), QString()}));
    for (const char* name : {"zq", "gghq", "nope", ""})
        EXPECT_TRUE(config.loadToolBarArray(QString::fromLatin1(name)).isEmpty()) << name;
    EXPECT_TRUE(StockListConfigLookup().loadToolBarArray(QStringLiteral("zdph")).isEmpty());
}

TEST(StockListConfigLookupTest, ListIdsTabsAndDefaults)
{
    const StockListConfigLookup config = lookupOf(kConfig);
    const QString zdph = QStringLiteral("zdph");
    const QString dpzs = QStringLiteral("dpzs");
    const QString whsc = QStringLiteral("whsc");
    struct Case {
        const char* what;
        int got;
        int want;
    };
    // A failed lookup gives 0 for a list id or a tab but -1 for a default. As 0 is also the real
    // id of the first zdph entry, only -1 can say that there is no default. Menu types 1001 and
    // 1011 give 1 and 104, the same defaults as zdph and whsc.
    const Case cases[] = {
        {"list id of tab 1", config.getListTypeByIndexFromStockListConfig(1, zdph), 1},
        {"a type held as digits", config.getListTypeByIndexFromStockListConfig(1, dpzs), 102},
        {"an entry without a type", config.getListTypeByIndexFromStockListConfig(2, dpzs), 0},
        {"a tab past the entries", config.getListTypeByIndexFromStockListConfig(3, zdph), 0},
        {"a negative tab", config.getListTypeByIndexFromStockListConfig(-1, zdph), 0},
        {"tab of list id 2", config.getIndexFromStockListConfig(2, zdph), 2},
        {"tab of a list id no entry has", config.getIndexFromStockListConfig(99, zdph), 0},
        {"tab in an unknown list", config.getIndexFromStockListConfig(1, QStringLiteral("nope")), 0},
        {"the first state-1 entry is the default", config.getDefaultListTypeByListName(zdph), 1},
        {"a state-1 entry without a type is skipped", config.getDefaultListTypeByListName(whsc), 104},
        {"no state-1 entry", config.getDefaultListTypeByListName(dpzs), -1},
        {"an empty list", config.getDefaultListTypeByListName(QStringLiteral("zq")), -1},
        {"menu type 1001", config.getDefaultListTypeFromStockListConfig(QVariant(1001)), 1},
        {"menu type 1011", config.getDefaultListTypeFromStockListConfig(QVariant(1011)), 104},
        {"a menu type without a list name", config.getDefaultListTypeFromStockListConfig(QVariant(1025)), -1},
        {"no configuration", StockListConfigLookup().getDefaultListTypeByListName(zdph), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(StockListConfigLookupTest, OnlyAUsableDocumentMayReplaceTheConfiguration)
{
    struct Case {
        const char* document;
        bool usable;
    };
    // The header is optional and a list may be empty, but data must be a non-empty array with an
    // object of lists in it, and list entries must be objects. So [{}] fails for naming no list,
    // and [1, 2] for holding plain numbers.
    const Case cases[] = {
        {R"({"header": [{"ver": 2}], "data": [{"zdph": [{"name": "A", "type": 0}]}]})", true},
        {R"({"data": [{"zdph": []}]})", true},
        {R"([{"data": [{"zdph": []}]}])", false},
        {R"({"header": [{"ver": 2}]})", false},
        {R"({"data": []})", false},
        {R"({"data": [{}]})", false},
        {R"({"data": {"zdph": []}})", false},
        {R"({"data": ["zdph"]})", false},
        {R"({"data": [{"zdph": "A"}]})", false},
        {R"({"data": [{"zdph": [1, 2]}]})", false},
        {R"("text")", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockListConfigLookup::isUsableDocument(json(c.document)), c.usable) << c.document;
}

} // namespace
