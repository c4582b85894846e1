/*
 * Looks for a plugin library in up to three places, loads the first that works and keeps its
 * resolved entry point. The first call to entry() does all the work, and its outcome, null
 * included, answers each later call.
 */
#include "platform/LazyModule.h"

#include "platform/PlatformLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

LazyModule::LazyModule(QString fileName, const char* envVariable, QString builtPath, const char* symbol)
    : m_fileName(std::move(fileName)), m_envVariable(envVariable), m_builtPath(std::move(builtPath)), m_symbol(symbol)
{
}

QFunctionPointer LazyModule::entry(const std::function<void()>& beforeLoad)
{
    if (m_tried)
        return m_entry;
    // Set before the search, so a call to entry() from within beforeLoad gets null instead of
    // starting a second search.
    m_tried = true;
    QStringList paths;
    const QString named = qEnvironmentVariable(m_envVariable);
    if (!named.isEmpty())
        paths << named;
    paths << QCoreApplication::applicationDirPath() + QLatin1Char('/') + m_fileName;
    if (!m_builtPath.isEmpty())
        paths << m_builtPath;
    for (const QString& path : std::as_const(paths)) {
        if (!QFileInfo::exists(path))
            continue;
        m_library.setFileName(path);
        // Runs for each existing candidate that is tried, so it may be called more than once.
        if (beforeLoad)
            beforeLoad();
        if (!m_library.load()) {
            qCWarning(lcModules) << "module could not be opened:" << m_library.errorString();
            continue;
        }
        m_entry = m_library.resolve(m_symbol);
        if (m_entry)
            return m_entry;
        qCWarning(lcModules) << "module without its entry point" << m_symbol << ":" << path;
    }
    qCWarning(lcModules) << "no module" << m_fileName;
    return nullptr;
}
