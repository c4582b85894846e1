/*
 * Gathers the settings of one build from its bundle. The constructor calls loadConfigFile, which
 * asks filePath for the list's location; filePath in turn needs the code from hasQSFLAG. What was
 * read stays in configData, where getConfigOfKey looks keys up, while the other has methods bypass
 * configData and ask the bundle directly.
 */
#include "trade/core/WTConfigLoader.h"

#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "trade/core/TradeLog.h"

namespace {

// A switch of the information dictionary: a plist boolean or number, or a
// text read the way the platform's boolValue reads one (Y, y, T, t or a
// digit 1-9 first).
bool infoSwitch(const QString& key)
{
    const QVariant value = Bundle::mainBundle().infoValue(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        // Any value other than zero is on, fractions and negative numbers included: 0.5 and -1
        // both give true.
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        // Only the first character after trimming decides: "Yes" and "10" are on, while "on", "01"
        // and "-1" are off.
        const QChar c = text.at(0);
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    default:
        return false;
    }
}

} // namespace

WTConfigLoader::WTConfigLoader()
{
    loadConfigFile();
}

QString WTConfigLoader::filePath() const
{
    const QString code = hasQSFLAG();
    // Covers a missing code as well as one present but empty; without a code there is neither a
    // directory nor a file name prefix to build.
    if (code.isEmpty())
        return QString();
    // The code is used twice, as file name prefix and as directory: "0012" leads to
    // 0012/0012QnvIphone-Info.plist.
    const QString path = Bundle::mainBundle().pathForResource(code + QStringLiteral("QnvIphone-Info"),
                                                              QStringLiteral("plist"), code);
    qCDebug(lcTradeEngine) << "build configuration file:" << path;
    return path;
}

void WTConfigLoader::loadConfigFile()
{
    // Clearing comes first so that each early return below leaves an empty map; a repeated load
    // that fails keeps nothing of the earlier one, nor of a map given to setConfigData.
    configData.clear();
    const QString path = filePath();
    if (path.isNull())
        return;
    const std::optional<QVariant> data = PlistStore::readFile(path);
    // The optional is tested before it is dereferenced. A failed read and a list whose root is,
    // say, an array both end here.
    if (!data || data->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcTradeEngine) << "build configuration file is not a dictionary; ignored";
        return;
    }
    configData = data->toMap();
}

QVariant WTConfigLoader::getConfigOfKey(const QString& key) const
{
    return configData.value(key);
}

QString WTConfigLoader::hasAPPNAME() const
{
    return Bundle::mainBundle().infoString(QStringLiteral("APPNAME"));
}

QString WTConfigLoader::hasQSNAME() const
{
    return Bundle::mainBundle().infoString(QStringLiteral("QSNAME"));
}

QString WTConfigLoader::hasQSFLAG() const
{
    return Bundle::mainBundle().infoString(QStringLiteral("QSFLAG"));
}

bool WTConfigLoader::hasMultipleTransactions() const
{
    return infoSwitch(QStringLiteral("MultipleTransactions"));
}

bool WTConfigLoader::hasMultipleServer() const
{
    return infoSwitch(QStringLiteral("MultipleServer"));
}
