// libFuzzer target: the firm's hotline file from the information site, read
// as the market connection reads a JSON document (UTF-8 only, then a
// QVariant tree) into the hotline file's texts, and the recommendation
// message made of them. Besides the sanitizers it checks that a document
// without its "data" object gives no texts.

#include "ui/account/HotlineFile.h"
#include "ui/account/RecommandController.h"

#include "FuzzSupport.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QStringDecoder>
#include <QtWidgets/QApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QApplication>("hotline_fuzz");
    const QByteArray bytes = fuzzsupport::bytes(data, size).toByteArray();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Q_UNUSED(decoder.decode(bytes));
    if (decoder.hasError())
        return 0;
    QJsonParseError status{};
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &status);
    if (status.error != QJsonParseError::NoError || parsed.isNull())
        return 0;
    const QVariant document = parsed.toVariant();
    const HotlineFile::Texts texts = HotlineFile::read(document);
    if (document.toMap().value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap)
        fuzzsupport::check(texts.text.isEmpty() && texts.number.isEmpty());
    const QString message = RecommondBySMSController::messageFor(texts.text);
    fuzzsupport::check(texts.text.isEmpty() || message.startsWith(texts.text));
    return 0;
}
