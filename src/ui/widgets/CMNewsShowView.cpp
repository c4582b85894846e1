/*
 * Lays labels over a background picture once, at construction, and refills them from the stored
 * quote item whenever the strip is drawn. Setting an item changes nothing visible until the next
 * drawRect, and drawing without an item returns early, so texts from an earlier item stay. The
 * smaller variant runs the base drawing first and then replaces the name line and the percentage.
 * Its touch handler reads the same item and passes the security to the delegate.
 */
#include "ui/widgets/CMNewsShowView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

namespace {

// The two widths divide the strip into columns. With W = 320 the price spans 177 to 310, the
// change 177 to 238 and the percentage 238 to 320. W must exceed 259 (177 + 82), or the change
// label has no width left.
constexpr qreal kNameWidth = 177;
constexpr qreal kPercentWidth = 82;

Label* boldLabel(int size, const QColor& color, TextAlignment alignment)
{
    auto* label = new Label();
    label->setFont(Fonts::boldSystemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(clearColor());
    return label;
}

} // namespace

CMNewsShowView::CMNewsShowView(const RectF& frame, ViewBaseController* controller, const Image& backgroundImg)
    : ViewBase(frame, controller)
{
    // The name label starts at y = 3 but is H high, so its last 3 points reach below the strip and
    // are cut off here.
    setClipsToBounds(true);
    InitView(backgroundImg);
}

void CMNewsShowView::InitView(const Image& backgroundImg)
{
    const qreal W = frame().width();
    const qreal H = frame().height();
    auto* background = new ImageView(RectF(0, 0, W, H));
    background->setImage(backgroundImg);
    addSubview(background);

    nameLabel = UtilView::UILabelWithText(18, TextAlignment::Left, RectF(0, 3, kNameWidth, H));
    nameLabel->setTextColor(palette::kUnitText);
    // This label, amountVaule, lcLabel, lczlabel and arrowImgView get no frame and are hidden
    // below. They must still exist, because drawRect fills them without a null check.
    amountName = boldLabel(14, palette::kCaptionText, TextAlignment::Left);
    amountVaule = boldLabel(14, palette::kNewsAmountText, TextAlignment::Center);
    lcLabel = boldLabel(14, palette::kCaptionText, TextAlignment::Left);
    lczlabel = boldLabel(14, palette::kCaptionText, TextAlignment::Center);
    arrowImgView = new ImageView();
    newPrice = boldLabel(30, palette::kFlat, TextAlignment::Right);
    newPrice->setFrame(RectF(kNameWidth, 5, W - 10 - kNameWidth, H / 2));
    zfLabel = boldLabel(18, palette::kFlat, TextAlignment::Center);
    zfLabel->setFrame(RectF(W - kPercentWidth, H / 2, kPercentWidth, H / 2));
    zdLabel = boldLabel(18, palette::kFlat, TextAlignment::Right);
    zdLabel->setFrame(RectF(kNameWidth, H / 2, W - kPercentWidth - kNameWidth, H / 2));
    // The turnover and net-flow parts are not shown by this strip.
    for (View* hidden : std::initializer_list<View*>{amountName, amountVaule, lcLabel, lczlabel, arrowImgView})
        hidden->setHidden(true);
    // The background was added earlier, so these parts lie above it.
    for (View* part : std::initializer_list<View*>{nameLabel, amountName, amountVaule, lcLabel, lczlabel,
                                                  arrowImgView, newPrice, zdLabel, zfLabel})
        addSubview(part);
}

void CMNewsShowView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    Q_UNUSED(rect);
    if (!m_dataItem)
        return;
    INFO_ITEM_ROW& item = *m_dataItem;
    nameLabel->setText(item.getIndexNameString());
    newPrice->setText(item.getNewPrice());
    newPrice->setTextColor(toQColor(item.getNewPriceColor()));
    // 1 picks the up picture and 0 the down picture; other states clear the image, so no arrow
    // from an earlier quote remains.
    switch (item.getArrowImaViewState()) {
    case 1:
        arrowImgView->setImage(Image::named(QStringLiteral("up_a.png")));
        break;
    case 0:
        arrowImgView->setImage(Image::named(QStringLiteral("down_b.png")));
        break;
    default:
        arrowImgView->setImage(Image());
        break;
    }
    amountName->setText(QStringLiteral("成交额 :"));
    amountVaule->setText(item.getAmountString());
    zdLabel->setText(item.getZDString());
    zdLabel->setTextColor(toQColor(item.getZDStringColor()));
    zfLabel->setText(item.getZFStringWithUnit());
    zfLabel->setTextColor(toQColor(item.getZFStringColor()));
    lcLabel->setText(item.getlczLabelString());
    lcLabel->setTextColor(palette::kCaptionText);
    lczlabel->setText(item.getLCZString());
    lczlabel->setTextColor(toQColor(item.getLCZStringColor()));
}

// "SH600000" is shown as "600000". A code of one or two characters is kept whole, since dropping
// two would leave nothing.
QString CMNewsShowViewMini::nameLine(const QString& name, const QString& code)
{
    const QString shown = code.size() >= 3 ? code.mid(2) : code;
    return name + QStringLiteral("   ") + shown;
}

// The base call must come first: it writes the plain name and percentage, and would overwrite the
// texts set here if it ran later.
void CMNewsShowViewMini::drawRect(GraphicsContext& context, const RectF& rect)
{
    CMNewsShowView::drawRect(context, rect);
    if (!m_dataItem)
        return;
    nameLabel->setText(nameLine(m_dataItem->getIndexNameString(), m_dataItem->getStockCodeString()));
    nameLabel->setTextAlignment(TextAlignment::Center);
    zfLabel->setText(m_dataItem->getZFStringWithUnitEx());
}

void CMNewsShowViewMini::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    if (!m_dataItem || !m_delegate)
        return;
    const QString code = m_dataItem->getStockCodeString();
    if (code.isEmpty())
        return;
    // The code goes out in full, with its market letters, unlike the shortened one on screen.
    // stocklistData is dereferenced here, so the item must carry it.
    m_delegate->InfoCellClick({{QStringLiteral("code"), code},
                               {QStringLiteral("name"), m_dataItem->getIndexNameString()},
                               {QStringLiteral("stockType"), m_dataItem->stocklistData->nType}});
}
