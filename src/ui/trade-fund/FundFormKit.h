#pragma once
// What the fund forms read and check alike: the fund information of the
// last 11917 reply, the shares of the last 11906 reply summed as exact
// decimals, the request arguments, the typing rules and the texts of the
// fund orders' road.
//
// Stateless readers of the engines; main thread only.

#include "ui/trade-kit/OrderSubmission.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <initializer_list>
#include <optional>

class TextField;

namespace fundform {

// The engine's text of a refused request, in the notice.
void showFailure();

// Empties the fields (a null one is passed over).
void clearFields(std::initializer_list<TextField*> fields);

// A fund code is complete at six characters.
inline constexpr int kCodeLength = 6;
// The result time-out of a fund order (s).
inline constexpr double kResultSeconds = 15.0;

// The waiting, time-out and sent-but-unconfirmed texts of the fund orders,
// which send the customer to the order query.
[[nodiscard]] const tradekit::OrderTexts& orderTexts();

// A value as the fund requests take it: GB18030 of at most 19 bytes, cut
// between characters.
[[nodiscard]] QByteArray argument(const QString& text);

// A whole decimal of an amount field as sent: digits, and a point followed
// by digits when there is one.
[[nodiscard]] bool completeAmount(const QString& text);

// The code rule of the fund forms on a change of the code field: a text
// of other than six characters, or a code to look up, clears what depends
// on the code (clear); six or more while editing close the keyboard and
// keep the first six, which are returned to be looked up (a null text
// otherwise).
QString codeEdited(TextField* field, const std::function<void()>& clear);

// The check of a code and its amount (or shares) before an order: the
// first that fails shows in the notice (the form's missing-value text, or
// the code's length) and gives false; true when both pass.
bool checkCodeAndValue(const QString& code, const QString& value, const QString& missing);

// The fund of the last 11917 reply. With configured columns the first
// record is read (nullopt when there is none): each column gives the value
// of its tag to the first kind it names (tag or title: name 1091 "基金名称",
// net value 1094 "基金净值", status 1123 "基金状态", company 1089 "基金公司"),
// a later column replacing an earlier one. Without them the engine's typed
// values. A missing value is an empty text.
struct FundInfo {
    QString name;
    QString nav;
    QString status;
    QString company;
};
[[nodiscard]] std::optional<FundInfo> fundInfo();
// The same, only when the last 11917 reply answered a look-up of `type`
// (SFundCodeType); nullopt for another form's look-up.
[[nodiscard]] std::optional<FundInfo> fundInfo(int type);

// The shares of the last 11906 reply (tag 1098 of every record, all its
// positions, from the rows' tag lists or, without a configuration, their
// typed values) as exact decimals with two places; "0" when the reply has
// no record.
[[nodiscard]] QString heldShares();

// A decimal amount of millionths as text with `places` decimals, rounded
// half away from zero.
[[nodiscard]] QString decimalText(qint64 micros, int places);

} // namespace fundform
