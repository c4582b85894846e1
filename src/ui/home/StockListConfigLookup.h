#pragma once
// StockListConfigLookup: the answers the quote list screens take from the
// stock-list configuration, a dictionary whose keys are list names ("zdph",
// "dpzs", "zq", "gghq", "ddejc", "jdtj", "whsc", "ggqq_0", "ggqq_1") and
// whose values are arrays of tab entries {"name", "type", "state", "vs"}
// in tab order: the tab titles of a list name, the list id of a tab, the
// tab of a list id and the default list id of a list name or menu type.
//
// A screen keeps its own copy (stockListConfigDic), taken when its view is
// built (DataEngine::getStockListConfigFromFile()), and a configuration
// that arrives later reaches it only when the view is built again. Every
// lookup tolerates a missing configuration, list name or key, a short or
// empty array, null values and wrong types, and answers with its default
// (an empty list, 0 or -1). A "type" held as a text of digits counts by its
// integer value.

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

class StockListConfigLookup {
public:
    StockListConfigLookup() = default;
    explicit StockListConfigLookup(const QVariantMap& config) : stockListConfigDic(config) {}

    QVariantMap stockListConfigDic;

    // One title per entry ("name", or the empty text).
    [[nodiscard]] QStringList loadToolBarArray(const QString& listName) const;
    // The "type" of entry `index`; 0 when there is none.
    [[nodiscard]] int getListTypeByIndexFromStockListConfig(int index, const QString& listName) const;
    // The first entry whose "type" is `listType`; 0 when none is.
    [[nodiscard]] int getIndexFromStockListConfig(int listType, const QString& listName) const;
    // The "type" of the first entry with "state" 1 and a "type"; -1 when none.
    [[nodiscard]] int getDefaultListTypeByListName(const QString& listName) const;
    // The default list id of the menu type's list name; -1 for other menu
    // types.
    [[nodiscard]] int getDefaultListTypeFromStockListConfig(const QVariant& menuType) const;
    // The list name of a menu type (empty for others).
    [[nodiscard]] static QString listNameOfMenuType(int menuType);

    // Whether a configuration document from the information site can
    // replace the configuration held: a dictionary with a non-empty "data"
    // array whose first element maps list names to arrays of entries.
    [[nodiscard]] static bool isUsableDocument(const QVariant& document);

private:
    [[nodiscard]] QVariantList entries(const QString& listName) const;
};
