#pragma once
// What the fuzz targets share: the application object they need, made once,
// with a private temporary documents folder and no logging (a parser that
// refuses its input logs one line, which would flood the fuzzer's output).

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

// Once per process: environment, quiet logs, then the application object
// the caller makes (QCoreApplication, or QApplication for the views).
template <typename App>
App& application(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QTemporaryDir* documents = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        auto* dir = new QTemporaryDir;
        qputenv("QNV_DOCUMENTS_DIR", dir->path().toUtf8());
        qputenv("QNV_MANAGE_SERVERS", QByteArray());
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.info=false"));
        return dir;
    }();
    Q_UNUSED(documents);
    static App* app = new App(argc, argv);
    return *app;
}

inline QByteArrayView bytes(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken promise of the code under test: stops the fuzzer with a finding.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzzsupport
