#pragma once
// What the login-side screens share: their row widgets and colours, the
// saved mobile user of the chosen broker, the device address sent with the
// login, and the clearing of secret fields.

#include "platform/ui/Geometry.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class Button;
class Label;
class MenuTableController;
class TextField;
class TradeDataEngine;
class View;
struct MobileAccountList;

namespace tradelogin {

[[nodiscard]] QColor backgroundColor();
// The view of a form screen: the application frame under the navigation
// bar, in the forms' background.
[[nodiscard]] View* makeFormContainer();
[[nodiscard]] Label* makeRowLabel(const QString& title, const RectF& frame);
// The height of a form's row.
constexpr qreal kFormRowHeight = 34;
// Adds a row's caption at y, labelWidth wide from the left margin, and
// gives the frame of the row's field: the rest of the row up to the right
// margin.
RectF addFormRow(View& container, const QString& title, qreal y, qreal labelWidth);
[[nodiscard]] TextField* makeField(const RectF& frame, const QString& placeholder, bool secure);
// A bordered button that shows a chosen value (the branch).
[[nodiscard]] Button* makeValueButton(const RectF& frame);
[[nodiscard]] Button* makeActionButton(const QString& title, const RectF& frame);
// Numbers the titles into the menu and shows them.
void showMenuRows(MenuTableController& menu, const QStringList& titles);
// Empties a password field and wipes the text it held.
void clearSecret(TextField& field);

// The codes of the supported account types, in their order.
[[nodiscard]] QStringList supportedAccountTypeCodes();
// The saved mobile user at entrustIndex; nullptr when there is none.
[[nodiscard]] const MobileAccountList* savedMobileUser(const TradeDataEngine& engine);
// Makes sure the chosen broker has a saved-user entry and stores the mobile
// number and communication password there, then saves.
void storeMobileUser(const QString& mobile, const QString& password);
// The text of the primary network interface's hardware address
// ("00:00:00:00:00:00" when there is none).
[[nodiscard]] QByteArray deviceAddressText();
// A mobile number the firm accepts: 1 and ten more digits.
[[nodiscard]] bool isMobileNumber(const QString& text);

} // namespace tradelogin
