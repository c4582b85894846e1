#pragma once
// Helpers of the quote-screen tests: the home fixture with the real home
// and quote screens registered, the sorted-list requests decoded from the
// send queue, and offscreen renders of the window.

#include "../home/HomeTestSupport.h"

#include "platform/ui/Screen.h"
#include "ui/lists/StockListView.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StkAddBatController.h"
#include "ui/quote/StockListViewController.h"

#include <QtCore/QtEndian>

namespace quotetest {

// One sorted-list request (2955) as it went out; typeId, direction, pos and
// num are -1 for the self-selected and history lists, which send codes.
struct ListRequest {
    int list = -1;
    int field = -1;
    int typeId = -1;
    int direction = -1;
    int pos = -1;
    int num = -1;
    int codes = -1;
    friend bool operator==(const ListRequest&, const ListRequest&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ListRequest& r)
{
    return os << "{list " << r.list << ", field " << r.field << ", type " << r.typeId << ", dir " << r.direction
              << ", pos " << r.pos << ", num " << r.num << ", codes " << r.codes << "}";
}

inline ListRequest decodeListRequest(const QByteArray& body)
{
    ListRequest r;
    const auto u16 = [&](int at) { return int(qFromLittleEndian<quint16>(body.constData() + at)); };
    if (body.size() < 6)
        return r;
    r.list = u16(0);
    r.field = u16(2);
    if (r.list == 106 || r.list == 107) {
        r.codes = u16(4);
        return r;
    }
    if (body.size() < 10)
        return r;
    r.typeId = quint8(body[4]);
    r.direction = qint8(body[5]);
    r.pos = u16(6);
    r.num = u16(8);
    return r;
}

inline QList<ListRequest> listRequests()
{
    QList<ListRequest> requests;
    for (const qnvtest::QueuedPacket& p : qnvtest::queuedPackets()) {
        if (p.type == 2955)
            requests.append(decodeListRequest(p.body));
    }
    return requests;
}

inline ListRequest lastListRequest()
{
    const QList<ListRequest> all = listRequests();
    return all.isEmpty() ? ListRequest{} : all.last();
}

// A list request as the tables of the tests write it.
inline ListRequest plain(int list, int field, int typeId, int direction, int pos, int num)
{
    return ListRequest{list, field, typeId, direction, pos, num, -1};
}

class QuoteTest : public hometest::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // The tests read what the screens ask for from the send queue: a
        // connection to a market server (one that an earlier test saved)
        // would take requests off it, or empty it when it fails, whenever
        // its real-time retries come round.
        ASSERT_TRUE(NetDataComm::Instance()->serverAddrlist.isEmpty()) << "a saved market server was left behind";
        registerHomeScreens();
        registerQuoteScreens();
    }
    StockListViewController* listScreen() const
    {
        return dynamic_cast<StockListViewController*>(
            QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kStockListScreen));
    }
    ViewController* top() const
    {
        return navigation() ? navigation()->topViewController() : nullptr;
    }
    // Opens a quote list variant as the home screen's menus do.
    StockListViewController* openList(int menuType, int listType)
    {
        QnvViewControllerMgr::Instance()->switchCurView(menuType, QVariant(listType));
        uitest::drain();
        return listScreen();
    }
    QImage render() const
    {
        return Screen::main().hostWidget()->grab().toImage();
    }
};

} // namespace quotetest
