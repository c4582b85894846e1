#pragma once
// Helpers of the detail screen tests: the manager with a fake root and the
// detail screens registered, a recording information page, a security made
// current with its records, and the screenshot of the screen.

#include "../home/HomeTestSupport.h"

#include "market/model/KLineItem.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "platform/Clock.h"
#include "platform/ui/Screen.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailScreens.h"
#include "ui/detail/StkDetailInfoViewController.h"

#include <algorithm>
#include <cmath>

namespace detailtest {

// The information page: remembers what it was asked to load.
class RecordingInfoPage : public DetailInfoPage {
public:
    RecordingInfoPage() : m_view(new View()) { m_view->setBackgroundColor(QColor(20, 20, 60)); }
    ~RecordingInfoPage() override
    {
        if (m_view && !m_view->superview())
            delete m_view.data();
    }
    View* pageView() override { return m_view.data(); }
    void setCurFrame(const RectF& frame) override { m_view->setFrame(frame); }
    void loadUrl(const QUrl& url) override { loaded() << url; }
    void reset() override { ++resets(); }
    static QList<QUrl>& loaded()
    {
        static QList<QUrl> urls;
        return urls;
    }
    static int& resets()
    {
        static int n = 0;
        return n;
    }

private:
    QPointer<View> m_view;
};

struct Security {
    QString code;
    QString name;
    int type = 1;
    int curType = 4;
};

// A stock from the market peer's lists.
inline const Security kStock{QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 4};

class DetailTest : public hometest::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        RecordingInfoPage::loaded().clear();
        registerFake(QnvViewControllerMgr::kHomeScreen, QStringLiteral("home"));
        registerFake(QnvViewControllerMgr::kBrowserScreen, QStringLiteral("browser"));
        registerDetailScreens();
        DetailBrowser::setInfoPageFactory([] { return std::make_unique<RecordingInfoPage>(); });
    }
    void TearDown() override
    {
        HomeTest::TearDown();
        DetailBrowser::setInfoPageFactory({});
    }
    StkDetailInfoViewController* detail() const
    {
        return dynamic_cast<StkDetailInfoViewController*>(
            QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kDetailScreen));
    }
    // Makes the security current (as a list does) and opens the screen.
    StkDetailInfoViewController* open(const Security& s)
    {
        if (!navigation())
            show();
        DataEngine* e = engine();
        e->stk_code = s.code;
        e->stk_name = s.name;
        e->stk_type = s.type;
        e->stk_curType = s.curType;
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kDetailScreen, QVariant());
        uitest::drain();
        return detail();
    }
    // Records of the current security: static (with the previous close) and
    // dynamic (with the last price).
    void hold(int lastclose, int newprice, int market = 1)
    {
        DataEngine* e = engine();
        auto st = std::make_unique<SecurityStatic>();
        st->code = e->stk_code;
        st->name = e->stk_name;
        st->type = e->stk_type;
        st->market = market;
        st->lastclose = lastclose;
        e->securitystaticlist = std::move(st);
        auto dy = std::make_unique<SecurityDynamic>();
        dy->newprice = newprice;
        e->securitydynamiclist = std::move(dy);
    }
    void holdMinutes(int pos)
    {
        auto m = std::make_unique<SecurityMinVal>();
        m->pos = pos;
        m->minvallist.append(SecurityMinValItem());
        engine()->securityminvallist = std::move(m);
    }
    // `count` day bars of a gentle wave, with their indicators, as the
    // K-line answer leaves them.
    void holdDayBars(int count)
    {
        QList<KLineItem> bars;
        for (int i = 0; i < count; ++i) {
            KLineItem bar;
            bar.ktype = 7;
            bar.date = 20230102 + i;
            bar.close = 1000 + int(80 * std::sin(i / 7.0));
            bar.open = bar.close - 10 + (i % 3) * 10;
            bar.high = std::max(bar.open, bar.close) + 8;
            bar.low = std::min(bar.open, bar.close) - 8;
            bar.vol = 100000 + 1000 * (i % 17);
            bars.append(bar);
        }
        linkKLines(bars);
        DataEngine* e = engine();
        e->stk_kline = std::move(bars);
        e->kline_type = 7;
        e->_calcKTech(7);
    }
    static QImage grabScreen()
    {
        uitest::drain();
        return Screen::main().hostWidget()->grab().toImage();
    }
};

// The detail tests that set the wall clock themselves.
class ClockedDetailTest : public DetailTest {
protected:
    void TearDown() override
    {
        clock.reset();
        DetailTest::TearDown();
    }
    // A wall clock inside (or outside) the trading hours: Beijing time.
    void at(int hour, int minute)
    {
        if (!clock)
            clock = std::make_unique<FakeClock>();
        clock->setCurrentDateTime(qnvtest::beijingTime(QDate(2014, 3, 3), QTime(hour, minute)));
    }
    std::unique_ptr<FakeClock> clock;
};

} // namespace detailtest
