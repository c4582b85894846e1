#pragma once
// ExpectedDetailViewController: the consensus forecast of one stock, as the
// Level-2 page shows it in its "盈利预期" tab: the rating bar, the chart of
// the current- and next-year earnings-per-share forecasts against the price,
// and the table of consensus figures. Two documents of the information web
// site feed it, "mgsy.json" (the chart, request 10000) and "detail.json"
// (the table and rating, 10001). The page drives it (setCode, clearViewsData,
// RefreshData); nothing pushes it. An answer for a code that is no longer
// current is dropped. Main thread only.
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QUrl>

class ExpectedChartView;
class ExpectedDetailList;
class ExpectedLevelView;

class ExpectedDetailViewController : public ViewBaseController {
public:
    static constexpr int kChartReq = 10000;
    static constexpr int kListReq = 10001;
    static constexpr qreal kHeight = 412;

    ExpectedDetailViewController();
    ~ExpectedDetailViewController() override;

    [[nodiscard]] QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    void loadSelfView() override;
    void clearViewsData() override;
    void RefreshData();
    void loadChartJSon();
    void loadListJSon();
    // The documents of the current code (invalid for a code shorter than six
    // characters or without a configured site).
    [[nodiscard]] QUrl getChartReqURL() const;
    [[nodiscard]] QUrl getListReqURL() const;

    void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType,
                          const QString& url) override;
    void reloadListTitle();
    void reloadChart();

    [[nodiscard]] ExpectedLevelView* levelView() const { return m_levelView; }
    [[nodiscard]] ExpectedChartView* expectedChart() const { return m_expectedChart; }
    [[nodiscard]] ExpectedDetailList* expectedList() const { return m_expectedList; }
    [[nodiscard]] int bqGrade() const { return m_bqGrade; }

private:
    [[nodiscard]] QUrl documentURL(const QString& file) const;

    QString m_code;
    QString m_name;
    ExpectedLevelView* m_levelView = nullptr;
    ExpectedChartView* m_expectedChart = nullptr;
    ExpectedDetailList* m_expectedList = nullptr;
    int m_bqGrade = -1;
};
