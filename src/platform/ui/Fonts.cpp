/*
 * Builds the view layer's fonts and loads the files behind them. Two registration halves each look
 * up their files in an ordered folder list, add them to Qt's font database and install family
 * substitutions, then remember success in a file-level flag. The font factories go through one
 * builder, so face, hinting and smoothing agree, while the metric functions read whatever font
 * they are given. Registration needs a QGuiApplication and belongs before text is measured, since
 * the factories only name the families and load nothing.
 */
#include "platform/ui/Fonts.h"

#include "platform/ui/UiLog.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtMath>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <initializer_list>

const QString Fonts::kLatinFamily = QStringLiteral("Nimbus Sans");
const QString Fonts::kCjkFamily = QStringLiteral("WenQuanYi Micro Hei");

namespace {

// Each flag is set only after all files of its half were loaded. After a partial failure it stays
// false, so the next call goes through that half again.
bool s_latinRegistered = false;
bool s_cjkRegistered = false;

// Order matters, because the first folder holding a file wins: folders from the environment
// variable override the system ones. Empty parts are dropped ("/a::/b" gives two folders), since
// an empty path would make QDir mean the working directory.
QStringList searchFolders()
{
    QStringList folders;
    const QString fromEnv = qEnvironmentVariable("QNV_FONT_DIRS");
    if (!fromEnv.isEmpty())
        folders += fromEnv.split(u':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/usr/share/fonts/opentype/urw-base35")
            << QStringLiteral("/usr/share/fonts/truetype/wqy")
            << QStringLiteral("/usr/share/fonts/opentype/wqy");
    return folders;
}

// Returns the absolute path of the first match, or an empty string when no folder has the file. A
// directory of the same name does not count.
QString findFontFile(const QStringList& folders, const QString& fileName)
{
    for (const QString& folder : folders) {
        const QFileInfo info(QDir(folder), fileName);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

bool hasApplication()
{
    if (QGuiApplication::instance())
        return true;
    qCWarning(lcUiFonts) << "fonts need the application object; not registered";
    return false;
}

// Adds the files to the application's font database; false, with one
// warning per file, when one was not found or not loadable (the others
// stay added).
bool addFontFiles(std::initializer_list<const char*> files)
{
    const QStringList folders = searchFolders();
    bool all = true;
    for (const char* file : files) {
        const QString name = QString::fromLatin1(file);
        const QString path = findFontFile(folders, name);
        // addApplicationFont() answers -1 for a file it cannot load, so both kinds of failure end
        // in the same warning and the loop goes on.
        if (path.isEmpty() || QFontDatabase::addApplicationFont(path) < 0) {
            qCWarning(lcUiFonts) << "font file not found or not loadable:" << name;
            all = false;
        }
    }
    return all;
}

QFont makeFont(qreal size, bool bold, bool italic)
{
    QFont font;
    font.setFamilies({Fonts::kLatinFamily, Fonts::kCjkFamily});
    // Qt refuses pixel sizes of zero or less, hence the floor: 13.6 becomes 14, and 0.3 rounds to
    // 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(bold);
    font.setItalic(italic);
    // Unhinted outlines keep advances independent of size and scale, and
    // grey antialiasing gives the same pixels on every screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

} // namespace

bool Fonts::registerApplicationFonts()
{
    // Both halves run before the results are combined; calling them inside the && would skip the
    // Chinese font whenever a Latin file was missing.
    const bool latin = registerLatinFonts();
    const bool cjk = registerCjkFonts();
    return latin && cjk;
}

bool Fonts::registerLatinFonts()
{
    if (s_latinRegistered)
        return true;
    if (!hasApplication())
        return false;
    const bool all = addFontFiles(
        {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", "NimbusSans-Italic.otf", "NimbusSans-BoldItalic.otf"});
    const QStringList latin{kLatinFamily, kCjkFamily};
    for (const char* family : {"Helvetica", "Helvetica Neue", "Arial", "Helvetica-Bold"})
        QFont::insertSubstitutions(QString::fromLatin1(family), latin);
    // Substitutions and default font are installed even when a file was missing, so the families
    // that did load are still used.
    QGuiApplication::setFont(systemFont(14));
    s_latinRegistered = all;
    return all;
}

bool Fonts::registerCjkFonts()
{
    if (s_cjkRegistered)
        return true;
    if (!hasApplication())
        return false;
    const bool all = addFontFiles({"wqy-microhei.ttc"});
    for (const char* family : {"Heiti SC", "STHeiti", "PingFang SC"})
        QFont::insertSubstitutions(QString::fromLatin1(family), {kCjkFamily});
    s_cjkRegistered = all;
    return all;
}

bool Fonts::areApplicationFontsRegistered()
{
    return s_latinRegistered && s_cjkRegistered;
}

// Only the style words in the name count: "Helvetica-BoldOblique" gives bold and italic, a name
// with neither word gives the regular face.
QFont Fonts::fontWithName(const QString& name, qreal size)
{
    const bool bold = name.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
    const bool italic = name.contains(QLatin1String("Oblique"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
    return makeFont(size, bold, italic);
}

QFont Fonts::systemFont(qreal size)
{
    return makeFont(size, false, false);
}

QFont Fonts::boldSystemFont(qreal size)
{
    return makeFont(size, true, false);
}

QFont Fonts::italicSystemFont(qreal size)
{
    return makeFont(size, false, true);
}

QFont Fonts::withSize(const QFont& font, qreal size)
{
    QFont copy = font;
    copy.setPixelSize(qMax(1, qRound(size)));
    return copy;
}

qreal Fonts::pointSize(const QFont& font)
{
    // pixelSize() is -1 for a font that was sized in points; its point size is then returned as it
    // is, without a DPI conversion.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

qreal Fonts::ascender(const QFont& font)
{
    return QFontMetricsF(font).ascent();
}

qreal Fonts::descender(const QFont& font)
{
    // Qt reports the descent as a positive distance, so 4 becomes -4, and ascender minus descender
    // gives the full height.
    return -QFontMetricsF(font).descent();
}

qreal Fonts::capHeight(const QFont& font)
{
    return QFontMetricsF(font).capHeight();
}

qreal Fonts::xHeight(const QFont& font)
{
    return QFontMetricsF(font).xHeight();
}

qreal Fonts::lineHeight(const QFont& font)
{
    return QFontMetricsF(font).lineSpacing();
}
