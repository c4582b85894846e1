/*
 * Creates private folders and strips group and other access from existing trees. Both entry points
 * first make their path absolute; makeFolder then creates what is missing from the outside in,
 * while tighten walks the tree recursively, changing each folder before listing it.
 */
#include "platform/PrivateFiles.h"

#include "platform/PlatformLog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr mode_t kGroupAndOther = S_IRWXG | S_IRWXO;

// Takes group and other bits off one entry; true when it changed.
bool tightenOne(const QByteArray& path, const struct stat& st)
{
    // An entry without group or other bits is left alone and not counted, so a second run over a
    // tightened tree returns 0.
    if ((st.st_mode & kGroupAndOther) == 0)
        return false;
    // A file keeps only its owner bits, so 0644 becomes 0600.
    const mode_t mode = S_ISDIR(st.st_mode) ? mode_t(0700) : mode_t(st.st_mode & 0700);
    if (::chmod(path.constData(), mode) != 0) {
        qCWarning(lcDocuments) << "cannot make" << QFile::decodeName(path) << "private:" << std::strerror(errno);
        return false;
    }
    return true;
}

int tightenTree(const QByteArray& path, int depth)
{
    struct stat st {};
    // lstat looks at a link itself, so a link cannot lead the walk outside the tree.
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return 0;
    int changed = tightenOne(path, st) ? 1 : 0;
    // An entry at depth 17 is still tightened, but its contents are not visited.
    if (!S_ISDIR(st.st_mode) || depth > 16)
        return changed;
    const QDir dir(QFile::decodeName(path));
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        changed += tightenTree(QFile::encodeName(dir.filePath(name)), depth + 1);
    return changed;
}

} // namespace

namespace PrivateFiles {

bool makeFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    // The missing folders, outermost first.
    QStringList missing;
    for (QString p = absolute; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        // The root is its own parent; without this stop the loop might never end.
        if (QFileInfo(p).path() == p)
            break;
    }
    for (const QString& folder : missing) {
        // EEXIST is accepted because another thread or process may create the folder first; the
        // closing isDir check rejects a plain file there.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            qCWarning(lcDocuments) << "cannot make the folder" << folder << ":" << std::strerror(errno);
            return false;
        }
    }
    return QFileInfo(absolute).isDir();
}

int tighten(const QString& folder)
{
    return tightenTree(QFile::encodeName(QFileInfo(folder).absoluteFilePath()), 0);
}

} // namespace PrivateFiles
