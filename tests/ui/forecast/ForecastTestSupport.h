#pragma once
// Helpers of the forecast screens' tests: the home tests' fixture with the
// information web peer as the information site, the JSON requests the
// screens hand the connection (number and path, in order), and waiting for
// the peer's answers.

#include "market/net/NetDataComm.h"
#include "market/net/RequestData.h"
#include "peers/PeerProcess.h"

#include "../home/HomeTestSupport.h"
#include "TestSupport.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace forecasttest {

using hometest::saveScreenshot;

struct SentRequest {
    int reqId;
    QString path;
    bool operator==(const SentRequest&) const = default;
};

inline void PrintTo(const SentRequest& r, std::ostream* os)
{
    *os << r.reqId << ' ' << r.path.toStdString();
}

class ForecastTest : public hometest::HomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        site = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(web.port(QStringLiteral("http"))));
        qputenv("QNV_NEWS_SITE", site.toString().toUtf8());
        HomeTest::SetUp();
    }
    void TearDown() override
    {
        HomeTest::TearDown();
        qunsetenv("QNV_NEWS_SITE");
        web.stop();
    }

    // The JSON requests of `requester` still on record, oldest first.
    static QList<SentRequest> pending(const QObject* requester)
    {
        QList<SentRequest> out;
        for (const auto& r : NetDataComm::Instance()->jsonDelegates) {
            if (r && r->object == requester && !r->done)
                out.append({r->reqId, QUrl(r->expendParam).path()});
        }
        return out;
    }
    // Waits until the requester has no transfer left and the answers were
    // handed out.
    static bool settle(const QObject* requester)
    {
        const bool ok = qnvtest::waitUntil([requester] { return pending(requester).isEmpty(); });
        uitest::drain();
        return ok;
    }
    QStringList servedPaths() { return web.servedPaths(); }

    PeerProcess web;
    QUrl site;
};

} // namespace forecasttest
