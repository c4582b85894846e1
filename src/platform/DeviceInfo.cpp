/*
 * Reports facts about the host and keeps one lasting identifier for the installation. The system
 * queries pass on what QSysInfo says, while identifier() returns the saved value if it is well
 * formed and otherwise makes, stores and returns a new one. A digest of the machine id is
 * preferred, because it comes out the same even after the saved value is lost.
 */
#include "platform/DeviceInfo.h"

#include "platform/UserDefaults.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QSysInfo>
#include <QtCore/QUuid>

const QString DeviceInfo::kIdentifierDefaultsKey = QStringLiteral("QNVDeviceIdentifier");

namespace {
QMutex g_identifierMutex;

bool looksLikeIdentifier(const QString& text)
{
    // 36 characters is the form with hyphens and no braces; fromString() alone would accept the
    // braced form too.
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

QString newIdentifier()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray machineId = file.readAll().trimmed();
        if (machineId.size() >= 16) {
            // Salted so that the value cannot be matched with other programs'
            // use of the machine id.
            QByteArray digest = QCryptographicHash::hash("qnv-device-identifier:" + machineId,
                                                         QCryptographicHash::Sha256)
                                    .left(16);
            // name-based UUID layout: version 5, RFC 4122 variant
            digest[6] = static_cast<char>((digest[6] & 0x0F) | 0x50);
            // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF.
            digest[8] = static_cast<char>((digest[8] & 0x3F) | 0x80);
            return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
        }
    }
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

QString DeviceInfo::model()
{
    return QStringLiteral("QNV Desktop (") + QSysInfo::currentCpuArchitecture() + u')';
}

QString DeviceInfo::systemName()
{
    return QSysInfo::productType();
}

QString DeviceInfo::systemVersion()
{
    return QSysInfo::productVersion();
}

double DeviceInfo::platformVersion()
{
    bool ok = false;
    const double fromEnv = qEnvironmentVariable("QNV_PLATFORM_VERSION").toDouble(&ok);
    // An unset or unreadable variable leaves ok false; zero and negative values fall back as well.
    return ok && fromEnv > 0 ? fromEnv : 8.0;
}

QString DeviceInfo::identifier()
{
    // Held from lookup to store, so two threads cannot each make and save a different identifier.
    QMutexLocker lock(&g_identifierMutex);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString saved = defaults.stringForKey(kIdentifierDefaultsKey);
    if (looksLikeIdentifier(saved))
        return saved;
    const QString fresh = newIdentifier();
    defaults.setObject(fresh, kIdentifierDefaultsKey);
    defaults.synchronize();
    return fresh;
}
