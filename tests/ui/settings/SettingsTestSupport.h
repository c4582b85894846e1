#pragma once
// Helpers of the settings screen tests: the account fixture (engine on the
// loopback market peer, real home and account screens) with the settings
// screens registered and shown, the process end replaced, and an
// independent reader of the written property lists (Python's plistlib).

#include "../account/AccountTestSupport.h"

#include "platform/ui/NavigationItem.h"
#include "ui/settings/SettingsScreens.h"
#include "ui/settings/SystemSettingsController.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>

namespace settingstest {

class SettingsTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        registerSettingsScreens();
        SystemSettingsController::processExit() = [this](int code) { exits.append(code); };
        show();
        ASSERT_TRUE(settleConnection());
    }
    void TearDown() override
    {
        AccountTest::TearDown();
        SystemSettingsController::processExit() = [](int code) { std::_Exit(code); };
        for (const char* file : {"FieldSettings.plist", "selecthost.qnv"})
            QFile::remove(Util::getFilePath(QString::fromLatin1(file)));
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("SelectHostFlag"));
    }

    // A settings menu pushed over the home screen, as jumpToSystemSettings does.
    SystemSettingsController* openMenu()
    {
        FunctionRouter::Instance().jumpToSystemSettings(*QnvViewControllerMgr::Instance()->homeScreen());
        uitest::drain();
        auto* menu = topAs<SystemSettingsController>();
        EXPECT_TRUE(menu);
        return menu;
    }
    UITableViewBaseController* topList() const { return topAs<UITableViewBaseController>(); }
    // Taps a row of the table on top the way the user does.
    void tapRow(TableView* table, int row)
    {
        ASSERT_TRUE(table);
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::None, false);
        uitest::drain();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
        ASSERT_TRUE(cell) << "row " << row;
        uitest::Finger().tap(uitest::screenPoint(cell, rectCenter(cell->bounds())));
        uitest::drain();
    }
    void popTop()
    {
        navigation()->popViewController(false);
        uitest::drain();
    }
    // What Python's plistlib reads from a documents file, as JSON.
    static QJsonValue readWithPlistlib(const QString& file)
    {
        QProcess python;
        python.start(qEnvironmentVariable("QNV_PYTHON", QStringLiteral("python3")),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, plistlib, sys\n"
                                     "print(json.dumps({'v': plistlib.load(open(sys.argv[1], 'rb'))}))"),
                      Util::getFilePath(file)});
        if (!python.waitForFinished(qnvtest::kHangMs) || python.exitCode() != 0)
            return QJsonValue(QJsonValue::Undefined);
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("v"));
    }
    static QJsonObject userFile() { return readWithPlistlib(QStringLiteral("user.plist")).toObject(); }

    QList<int> exits;
};

} // namespace settingstest
