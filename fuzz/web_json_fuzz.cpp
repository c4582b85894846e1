// libFuzzer target: the JSON documents of the information web site, read as
// the market connection reads them (QJsonDocument, then a QVariant tree),
// into every reader: the engine's stock-list configuration and HK risk
// tips with the quote lists' configuration look-ups, and the forecast
// list, chart and detail views, which then draw. The first byte picks the
// reader, so that each sees the whole document; the views keep their state
// between inputs, as a screen's do between pages.

#include "market/engine/DataEngine.h"
#include "ui/features/ExpectedChartView.h"
#include "ui/features/ExpectedDetailList.h"
#include "ui/features/ExpectedListView.h"
#include "ui/home/StockListConfigLookup.h"

#include "FuzzSupport.h"

#include <QtCore/QJsonDocument>
#include <QtWidgets/QApplication>

namespace {

const QStringList kListNames = {
    QStringLiteral("zdph"),  QStringLiteral("dpzs"), QStringLiteral("zq"),     QStringLiteral("gghq"),
    QStringLiteral("ddejc"), QStringLiteral("jdtj"), QStringLiteral("whsc"), QStringLiteral("ggqq_0"),
    QStringLiteral("ggqq_1"),
};

void lookUp(const QVariantMap& config)
{
    const StockListConfigLookup lookup(config);
    for (const QString& name : kListNames) {
        const QStringList titles = lookup.loadToolBarArray(name);
        for (int i = -1; i <= titles.size(); ++i) {
            const int type = lookup.getListTypeByIndexFromStockListConfig(i, name);
            Q_UNUSED(lookup.getIndexFromStockListConfig(type, name));
        }
        Q_UNUSED(lookup.getDefaultListTypeByListName(name));
    }
    for (int menuType = 1000; menuType <= 1030; ++menuType)
        Q_UNUSED(lookup.getDefaultListTypeFromStockListConfig(menuType));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QApplication>("web_json_fuzz");
    if (size < 1)
        return 0;
    static DataEngine* engine = DataEngine::Instance();
    static ExpectedListView* list = new ExpectedListView(RectF(0, 0, 320, 400), nullptr);
    static ExpectedChartView* chart = new ExpectedChartView(RectF(0, 0, 320, 200), nullptr);
    static ExpectedDetailList* detail = new ExpectedDetailList(RectF(0, 0, 320, 300), nullptr);

    QJsonParseError status{};
    const QJsonDocument parsed = QJsonDocument::fromJson(fuzzsupport::bytes(data + 1, size - 1).toByteArray(), &status);
    if (status.error != QJsonParseError::NoError)
        return 0;
    const QVariant document = parsed.toVariant();
    switch (data[0] % 5) {
    case 0:
        engine->parseStockListConfigJSonData(document);
        lookUp(engine->stocklistConfigDic.value_or(QVariantMap()));
        if (StockListConfigLookup::isUsableDocument(document))
            lookUp(document.toMap().value(QStringLiteral("data")).toList().value(0).toMap());
        break;
    case 1:
        engine->parseHKRiskTipsConfigJSonData(document);
        break;
    case 2:
        if (list->takeListReply(document)) {
            list->buildListHeader();
            Q_UNUSED(list->nextPageURL());
            Q_UNUSED(list->upPageURL());
        }
        Q_UNUSED(list->renderToImage());
        break;
    case 3:
        chart->setChartDocument(document);
        Q_UNUSED(chart->renderToImage());
        break;
    default:
        Q_UNUSED(detail->takeDetailReply(document));
        Q_UNUSED(detail->renderToImage());
        break;
    }
    return 0;
}
