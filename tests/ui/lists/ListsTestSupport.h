#pragma once
// Helpers of the quote lists' tests: a fixture with a fresh market engine
// whose requests wait in the connection's queue (no server to send them to),
// decoders of the queued list requests, record builders, and readers of the
// lists' columns and cells.

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/ScrollTableListViewBase.h"
#include "util/WireCodec.h"

#include "../shell/ShellTestSupport.h"
#include "QueuedPackets.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <ostream>

namespace liststest {

// ----- the queued requests -------------------------------------------------------------

using qnvtest::bodyOf;
using qnvtest::queuedWirePackets;
using qnvtest::typeOf;

// Queued packets of one type, header included.
inline QList<QByteArray> queued(int type)
{
    QList<QByteArray> out;
    for (const QByteArray& p : queuedWirePackets()) {
        if (typeOf(p) == type)
            out.append(p);
    }
    return out;
}

// A sorted-list request (2955) as the server reads it. Lists 106 and 107
// carry the count of the saved list and its codes instead of sort,
// direction, position and count.
struct ListRequest {
    int kind = -1;
    int mask = 0;
    int sort = -1;
    int direction = 0;
    int pos = -1;
    int num = -1;
    int count = -1;
    QStringList codes;
    int tagKind = 0;  // 1 and 3: a self-selected list asked whole in two pages

    friend bool operator==(const ListRequest&, const ListRequest&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ListRequest& r)
{
    os << "{kind " << r.kind << ", sort " << r.sort << ", dir " << r.direction << ", pos " << r.pos << ", num "
       << r.num;
    if (r.count >= 0)
        os << ", count " << r.count << ", codes " << r.codes.size();
    return os << '}';
}

inline ListRequest decodeList(const QByteArray& packet)
{
    const QByteArray body = bodyOf(packet);
    WireReader r(body);
    ListRequest out;
    out.tagKind = packet.isEmpty() ? 0 : quint8(packet.at(0)) >> 5;
    out.kind = r.ReadUnsignedShortNum();
    out.mask = r.ReadUnsignedShortNum();
    if (out.kind == 106 || out.kind == 107) {
        out.count = r.ReadUnsignedShortNum();
        while (r.ok() && r.remaining() > 0)
            out.codes.append(r.ReadString());
        return out;
    }
    out.sort = r.ReadUnsignedByte();
    out.direction = r.ReadBtye();
    out.pos = r.ReadUnsignedShortNum();
    out.num = r.ReadUnsignedShortNum();
    return out;
}

// Every queued 2955 request, decoded.
inline QList<ListRequest> listRequests()
{
    QList<ListRequest> out;
    for (const QByteArray& p : queued(2955))
        out.append(decodeList(p));
    return out;
}

// A plain list request as expected: kind, sort, direction, position, count.
inline ListRequest plain(int kind, int sort, int direction, int pos, int num, int mask = 0)
{
    ListRequest r;
    r.kind = kind;
    r.mask = mask;
    r.sort = sort;
    r.direction = direction;
    r.pos = pos;
    r.num = num;
    return r;
}

// ----- records ----------------------------------------------------------------------------

// A traded share: code, name, previous close and latest price (2 decimals).
inline StockList stock(const QString& code, const QString& name, int close, int price)
{
    StockList s;
    s.code = code;
    s.name = name;
    s.bit = 2;
    s.nType = 1;
    s.lastcloseprice = close;
    s.openprice = close;
    s.newprice = price;
    s.highprice = qMax(close, price);
    s.lowprice = qMin(close, price);
    s.vol = 1000;
    return s;
}

// n shares "SH600000".., with names "股票0".. and rising prices.
inline QList<StockList> stocks(int n, int first = 0)
{
    QList<StockList> out;
    for (int i = first; i < first + n; ++i)
        out.append(stock(QStringLiteral("SH6%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("股票%1").arg(i),
                         1000, 1000 + i));
    return out;
}

inline QStringList codesOf(int n)
{
    QStringList out;
    for (const StockList& s : stocks(n))
        out.append(s.code);
    return out;
}

// ----- reading a list ---------------------------------------------------------------------------

inline QStringList titlesOf(const ScrollTableListViewBase& list)
{
    QStringList out;
    for (const FieldPtr& f : list.fields())
        out.append(f->m_title);
    return out;
}

inline QList<int> sortIdsOf(const ScrollTableListViewBase& list)
{
    QList<int> out;
    for (const FieldPtr& f : list.fields())
        out.append(f->index);
    return out;
}

inline QList<int> widthsOf(const ScrollTableListViewBase& list)
{
    QList<int> out;
    for (const FieldPtr& f : list.fields())
        out.append(f->m_width);
    return out;
}

// The text of a cell; "<none>" past the rows or cells.
inline QString cellText(const ScrollTableListViewBase& list, int row, int column)
{
    const ItemRowPtr r = list.getCurSelRow(row);
    const ITEM* item = r ? r->item(column) : nullptr;
    return item ? item->m_title : QStringLiteral("<none>");
}

inline QStringList column(const ScrollTableListViewBase& list, int c)
{
    QStringList out;
    for (int r = 0; r < list.getTableRowCount(); ++r)
        out.append(cellText(list, r, c));
    return out;
}

// ----- the fixture -------------------------------------------------------------------------------

// A fresh engine and connection for each test, without management servers
// (requests wait in the queue), an empty documents folder and a window.
class ListsTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        qputenv(kManageServersEnv, QByteArray());
        Reachability::setOverride(Reachability::wifi());
        removeFiles();
        ShellTest::SetUp();
        window = makeWindow();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        Reachability::setOverride(std::nullopt);
        qunsetenv(kManageServersEnv);
        removeFiles();
    }
    static void removeFiles()
    {
        for (const char* name : {"user.plist", "FieldSettings.plist", "RankServerInfo.plist", "selfselfile.stk",
                                 "Histroyfile.stk", "UserDefaults.plist"})
            QFile::remove(Documents::filePath(QLatin1String(name)));
        UserDefaults::resetStandardUserDefaults();
    }
    // Forgets every queued request.
    static void clearQueue() { NetDataComm::Instance()->clearRequestQueue(true); }

    // A list of the type on the window.
    template <typename List>
    List* make(const RectF& frame = RectF(0, 0, 320, 440), ViewBaseController* owner = nullptr)
    {
        auto* list = new List(frame, owner);
        window->addSubview(list);
        return list;
    }

    Window* window = nullptr;
};

// Saves a rendering of a view as build/release/screenshots/<name>.png.
inline void saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(QNV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    ASSERT_TRUE(image.save(path)) << qPrintable(path);
}

} // namespace liststest
