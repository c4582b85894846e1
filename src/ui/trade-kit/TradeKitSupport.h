#pragma once
// What the order and query screens share: the up and down colours, the
// fitting of a value into the engine's fixed argument buffers, the form
// rows and alerts, the emptying of a five-level panel, and the clearing
// of what a screen keeps of the session at logout.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>
#include <utility>

class AlertView;
class AlertViewDelegate;
class Button;
class EntrustDropDownList;
class FiveBuySellPanel;
class Label;
class QObject;
class View;
class ViewController;
class WTAssetsTable;
class WTTableViewBaseController;

namespace tradekit {

// A rise and a fall written on a dark order form or its five-level board.
[[nodiscard]] QColor upColor();
[[nodiscard]] QColor downColor();
[[nodiscard]] QColor yellowColor();
// A price against the previous close, as exact decimals (text in integer
// millionths): red above, green below, white at it.
[[nodiscard]] QColor moveColor(qint64 price, qint64 previousClose);
[[nodiscard]] QColor moveColor(const QString& price, const QString& previousClose);

// The value as GB18030 cut to at most maxBytes, never inside a character
// (the screens' argument buffers hold maxBytes and a terminating zero).
[[nodiscard]] QByteArray fitGB18030Bytes(const QString& text, int maxBytes);
// A request's text argument: GB18030 cut to the 19 bytes of the screens'
// argument buffers.
[[nodiscard]] QByteArray textArg(const QString& text);
// A request's number argument, in decimal.
[[nodiscard]] QByteArray numberArg(int value);
// The same value back as text.
[[nodiscard]] QString fitGB18030(const QString& text, int maxBytes);
// The value as UTF-8 cut to at most maxBytes, never inside a character.
[[nodiscard]] QByteArray fitUtf8Bytes(const QString& text, int maxBytes);
// Whether typed text may go into a form's code or quantity field: ASCII
// letters, digits and '.' only.
[[nodiscard]] bool isFormText(const QString& replacement);

// The frame of a trading screen's view: the application frame less the
// navigation bar, at the origin.
[[nodiscard]] QRectF screenFrame();
// A trading screen's view of that frame, in the colour when one is given.
View* makeScreenView(const QColor& background = QColor());

// A form label: white on clear, the system font of the size, shrinking to
// fit; added to the parent.
Label* makeLabel(View* parent, const QString& text, const QRectF& frame, qreal size, bool centred = true);
// A form button on "BG_W55H32.png"; added to the parent.
Button* makeButton(View* parent, const QString& title, const QRectF& frame);

// An alert titled "提示信息" with the text and one button, shown; it
// deletes itself once dismissed (keep it in a QPointer).
AlertView* showNotice(const QString& text, const QString& button = QStringLiteral("返回"));

// The notice of a request whose answer is unknown (the customer gave its
// wait up, or its time ran out), which tells the customer to look its
// effect up: kept until that answer shows, which closes it, shown or
// waiting under other alerts, so that it never comes back over the answer
// it no longer fits.
class UnansweredNotice {
public:
    // The text under "提示信息" with "确定", in place of one still up.
    void show(const QString& text);
    // The answer shows: the notice goes.
    void close();

private:
    QPointer<AlertView> m_alert;
};

// The replies of the wealth centre's requests that its menus act on while
// shown: the fund companies (11925) close the menu's waiting message and
// open their screen, the risk questionnaire (12185) opens its screen, and a
// refused questionnaire or risk level (12184, 12282) shows the failure
// text. False for any other reply.
bool actOnWealthCentreReply(WTTableViewBaseController& menu, int number);

// The login's shareholder accounts in the drop-down, the first one shown.
// False when the login gave none (the drop-down keeps what it had).
bool showShareholderAccounts(EntrustDropDownList& list);

// The text of an order's confirmation: a "label：value" line for each pair,
// the extra line when there is one, then the question "   是否交易？".
[[nodiscard]] QString orderConfirmationText(const QList<std::pair<QString, QString>>& lines,
                                            const QString& extra = QString());
// Shows an order's confirmation (its cancel button, "返回" unless the
// form words it otherwise, and "确定" at index 1) in place of the one the
// slot held.
void showOrderConfirmation(QPointer<AlertView>& slot, AlertViewDelegate* delegate, const QString& title,
                           const QString& text, const QString& cancel = QStringLiteral("返回"));

// The text of the order-form quote record (R11103) under a tag; empty for
// a tag without a slot.
[[nodiscard]] QString quoteText(int tag);
// The code the order-form quote record is of: its 1036, empty when it
// names none; nullopt when it is no security's record (no name, as for a
// code the server does not know).
[[nodiscard]] std::optional<QString> quotedSecurity();
// Whether the order-form quote record is the security of this code.
[[nodiscard]] bool quoteIsOf(const QString& code);

// The ten levels of the order-form quote record, prices in the colour.
void showQuoteLevels(FiveBuySellPanel& panel, const QColor& priceColor);

// Every level's price and volume empty, prices in the colour.
void clearFiveLevels(FiveBuySellPanel& panel, const QColor& priceColor);

// What a screen keeps of the customer's session (a picked contract, a
// preset code, the last query) goes when the session ends: fn runs at
// every logout of the trading engine while the owner lives (always, for
// no owner).
void clearAtLogout(QObject* owner, std::function<void()> fn);

// The broker name of the current saved mobile user; empty without one.
[[nodiscard]] QString brokerName();
// The fund-account agency agreement of the broker ("风险提示协议"), which
// the fund and cash-product menus show before fund-account opening.
[[nodiscard]] QString fundAgencyAgreementText(const QString& broker);

// The assets panel's items: one per configured column of the reply but
// the currency (1028), titled "header:", each itemWidth points wide.
void addAssetsItems(WTAssetsTable& table, int reply, qreal itemWidth);
// The values the assets panel shows become the record's; without a
// record, every value shown so far turns "--".
template <class Map>
void takeAssetsRecord(Map& shown, const Map* record)
{
    if (record) {
        shown = *record;
        return;
    }
    for (auto it = shown.begin(); it != shown.end(); ++it)
        it.value() = QStringLiteral("--");
}

// A result alert's button: the screen leaves the trading navigation stack,
// only while it is on top (a late result leaves the customer where they are).
void leaveIfOnTop(ViewController& screen);

} // namespace tradekit
