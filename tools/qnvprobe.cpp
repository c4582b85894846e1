// qnvprobe: opens the market connection the way the application does at
// start (management server first), asks for the server list, the server time
// and the main indices, and prints every answer packet it receives.
//
//   QNV_MANAGE_SERVERS=127.0.0.1:12346 qnvprobe [--documents DIR] [--seconds N]

#include "market/net/IMarketApplication.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/Documents.h"
#include "platform/RunLoop.h"
#include "util/WireCodec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <cstdio>

namespace {

// The function-local static is built on first use, so every caller shares one stdout stream. Each
// print ends in Qt::endl, which flushes, so lines show up as answers arrive.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Stands in for the real application shell: it reports itself as initialised, ignores most
// callbacks and turns alerts and start-up stages into console lines.
class ConsoleApplication final : public IMarketApplication {
public:
    bool bInit() const override { return true; }
    int progFlag() const override { return 0; }
    void setProgFlag(int) override {}
    void setBAnnouncement(bool) override {}
    void removeManageServerList() override {}
    void requestInitInfoAgain(int stage) override { out() << "start-up chain resumes at stage " << stage << Qt::endl; }
    void showNewsInfo() override {}
    void showNetworkAlert(const QString& title, const QString& message) override
    {
        out() << title << ": " << message << Qt::endl;
    }
    void dismissNetworkAlert() override {}
    void setNetworkActivityIndicatorVisible(bool) override {}
};

class PrintingSink final : public IMarketAnswerSink {
public:
    int answers = 0;
    // One block can carry several packets, so answers counts packets rather than calls.
    void procResponse(QByteArrayView block) override
    {
        const market::SplitResult split = market::splitPackets(block);
        for (const market::PacketView& p : split.packets) {
            ++answers;
            // The hex dump stops at 48 bytes, while the printed length comes from the header. The
            // qMin is needed because first() must not ask for more than the body holds: a 10-byte
            // body gives first(10).
            out() << "answer type " << p.header.type << ", tag " << p.header.tag << ", "
                  << p.header.length << " body bytes: "
                  << QString::fromLatin1(p.body().first(qMin<qsizetype>(48, p.body().size())).toByteArray().toHex(' ')) << Qt::endl;
            NetDataComm::Instance()->clearRequestObserver(p.header.type);
        }
    }
};

// The writer appends to body through a pointer, so the order of the writes is the field order on
// the wire, and all of them must precede makeRequestPacket.
QByteArray serverListRequest()
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(Bundle::mainBundle().infoString(QStringLiteral("CFBundleShortVersionString")));
    w.WriteNSString(QStringLiteral("qnvprobe"));
    w.WriteNSString(QStringLiteral("iphone"));
    w.WriteByte(0);
    return market::makeRequestPacket(market::kTypeServerList, body);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Documents::applyCommandLine(args);
    double seconds = 5;
    if (const qsizetype i = args.indexOf(QStringLiteral("--seconds")); i >= 0 && i + 1 < args.size())
        seconds = args.at(i + 1).toDouble();

    // The shell and the sink are registered by address, so both must outlive their use by the
    // connection. They are set before the first request goes out.
    ConsoleApplication shell;
    setMarketApplication(&shell);
    PrintingSink sink;
    NetDataComm* comm = NetDataComm::Instance();
    comm->setAnswerSink(&sink);
    comm->InitTimer();

    out() << "asking " << comm->serverAddr << ':' << comm->serverPort << " for the server list" << Qt::endl;
    comm->sendRequest(serverListRequest());
    // Both delays start from about the same moment, so with --seconds 0.5 the loop quits before
    // this index request is due.
    runAfterDelay(1.0, [comm] {
        comm->beginGroupPack();
        comm->sendRequest(market::makeRequestPacket(market::kTypeIndex, {}));
        comm->endGroupPack();
    });
    runAfterDelay(seconds, [&app] { app.quit(); });
    app.exec();
    out() << sink.answers << " answers" << Qt::endl;
    // Detach the shell and reset the connection while the stack objects they point to still exist.
    setMarketApplication(nullptr);
    NetDataComm::resetInstance();
    // A single packet of any type is enough for exit status 0.
    return sink.answers > 0 ? 0 : 1;
}
