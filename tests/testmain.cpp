// Test entry point: one QCoreApplication per process and a private, empty
// documents folder so that no test sees another's files or the user's own.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir documents;
    if (!documents.isValid())
        return 2;
    qputenv("QNV_DOCUMENTS_DIR", documents.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QNV_PYTHON"))
        qputenv("QNV_PYTHON", QNV_PYTHON_DEFAULT);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
