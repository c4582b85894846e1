/*
 * Settles which recognition service speech goes to and which file, if any, replaces the
 * microphone. A service address comes from the stored preference or the environment, and
 * recognitionUrl() turns it into the request URL or a reason for refusing it. The input file is
 * held in one string shared under a mutex, with the environment read when that is empty.
 */
#include "speech/SpeechSettings.h"

#include "platform/UserDefaults.h"

#include <QtNetwork/QHostAddress>
#include <QtCore/QMutex>

namespace {

QMutex s_speechInputMutex;
QString s_speechInputFile;

bool speechIsLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

namespace SpeechSettings {

QString serviceAddress()
{
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(QLatin1String(kServiceKey));
    if (!stored.trimmed().isEmpty())
        return stored.trimmed();
    return qEnvironmentVariable(kServiceEnv).trimmed();
}

QUrl recognitionUrl(const QString& address, QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QUrl();
    };
    if (address.trimmed().isEmpty())
        return refuse(QStringLiteral("no speech recognition service is set"));
    QUrl base(address.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return refuse(QStringLiteral("the speech recognition service address is not a URL"));
    const QString scheme = base.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && speechIsLoopback(base.host())))
        return refuse(QStringLiteral("the speech recognition service must use https"));
    QUrl url;
    url.setScheme(scheme);
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(QLatin1String(kRecognizePath));
    url.setQuery(QLatin1String(kRecognizeQuery));
    return url;
}

QString inputFile()
{
    {
        QMutexLocker lock(&s_speechInputMutex);
        if (!s_speechInputFile.isEmpty())
            return s_speechInputFile;
    }
    return qEnvironmentVariable(kInputEnv);
}

void setInputFile(const QString& path)
{
    QMutexLocker lock(&s_speechInputMutex);
    s_speechInputFile = path;
}

} // namespace SpeechSettings
