#pragma once
// What the account screens share: the build's hotline and addresses, the
// hotline strip (telephone button and "客服电话" label), the byte limit of
// the market user's text fields and the plain alerts.
//
// The market user's name, password and mobile number live in 64-byte
// fields of the engine (63 bytes of UTF-8 and a terminating zero): the
// forms refuse an edit that would make their text longer, rather than cut
// what the user typed.
//
// Main thread only.

#include "platform/ui/Geometry.h"
#include "platform/ui/TextField.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QFont>

class AlertView;
class AlertViewDelegate;
class View;

namespace account {

// UTF-8 bytes a user name, password or mobile number may have.
inline constexpr int kUserFieldMaxBytes = 63;

// The build's service hotline (Info.plist QNVServiceHotline).
[[nodiscard]] QString hotlineNumber();
// Asks the application to dial the hotline (link "tel:<number>", or the
// given form).
void dialHotline(const QString& linkFormat = QStringLiteral("tel:%1"));

// The build's broker code (Info.plist QSFLAG).
[[nodiscard]] QString brokerCode();
// The registration page on the community site:
// <site>/market/register/from/<broker code>, each part percent-encoded;
// invalid when no community site is configured.
[[nodiscard]] QUrl registrationPageUrl();

// Whether replacing (location, length) of `text` by `replacement` leaves at
// most kUserFieldMaxBytes bytes of UTF-8.
[[nodiscard]] bool fitsUserField(const QString& text, int location, int length, const QString& replacement);

// The delegate of a form's user fields: an edit past kUserFieldMaxBytes is
// refused, and return ends the field's editing.
class UserFieldDelegate : public TextFieldDelegate {
public:
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    bool shouldReturn(TextField& field) override;
};

// The 25 x 25 "Tel.png" button at `button` (dials the hotline) and the
// label "客服电话: <number>" in `label` with `font`, added to `parent`.
void addHotlineStrip(View* parent, const PointF& button, const RectF& label, const QFont& font);

// Shows an alert of one button; returns it (it deletes itself once
// dismissed).
AlertView* showAlert(const QString& title, const QString& message, const QString& button,
                     AlertViewDelegate* delegate = nullptr, int tag = 0);

} // namespace account
