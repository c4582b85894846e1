/*
 * Free functions that turn form text into size-limited request bytes, build the common views and
 * alerts, and bring engine data onto a screen. Quote data takes one path: quoteText maps a tag to
 * a slot of the R11103 record, and quotedSecurity, quoteIsOf and showQuoteLevels read the record
 * through it. Accounts, broker, column and reply-type data come from the TradeDataEngine and
 * TradeCatalogue singletons at the moment of the call, so a result reflects what those hold then.
 * Apart from UnansweredNotice, which remembers its alert, the helpers keep no state between calls.
 */
#include "ui/trade-kit/TradeKitSupport.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeText.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/WTAssetsTable.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/ReplyTypes.h"

#include <QtCore/QStringDecoder>

namespace tradekit {

QColor upColor()
{
    return palette::kFormRise;
}

QColor downColor()
{
    return palette::kFormFall;
}

QColor yellowColor()
{
    return palette::kKeyColumnText;
}

// Only the order of the two numbers matters, so any unit will do as long as both use the same one.
QColor moveColor(qint64 price, qint64 previousClose)
{
    if (price > previousClose)
        return upColor();
    if (price < previousClose)
        return downColor();
    return palette::kFlat;
}

// Both texts become integer millionths before comparing, so "10.5" and "10.50" are both 10500000
// and give the flat colour, where comparing the strings would see a difference.
QColor moveColor(const QString& price, const QString& previousClose)
{
    return moveColor(entrust::decimalMicros(price), entrust::decimalMicros(previousClose));
}

namespace {

// The text encoded a character (a surrogate pair whole) at a time, as long
// as the bytes fit in maxBytes.
template <class Encode>
QByteArray fitBytes(const QString& text, int maxBytes, Encode encode)
{
    // Stops at the first character that does not fit instead of trying later, shorter ones, so the
    // result is always the encoding of an unbroken prefix of the text. It can end below the limit:
    // ten two-byte characters with maxBytes 19 give nine characters, 18 bytes, since the tenth
    // would make 20.
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate is taken together with the unit after it, because half a pair has no
        // valid encoding of its own. At the very end of the text there is no next unit, so the
        // step stays 1.
        const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = encode(text.mid(i, step));
        // The size is checked before appending, so a multi-byte character goes in whole or not at
        // all.
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
        i += step;
    }
    return out;
}

} // namespace

QByteArray fitGB18030Bytes(const QString& text, int maxBytes)
{
    return fitBytes(text, maxBytes, [](const QString& character) { return trade::toGB18030(character); });
}

QByteArray textArg(const QString& text)
{
    return fitGB18030Bytes(text, 19);
}

// Needs no cutting: the longest int, "-2147483648", is 11 characters, well within the 19 bytes
// textArg allows.
QByteArray numberArg(int value)
{
    return QByteArray::number(value);
}

// Encodes, cuts and decodes again, so a form can show just what survives the cut. If Qt offers no
// GB18030 decoder, the fallback counts UTF-16 units instead of bytes.
QString fitGB18030(const QString& text, int maxBytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.isValid() ? QString(decoder(fitGB18030Bytes(text, maxBytes))) : text.left(maxBytes);
}

QByteArray fitUtf8Bytes(const QString& text, int maxBytes)
{
    return fitBytes(text, maxBytes, [](const QString& character) { return character.toUtf8(); });
}

// An empty replacement passes, since the loop finds nothing to reject; an edit that only deletes
// text is therefore accepted.
bool isFormText(const QString& replacement)
{
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.");
    for (const QChar c : replacement) {
        if (!chars.contains(c))
            return false;
    }
    return true;
}

QRectF screenFrame()
{
    const QRectF app = Screen::main().applicationFrame();
    return QRectF(0, 0, app.width(), app.height() - 44);
}

View* makeScreenView(const QColor& background)
{
    auto* view = new View(screenFrame());
    // The default argument is an invalid QColor, which means "no colour given" and leaves the
    // view's own background alone.
    if (background.isValid())
        view->setBackgroundColor(background);
    return view;
}

// The parent is used without a check, so it must not be null; the returned pointer is for further
// set-up, as the label is already in the parent.
Label* makeLabel(View* parent, const QString& text, const QRectF& frame, qreal size, bool centred)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setTextColor(palette::kFormText);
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

AlertView* showNotice(const QString& text, const QString& button)
{
    // The null delegate means no one is told which button was pressed, so this suits messages that
    // need no follow-up.
    auto* alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, button);
    alert->show();
    return alert;
}

void UnansweredNotice::show(const QString& text)
{
    // Closing first keeps at most one notice per object; overwriting the pointer alone would leave
    // the earlier alert up with nothing to close it by.
    close();
    m_alert = showNotice(text, QStringLiteral("确定"));
}

void UnansweredNotice::close()
{
    // The pointer is a QPointer, so it is already null if the customer dismissed the alert and it
    // deleted itself. Clearing it afterwards makes a second close do nothing.
    if (m_alert)
        m_alert->dismissWithClickedButtonIndex(0, false);
    m_alert = nullptr;
}

// A reply is acted on only when the catalogue's type marker for its request holds the wealth
// menu's value. Otherwise even a listed number returns false, which leaves the reply to the
// caller.
bool actOnWealthCentreReply(WTTableViewBaseController& menu, int number)
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // One marker, TYPE12184, decides for both 12185 and 12184, while 12282 has a marker of its
    // own.
    const bool risk = catalogue->TYPE12184 == replytype::kRiskWealthMenu;
    switch (number) {
    case 11925:
        // Reply 11925 is matched against the marker named after 11924.
        if (catalogue->TYPE11924 != replytype::kCompaniesWealthMenu)
            return false;
        menu.dismissMessage();
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kFundCompanies);
        return true;
    case 12185:
        if (!risk)
            return false;
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kQuestionnaire);
        return true;
    case 12184:
        if (!risk)
            return false;
        showNotice(TradeDataEngine::Instance()->Str21009);
        return true;
    case 12282:
        if (catalogue->TYPE12282 != replytype::kRiskWealthMenu)
            return false;
        showNotice(TradeDataEngine::Instance()->Str21009);
        return true;
    default:
        return false;
    }
}

bool showShareholderAccounts(EntrustDropDownList& list)
{
    const QStringList& accounts = TradeDataEngine::Instance()->GDYD1019;
    if (accounts.isEmpty())
        return false;
    // The list and the visible text are set separately, so both calls are needed for the field to
    // show the first account. The empty check above is what makes first() valid.
    list.setList(accounts);
    list.textField()->setText(accounts.first());
    return true;
}

// One pair ("代码", "600000") and no extra give "代码：600000", a line break, then the question line.
// Pairs keep the order of the list, and a pair with an empty value still gets its line.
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
                           const QString& text, const QString& cancel)
{
    // The earlier confirmation is dismissed with index 0, its cancel button, and not with index 1,
    // which is "确定" and would stand for agreeing to the order.
    if (slot)
        slot->dismissWithClickedButtonIndex(0, false);
    slot = new AlertView(title, text, delegate, cancel, {QStringLiteral("确定")});
    slot->show();
}

QString quoteText(int tag)
{
    // A negative slot marks a tag the record does not have; it must be caught before it is used as
    // an index.
    const qsizetype slot = trade::r11103SlotOfTag(tag);
    return slot < 0 ? QString() : trade::r11103Text(slot);
}

// There are three outcomes: nullopt when 1037 is blank, an empty string when there is a name but
// no code, and otherwise the trimmed code. Callers need to keep the first two apart.
std::optional<QString> quotedSecurity()
{
    if (quoteText(1037).trimmed().isEmpty())
        return std::nullopt;
    return quoteText(1036).trimmed();
}

bool quoteIsOf(const QString& code)
{
    const std::optional<QString> named = quotedSecurity();
    // A record with a name but an empty 1036 matches any non-empty code, while nullopt matches
    // none. For "600000", a record whose 1036 is "000001" gives false. The code is compared as
    // passed, without trimming.
    return !code.isEmpty() && named && (named->isEmpty() || *named == code);
}

void showQuoteLevels(FiveBuySellPanel& panel, const QColor& priceColor)
{
    // The bid price tags jump from 1158 to 1160, so they cannot be worked out as first tag plus
    // level; the tables spell them out. Levels count from 1 and the arrays from 0, so level 4
    // reads kBidTags[3], tag 1160.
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

void addAssetsItems(WTAssetsTable& table, int reply, qreal itemWidth)
{
    // The const pointer selects the const columnPair, whose result only allows reading the
    // configuration.
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(reply);
    // A reply without configured columns adds nothing to the table.
    if (!pair)
        return;
    for (int i = 0; i < pair.fields->size(); ++i) {
        if (pair.fields->at(i) == QLatin1String("1028"))
            continue;
        auto* item = new WTAssetsItem(RectF(0, 0, itemWidth, WTAssetsTable::kRowHeight));
        item->setIdentifier(pair.fields->at(i));
        // value(i) returns an empty string when there are fewer headers than fields, so such an
        // item is titled just ":".
        item->setTitle(QStringLiteral("%1:").arg(pair.headers->value(i)));
        table.addItem(item);
    }
}

void leaveIfOnTop(ViewController& screen)
{
    NavigationController* navigation = WTNavigation::navigationController();
    // Without the comparison, a late call would pop whatever screen the customer has opened since.
    if (navigation && navigation->topViewController() == &screen)
        navigation->popViewController(true);
}

QString brokerName()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The index is checked at both ends, so a negative one or one left past a shortened list gives
    // an empty name.
    if (engine->entrustIndex >= 0 && engine->entrustIndex < engine->MobileAccountArray.size())
        return engine->MobileAccountArray.at(engine->entrustIndex).qsname;
    return QString();
}

// The broker's name is joined in at six places, so an empty name leaves gaps in the sentences.
// Joining instead of using arg() means a "%1" inside the name stays plain text.
QString fundAgencyAgreementText(const QString& broker)
{
    return QStringLiteral("　　选“同意”，视同您同意签署本协议，选“取消”，放弃签署。\n")
        + QStringLiteral("　  凡使用您账号和密码办理的开放式基金帐户业务均视为您本人办理有效行为，由此产生的后果由您本人承担。\n")
        + QStringLiteral("　  您必须如实填写相关资料。\n") + QStringLiteral("    ") + broker
        + QStringLiteral("是您申请代理开放式基金交易的机构，负责将您的数据传送至相关基金公司，但最终开户状态由基金公司及其登记机构负责。\n")
        + QStringLiteral("　  对如下原因造成的后果，") + broker
        + QStringLiteral("不承担任何责任：1、您未完整、真实、准确地填妥各项申请内容，或未付上所需要的全部资料；2、因不符合证券投资基金契约和招募说明书规定的条件，而使各类申请无效；3、由于基金公司的过失，造成损害结果的发生；其他非")
        + broker + QStringLiteral("过失造成的后果，如突发性通讯、设备、自然灾害等不可抗力因素。\n")
        + QStringLiteral("    ") + broker
        + QStringLiteral("慎重提示您：1、基金以往业绩不代表基金未来业绩，基金管理人不负责基金盈亏，也不保证最低收益，请您详细了解基金契约、招募说明书等法律文件，了解并自愿承担证券投资风险。2、")
        + broker + QStringLiteral("对您投资基金的业绩不承担任何担保和其他连带责任。\n") + QStringLiteral("　  本协议为")
        + broker + QStringLiteral("与您签署的证券交易开户文件的一部分，本协议未尽事宜受您签署的系列证券开户文件共同约束。");
}

} // namespace tradekit
