#pragma once
// WTConfigLoader: what differs per broker build, read from the bundle.
//
// Two sources: the application's information dictionary (Bundle::infoValue:
// application name, broker name, broker code, two feature switches), read
// again on every call, and a build-specific property list shipped in the
// bundle at "<code>/<code>QnvIphone-Info.plist", <code> being the build's
// broker code, loaded once into configData when the loader is made.
//
// Nothing here fails: a missing key reads as a null text (or false for the
// switches), a missing or unreadable build list as an empty configData.
// Main thread, or any thread once made (Bundle is thread-safe).

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

class WTConfigLoader {
public:
    // Loads configData (loadConfigFile).
    WTConfigLoader();

    // Full path of the build-specific list in the bundle; null when absent.
    [[nodiscard]] QString filePath() const;
    void loadConfigFile();
    // Value of key in configData; invalid QVariant when absent.
    [[nodiscard]] QVariant getConfigOfKey(const QString& key) const;

    // "APPNAME", "QSNAME", "QSFLAG" of the information dictionary, unchanged
    // (a broker code keeps its leading zeros); null when missing or not text.
    [[nodiscard]] QString hasAPPNAME() const;
    [[nodiscard]] QString hasQSNAME() const;
    [[nodiscard]] QString hasQSFLAG() const;
    // "MultipleTransactions", "MultipleServer" as booleans; false when missing.
    [[nodiscard]] bool hasMultipleTransactions() const;
    [[nodiscard]] bool hasMultipleServer() const;

    // The build-specific list as loaded (empty when missing or unreadable).
    // Nothing reads its keys by name: what a build ships there is its own.
    QVariantMap configData;
    void setConfigData(const QVariantMap& data) { configData = data; }
};
