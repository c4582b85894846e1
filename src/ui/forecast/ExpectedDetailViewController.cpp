/*
 * Fetches two JSON documents for one stock and spreads them over three stacked views. RefreshData
 * builds an address per document from m_code and sends both requests; the answers come back
 * separately to responseHttpData, which tells them apart by request number. There the table
 * document sets the rating and the grid, and the chart document sets the legends and series. An
 * answer is of use only once the views exist, so loadSelfView has to run first; a null m_levelView
 * stands for all three views missing.
 */
#include "ui/forecast/ExpectedDetailViewController.h"

#include "market/net/NetDataComm.h"
#include "platform/ui/Screen.h"
#include "ui/features/ExpectedChartView.h"
#include "ui/features/ExpectedDetailList.h"
#include "ui/features/ExpectedLevelView.h"
#include "ui/forecast/ForecastScreens.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/Palette.h"

namespace {

// The three heights add up to kHeight (82 + 150 + 180 = 412), the height given to the root view,
// so a change to one needs a matching change there.
constexpr qreal kLevelHeight = 82;
constexpr qreal kChartHeight = 150;
constexpr qreal kListHeight = 180;

} // namespace

ExpectedDetailViewController::ExpectedDetailViewController() = default;

ExpectedDetailViewController::~ExpectedDetailViewController() = default;

void ExpectedDetailViewController::loadSelfView()
{
    const qreal w = Screen::main().applicationFrame().width();
    View* root = view();
    root->setFrame(RectF(0, 0, w, kHeight));
    root->setBackgroundColor(palette::kScreenBackground);
    m_levelView = new ExpectedLevelView(RectF(0, 0, w, kLevelHeight));
    root->addSubview(m_levelView);
    m_expectedChart = new ExpectedChartView(RectF(0, kLevelHeight, w, kChartHeight), this);
    root->addSubview(m_expectedChart);
    m_expectedList = new ExpectedDetailList(RectF(0, kLevelHeight + kChartHeight, w, kListHeight), this);
    root->addSubview(m_expectedList);
}

// The stock's folder is cut from the code by position: "SH600000" gives the segments "SH", "00"
// and "600000", followed by the file name. The address is rebuilt from m_code on each call, which
// lets responseHttpData compare an answer with the stock that is current at that moment.
QUrl ExpectedDetailViewController::documentURL(const QString& file) const
{
    if (m_code.size() < 6)
        return QUrl();
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                 {QStringLiteral("wap"), QStringLiteral("data"), QStringLiteral("ipad"),
                                  QStringLiteral("stock"), m_code.left(2), m_code.mid(6), m_code.mid(2), file});
}

QUrl ExpectedDetailViewController::getChartReqURL() const
{
    return documentURL(QStringLiteral("mgsy.json"));
}

QUrl ExpectedDetailViewController::getListReqURL() const
{
    return documentURL(QStringLiteral("detail.json"));
}

void ExpectedDetailViewController::RefreshData()
{
    loadChartJSon();
    loadListJSon();
}

void ExpectedDetailViewController::loadChartJSon()
{
    const QUrl url = getChartReqURL();
    if (url.isValid())
        NetDataComm::Instance()->requestJSONData(this, kChartReq, url.toString(QUrl::FullyEncoded), 1, 0);
}

void ExpectedDetailViewController::loadListJSon()
{
    const QUrl url = getListReqURL();
    if (url.isValid())
        NetDataComm::Instance()->requestJSONData(this, kListReq, url.toString(QUrl::FullyEncoded), 1, 0);
}

void ExpectedDetailViewController::clearViewsData()
{
    // One check is enough, since loadSelfView creates the three views together.
    if (!m_levelView)
        return;
    m_levelView->setLevel(-1);
    m_expectedList->clearViewData();
    m_expectedList->reloadContents();
    m_expectedChart->clearViewData();
}

void ExpectedDetailViewController::responseHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                                                    int reqDataType, const QString& url)
{
    Q_UNUSED(reqDataType);
    if (object != this || !m_levelView)
        return;
    if (reqType == kListReq) {
        // setCode may have run while the request was under way, and the address then differs from
        // the one for the new code. The string has to be encoded just as in loadListJSon, or good
        // answers would be dropped too.
        if (url != getListReqURL().toString(QUrl::FullyEncoded))
            return;
        // Only a list that starts with a map reaches the grid. Any other document leaves the
        // rating as it was, though the grid is still reloaded below.
        const QVariantList doc = jsonData.typeId() == QMetaType::QVariantList ? jsonData.toList() : QVariantList();
        if (!doc.isEmpty() && doc.first().typeId() == QMetaType::QVariantMap) {
            // A document without a rating shows "无", not the lowest step.
            m_bqGrade = m_expectedList->takeDetailReply(jsonData);
            m_levelView->setLevel(m_bqGrade);
        }
        reloadListTitle();
    } else if (reqType == kChartReq) {
        if (url != getChartReqURL().toString(QUrl::FullyEncoded))
            return;
        if (jsonData.typeId() != QMetaType::QVariantMap) {
            reloadChart();
            return;
        }
        const QVariantMap doc = jsonData.toMap();
        const QVariant description = doc.value(QStringLiteral("description"));
        if (description.typeId() == QMetaType::QVariantList && !description.toList().isEmpty()
            && description.toList().first().typeId() == QMetaType::QVariantMap) {
            const QVariantMap legend = description.toList().first().toMap();
            // A missing or null legend entry is passed on as nullopt, so unlike a missing series
            // it still reaches its setter.
            const auto text = [&legend](const char* key) -> std::optional<QString> {
                const QVariant v = legend.value(QLatin1String(key));
                if (!v.isValid() || v.isNull())
                    return std::nullopt;
                return v.toString();
            };
            m_expectedChart->setMgsy2012Str(text("mgsy2012"));
            m_expectedChart->setMgsy2013Str(text("mgsy2013"));
            m_expectedChart->setStockpriceStr(text("stockprice"));
        }
        // A series that is missing or of another type keeps the one shown.
        const auto series = [&doc](const char* key) -> std::optional<QVariantList> {
            const QVariant v = doc.value(QLatin1String(key));
            if (v.typeId() != QMetaType::QVariantList)
                return std::nullopt;
            return v.toList();
        };
        if (auto s = series("mgsy2012"))
            m_expectedChart->setMgsy2012Ary(s);
        if (auto s = series("mgsy2013"))
            m_expectedChart->setMgsy2013Ary(s);
        if (auto s = series("stockprice"))
            m_expectedChart->setStockpriceAry(s);
        reloadChart();
    }
}

void ExpectedDetailViewController::reloadListTitle()
{
    reloadForecastGrid(m_expectedList);
}

void ExpectedDetailViewController::reloadChart()
{
    // The value range is worked out again before the redraw is requested; when the chart reports
    // no need for an update, neither happens.
    if (m_expectedChart && m_expectedChart->isNeedUpate()) {
        m_expectedChart->getMgsyPriceMaxMin();
        m_expectedChart->setNeedsDisplay();
    }
}
