#pragma once
// Reads a property-list file with Python's plistlib, a second implementation
// of the format, so that the files the engine writes are checked against a
// reader that is not ours. Values come back as JSON: data as {"$data":
// base64}, everything else as JSON has it.

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace qnvtest {

// The parsed file, or nothing when Python could not read it.
inline std::optional<QJsonValue> pythonPlist(const QString& path)
{
    static const char script[] = R"(
import base64, json, plistlib, sys
def conv(v):
    if isinstance(v, bytes):
        return {"$data": base64.b64encode(v).decode()}
    if isinstance(v, dict):
        return {k: conv(x) for k, x in v.items()}
    if isinstance(v, list):
        return [conv(x) for x in v]
    return v
with open(sys.argv[1], "rb") as f:
    print(json.dumps({"root": conv(plistlib.load(f))}, ensure_ascii=True))
)";
    QString python = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QNV_PYTHON"));
    if (python.isEmpty())
        python = QStringLiteral("python3");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(process.readAllStandardOutput());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object().value(QStringLiteral("root"));
}

// What pythonPlist gives for a value that a file should hold.
inline QJsonValue plistJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject{{QStringLiteral("$data"), QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantMap: {
        QJsonObject out;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out.insert(it.key(), plistJson(it.value()));
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray out;
        for (const QVariant& v : value.toList())
            out.append(plistJson(v));
        return out;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

} // namespace qnvtest
