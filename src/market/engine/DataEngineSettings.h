#pragma once
// DataEngine, user.plist and FieldSettings.plist: the market user, refresh intervals, switches and list columns.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// user.plist is a dictionary of settings; every writer reads it, changes its
// keys and writes it back whole and atomically. The market password is not
// in it: "Pwd" stays in the file, always empty, and the password lives in
// the secret store under the user name (marketPasswordKey). A file written by
// an earlier version may still hold a scrambled "Pwd"; loading moves it to the
// secret store once and blanks it in the file.
//
// FieldSettings.plist: which columns the ranking, self-selected and history
// lists show, as three parallel arrays per list (names, shown flags, sort
// ids); the column masks sent with the list requests follow from it.
//
// Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DataEngine;

class DataEngineSettings {
public:
    ~DataEngineSettings();

    // --- user.plist -----------------------------------------------------------
    // Creates user.plist with its first values when it cannot be read (a
    // corrupt file is replaced, so its settings are lost).
    void InitUserInfo();
    // Reads user.plist into the fields; called by loadUserData. A missing or
    // unreadable file leaves the fields at their defaults and asks the shell
    // for the welcome announcement.
    void loadUserBaseInfoData();
    // The upgrade prompt's "don't show again" switch: the field and
    // "kShowUpgradeTip" of user.plist; nothing when the file cannot be read.
    void changeUpgradeTip(bool value);

    // --- list columns ---------------------------------------------------------
    // Loads FieldSettings.plist into fieldSettingsDic; with force, or when the
    // file is missing, empty or not of the expected shape, the defaults
    // replace it and are written. Then sets the three column masks.
    void InitFieldSettings(bool force);
    void setRankField(const QVariantMap& dic);
    void setSelfSelField(const QVariantMap& dic);
    void setHistoryField(const QVariantMap& dic);
    // Column mask of one list: which optional field groups its answers carry.
    // names[i] and dspFlags[i] describe column i; a flag missing from a
    // shorter dspFlags counts as shown.
    static qint16 getFieldPropertyVal(const QVariantList& names, const QVariantList& dspFlags);
    // The defaults, the same fifteen columns for the three lists.
    static QVariantMap defaultFieldSettings();

    // --- the saved market password ----------------------------------------------
    // Keeps the password of an accepted market login in the secret store
    // under the user name (an empty password removes it). The caller writes
    // "Name" to user.plist and "Pwd" as an empty text. Where no secret store
    // is reachable nothing is kept and the user types the password again.
    void storeMarketPassword(const QString& name, const QString& password);
    // Removes the stored password of the user named in user.plist and of
    // the kept user (the remember switch was turned off).
    void forgetSavedMarketPassword();
    static const QString kMarketSecretService;
    static QString marketPasswordKey(const QString& name);
    // The remembered user's password is being read from the secret store
    // (loading user.plist asked for it): an automatic login waits for it.
    [[nodiscard]] bool isSavedPasswordPending() const { return m_passwordPending; }
    // Runs fn once the read has answered (at once when none is pending);
    // not at all when context goes first.
    void whenSavedPasswordRead(QObject* context, std::function<void()> fn);
    // Key of the scrambling key of "Pwd" in files of earlier versions, used
    // only to read those files: the user default of that name, else the
    // bundle's info key of that name (resources/Info.plist).
    static const QString kLegacyPasswordKeyDefaultsKey;
    // The clear password behind a scrambled "Pwd" text of an earlier
    // version; nothing when the text is empty or damaged.
    static std::optional<QString> decodeLegacyPassword(const QString& pwdText);

    // UTF-8 of text cut to the 63 bytes the user fields hold (at a character
    // boundary).
    static QByteArray capText(QStringView text);
    // Overwrites the bytes (when no other copy shares them) and empties.
    static void wipeBytes(QByteArray& bytes);
    // The shortest decimal that reads back as the same float, as a double:
    // a refresh period is saved as 60.4, not as 60.400001525878906.
    static double plistReal(float value);

    // --- fields (user.plist, FieldSettings.plist) ---------------------------------
    bool bSaveUserName = true;        // "SaveUserName"
    bool bAutoLogin = true;           // "AutoLogin"
    int bUserStatus = 1;              // 0 when "ChargeTag" is YES
    // The market user, UTF-8, at most 63 bytes each (capText). reg_userpws
    // is the clear password: never log it; wiped when replaced.
    QByteArray reg_mobilephone;       // "Phone"
    QByteArray reg_username;
    QByteArray reg_userpws;
    int vaild_userid = 0;             // "userid"
    int nHomePageIndex = 5;           // "HomePageID": the screen the application opens on
    int nTmpHomePageIndex = 0;        // the settings screen's edit copy
    int nF10InfoIndex = 1;            // "F10Settings": company-information page mode
    int nTmpF10InfoIndex = 0;
    bool isShowF10Alert = true;       // "F10SettingAlert"
    bool isShowOperation = true;      // "kShowOperation": the usage guide
    bool isShowUpgradeTip = true;     // "kShowUpgradeTip"
    bool isDisAutoLockScreen = true;  // "DisAutoLockScreen"
    bool isTmpDisAutoLockScreen = false;
    quint32 subextend = 0;            // "SubExtend": push-service extension attributes
    // Column masks sent with the list requests (509 until the field
    // settings are read).
    qint16 nRankField = 509;
    qint16 nSelfSelField = 509;
    qint16 nHistoryField = 509;
    QVariantMap fieldSettingsDic;     // FieldSettings.plist
    bool isEntureAlert = false;       // the interface texts were cached ("UI_CRC" nonzero)
    qint16 nCrcText = 0;              // "UI_CRC": checksum of the cached interface texts
    int spNewerStatusId = 0;          // "spNewerId": newest stock-pool message seen
    int nSuperSPool1 = 1;             // "SuperSPool1": stock-pool alert switches, 1 on
    int nSuperSPool2 = 1;             // "SuperSPool2"
    int nSuperSPoolNewer = 1;         // "SuperSPoolNewer"
    int nMsgSuperSPool = 0;           // "MsgSuperSPool": text-message alert switch
    bool isEnableRealInfo = false;    // "EnableRealInfo": related information on the minute chart

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // The steps of loadUserBaseInfoData. The plain settings into the fields;
    // the user name and password (true when the dictionary changed: a
    // scrambled password moved to the secret store); the timers, or on the
    // first run of a new version the reset of intervals and prompts (true:
    // changed). The caller writes a changed dictionary back.
    void applyUserSettings(const QVariantMap& user);
    bool applyUserCredentials(QVariantMap& user);
    bool applyUserVersion(QVariantMap& user);
    void loadSavedMarketPassword(const QString& name);
    void moveLegacyMarketPassword(const QString& name, const QString& password);

    bool m_passwordPending = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_afterPasswordRead;
};
