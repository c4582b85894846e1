/*
 * Builds the plain widgets of the login forms and holds the few rules their screens share about
 * saved users, secrets, device address and mobile numbers. The make functions return new widgets
 * that are not yet placed in a view; the caller adds them. savedMobileUser and storeMobileUser
 * both work on the MobileAccountArray entry at entrustIndex: the first only reads it, the second
 * creates it when needed and saves.
 */
#include "ui/trade-login/TradeLoginSupport.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-kit/FormField.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkInterface>

namespace tradelogin {

QColor backgroundColor()
{
    return palette::kLoginBackground;
}

View* makeFormContainer()
{
    const RectF frame = Screen::main().applicationFrame();
    // The origin is 0,0 rather than that of the application frame, and 44 comes off the height: a
    // 320 by 460 frame gives a 320 by 416 container.
    auto* container = new View(RectF(0, 0, frame.width(), frame.height() - 44));
    container->setBackgroundColor(backgroundColor());
    return container;
}

Label* makeRowLabel(const QString& title, const RectF& frame)
{
    auto* label = new Label(frame);
    label->setText(title);
    label->setFont(Fonts::systemFont(15));
    label->setTextColor(palette::kLoginText);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

// Only the caption is added; the caller puts its own field into the returned frame. In a container
// 320 wide with labelWidth 80 the field starts at 10 + 80 = 90 and is 320 - 90 - 10 = 220 wide.
RectF addFormRow(View& container, const QString& title, qreal y, qreal labelWidth)
{
    constexpr qreal kMargin = 10;
    container.addSubview(makeRowLabel(title, RectF(kMargin, y, labelWidth, kFormRowHeight)));
    const qreal fieldX = kMargin + labelWidth;
    return RectF(fieldX, y, container.frame().width() - fieldX - kMargin, kFormRowHeight);
}

TextField* makeField(const RectF& frame, const QString& placeholder, bool secure)
{
    TextField* field = tradekit::makeFormField(
        nullptr, frame, {.centred = false, .shrinks = false, .fontSize = 15, .placeholder = placeholder});
    field->setSecureTextEntry(secure);
    return field;
}

Button* makeValueButton(const RectF& frame)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setBackgroundColor(palette::kLoginCardBackground);
    button->setTitleColor(palette::kLoginText);
    return button;
}

Button* makeActionButton(const QString& title, const RectF& frame)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setBackgroundColor(palette::kLoginActionFace);
    button->setTitle(title);
    button->setTitleColor(palette::kLoginActionText);
    return button;
}

void showMenuRows(MenuTableController& menu, const QStringList& titles)
{
    // The titles go in before the reload so that the table draws the new rows. With no table yet
    // they are only stored, and an empty list clears the menu.
    menu.setArray(titles);
    menu.setTableArray();
    if (TableView* table = menu.otherview())
        table->reloadData();
}

void clearSecret(TextField& field)
{
    // QString shares its data between copies, and writing to a shared one detaches it first. The
    // field is therefore emptied before the wipe, so that it does not still share the text and
    // leave the wipe working on a fresh copy.
    QString text = field.text();
    field.setText(QString());
    trade::secureWipe(text);
}

QStringList supportedAccountTypeCodes()
{
    return {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("5"),
            QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("10")};
}

const MobileAccountList* savedMobileUser(const TradeDataEngine& engine)
{
    const int index = engine.entrustIndex;
    // The pointer returned below leads into the array itself, so it must not be kept across an
    // append such as the one in storeMobileUser.
    if (index < 0 || index >= engine.MobileAccountArray.size())
        return nullptr;
    return &engine.MobileAccountArray.at(index);
}

void storeMobileUser(const QString& mobile, const QString& password)
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // A negative index means no entry is chosen; it becomes 0 in the engine and stays so after
    // this call.
    if (engine->entrustIndex < 0)
        engine->entrustIndex = 0;
    // Fills every gap up to the chosen index. With an empty array and index 2, entries 0, 1 and 2
    // are appended, each named after the broker at its own position, or entrustName where
    // QSInformation is shorter.
    while (engine->MobileAccountArray.size() <= engine->entrustIndex) {
        MobileAccountList user;
        const int index = int(engine->MobileAccountArray.size());
        user.qsname = index < engine->QSInformation.size() ? engine->QSInformation.at(index).Name
                                                           : engine->entrustName;
        engine->MobileAccountArray.append(user);
    }
    // Taken only after the loop, since an append can move the array's elements and leave an
    // earlier reference dangling.
    MobileAccountList& user = engine->MobileAccountArray[engine->entrustIndex];
    user.mobile = mobile;
    user.password = password;
    DataEngine::Instance()->saveUserData();
}

QByteArray deviceAddressText()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString address = interface.hardwareAddress();
        // Six pairs of hex digits and five colons make 12 + 5 = 17 characters; an interface with
        // an empty or longer address is passed over. The first match in the system's order is
        // used.
        if (address.size() == 17 && address != QLatin1String("00:00:00:00:00:00"))
            return address.toLatin1();
    }
    return QByteArrayLiteral("00:00:00:00:00:00");
}

bool isMobileNumber(const QString& text)
{
    // Static, so the pattern is built once. Without the anchors a longer run of digits would match
    // on part of it, and \d takes ASCII digits only because the Unicode option is not set.
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(text).hasMatch();
}

} // namespace tradelogin
