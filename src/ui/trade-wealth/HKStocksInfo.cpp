/*
 * Lays out a quote panel of captions and value labels and fills it from tagged quote records. The
 * constructor creates the labels once; later calls only change their text, colour and the arrow.
 * Records may be partial, so what a label shows can come from an earlier record, and clearAllData
 * is what removes it. Prices are compared as whole millionths, which keeps rounding out of the
 * choice between rise, fall and unchanged.
 */
#include "ui/trade-wealth/HKStocksInfo.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"

namespace {

// Row height shared by the label frames and the lines of drawRect, which keeps the two aligned.
constexpr qreal kHKInfoRow = 30;

// The parent receives the label as a subview, so the captions' return value can be ignored. The
// clear background lets the panel's gradient show through, and long figures shrink to fit their
// frame.
Label* hkInfoLabel(View* parent, const RectF& frame, const QString& text, TextAlignment alignment, qreal size = 14)
{
    auto* label = new Label(frame);
    label->setText(text);
    label->setTextColor(palette::kFormText);
    label->setBackgroundColor(clearColor());
    label->setFont(Fonts::systemFont(size));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(alignment);
    parent->addSubview(label);
    return label;
}

// The colour of a price against the one it is compared with, in the
// panel's own rise and fall colours.
QColor panelMoveColor(qint64 price, qint64 compared)
{
    // Both values must be in the same unit; the callers pass millionths.
    if (price > compared)
        return palette::kQuotePanelRise;
    if (price < compared)
        return palette::kQuotePanelFall;
    return palette::kFlat;
}

} // namespace

// All frames are computed from the width given here, and the class does not move them later.
// Example for a width of 300: half is 150, an ask price spans 190 to 246 and its volume 248 to
// 294. The volume labels need a width above 208, since theirs is half minus 104.
HKStocksInfo::HKStocksInfo(const RectF& frame) : GradientView(frame)
{
    setGradient({palette::kQuotePanelTop, palette::kQuotePanelMiddle, palette::kQuotePanelBottom}, standardLocations());
    layer().setCornerRadius(5);
    setShadow(panelShadow(frame.size()));
    const qreal half = frame.width() / 2;
    const qreal w = frame.width();
    const auto row = [](int i) { return kHKInfoRow * i; };
    const TextAlignment L = TextAlignment::Left;
    const TextAlignment C = TextAlignment::Center;
    const TextAlignment R = TextAlignment::Right;

    // Centred in the 30-point row (6 + 18 / 2 = 15) and ending at 24, just left of the price. It
    // stays hidden until a record shows a change.
    m_arrow = new ImageView(RectF(10, 6, 14, 18));
    m_arrow->setHidden(true);
    addSubview(m_arrow);
    m_PriceLab = hkInfoLabel(this, RectF(28, row(0), half - 34, kHKInfoRow), QString(), C, 18);
    m_addPrice = hkInfoLabel(this, RectF(4, row(1), half / 2 - 4, kHKInfoRow), QString(), C);
    m_addPricePersent = hkInfoLabel(this, RectF(half / 2, row(1), half / 2 - 4, kHKInfoRow), QString(), C);

    hkInfoLabel(this, RectF(half + 6, row(0), 34, kHKInfoRow), QStringLiteral("卖价"), L);
    m_PriceSell1Lab = hkInfoLabel(this, RectF(half + 40, row(0), 56, kHKInfoRow), QString(), R);
    m_accountSell1Lab = hkInfoLabel(this, RectF(half + 98, row(0), w - half - 104, kHKInfoRow), QString(), R);
    hkInfoLabel(this, RectF(half + 6, row(1), 34, kHKInfoRow), QStringLiteral("买价"), L);
    m_PriceBuy1Lab = hkInfoLabel(this, RectF(half + 40, row(1), 56, kHKInfoRow), QString(), R);
    m_accountBuy1Lab = hkInfoLabel(this, RectF(half + 98, row(1), w - half - 104, kHKInfoRow), QString(), R);

    hkInfoLabel(this, RectF(6, row(2), 64, kHKInfoRow), QStringLiteral("最小价差"), L);
    m_minPriceChangeLab = hkInfoLabel(this, RectF(70, row(2), half - 76, kHKInfoRow), QString(), R);
    hkInfoLabel(this, RectF(half + 6, row(2), 50, kHKInfoRow), QStringLiteral("HKD/￥"), L);
    m_hdkLab = hkInfoLabel(this, RectF(half + 56, row(2), w - half - 62, kHKInfoRow), QString(), R);
    hkInfoLabel(this, RectF(6, row(3), 64, kHKInfoRow), QStringLiteral("每手股数"), L);
    m_perStocksAccountLab = hkInfoLabel(this, RectF(70, row(3), half - 76, kHKInfoRow), QString(), R);
    hkInfoLabel(this, RectF(half + 6, row(3), 60, kHKInfoRow), QStringLiteral("额度余额"), L);
    m_remainderFundLab = hkInfoLabel(this, RectF(half + 62, row(3), w - half - 68, kHKInfoRow), QString(), R);
}

// The base paints first so that the lines lie on top. They cross the full width at 60, split the
// upper two rows down the middle and part ask from bid at 30; the lower two rows have none. Saving
// and restoring the state keeps the colour and line width from leaking into later drawing.
void HKStocksInfo::drawRect(GraphicsContext& context, const RectF& rect)
{
    GradientView::drawRect(context, rect);
    const RectF b = bounds();
    const qreal half = b.width() / 2;
    context.saveGState();
    context.setStrokeColor(palette::kFormText);
    context.setLineWidth(1);
    context.beginPath();
    context.moveToPoint(0, kHKInfoRow * 2);
    context.addLineToPoint(b.width(), kHKInfoRow * 2);
    context.moveToPoint(half, 0);
    context.addLineToPoint(half, kHKInfoRow * 2);
    context.moveToPoint(half, kHKInfoRow);
    context.addLineToPoint(b.width(), kHKInfoRow);
    context.strokePath();
    context.restoreGState();
}

// The inequality acts as an exclusive or: buying with 6068 at 1 gives 6025, selling with it gives
// 6024. A missing 6068, or another value, leaves the sides unswapped.
QString HKStocksInfo::rateTag(const QMap<QString, QString>& record, bool isBuy)
{
    const bool swapped = record.contains(QStringLiteral("6068")) && record.value(QStringLiteral("6068")).toInt() == 1;
    return isBuy != swapped ? QStringLiteral("6024") : QStringLiteral("6025");
}

// Examples: 9999.5 gives ￥9999.50, 52000000 gives ￥5200.00万 and 1234567890 gives ￥12.3457亿. Text
// that is not a number counts as 0 and gives ￥0.00. The unit is chosen before rounding, so
// 99999999 still reads ￥10000.00万.
QString HKStocksInfo::quotaText(const QString& quota)
{
    const double q = quota.toDouble();
    if (q < 10000)
        return QString::asprintf("￥%0.2f", q);
    if (q < 100000000)
        return QString::asprintf("￥%0.2f万", q / 10000);
    return QString::asprintf("￥%0.4f亿", q / 100000000);
}

// Each tag is tested before its label is touched, so a partial record updates only what it
// carries. Clear the panel when the stock changes, or figures of the former one can remain.
void HKStocksInfo::setHKStocksInfo(const QMap<QString, QString>& record, bool isBuy)
{
    const auto has = [&](const char* tag) { return record.contains(QLatin1String(tag)); };
    const auto value = [&](const char* tag) { return record.value(QLatin1String(tag)); };
    const QString rate = rateTag(record, isBuy);
    if (record.contains(rate))
        m_hdkLab->setText(record.value(rate));
    if (has("1224"))
        m_perStocksAccountLab->setText(value("1224"));
    if (has("6023"))
        m_remainderFundLab->setText(quotaText(value("6023")));
    if (has("1181"))
        m_PriceLab->setText(value("1181"));
    const bool closeKnown = has("1178");
    const qint64 close = entrust::decimalMicros(value("1178"));
    // The change needs the latest price and the previous close in the same record. With either
    // missing, the change, the arrow and the colours stay as they were.
    if (has("1181") && closeKnown) {
        const qint64 latest = entrust::decimalMicros(value("1181"));
        const qint64 d = latest - close;
        // Example: 1181 at 10.50 and 1178 at 10.00 differ by 500000 millionths, which gives a
        // change of 0.50 and 5.00 percent, shown as +0.50 and +5.00% with the up arrow.
        const double change = double(d < 0 ? -d : d) / 1e6;
        // A close of 0 gives 0 percent instead of a division by zero.
        const double percent = close != 0 ? change * 100 / (double(close) / 1e6) : 0;
        const QColor colour = panelMoveColor(latest, close);
        if (d == 0) {
            m_addPrice->setText(QStringLiteral("0.0"));
            m_addPricePersent->setText(QStringLiteral("0.0%"));
            m_arrow->setHidden(true);
        } else {
            // The sign comes from the exact difference and the figure is its absolute value, so a
            // rise of 0.001 reads +0.00 and still has its arrow and colour.
            const char sign = d > 0 ? '+' : '-';
            m_addPrice->setText(QString::asprintf("%c%0.2f", sign, change));
            m_addPricePersent->setText(QString::asprintf("%c%0.2f%%", sign, percent));
            m_arrow->setImage(Image::named(d > 0 ? QStringLiteral("HKup.png") : QStringLiteral("HKdown.png")));
            m_arrow->setHidden(false);
        }
        for (Label* label : {m_PriceLab.data(), m_addPrice.data(), m_addPricePersent.data()})
            label->setTextColor(colour);
    }
    // Without a previous close the levels compare with 0.
    const auto level = [&](Label* label, const char* tag) {
        // A level missing from the record keeps both its text and its colour.
        if (!has(tag))
            return;
        label->setText(value(tag));
        label->setTextColor(panelMoveColor(entrust::decimalMicros(value(tag)), closeKnown ? close : 0));
    };
    level(m_PriceBuy1Lab, "1156");
    level(m_PriceSell1Lab, "1167");
    if (has("1151"))
        m_accountBuy1Lab->setText(value("1151"));
    if (has("1162"))
        m_accountSell1Lab->setText(value("1162"));
}

// The test is on the value and not the text, so "0.000" also shows as "--".
void HKStocksInfo::setMinPriceChange(const QString& step)
{
    m_minPriceChangeLab->setText(entrust::decimalMicros(step) == 0 ? QStringLiteral("--") : step);
}

// Holds the labels whose text changes and leaves out the captions. A new value label has to be
// added here, or clearAllData would leave its text standing.
QList<Label*> HKStocksInfo::valueLabels() const
{
    return {m_PriceLab,     m_addPrice,         m_addPricePersent, m_PriceSell1Lab,
            m_accountSell1Lab, m_PriceBuy1Lab,  m_accountBuy1Lab,  m_minPriceChangeLab,
            m_hdkLab,       m_perStocksAccountLab, m_remainderFundLab};
}

// Colours are not reset; a label takes a new one when a later record sets its price.
void HKStocksInfo::clearAllData()
{
    for (Label* label : valueLabels())
        label->setText(QString());
    m_arrow->setHidden(true);
}
