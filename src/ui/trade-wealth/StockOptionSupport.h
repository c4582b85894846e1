#pragma once
// What the stock-option screens share: the list filters they keep in the
// user defaults (read by the option lists when they ask for a page), the
// fitting of a value into a request's 20-byte field, the contract quote's
// fields, the colour of a price against the previous close, the codes of
// a touched list row and the making and dropping of a screen's list.
//
// Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>

class ViewController;
class WTStockListView;
class WTViewOperation;

namespace stockoption {

// Tag 2286 of the positions request (12580), tag 1026 of the lockable
// securities (12586), tags 2287 and 2288 of the contract list (12568).
inline const QString kFilter2286 = QStringLiteral("GGQQString2286");
inline const QString kFilter1026 = QStringLiteral("GGQQString1026");
inline const QString kFilter12568Underlying = QStringLiteral("GGQQString12568_2287");
inline const QString kFilter12568Side = QStringLiteral("GGQQString12568_2288");

// The value as a request field: GB18030, at most 19 bytes.
[[nodiscard]] QByteArray argument(const QString& text);

// The contract quote's (12567) value of a tag; empty for a tag without a
// field or a field that is not text.
[[nodiscard]] QString quoteField(int tag);

// Red above the previous close, green below it, white at it or when either
// price is missing; compared as exact decimals.
[[nodiscard]] QColor changeColor(const QString& last, const QString& previous);

// The contract (2285) of the position row shown at `row` (12581), when the
// login configured that column; empty otherwise.
[[nodiscard]] QString positionCode(int row);
// The security (2287) of the lockable-securities row at `row` (12587),
// when the login configured that column; empty otherwise.
[[nodiscard]] QString lockableCode(int row);

// The list of the type under a form, from `top` down to the bottom bar,
// made anew in place of the one the form had (kept in `list`): empty, with
// its header, the touched row's detail its own and its row taps told to
// the operation. Its first page is not asked.
void makeList(QPointer<WTStockListView>& list, ViewController& form, WTViewOperation* operation, qreal top,
              int listType);

} // namespace stockoption
