#pragma once
// LazyModule: a plugin library of our own that is opened on first use, not
// at start, so that the start neither loads nor relocates what it links
// (the web engine, Qt Multimedia). The library is looked for in order: the
// file an environment variable names, beside the executable, then where the
// build put it. Once opened it stays open for the life of the process.
//
// Main thread only.

#include <QtCore/QLibrary>
#include <QtCore/QString>

#include <functional>

class LazyModule {
public:
    // fileName: the library's file name beside the executable; envVariable:
    // the variable that may name another file; builtPath: where the build
    // put it (may be empty); symbol: the entry point to resolve.
    LazyModule(QString fileName, const char* envVariable, QString builtPath, const char* symbol);

    // The entry point, opening the library on the first call (beforeLoad
    // runs just before the library is loaded); null when no candidate
    // opens or has the entry point. A failed open is not retried.
    QFunctionPointer entry(const std::function<void()>& beforeLoad = {});
    [[nodiscard]] bool isLoaded() const { return m_entry != nullptr; }

private:
    QString m_fileName;
    const char* m_envVariable;
    QString m_builtPath;
    const char* m_symbol;
    QLibrary m_library;
    QFunctionPointer m_entry = nullptr;
    bool m_tried = false;
};
