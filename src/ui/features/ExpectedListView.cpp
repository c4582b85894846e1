/*
 * Turns a JSON page of stock forecasts into grid rows and lets the user page through them by
 * addresses the server supplies. takeListReply stores the years, the measure name, the paging
 * object and both page addresses, and builds the rows; the header builder and the paging hooks
 * later read those members. It neither rebuilds the header nor reloads the grid, so its caller has
 * to do both afterwards. Paging moves m_pos and then asks the delegate, or springs the grid back
 * when the move is refused.
 */
#include "ui/features/ExpectedListView.h"

#include "platform/RunLoop.h"
#include "ui/lists/ListCells.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "util/JSONFormatFunc.h"

namespace {

const QColor kExpectedNameColor = palette::kForecastName;

// Port of a URL, with its scheme's default when it names none.
int expectedPortOf(const QUrl& url)
{
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

} // namespace

ExpectedListView::ExpectedListView(const RectF& frame, ViewBaseController* controller)
    : QuoteGridList(frame, controller)
{
    setIsTitleTwoline(true);
    setDynamicColoum(true);
    // The years and the measure name are still empty here, so a header built now has blank
    // captions for them.
    initListHeader();
}

QColor ExpectedListView::valueColor(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Text that does not parse as a whole, such as "12%", gets the same neutral colour as a zero.
    if (!ok || v == 0)
        return palette::kFlat;
    return v > 0 ? palette::kRise : palette::kFall;
}

bool ExpectedListView::takeListReply(const QVariant& reply)
{
    if (reply.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap doc = reply.toMap();
    const auto text = [&doc](const char* key) { return JSONFormatFunc::strValueForKey(QLatin1String(key), doc); };
    m_rows.clear();
    m_forecastYear = text("forecastYear");
    m_forecastNextYear = text("forecastNextYear");
    m_stockbd = text("stockbd");
    m_nextPage = text("nextPage");
    m_upPage = text("upPage");
    m_listInfoDic = JSONFormatFunc::dictionaryValueForKey(QStringLiteral("docmap"), doc).value_or(QVariantMap());
    // Read from the docmap object stored just above, so these two steps must stay in this order.
    m_stockcount = JSONFormatFunc::numberValueForKey(QStringLiteral("allcount"), m_listInfoDic).toInt();
    const QVariant list = doc.value(QStringLiteral("stockList"));
    const QVariantList entries = list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList();
    // The order matches columns 1 to 5 of loadExpectedListHeader: cell c + 1 takes kCells[c], so
    // stockbd lands in column 2. Inside an entry stockbd is the value; at the top level of the
    // reply it is that column's name.
    static const char* const kCells[] = {"mgsyprice", "stockbd", "mgsypricenext", "stocknextbd", "forecastcount"};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = entries.at(i).toMap();
        auto row = std::make_shared<ITEM_ROW>(6);
        row->code = JSONFormatFunc::strValueForKey(QStringLiteral("stockcode"), entry);
        row->name = JSONFormatFunc::strValueForKey(QStringLiteral("stockname"), entry);
        row->stk_type = 1;
        // This is the entry's index in the reply, so a skipped entry leaves a gap and rowId can
        // run ahead of the row's position in m_rows.
        row->rowId = int(i);
        ITEM* name = row->item(0);
        name->m_title = row->name;
        name->m_cr = kExpectedNameColor;
        // Drops the first two characters, so SH600000 shows as 600000; a code of two characters or
        // fewer gets no subtitle.
        name->m_subTitle = row->code.size() > 2 ? row->code.mid(2) : QString();
        name->m_subCr = palette::kCellText;
        name->itemAlign = 0;
        for (int c = 0; c < 5; ++c) {
            ITEM* cell = row->item(c + 1);
            cell->m_title = JSONFormatFunc::strValueForKey(QLatin1String(kCells[c]), entry);
            cell->m_cr = valueColor(cell->m_title);
            cell->itemAlign = 1;
        }
        m_rows.append(row);
    }
    return true;
}

QUrl ExpectedListView::pageURL(const QString& address, const QUrl& site)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || !site.isValid() || site.host().isEmpty())
        return QUrl();
    const QUrl given(trimmed, QUrl::StrictMode);
    if (!given.isValid())
        return QUrl();
    // Resolved before the checks, because an address like //other/page counts as relative and yet
    // names another host; the comparison below then refuses it.
    const QUrl url = given.isRelative() ? site.resolved(given) : given;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || !url.userInfo().isEmpty())
        return QUrl();
    // Default ports are filled in first, so without explicit ports an https address is refused on
    // an http site: 443 against 80.
    if (url.host().compare(site.host(), Qt::CaseInsensitive) != 0 || expectedPortOf(url) != expectedPortOf(site))
        return QUrl();
    return url;
}

void ExpectedListView::buildListHeader()
{
    loadExpectedListHeader();
}

void ExpectedListView::loadExpectedListHeader()
{
    const int fw = UtilView::GetSysFontWidth(fontsize());
    m_Fields.clear();
    m_TitleArry.clear();
    m_TitleArry.append(QList<FieldPtr>());
    m_TitleArry.append(QList<FieldPtr>());
    // Each field joins the flat column list; group 1 or 2 also puts the same object under that
    // year's half of the title, and group 0 stays out of both.
    const auto add = [this](const QString& title, const QString& caption, int width, int group) {
        FieldPtr field = listcells::makeField(title, width, -1, m_Fields.isEmpty() ? 0 : 2);
        field->m_category = caption;
        m_Fields.append(field);
        if (group > 0)
            m_TitleArry[group - 1].append(field);
    };
    add(QStringLiteral("沪深A股"), QString(), 6 * fw + 5, 0);
    add(QStringLiteral("每股收益(EPS)"), m_forecastYear, 8 * fw, 1);
    add(QStringLiteral("%1↓").arg(m_stockbd), m_forecastYear, 7 * fw, 1);
    add(QStringLiteral("每股收益(EPS)"), m_forecastNextYear, 8 * fw, 2);
    add(m_stockbd, m_forecastNextYear, 7 * fw, 2);
    add(QStringLiteral("一月预测次数"), QString(), 8 * fw, 0);
}

int ExpectedListView::getCanShowRowCount() const
{
    return JSONFormatFunc::numberValueForKey(QStringLiteral("pagesize"), m_listInfoDic).toInt();
}

// The position moves only to a page that exists (position + page below the
// total) and only when its address may be followed; otherwise the pull
// springs back and nothing is asked for.
void ExpectedListView::pageUp()
{
    const int page = getCanShowRowCount();
    // At position 20 with pages of 20 the list moves to 0; at position 10 it would land below zero
    // and springs back instead.
    if (page > 0 && m_pos - page >= 0 && m_delegate && upPageURL().isValid()) {
        m_pos -= page;
        m_delegate->reqExpectedData(false);
        return;
    }
    springBack();
}

void ExpectedListView::pageDown()
{
    const int page = getCanShowRowCount();
    // With 45 stocks and pages of 20, position 20 may move to 40, but 40 may not move to 60. The
    // position changes before the delegate is called, so the request is made with the new one in
    // place.
    if (page > 0 && m_pos + page < m_stockcount && m_delegate && nextPageURL().isValid()) {
        m_pos += page;
        m_delegate->reqExpectedData(true);
        return;
    }
    springBack();
}

void ExpectedListView::springBack()
{
    reloadTableDataOnMainThreadAfterDelay(0.2);
}

QString ExpectedListView::getTitle() const
{
    return getTitleNameStr();
}

void ExpectedListView::reloadTableDataOnMainThreadAfterDelay(double seconds)
{
    runAfterDelay(seconds, [this] { endPageTurnWithoutRequest(); }, this);
}
