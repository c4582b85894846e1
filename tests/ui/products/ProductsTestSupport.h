#pragma once
// Helpers of the product screens' tests: the home tests' fixture with the
// products registered (entry 0 a fake), the queued market requests decoded,
// and screenshots of the window.

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "ui/products/ProductsScreens.h"
#include "util/WireCodec.h"

#include "../home/HomeTestSupport.h"

#include <QtCore/QFile>

namespace productstest {

using hometest::saveScreenshot;

using qnvtest::queuedBodies;

// The 16-bit and 8-bit fields of each queued request body of a type, as
// the layout lists them ('b' byte, 's' 16-bit).
inline QList<QList<int>> queuedFields(int type, const char* layout)
{
    QList<QList<int>> out;
    for (const QByteArray& body : queuedBodies(type)) {
        WireReader r(body);
        QList<int> fields;
        for (const char* c = layout; *c; ++c)
            fields.append(*c == 'b' ? int(r.ReadUnsignedByte()) : int(r.ReadUnsignedShortNum()));
        out.append(fields);
    }
    return out;
}

// The queued option-list requests (2987) of kinds 1 (by underlying code)
// and 2 (by list number, shown as its digits).
struct OptionRequest {
    int kind = 0;
    int field = 0;
    QString code;
    int typeId = 0, direct = 0, side = 0, pos = 0, num = 0;
};

inline QList<OptionRequest> optionRequests()
{
    QList<OptionRequest> out;
    for (const QByteArray& body : queuedBodies(2987)) {
        WireReader r(body);
        OptionRequest q;
        q.kind = r.ReadUnsignedByte();
        q.field = r.ReadIntNum();
        q.code = q.kind == 2 ? QString::number(r.ReadUnsignedShortNum()) : r.ReadString();
        q.typeId = r.ReadUnsignedByte();
        q.direct = r.ReadUnsignedByte();
        q.side = r.ReadUnsignedByte();
        q.pos = r.ReadUnsignedShortNum();
        q.num = r.ReadUnsignedShortNum();
        out.append(q);
    }
    return out;
}

inline void clearQueue()
{
    NetDataComm::Instance()->clearRequestQueue(true);
}

// Starts the loopback market peer and points a new market engine at it;
// the caller checks HasFatalFailure().
inline void startMarketPeer(PeerProcess& market)
{
    ASSERT_TRUE(market.start(QStringLiteral("market_peer.py"))) << qPrintable(market.errorString());
    ASSERT_TRUE(qnvtest::saveMarketServer(market));
    DataEngine::resetInstance();
    NetDataComm::Instance()->bInitStatus = false;
}

inline void stopMarketPeer(PeerProcess& market)
{
    qnvtest::forgetMarketServer();
    market.stop();
}

class ProductsTest : public hometest::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        registerFake(QnvViewControllerMgr::kHomeScreen, QStringLiteral("home"));
        registerProductsScreens();
    }
    template <typename T>
    T* top() const
    {
        return navigation() ? dynamic_cast<T*>(navigation()->topViewController()) : nullptr;
    }
    QImage shot() { return window->renderToImage(); }
};

} // namespace productstest
