#pragma once
// A fixture for tests of what the user defaults keep: each test starts and
// ends with no defaults file and a shared object made afresh.

#include "platform/Documents.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>

namespace qnvtest {

class FreshUserDefaultsTest : public ::testing::Test {
protected:
    // The defaults file.
    QString path = Documents::filePath(QStringLiteral("UserDefaults.plist"));

    void SetUp() override
    {
        QFile::remove(path);
        UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        UserDefaults::resetStandardUserDefaults();
        QFile::remove(path);
    }
};

} // namespace qnvtest
