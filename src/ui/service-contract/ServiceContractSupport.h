#pragma once
// What the e-contract and customer-service screens share: the reading of a
// reply record and of a document set, the request values, the alerts of a
// reply and of a refused request, the opening of a web document in the
// market side's browser, and the menus' tables.
//
// Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

struct ListNormal;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;

namespace econtract {

// A record's fields as tag -> value (a later repeat of a tag wins).
[[nodiscard]] QMap<QString, QString> recordDict(const ListNormal& record);

// One document of a document set (tag 1867): its name, identifier, kind
// ("0" text from the server, "1" a web page) and web address. Fields the
// set did not give are empty.
struct Document {
    QString name;
    QString ident;
    QString kind;
    QString address;
};
inline const QString kTextDocument = QStringLiteral("0");
inline const QString kWebDocument = QStringLiteral("1");
// The documents of a set: the text cut at every U+0002, empty fields kept
// in their place, four fields a document; a last, shorter document is kept
// when the text after the last separator is not empty.
[[nodiscard]] QList<Document> documentSet(const QString& text);

// A request value: the whole text as GB18030. The request text as a whole
// is held to the server's limit by the catalogue, which refuses (never
// cuts) a request that exceeds it.
[[nodiscard]] QByteArray wire(const QString& text);

// Alerts titled "提示信息": the engine's error text (Str21009) with
// "返回"; a server's message with "确定"; a request the catalogue refused
// to send, with "返回".
void showErrorText();
void showServerMessage(const QString& text);
void showNotSent();

// A web document's address, when it may be opened: http or https on a
// host of the build's allow-list (an invalid URL otherwise).
[[nodiscard]] QUrl webDocumentURL(const QString& address);
// The firm's agreement page of the build's configuration (QNVPartnerPages
// "agreementDocument"); invalid when the build has none.
[[nodiscard]] QUrl agreementPageURL();
// Opens the page in the market side's browser (table entry 8): back to it
// when it is on the navigation stack, else pushed; then titled and loaded.
// An address that may not be opened shows a notice instead.
void openWebPage(const QUrl& url, const QString& title);

// Back to the screen below, only while the screen is on top of its
// navigation stack (a late answer leaves the customer where they are).
void popIfOnTop(ViewController& screen);

// A menu's table: the menu background, no separators.
void styleMenuTable(TableView& table);
// Serves the table from the screen and shows its rows again from the top.
void showMenuRows(TableView& table, TableViewDataSource* source, TableViewDelegate* delegate);

} // namespace econtract
