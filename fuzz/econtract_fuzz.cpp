// libFuzzer target: the e-contract texts of the trading replies, decoded as
// replies are (UTF-8 when valid, else GB18030). The first byte picks the
// reader:
//   0: a document set (tag 1867) into its documents, each web document's
//      address through the allow-list check the signing screens use
//   1: a choice list (tags 6007 and 6008) into its keys and labels
// Besides the sanitizers it checks the readers' promises: four fields a
// document at most, one label per key, no separator left in a key, and an
// address that may be opened is http(s).

#include "trade/core/TradeText.h"
#include "ui/service-contract/ContractSignPages.h"
#include "ui/service-contract/ServiceContractSupport.h"

#include "FuzzSupport.h"

#include <QtWidgets/QApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QApplication>("econtract_fuzz");
    if (size < 1)
        return 0;
    const QString text = trade::decodeReplyText(fuzzsupport::bytes(data + 1, size - 1));
    if (data[0] % 2 == 0) {
        const QList<econtract::Document> documents = econtract::documentSet(text);
        fuzzsupport::check(documents.size() <= text.count(QChar(2)) / 4 + 1);
        for (const econtract::Document& document : documents) {
            const QUrl url = econtract::webDocumentURL(document.address);
            fuzzsupport::check(!url.isValid() || url.scheme() == u"http" || url.scheme() == u"https");
        }
    } else {
        QStringList keys;
        QStringList labels;
        AgreemengSignController::parseChoices(text, keys, labels);
        fuzzsupport::check(keys.size() == labels.size());
        for (const QString& key : keys)
            fuzzsupport::check(!key.contains(u','));
    }
    return 0;
}
