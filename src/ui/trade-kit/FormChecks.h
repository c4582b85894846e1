#pragma once
// The checks of an order form before its confirmation, as rows: each row
// is a condition that fails and the text the customer then reads; the
// first row that fails wins. The texts the forms share are made here, so
// that every form words a missing value or a short code alike.
//
// Stateless; any thread.

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <initializer_list>

namespace tradekit {

struct FormCheck {
    bool fails = false;
    QString text;
};

// The text of the first row that fails; empty when every row passes.
[[nodiscard]] QString firstFailure(std::initializer_list<FormCheck> checks);

// Shows the first failing row's text as a notice ("提示信息", "返回");
// true when every row passes.
bool passChecks(std::initializer_list<FormCheck> checks);

namespace checktext {

// "  <what>必须填写。": a value the order needs is empty.
[[nodiscard]] QString missing(QStringView what);
// "  <what>须为完整 <n> 位。": a code is not of its length.
[[nodiscard]] QString wholeCode(QStringView what, int length);
// "  <what>必须为完整的<n>位。": the fund forms' wording of the same.
[[nodiscard]] QString fullLength(QStringView what, int length);
// The login gave no shareholder account for the order.
[[nodiscard]] QString noAccount();
// The security's look-up found no quote of the code shown (the security
// forms): the order waits for it.
[[nodiscard]] QString unquoted();
// The fund's look-up found no fund of the code shown (the fund forms).
[[nodiscard]] QString unknownFund();
// The look-up of the code shown is still out: the order waits for it.
[[nodiscard]] QString lookUpOut();

} // namespace checktext

} // namespace tradekit
