/*
 * Settles where the documents folder is and has it prepared before handing out its path. root()
 * chooses a path when none is set and remembers it, while setRoot() replaces it; both do so under
 * g_rootMutex. applyCommandLine() ends in setRoot(), so running it before the first root() call
 * avoids preparing a default folder that is then not used.
 */
#include "platform/Documents.h"

#include "platform/PlatformLog.h"
#include "platform/PrivateFiles.h"

#include <QtCore/QDir>
#include <QtCore/QMutex>
#include <QtCore/QStandardPaths>

namespace {
QMutex g_rootMutex;
QString g_root;  // guarded by g_rootMutex

// Makes the folder (0700) and takes what an older version left readable to
// others private.
void prepareRoot(const QString& root)
{
    PrivateFiles::makeFolder(root);
    if (const int changed = PrivateFiles::tighten(root))
        qCInfo(lcDocuments) << "made" << changed << "entries of the documents folder private";
}
} // namespace

QString Documents::root()
{
    QMutexLocker lock(&g_rootMutex);
    if (g_root.isEmpty()) {
        const QString fromEnv = qEnvironmentVariable("QNV_DOCUMENTS_DIR");
        g_root = !fromEnv.isEmpty()
            ? fromEnv
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Documents");
        prepareRoot(g_root);
    }
    return g_root;
}

void Documents::setRoot(const QString& path)
{
    QMutexLocker lock(&g_rootMutex);
    // An empty path clears the choice, and the next root() call consults the environment and the
    // default again.
    g_root = path;
    if (!g_root.isEmpty())
        prepareRoot(g_root);
}

QString Documents::filePath(const QString& name)
{
    return root() + u'/' + name;
}

bool Documents::applyCommandLine(const QStringList& arguments)
{
    const QString option = QStringLiteral("--documents");
    const QString withValue = option + u'=';
    QString chosen;
    bool given = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == option) {
            given = true;
            // A next word starting with "--" counts as another option, not as the folder.
            // Otherwise ++i consumes the word so that the loop does not examine it again.
            chosen = i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u"--")
                ? arguments.at(++i)
                : QString();
        } else if (arg.startsWith(withValue)) {
            given = true;
            chosen = arg.mid(withValue.size());
        }
    }
    if (!given)
        return true;
    if (chosen.isEmpty()) {
        qCWarning(lcDocuments) << "--documents needs a folder";
        return false;
    }
    // Made absolute now, so a later change of the working directory does not move the root.
    setRoot(QDir(chosen).absolutePath());
    return true;
}
