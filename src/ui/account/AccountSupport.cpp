/*
 * Stateless helpers of the account screens: values read from the bundle, the dial link, the length
 * check of user fields and one-button alerts. The strip's label and dialHotline() both read
 * hotlineNumber(), so the number shown and the number dialled agree. UserFieldDelegate only passes
 * a field's edits on to fitsUserField().
 */
#include "ui/account/AccountSupport.h"

#include "platform/Bundle.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/home/UrlPolicy.h"

namespace account {

QString hotlineNumber()
{
    return Bundle::mainBundle().infoString(QStringLiteral("QNVServiceHotline"));
}

void dialHotline(const QString& linkFormat)
{
    const QString number = hotlineNumber();
    // A build without a hotline opens no link at all, rather than a "tel:" with nothing behind it.
    if (!number.isEmpty())
        Application::shared().openURL(linkFormat.arg(number));
}

QString brokerCode()
{
    return Bundle::mainBundle().infoString(QStringLiteral("QSFLAG"));
}

QUrl registrationPageUrl()
{
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kCommunityWebURLKey),
                                 {QStringLiteral("market"), QStringLiteral("register"), QStringLiteral("from"),
                                  brokerCode()});
}

bool fitsUserField(const QString& text, int location, int length, const QString& replacement)
{
    // Refuses a range outside the text before replace() sees it. A location equal to the text's
    // size with length 0 passes, as that is plain typing at the end.
    if (location < 0 || length < 0 || location + length > text.size())
        return false;
    QString result = text;
    result.replace(location, length, replacement);
    // The limit counts bytes, not characters: 21 Chinese characters of three bytes each make 63
    // and fit, a 22nd makes 66 and is refused.
    return result.toUtf8().size() <= kUserFieldMaxBytes;
}

bool UserFieldDelegate::shouldChangeCharacters(TextField& field, int location, int length,
                                               const QString& replacement)
{
    return fitsUserField(field.text(), location, length, replacement);
}

bool UserFieldDelegate::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void addHotlineStrip(View* parent, const PointF& button, const RectF& label, const QFont& font)
{
    auto* tel = new Button(Button::Type::Custom, RectF(button, SizeF(25, 25)));
    tel->setImage(Image::named(QStringLiteral("Tel.png")));
    // The action captures nothing, so it does not depend on the screen that added the strip.
    tel->addTarget(Control::TouchUpInside, [](Control&) { dialHotline(); });
    parent->addSubview(tel);
    auto* text = new Label(label);
    text->setFont(font);
    text->setBackgroundColor(Qt::transparent);
    text->setText(QStringLiteral("客服电话: %1").arg(hotlineNumber()));
    parent->addSubview(text);
}

AlertView* showAlert(const QString& title, const QString& message, const QString& button,
                     AlertViewDelegate* delegate, int tag)
{
    auto* alert = new AlertView(title, message, delegate, button);
    alert->setTag(tag);
    alert->show();
    return alert;
}

} // namespace account
