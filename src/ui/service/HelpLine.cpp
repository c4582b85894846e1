/*
 * Builds the hotline page and dials from it. loadView stacks a background, the text panel and a
 * button; the panel measures and draws its text on each redraw, and the button's tap runs
 * verifyTradePhoneNum. Both the shown text and the dialled address take the number from hotline(),
 * so changing the bundle entry changes them together.
 */
#include "ui/service/HelpLine.h"

#include "platform/Bundle.h"
#include "platform/DeviceInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"

namespace {

// The font Gdip draws size 0 in.
QFont textFont()
{
    // getRect measures with this font, so it has to match the drawing font or the height would not
    // fit the drawn lines.
    return Fonts::fontWithName(QStringLiteral("Helvetica"), 16);
}

} // namespace

TextHelpLine::TextHelpLine(const RectF& frame, ViewBaseController* controller) : ScrollListView(frame, controller)
{
}

RectF TextHelpLine::getRect(const QString& text) const
{
    const SizeF size = TextDrawing::sizeOfText(text, textFont(), SizeF(frame().width(), 0), LineBreakMode::WordWrap);
    return RectF(0, 0, frame().width(), size.height());
}

void TextHelpLine::draw(GraphicsContext* context, const RectF& rt, const QString& str)
{
    Gdip::drawStringInRect(context, 0, str, rt, TextAlignment::Left, palette::kCaptionText);
}

void TextHelpLine::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const QString text = HelpLine::helpText();
    draw(&context, getRect(text), text);
}

HelpLine::HelpLine()
{
    setObjectName(QStringLiteral("HelpLine"));
    setTitle(QStringLiteral("服务热线"));
}

QString HelpLine::hotline()
{
    return Bundle::mainBundle().infoString(QStringLiteral("QNVServiceHotline"));
}

QString HelpLine::helpText()
{
    return hotline()
        + QStringLiteral("是檀屿证券在国内证券业首家推出的多媒体客户服务中心,是一个全国性,集中式,智能化客户服务平台,"
                         "点击下方按钮直接拨打");
}

void HelpLine::loadView()
{
    setTitle(QStringLiteral("服务热线"));
    const RectF bounds = Screen::main().bounds();
    auto* findView = new View(bounds);
    // Goes in first so that the transparent text panel shows it behind the text.
    findView->addSubview(new WT_BG(bounds));
    m_text = new TextHelpLine(RectF(0, 0, 320, 150), nullptr);
    m_text->setBackgroundColor(Qt::transparent);
    findView->addSubview(m_text);
    // An x of 120 centres the 80 wide button in 320. Its span of 90 to 130 lies within the panel's
    // 0 to 150, so it has to be added after the panel to stay on top and get the taps.
    m_item0 = new Button(Button::Type::RoundedRect, RectF(120, 90, 80, 40));
    m_item0->setTitle(QStringLiteral("拨打"));
    m_item0->setTitleColor(palette::kMenuText);
    // The rounded-rectangle button's white face, under its black title.
    m_item0->setBackgroundColor(palette::kMenuBackground);
    m_item0->layer().setCornerRadius(6);
    m_item0->addTarget(Control::TouchUpInside, [this](Control&) { verifyTradePhoneNum(); });
    findView->addSubview(m_item0);
    setView(findView);
}

void HelpLine::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    setTitle(QStringLiteral("服务热线"));
}

void HelpLine::verifyTradePhoneNum()
{
    const QString model = DeviceInfo::model();
    // The names are compared whole; a model that equals none of the three goes on to the tel:
    // address.
    if (model == u"iPod touch" || model == u"iPad" || model == u"iPhone Simulator") {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您的设备不能打电话"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        return;
    }
    Application::shared().openURL(QUrl(QStringLiteral("tel:") + hotline()));
}
