// libFuzzer target: the bytes a second invocation hands to the running
// application over the local channel, through LocalChannel::decode, and
// what a good frame carries, handed to the application delegate as main()
// does: a push payload (read for its code, view type, alert text, address
// and badge; the address checked against the allow-list) or an address for
// the URL scheme (its host and query read). The delegate runs offscreen
// without servers; its alerts and requests pile up only until the next
// input clears them.
//
// Input: a frame as it comes off the socket (4-byte big-endian length, then
// that many bytes of JSON). The query parser also reads the frame's bytes
// straight as a query text.

#include "app/LocalChannel.h"
#include "app/MarketScreens.h"
#include "app/Qnv_IphoneAppDelegate.h"
#include "market/net/NetDataComm.h"
#include "platform/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include "FuzzSupport.h"

#include <QtWidgets/QApplication>

namespace {

Qnv_IphoneAppDelegate& delegate()
{
    static Qnv_IphoneAppDelegate* d = [] {
        Reachability::setOverride(Reachability::wifi());
        registerMarketScreens();
        auto* made = new Qnv_IphoneAppDelegate;
        made->exitProcess = [](int) {};
        Application::shared().setDelegate(made);
        made->didFinishLaunching(Application::shared(), QVariantMap());
        Screen::main().show();
        return made;
    }();
    return *d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QApplication>("local_channel_fuzz");
    Qnv_IphoneAppDelegate& app = delegate();
    const QByteArrayView frame = fuzzsupport::bytes(data, size);

    Q_UNUSED(Qnv_IphoneAppDelegate::parseQueryString(QString::fromUtf8(frame)));
    bool complete = false;
    const std::optional<LocalChannel::Message> message = LocalChannel::decode(frame, &complete);
    fuzzsupport::check(!message || complete);
    if (message) {
        if (message->kind == LocalChannel::Message::Kind::Push)
            app.didReceiveRemoteNotification(message->payload);
        else
            Q_UNUSED(app.handleOpenURL(message->url));
    }
    // What the input left behind: alerts closed, requests dropped.
    NetDataComm::Instance()->clearRequestQueue();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return 0;
}
