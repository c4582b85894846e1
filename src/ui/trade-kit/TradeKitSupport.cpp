#include "ui/trade-kit/TradeKitSupport.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeText.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/WTNavigation.h"

#include <QtCore/QStringDecoder>

namespace tradekit {

QColor upColor()
{
    return colorWithRGBA(1, 0, 0);
}

QColor downColor()
{
    return colorWithRGBA(0, 1, 0);
}

QColor yellowColor()
{
    return colorWithRGBA(1, 1, 0);
}

QByteArray fitGB18030Bytes(const QString& text, int maxBytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = trade::toGB18030(text.mid(i, step));
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
        i += step;
    }
    return out;
}

QString fitGB18030(const QString& text, int maxBytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.isValid() ? QString(decoder(fitGB18030Bytes(text, maxBytes))) : text.left(maxBytes);
}

QByteArray fitUtf8Bytes(const QString& text, int maxBytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, step).toUtf8();
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
        i += step;
    }
    return out;
}

bool isFormText(const QString& replacement)
{
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.");
    for (const QChar c : replacement) {
        if (!chars.contains(c))
            return false;
    }
    return true;
}

Label* makeLabel(View* parent, const QString& text, const QRectF& frame, qreal size, bool centred)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setTextColor(colorWithRGBA(1, 1, 1));
    label->setBackgroundColor(clearColor());
    label->setFont(Fonts::systemFont(size));
    label->setTextAlignment(centred ? TextAlignment::Center : TextAlignment::Left);
    label->setAdjustsFontSizeToFitWidth(true);
    parent->addSubview(label);
    return label;
}

Button* makeButton(View* parent, const QString& title, const QRectF& frame)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    button->setTitle(title);
    parent->addSubview(button);
    return button;
}

void showNotice(const QString& text, const QString& button)
{
    auto* alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, button);
    alert->show();
}

bool showShareholderAccounts(EntrustDropDownList& list)
{
    const QStringList& accounts = TradeDataEngine::Instance()->GDYD1019;
    if (accounts.isEmpty())
        return false;
    list.setList(accounts);
    list.textField()->setText(accounts.first());
    return true;
}

QString orderConfirmationText(const QList<std::pair<QString, QString>>& lines, const QString& extra)
{
    QString text;
    for (const auto& [label, value] : lines)
        text += label + QStringLiteral("：") + value + u'\n';
    if (!extra.isEmpty())
        text += extra + u'\n';
    text += QStringLiteral("   是否交易？\n");
    return text;
}

void showOrderConfirmation(QPointer<AlertView>& slot, AlertViewDelegate* delegate, const QString& title,
                           const QString& text)
{
    if (slot)
        slot->dismissWithClickedButtonIndex(0, false);
    slot = new AlertView(title, text, delegate, QStringLiteral("返回"), {QStringLiteral("确定")});
    slot->show();
}

QString quoteText(int tag)
{
    const qsizetype slot = trade::r11103SlotOfTag(tag);
    return slot < 0 ? QString() : trade::r11103Text(slot);
}

void showQuoteLevels(FiveBuySellPanel& panel, const QColor& priceColor)
{
    static constexpr int kBidTags[5] = {1156, 1157, 1158, 1160, 1161};
    static constexpr int kBidVolumeTags[5] = {1151, 1152, 1153, 1154, 1155};
    static constexpr int kAskTags[5] = {1167, 1168, 1169, 1170, 1171};
    static constexpr int kAskVolumeTags[5] = {1162, 1163, 1164, 1165, 1166};
    for (int level = 1; level <= 5; ++level) {
        panel.setBuyPrice(level, quoteText(kBidTags[level - 1]));
        panel.setBuyVolume(level, quoteText(kBidVolumeTags[level - 1]));
        panel.setSellPrice(level, quoteText(kAskTags[level - 1]));
        panel.setSellVolume(level, quoteText(kAskVolumeTags[level - 1]));
        panel.setBuyColor(level, priceColor);
        panel.setSellColor(level, priceColor);
    }
}

void clearFiveLevels(FiveBuySellPanel& panel, const QColor& priceColor)
{
    for (int level = 1; level <= 5; ++level) {
        panel.setBuyPrice(level, QString());
        panel.setBuyVolume(level, QString());
        panel.setSellPrice(level, QString());
        panel.setSellVolume(level, QString());
        panel.setBuyColor(level, priceColor);
        panel.setSellColor(level, priceColor);
    }
}

void clearAtLogout(QObject* owner, std::function<void()> fn)
{
    TradeDataEngine::Instance()->addSessionClearer(
        [owned = owner != nullptr, guard = QPointer<QObject>(owner), fn = std::move(fn)] {
            if (!owned || guard)
                fn();
        });
}

void leaveIfOnTop(ViewController& screen)
{
    NavigationController* navigation = WTNavigation::navigationController();
    if (navigation && navigation->topViewController() == &screen)
        navigation->popViewController(true);
}

} // namespace tradekit
