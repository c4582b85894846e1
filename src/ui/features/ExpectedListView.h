#pragma once
// ExpectedListView: the consensus-forecast list ("盈利预期"): one row per
// stock with its name and code, the consensus earnings per share and a
// second measure for the forecast year and the next year, and the number of
// forecasts in the last month. Pages come from the information web server
// as JSON; each page names the addresses of the next and the previous page.
//
// The owning screen fetches a page and hands it over (takeListReply), then
// rebuilds the header and reloads. When the user pages, the list moves its
// position and asks its delegate for the page (reqExpectedData). A page is
// only asked for when its address is usable (pageURL): http(s) on the
// information site, or relative to it; otherwise, and when the position
// cannot move, the pull springs back after 0.2 s without a request.
// Main thread only.
#include "ui/lists/QuoteGridList.h"

#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

// Adopted by the forecast list screen.
class ExpectedListOperation {
public:
    virtual ~ExpectedListOperation() = default;
    // true: the next page (nextPageURL()); false: the previous one.
    virtual void reqExpectedData(bool next) = 0;
};

class ExpectedListView : public QuoteGridList {
public:
    ExpectedListView(const RectF& frame, ViewBaseController* controller);

    // ----- the reply ---------------------------------------------------------
    // Takes a list page (a dictionary; anything else leaves the list as it
    // was and answers false): rows emptied; the years, the measure's name,
    // both page addresses and the paging object copied; the total from
    // "allcount"; one row per "stockList" entry that is a dictionary.
    bool takeListReply(const QVariant& reply);

    // The address of a page as the list may follow it: an absolute http(s)
    // address on the site's host and port, or a path relative to the site;
    // an invalid URL for anything else (empty, another host or scheme, user
    // information).
    [[nodiscard]] static QUrl pageURL(const QString& address, const QUrl& site);
    // The information site the page addresses are checked against.
    void setInfoSite(const QUrl& site) { m_infoSite = site; }
    [[nodiscard]] QUrl infoSite() const { return m_infoSite; }
    [[nodiscard]] QUrl nextPageURL() const { return pageURL(m_nextPage, m_infoSite); }
    [[nodiscard]] QUrl upPageURL() const { return pageURL(m_upPage, m_infoSite); }

    // ----- grid hooks ---------------------------------------------------------
    void buildListHeader() override;
    void loadExpectedListHeader();
    // "pagesize" of the paging object, 0 without one.
    [[nodiscard]] int getCanShowRowCount() const override;
    void pageUp() override;
    void pageDown() override;
    [[nodiscard]] QString getTitle() const override;
    // reloadContents after the delay, on the main thread.
    void reloadTableDataOnMainThreadAfterDelay(double seconds);

    // ----- fields -------------------------------------------------------------
    void setDelegate(ExpectedListOperation* delegate) { m_delegate = delegate; }
    [[nodiscard]] ExpectedListOperation* delegate() const { return m_delegate; }
    [[nodiscard]] QString forecastYear() const { return m_forecastYear; }
    void setForecastYear(const QString& year) { m_forecastYear = year; }
    [[nodiscard]] QString forecastNextYear() const { return m_forecastNextYear; }
    void setForecastNextYear(const QString& year) { m_forecastNextYear = year; }
    [[nodiscard]] QString stockbd() const { return m_stockbd; }
    void setStockbd(const QString& name) { m_stockbd = name; }
    [[nodiscard]] QString nextPage() const { return m_nextPage; }
    void setNextPage(const QString& address) { m_nextPage = address; }
    [[nodiscard]] QString upPage() const { return m_upPage; }
    void setUpPage(const QString& address) { m_upPage = address; }
    [[nodiscard]] QVariantMap listInfoDic() const { return m_listInfoDic; }
    void setListInfoDic(const QVariantMap& info) { m_listInfoDic = info; }
    int periodType = 0;

    // Red above 0, green below, white for 0 and for a text that is not a
    // number.
    [[nodiscard]] static QColor valueColor(const QString& text);

private:
    void springBack();

    ExpectedListOperation* m_delegate = nullptr;
    QString m_forecastYear;
    QString m_forecastNextYear;
    QString m_stockbd;
    QString m_nextPage;
    QString m_upPage;
    QVariantMap m_listInfoDic;
    QUrl m_infoSite;
};
