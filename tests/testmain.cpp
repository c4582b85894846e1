// Test entry point: one QCoreApplication per process and a private, empty
// documents folder so that no test sees another's files or the user's own.
#include "TestProcess.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir documents;
    if (!qnvtest::prepareTestProcess(documents))
        return 2;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
