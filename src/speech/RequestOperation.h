#pragma once
// RequestOperation: one recognition request. Posts the FLAC recording to the
// service and reports the first hypothesis's utterance, or the failure, to
// its delegate. Runs on the main thread's event loop (asynchronous HTTP);
// a cancelled operation reports nothing.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The failure of a recognition: code and text (domain and description are
// both the text).
struct SpeakError {
    int code = 0;
    QString domain;
    QString localizedDescription;

    static SpeakError make(int code, const QString& text) { return {code, text, text}; }
};

class RequestOperationDelegate {
public:
    virtual ~RequestOperationDelegate() = default;
    virtual void didFinishRequest(const QString& text) = 0;
    // nullptr: the answer was empty or not a JSON object.
    virtual void requestError(const SpeakError* error) = 0;
};

class RequestOperation : public QObject {
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr char kContentType[] = "audio/x-flac; rate=16000";
    static const QString kNetworkErrorText;  // "网络请求错误,请稍候再试"
    static const QString kNoResultText;      // "无法识别您说的内容"

    // type 0: recognise the FLAC file at flacPath; other types do nothing.
    RequestOperation(QNetworkAccessManager& network, RequestOperationDelegate* delegate, int type,
                     const QString& flacPath);
    ~RequestOperation() override;

    // Starts the operation's work for the given service URL.
    void main(const QUrl& url);
    void uploadAudioToSonvera(const QUrl& url);
    // Aborts a request in flight; nothing is reported afterwards.
    void requestCancel();

    // What a 200 answer's body says: the first hypothesis's utterance
    // (empty when there is none), or that the body is no JSON object or an
    // empty one.
    struct Answer {
        bool isObject = false;
        QString utterance;
    };
    [[nodiscard]] static Answer readAnswer(const QByteArray& body);

    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] int type() const { return m_type; }
    void setDelegate(RequestOperationDelegate* delegate) { m_delegate = delegate; }

private:
    void onFinished();
    void reportError(const SpeakError* error);

    QNetworkAccessManager& m_network;
    RequestOperationDelegate* m_delegate;
    int m_type;
    QString m_flacPath;
    QPointer<QNetworkReply> httpRequest;
    bool m_cancelled = false;
    bool m_finished = false;
};
