#pragma once
// Readers of the chat's HTTP answers: authentication, seat state, history
// pages and system messages. Each checks the answer's shape and refuses
// what falls short (nothing is read out of range); none keeps state.
// Any thread.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace chat {

// What an accepted authentication gives.
struct Authentication {
    Authentication() = default;
    Authentication(Authentication&&) = default;
    Authentication& operator=(Authentication&&) = default;
    Authentication(const Authentication&) = delete;
    Authentication& operator=(const Authentication&) = delete;
    // The password is wiped unless it was moved on.
    ~Authentication();

    QString uin;          // own chat number, 10 digits
    QString strid;        // login identifier, 12 characters
    QByteArray password;  // chat password (UTF-8; a secret)
    QStringList urllist;  // five address values
    QStringList brokers;  // personal advisers: chat number, role name, ...
    QStringList urlArray; // service seats: name, state address (no scheme), ...
};

// The names of the service seats (and 客户经理) that have a state address.
[[nodiscard]] bool isZuoXi(QStringView name);

// An answer that starts with "token", in lines split at "\n": line 2 holds
// the chat number from character 4 (10 digits), line 3 the identifier from
// character 6 (12 characters), line 21 the password from character 9, line
// 22 the advisers (groups of four pieces split at "|"; the chat number is
// the first piece less its first 8 characters in the first group, less its
// first character in the others; the role name the third piece), line 23
// the seats (pieces split at "," but the last, each split at "|": a seat
// name of isZuoXi as field 3, its state address as field 4 up to
// "&token"). The five address values are the pieces 1, 3, 5, 7 and 9 of the
// whole answer split at ":". Nothing when any of this falls short (fewer
// than 24 lines or 10 pieces, short lines, a chat number that is not a
// 32-bit number, a seat field without "&token").
//
// The answer carries the chat password and a token: it is read in place,
// without copies of its lines or pieces, so that the caller's wipe of the
// answer leaves neither behind. Only the fields above are copied out, the
// password last, once the answer has passed every check.
[[nodiscard]] std::optional<Authentication> readAuthentication(QStringView answer);

// A seat state: "1" online, "0" not online, "-1" no staff. No answer, "not
// kefu", an answer without "|" or with another value as its second piece
// give "-1".
[[nodiscard]] QString readSeatState(const QByteArray& answer);

struct HistoryEntry {
    QString header;   // who spoke (the label) and the rest of the header line
    QString message;
};

struct HistoryPage {
    int nextPage = 0;
    int totalPages = 0;
    QList<HistoryEntry> entries;
};

// One history page: line 0 "nextpage=N,totalpages=T"; then entries of three
// lines (header, message, separator). A header naming the own chat number
// (at position 1 or more) is the partner's entry, labelled `label`; one
// naming the partner's number the customer's own, labelled "我:"; the rest
// of the header after the number and one more character follows the label.
// Other lines are skipped. Nothing without the paging line.
[[nodiscard]] std::optional<HistoryPage> readHistoryPage(const QString& answer, const QString& ownUin,
                                                         const QString& partnerUin, const QString& label);

struct SystemMessage {
    QString title;
    QString time;
    QString body;
};

// The system-message document: a root PARAMS holding ITEMNUM (the count)
// and the items ITEM0, ITEM1, ... each with TITLE, CREATE_TIME and BODY
// (other elements are skipped). Items are taken by their exact names,
// ITEM0 up to ITEM<count - 1>, in that order; a missing item is left out.
// Nothing when the document is not well formed or has no count.
[[nodiscard]] std::optional<QList<SystemMessage>> readSystemMessages(const QString& document);

// The partner label of a seat number in the history: "总部坐席:" for
// "1000", "营业部坐席:" for "1002", "总部专家:" for "1001", "客户经理:"
// for any other.
[[nodiscard]] QString historyLabel(const QString& seat);

} // namespace chat
