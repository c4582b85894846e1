#pragma once
// HotlineFile: the firm's hotline file on the information site,
// <site>/wap/news/intro/qsxx/kfrx/<broker code>.json, a JSON object whose
// "data" holds "txt" (the hotline text) and "tnumber" (the number).
//
// The download goes through the market connection's HTTP JSON requests
// (off the main thread, never blocking the interface) and is given up
// after kTimeoutSeconds: every waiter then hears of a failure, and an
// answer that comes later still fills the texts for the next ask. A file
// that is not JSON, or lacks the keys, gives empty texts.
//
// Main thread only.

#include "market/engine/DataEngineObserver.h"
#include "platform/Timer.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class HotlineFile : public QObject, public DataEngineOberverInterface {
public:
    static constexpr double kTimeoutSeconds = 10;
    static constexpr int kReqType = 10060;

    // The file's address on the configured information site (invalid when
    // there is none).
    [[nodiscard]] static QUrl address();
    // The texts of the file's document: empty where it lacks them.
    struct Texts {
        QString text;
        QString number;
    };
    [[nodiscard]] static Texts read(const QVariant& document);

    HotlineFile();
    ~HotlineFile() override;

    // Runs `done` once with the texts: at once when the file has been read,
    // else once the download ends, fails or times out (empty texts). A
    // download starts unless one is under way.
    using Done = std::function<void(const QString& text, const QString& number)>;
    void fetch(Done done);

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QString number() const { return m_number; }

    void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType,
                          const QString& url) override;
    void responseHttpDataErr(const QObject* object, int reqType, const QString& url, const JSONRequestError& error,
                             int reqDataType) override;

private:
    void finish();

    QString m_sentUrl;
    QString m_text;
    QString m_number;
    bool m_loaded = false;
    bool m_loading = false;
    QList<Done> m_waiting;
    std::unique_ptr<Timer> m_deadline;
};
