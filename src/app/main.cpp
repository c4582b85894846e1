// The qnv executable.
//
//   qnv [--documents DIR] [--contacts VCF] runs the application (the vCard
//                                         file stands in for the address book)
//   qnv --push '<json payload>'           hands a push message to the running
//                                         instance (or launches with it)
//   qnv 'shqnv://8866/...'                hands a URL to the running instance
//                                         (or launches with it)
//
// Exit status of a handing-over invocation: 0 delivered, 1 the running
// instance did not take it, 2 a bad or too long message.

#include "app/LocalChannel.h"
#include "app/MarketScreens.h"
#include "app/Qnv_IphoneAppDelegate.h"
#include "platform/AddressBook.h"
#include "platform/LocationManager.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/QuitSignals.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "speech/SpeechSettings.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

void complain(const QString& text)
{
    std::fprintf(stderr, "qnv: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Large blocks (a view's drawing or a chart's layer: hundreds of
    // kilobytes each) get pages of their own, which go back to the system
    // when a screen taken off screen frees them. By default glibc raises
    // this threshold after the first such free and keeps later blocks in
    // the heap, which does not shrink.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // First of all: a logout, Ctrl+C or a closed terminal during the launch
    // waits in the quit signals' pipe for the event loop, which then quits
    // by the road that saves, instead of ending the process unsaved.
    QuitSignals::arm();
    (void)Application::shared();  // starts the launch clock of the timing log
    // Reading the system's font configuration (its few dozen XML files, then
    // the font caches) costs as much as the rest of the first frame: it goes
    // on beside the application object's and the window's making, and is
    // done before the fonts are registered (an invocation that hands its
    // message over and returns waits for it as it ends). Fontconfig loads
    // its current configuration once; Qt's later calls find it loaded.
    std::jthread fontConfiguration([] { FcInit(); });
    Screen::applyScaleSetting();
    prepareMarketScreens();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qnv"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The securities firm's phone application on the desktop."));
    parser.addHelpOption();
    const QCommandLineOption pushOption(QStringLiteral("push"),
                                        QStringLiteral("Hand a push message (JSON payload) to the application."),
                                        QStringLiteral("json"));
    const QCommandLineOption documentsOption(QStringLiteral("documents"),
                                             QStringLiteral("Documents folder."), QStringLiteral("dir"));
    const QCommandLineOption speechWavOption(
        QStringLiteral("speech-wav"),
        QStringLiteral("A WAV file (16 kHz, 16-bit PCM) that stands in for the microphone in voice search."),
        QStringLiteral("file"));
    const QCommandLineOption contactsOption(
        QStringLiteral("contacts"),
        QStringLiteral("A vCard file whose contacts stand in for the address book."), QStringLiteral("file"));
    parser.addOption(pushOption);
    parser.addOption(documentsOption);
    parser.addOption(speechWavOption);
    parser.addOption(contactsOption);
    const QCommandLineOption nmeaOption(
        QStringLiteral("nmea-source"),
        QStringLiteral("NMEA sentences that stand in for the position service: a file, or socket://127.0.0.1:PORT."),
        QStringLiteral("source"));
    parser.addOption(nmeaOption);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL of the application's scheme."),
                                 QStringLiteral("[url]"));
    parser.process(app);
    if (!Documents::applyCommandLine(QCoreApplication::arguments()))
        return 2;
    if (parser.isSet(speechWavOption))
        SpeechSettings::setInputFile(parser.value(speechWavOption));
    if (parser.isSet(contactsOption))
        AddressBook::setContactsFile(parser.value(contactsOption));
    if (parser.isSet(nmeaOption))
        LocationManager::setNmeaSource(parser.value(nmeaOption));

    std::optional<LocalChannel::Message> message;
    if (parser.isSet(pushOption)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(parser.value(pushOption).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            complain(QStringLiteral("--push wants a JSON object"));
            return 2;
        }
        message = LocalChannel::Message{LocalChannel::Message::Kind::Push, doc.object().toVariantMap(), QString()};
    } else if (!parser.positionalArguments().isEmpty()) {
        const QString text = parser.positionalArguments().first();
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || text.size() > LocalChannel::kMaxUrlLength) {
            complain(QStringLiteral("not a URL"));
            return 2;
        }
        message = LocalChannel::Message{LocalChannel::Message::Kind::Url, QVariantMap(), text};
    }

    const QString channelName = LocalChannel::defaultName();
    if (message) {
        switch (LocalChannel::forward(channelName, *message)) {
        case LocalChannel::Forwarded::Delivered:
            return 0;
        case LocalChannel::Forwarded::TooLarge:
            complain(QStringLiteral("the message is longer than %1 bytes; not handed over")
                         .arg(LocalChannel::kMaxMessageBytes));
            return 2;
        case LocalChannel::Forwarded::Failed:
            complain(QStringLiteral("the running instance did not take the message"));
            return 1;
        case LocalChannel::Forwarded::NoInstance:
            break;  // this invocation runs with it
        }
    }

    LocalChannel channel;
    if (!channel.listen(channelName)) {
        if (LocalChannel::isRunning(channelName)) {
            if (message) {
                complain(QStringLiteral("the running instance did not take the message"));
                return 1;
            }
            complain(QStringLiteral("already running"));
            return 0;
        }
        complain(QStringLiteral("push and URL channel unavailable; running without it"));
    }

    // The first frame's images decode beside the window's making.
    Image::preload(Qnv_IphoneAppDelegate::launchImageNames());

    // Only the instance that runs tidies up: a second invocation must not
    // take the temporary file of a save in progress.
    PlistStore::removeStaleTemporaryFiles(Documents::root());

    registerMarketScreens();
    auto delegate = std::make_unique<Qnv_IphoneAppDelegate>();
    channel.onMessage = [delegate = delegate.get()](const LocalChannel::Message& received) {
        // As the platform did: the message brings the application forward.
        QWidget* host = Screen::main().hostWidget();
        host->showNormal();
        host->raise();
        host->activateWindow();
        Application::shared().becomeActive();
        if (received.kind == LocalChannel::Message::Kind::Push)
            delegate->didReceiveRemoteNotification(received.payload);
        else
            delegate->handleOpenURL(received.url);
    };

    QVariantMap launchOptions;
    if (message && message->kind == LocalChannel::Message::Kind::Push)
        launchOptions.insert(Qnv_IphoneAppDelegate::kLaunchOptionsRemoteNotificationKey, message->payload);
    else if (message)
        launchOptions.insert(Qnv_IphoneAppDelegate::kLaunchOptionsURLKey, message->url);
    fontConfiguration.join();
    const int code = Application::shared().run(delegate.get(), launchOptions);
    // The screens go with the delegate, then the engines with their network
    // threads, all while the application object still exists.
    channel.onMessage = nullptr;
    delegate.reset();
    Qnv_IphoneAppDelegate::releaseEngines();
    return code;
}
