// The bundle's image set: every image name the code uses resolves to a
// picture, at the size its description gives; every description has its
// picture in the bundle.

#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/ui/Image.h"
#include "trade/core/WTConfigLoader.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

namespace {

// Checks the bundle's pictures against the source tree at kSource in both directions. One test
// collects names from string literals, the broker flag and the icon plist and looks each one up;
// another starts from the JSON descriptions and compares scale and size; the last reads the same
// JSON for its drawing steps and samples a pixel of the finished bitmap. The inputs are read from
// disk at run time, so each test also demands a minimum count, without which a folder that yields
// nothing would pass.
const QString kSource = QStringLiteral(QNV_SOURCE_DIR);

// Image names in string literals of the code (comments left out).
QMap<QString, QString> namesInCode()
{
    QMap<QString, QString> names;  // name -> first file using it
    // A name matches only when it fills the whole literal, so "logo%1.png" is not found: the
    // percent sign is outside the character class. Names put together like that have to be added
    // by hand in the test.
    static const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z0-9_+\-]+\.(png|jpg))")re"));
    QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const qsizetype comment = line.indexOf(QStringLiteral("//"));
            if (comment >= 0)
                line.truncate(comment);
            for (const QRegularExpressionMatch& m : literal.globalMatch(line))
                names.insert(m.captured(1), QDir(kSource).relativeFilePath(path));
        }
    }
    return names;
}

// Width and height are in points, half the pixel count of a bitmap at scale 2; retina picks the
// lookup that finds the picture.
struct Description {
    QString name;
    double width = 0;
    double height = 0;
    bool retina = false;
};

QList<Description> descriptions()
{
    QList<Description> list;
    QDirIterator it(kSource + QStringLiteral("/scripts/images"), {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("images")).toArray()) {
            const QJsonObject o = v.toObject();
            const QJsonArray size = o.value(QStringLiteral("size")).toArray();
            list.append({o.value(QStringLiteral("name")).toString(), size.at(0).toDouble(), size.at(1).toDouble(),
                         o.value(QStringLiteral("retina")).toBool()});
        }
    }
    return list;
}

// Tries the plain lookup first and the retina one only when that gives a null image, because a
// name found in a literal does not tell which of the two the code calls.
Image resolve(const QString& name)
{
    const Image named = Image::named(name);
    return named.isNull() ? Image::retinaNamed(name) : named;
}

TEST(ImageSetTest, EveryImageTheCodeNamesResolves)
{
    QMap<QString, QString> names = namesInCode();
    ASSERT_GT(names.size(), 40) << "the scan found the code's images";
    // Names the code puts together from the build's broker code.
    const QString flag = WTConfigLoader().hasQSFLAG();
    names.insert(QStringLiteral("logo%1.png").arg(flag), QStringLiteral("ViewBaseController (logo + flag)"));
    names.insert(QStringLiteral("Default%1.png").arg(flag), QStringLiteral("the launch screen (Default + flag)"));
    // The home screen's icon list.
    const QString icons = Bundle::mainBundle().pathForResource(flag, QStringLiteral("plist"));
    ASSERT_FALSE(icons.isEmpty());
    for (const QVariant& name : PlistStore::readFile(icons).value_or(QVariant()).toMap().value(QStringLiteral("ICONBTN")).toList())
        names.insert(name.toString(), QStringLiteral("resources/%1.plist").arg(flag));
    // Gathers all failures before the single check, so one run reports every missing name with the
    // place it came from.
    QStringList missing;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (resolve(it.key()).isNull())
            missing << it.key() + QStringLiteral(" (") + it.value() + QStringLiteral(")");
    }
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(u'\n'));
}

TEST(ImageSetTest, EveryDescribedImageIsInTheBundleAtItsSize)
{
    const QList<Description> list = descriptions();
    ASSERT_GT(list.size(), 100);
    for (const Description& d : list) {
        const Image image = d.retina ? Image::retinaNamed(d.name) : Image::named(d.name);
        ASSERT_FALSE(image.isNull()) << qPrintable(d.name);
        EXPECT_EQ(image.scale(), 2.0) << qPrintable(d.name);
        EXPECT_EQ(image.size(), SizeF(d.width, d.height)) << qPrintable(d.name);
    }
}

} // namespace

TEST(ImageSetTest, AGlossOverARoundedShapeStaysInsideItsCorners)
{
    // Icons drawn as a rounded square with a lighter gloss over its upper
    // half: outside the rounded corner (just inside the square's own corner)
    // nothing shows, not a pale square behind the icon.
    int checked = 0;
    QDirIterator it(kSource + QStringLiteral("/scripts/images"), {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("images")).toArray()) {
            const QJsonObject o = v.toObject();
            // The latest rounded square of this image whose third value is 4 or more. It starts
            // empty for each image, so a gradient is not paired with another image's shape.
            QJsonArray shape;
            for (const QJsonValue& op : o.value(QStringLiteral("draw")).toArray()) {
                const QJsonArray a = op.toArray();
                if (a.at(0).toString() == QStringLiteral("roundRect") && a.at(2).toDouble() >= 4) {
                    shape = a;
                    continue;
                }
                const QJsonArray r = a.at(1).toArray();
                const QJsonArray s = shape.at(1).toArray();
                // Only a vgradient starting at the same x and y as the shape counts as its gloss.
                // Width and height are not compared, because the gloss covers just the upper half.
                if (a.at(0).toString() != QStringLiteral("vgradient") || shape.isEmpty()
                    || r.at(0).toDouble() != s.at(0).toDouble() || r.at(1).toDouble() != s.at(1).toDouble())
                    continue;
                const QString name = o.value(QStringLiteral("name")).toString();
                const bool retina = o.value(QStringLiteral("retina")).toBool();
                const QImage bitmap = (retina ? Image::retinaNamed(name) : Image::named(name)).bitmap();
                ASSERT_FALSE(bitmap.isNull()) << qPrintable(name);
                // Goes 0.75 point in from the shape's origin, times 2 for pixels: an origin of 0
                // gives 1.5, cut to pixel 1, which spans 0.5 to 1 point. A corner of radius 4
                // crosses the diagonal at 4 * (1 - 0.707), about 1.17 points, so that pixel lies
                // wholly outside the curve.
                const int x = int((s.at(0).toDouble() + 0.75) * 2);
                const int y = int((s.at(1).toDouble() + 0.75) * 2);
                EXPECT_EQ(bitmap.pixelColor(x, y).alpha(), 0) << qPrintable(name);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 12);  // the home screen's icons at least
}
