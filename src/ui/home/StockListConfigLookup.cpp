/*
 * Answers tab questions from the configuration dictionary by scanning the entry array of one list
 * name. The lookups go through entries(), which turns a missing or mistyped value into an empty
 * list, and those that need a number read it through intKey(), so bad data ends in a default
 * instead of a failure. A menu type is first mapped to a list name and then takes the same path.
 * isUsableDocument() stands apart: it checks the shape of a whole document before that document is
 * taken over.
 */
#include "ui/home/StockListConfigLookup.h"

namespace {

bool isPresent(const QVariant& value)
{
    // Both tests are needed: a variant holding nullptr is valid and yet null.
    return value.isValid() && !value.isNull();
}

bool isList(const QVariant& value)
{
    // Compares the exact type, so a value that could merely be converted, such as a QStringList,
    // does not count as a list.
    return value.metaType().id() == QMetaType::QVariantList;
}

bool isMap(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QVariantMap;
}

// An entry's integer key; nullopt when absent or not a number.
std::optional<int> intKey(const QVariant& entry, const QString& key)
{
    if (!isMap(entry))
        return std::nullopt;
    const QVariant value = entry.toMap().value(key);
    if (!isPresent(value))
        return std::nullopt;
    // toInt() also returns 0 on failure, so ok is what separates a real 0 from unreadable text:
    // "12" gives 12, "abc" gives nullopt.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kState = QStringLiteral("state");

} // namespace

QVariantList StockListConfigLookup::entries(const QString& listName) const
{
    const QVariant value = stockListConfigDic.value(listName);
    return isList(value) ? value.toList() : QVariantList();
}

QStringList StockListConfigLookup::loadToolBarArray(const QString& listName) const
{
    QStringList titles;
    for (const QVariant& entry : entries(listName)) {
        const QVariant name = isMap(entry) ? entry.toMap().value(kName) : QVariant();
        // An entry without a name still adds a title, which keeps title positions equal to the
        // entry indexes that getListTypeByIndexFromStockListConfig() takes.
        titles.append(isPresent(name) ? name.toString() : QString(QStringLiteral("")));
    }
    return titles;
}

int StockListConfigLookup::getListTypeByIndexFromStockListConfig(int index, const QString& listName) const
{
    const QVariantList list = entries(listName);
    if (index < 0 || index >= list.size())
        return 0;
    return intKey(list.at(index), kType).value_or(0);
}

int StockListConfigLookup::getIndexFromStockListConfig(int listType, const QString& listName) const
{
    const QVariantList list = entries(listName);
    for (int i = 0; i < list.size(); ++i) {
        // An empty optional never equals a number, so an entry without a type is not matched even
        // when listType is 0. With types 5, none, 7, asking for 7 returns 2. A result of 0 can
        // mean the first tab or no match.
        if (intKey(list.at(i), kType) == listType)
            return i;
    }
    return 0;
}

int StockListConfigLookup::getDefaultListTypeByListName(const QString& listName) const
{
    for (const QVariant& entry : entries(listName)) {
        const std::optional<int> type = intKey(entry, kType);
        // An entry with state 1 but no readable type is passed over and the search goes on to the
        // next one.
        if (intKey(entry, kState) == 1 && type)
            return *type;
    }
    return -1;
}

QString StockListConfigLookup::listNameOfMenuType(int menuType)
{
    switch (menuType) {
    case 1001:
        return QStringLiteral("zdph");
    case 1003:
        return QStringLiteral("dpzs");
    case 1004:
        return QStringLiteral("zq");
    case 1008:
        return QStringLiteral("gghq");
    case 1009:
        return QStringLiteral("ddejc");
    case 1010:
        return QStringLiteral("jdtj");
    case 1011:
        return QStringLiteral("whsc");
    case 10018:
        return QStringLiteral("ggqq_1");
    default:
        return QString();
    }
}

int StockListConfigLookup::getDefaultListTypeFromStockListConfig(const QVariant& menuType) const
{
    return getDefaultListTypeByListName(listNameOfMenuType(menuType.toInt()));
}

bool StockListConfigLookup::isUsableDocument(const QVariant& document)
{
    if (!isMap(document))
        return false;
    const QVariant data = document.toMap().value(QStringLiteral("data"));
    // The emptiness test must come before first(), which requires a non-empty list.
    if (!isList(data) || data.toList().isEmpty() || !isMap(data.toList().first()))
        return false;
    const QVariantMap lists = data.toList().first().toMap();
    if (lists.isEmpty())
        return false;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        // One value that is not a list rejects the whole document. An empty list passes, and the
        // keys inside the entries are not checked, because the lookups cope with missing ones.
        if (!isList(it.value()))
            return false;
        for (const QVariant& entry : it.value().toList()) {
            if (!isMap(entry))
                return false;
        }
    }
    return true;
}
