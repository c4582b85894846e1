// Entry point of the widget tests: one QApplication (offscreen unless the
// environment names another platform), the application's own fonts, a
// private, empty documents folder, idle rotations and the caret held still
// so that the screenshots do not depend on the machine's speed, and one
// calendar day for the client and the loopback peers so that they do not
// depend on the date.
#include "platform/FixedWallClock.h"
#include "platform/IdleRotation.h"
#include "platform/ui/Fonts.h"

#include "TestProcess.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir documents;
    if (!qnvtest::prepareTestProcess(documents))
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Points are pixels in the tests, whatever the desktop's setting.
    qunsetenv("QT_SCALE_FACTOR");
    // Qt WebEngine (the web view tests; opened with the first page) runs
    // without a sandbox or GPU when offscreen or as root.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    IdleRotation::setHeld(true);
    // A caret that blinks is in one picture and not in the next.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (!Fonts::registerApplicationFonts())
        return 3;
    qnvtest::giveThePeersTheTestDay();
    const FixedWallClock testDay(qnvtest::testDayStart(), FixedWallClock::Motion::Running);
    return RUN_ALL_TESTS();
}
