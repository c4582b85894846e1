/*
 * Shows how traded volume splits over order sizes, in a table with a summary cell (volume panel
 * above a pie chart) and a list of single trade items. responseLevel2Scatter() copies three engine
 * records into the view and reloads the table, which then calls back for counts, heights, headers
 * and cells; these read the copies, not the engine. sectionKey() turns a section number into a key
 * of cellHeightDic, and that key decides header text, row height and kind of cell. cellForRow()
 * hands shares, volume and frames to the pie and the ddjkBuySellView, which draws from those
 * fields later.
 */
#include "ui/charts/Level2ScatterView.h"

#include "market/engine/DataEngine.h"
#include "market/model/CapitalInfoItem.h"
#include "market/model/Level2Catter.h"
#include "market/model/SecurityDynamic.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/ImageLabelCell.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/widgets/PieChart.h"
#include "util/Util.h"

#include <cmath>
#include <iterator>

using namespace ChartStyle;

namespace {

const QColor kBuyGradient[2] = {palette::kBuyGradientTop, palette::kBuyGradientBottom};
const QColor kSellGradient[2] = {palette::kSellGradientTop, palette::kSellGradientBottom};

QList<QColor> pieColours()
{
    return {std::begin(palette::kLevel2PieSlices), std::end(palette::kLevel2PieSlices)};
}

const QString kSummaryCell = QStringLiteral("CellDDJK");
const QString kTradeCell = QStringLiteral("CellV");
constexpr int kHeaderHeight = 22;

// "共 <count>单 <units>手/单"; a side without orders has neither.
QString orderSummary(qint64 orders, double volume)
{
    // Also keeps the division below from running with zero orders.
    if (orders <= 0)
        return QStringLiteral("共 --单 --手/单");
    // One decimal is kept: a volume of 5000 over 400 orders reads 12.5.
    return QStringLiteral("共 %1单 %2手/单").arg(Util::FormatVolume(orders), QString::number(volume / orders, 'f', 1));
}

} // namespace

// ----- ddjkBuySellView

ddjkBuySellView::ddjkBuySellView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setFontsize(14);
}

// Volume of one order class as whole units: a share of 0.25 of 12000 gives "3000". A share that is
// zero, negative or no more than a rounding remainder gives "--", as does a volume below 1. With
// single set the product is taken in float, which holds whole numbers exactly only up to 16777216,
// so large volumes can differ in the last digits from the double result.
QString ddjkBuySellView::classVolume(double share, int volume, bool single)
{
    if (volume < 1 || share <= 0.0000001)
        return QStringLiteral("--");
    const double v = single ? double(float(share) * float(volume)) : share * volume;
    return QString::number(v, 'f', 0);
}

void ddjkBuySellView::drawRect(GraphicsContext& context, const RectF& rect)
{
    drawAsix(&context, rect);
    drawData(&context, rect);
}

void ddjkBuySellView::drawAsix(GraphicsContext* context, const RectF& rect)
{
    const qreal y = rect.y();
    const qreal W = rect.width();
    // P is the panel width, R its height and L the height of one of four text rows. With W 320 and
    // a rowHeight of 25 they are 150, 87 and 21. drawData() derives the same L again, so a change
    // here has to be made there too or values and labels drift apart.
    const qreal P = std::floor(W / 2 - 10);
    const qreal R = std::floor(rowHeight * 3.5);
    const qreal L = std::floor(R * 0.25);
    const auto panel = [&](qreal dx, const RectF& box, const QColor* colours) {
        // Outline with rounded upper corners and a straight bottom edge, closed by repeating the
        // first point. For W 320 the left panel spans x 5 to 155 and the right one, shifted by
        // 160, 165 to 315. The count passed below has to match the array size.
        const PointF pts[20] = {
            {dx + 5, y + 9},          {dx + 6, y + 7.5},      {dx + 7, y + 5.5},      {dx + 8, y + 5},
            {dx + 9, y + 4},          {dx + 10, y + 3.5},     {dx + 11, y + 3},       {dx + P - 1, y + 3},
            {dx + P, y + 3.5},        {dx + P + 1, y + 4},    {dx + P + 2, y + 5},    {dx + P + 3, y + 5.5},
            {dx + P + 4, y + 7.5},    {dx + P + 5, y + 9},    {dx + P + 5, y + R + 3}, {dx + P + 4, y + R + 3},
            {dx + P / 2 + 5, y + R + 3}, {dx + 6, y + R + 3}, {dx + 5, y + R + 3},    {dx + 5, y + 9},
        };
        Gdip::fillGradientPolygon(context, box, pts, 20, colours, 2);
    };
    panel(0, RectF(10, y, P, R), kBuyGradient);
    panel(W / 2, RectF(W / 2 + 10, y, P, R), kSellGradient);
    const char16_t* const buys[4] = {u"特大买单", u"大买单", u"中买单", u"小买单"};
    const char16_t* const sells[4] = {u"特大卖单", u"大卖单", u"中卖单", u"小卖单"};
    for (int i = 0; i < 4; ++i) {
        const qreal top = y + 5 + i * L;
        ChartText::draw(context, true, fontsize(), true, QString::fromUtf16(buys[i]), RectF(15, top, P / 2 - 5, L),
                        TextAlignment::Left, kRed);
        ChartText::draw(context, true, fontsize(), true, QString::fromUtf16(sells[i]),
                        RectF(W / 2 + 15, top, P / 2, L), TextAlignment::Left, kGreen);
    }
}

void ddjkBuySellView::drawData(GraphicsContext* context, const RectF& rect)
{
    const qreal y = rect.y();
    const qreal W = rect.width();
    // Places the values at the right of each panel: for W 320, Q is 140 and the text boxes run
    // from x 85 to 145 and from 245 to 305, each ending 10 before its panel's edge.
    const qreal Q = std::floor(W / 2 - 20);
    const qreal L = std::floor(std::floor(rowHeight * 3.5) * 0.25);
    const qreal width = std::floor(Q / 2 - 10);
    // The small class is what the three others leave.
    const double buy[4] = {double(bigbigper), double(bigper), double(middleper),
                           1.0 - double(bigbigper) - double(bigper) - double(middleper)};
    const double sell[4] = {double(bigbigpersell), double(bigpersell), double(middlepersell),
                            1.0 - double(bigbigpersell) - double(bigpersell) - double(middlepersell)};
    for (int i = 0; i < 4; ++i) {
        const qreal top = y + 5 + i * L;
        // The small class is computed in double, the other three in float. Being a remainder, it
        // can come out just below zero: the float values of 0.5, 0.3 and 0.2 add up to slightly
        // more than 1, and classVolume() then shows "--".
        const auto value = [&](double share, bool small) { return classVolume(share, volume, !small); };
        ChartText::draw(context, true, fontsize(), true, value(buy[i], i == 3), RectF(Q / 2 + 15, top, width, L),
                        TextAlignment::Right, kRed);
        ChartText::draw(context, true, fontsize(), true, value(sell[i], i == 3),
                        RectF(W / 2 + 10 + Q / 2 + 5, top, width, L), TextAlignment::Right, kGreen);
    }
}

// ----- DDJKTblCell

DDJKTblCell::DDJKTblCell(const QString& reuseIdentifier) : TableViewCell(Style::Default, reuseIdentifier)
{
    // The eight labels run from the largest to the smallest class and back again.
    // Level2ScatterView::cellForRow() fills the data and percent lists in this order, sells first
    // and then buys, so all three orders have to change together. The empty frames are replaced
    // there as well.
    m_pieChartV = new PieChart(RectF(), QString(), {}, pieColours(),
                               {QStringLiteral("特"), QStringLiteral("大"), QStringLiteral("中"), QStringLiteral("小"),
                                QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大"), QStringLiteral("特")});
    m_pieChartV->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(m_pieChartV);
    m_buySellV = new ddjkBuySellView(RectF(), nullptr);
    m_buySellV->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(m_buySellV);
    setBackgroundColor(Qt::transparent);
}

// ----- DDJKTblHeaderVer

DDJKTblHeaderVer::DDJKTblHeaderVer(const RectF& frame, ViewBaseController* controller) : View(frame)
{
    Q_UNUSED(controller);
    setOpaque(false);
}

void DDJKTblHeaderVer::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const Image background = Image::named(QStringLiteral("BG_Equal_H45.png"));
    // Without the background image the captions are still drawn.
    if (!background.isNull())
        background.stretchable(0, 0).drawInRect(context.painter(), bounds());
    if (!strLeftText.isEmpty())
        ChartText::draw(&context, true, fontsize, true, strLeftText, RectF(10, 0, w / 2, h - 2), TextAlignment::Left,
                        kRed);
    if (!strRightText.isEmpty())
        ChartText::draw(&context, true, fontsize, true, strRightText, RectF(w / 2 + 10, 0, w / 2, h - 2),
                        TextAlignment::Left, kGreen);
}

// ----- Level2ScatterView

Level2ScatterView::Level2ScatterView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    // Key 1 stands for the summary cell, 212 high (25 x 8.5 = 212.5, cut to int), and key 2 for
    // the trade rows, 25 high. The number of entries is also the number of sections.
    cellHeightDic = {{1, int(25 * 8.5)}, {2, 25}};
    m_table = makeTable(this, RectF(0, 0, frame.width(), frame.height()), this,
                        {.background = Qt::transparent, .separators = false, .flushSeparators = true});
    setFontsize(14);
}

Level2ScatterView::~Level2ScatterView()
{
    // The table was given this view as data source and delegate, so both are unhooked before the
    // members go; otherwise it could call back into a half-destroyed object.
    m_table->setDataSource(nullptr);
    m_table->setTableDelegate(nullptr);
}

void Level2ScatterView::clearViewData()
{
    m_scatterData.reset();
    m_dynamicData.reset();
    m_capitalItem.reset();
    // Reloading after the copies are dropped makes the table ask again and get the placeholder
    // texts and no trade rows.
    m_table->reloadData();
    // The engine's record goes too, so a later responseLevel2Scatter() cannot copy the old one
    // back. The engine's quote and capital records are left alone.
    DataEngine::Instance()->level2catter.reset();
}

void Level2ScatterView::responseLevel2Scatter()
{
    const DataEngine* e = DataEngine::Instance();
    // Makes a deep copy, or clears the target when the engine has no record. Row counts and cell
    // contents thus come from the same snapshot, even if the engine replaces its records between
    // two table callbacks.
    const auto copy = [](const auto& from, auto& to) {
        using T = typename std::decay_t<decltype(to)>::element_type;
        to = from ? std::make_unique<T>(*from) : nullptr;
    };
    copy(e->securitydynamiclist, m_dynamicData);
    copy(e->level2catter, m_scatterData);
    copy(e->capitalinfoitem, m_capitalItem);
    m_table->reloadData();
}

void Level2ScatterView::responseUpdate(Timer& timer)
{
    Q_UNUSED(timer);
}

int Level2ScatterView::sectionKey(int section) const
{
    const QList<int> keys = cellHeightDic.keys();
    // A section out of range gives 0, which is no key of cellHeightDic: its height is 0, its
    // header texts are empty and cellForRow() returns a plain cell.
    return section >= 0 && section < keys.size() ? keys[section] : 0;
}

std::pair<QString, QString> Level2ScatterView::headerTexts(int key) const
{
    if (key == 1) {
        if (!m_capitalItem)
            return {QStringLiteral("共   -- 单   -- 手/单"), QStringLiteral("共   -- 单   -- 手/单")};
        // Without a dynamic quote the volume counts as 0, so a side with orders reads 0.0 per
        // order.
        const double volume = m_dynamicData ? double(m_dynamicData->volume) : 0;
        const CapitalInfoItem& c = *m_capitalItem;
        // Casting the first term makes the whole sum 64-bit, so four large counts cannot overflow
        // an int.
        const qint64 buys = qint64(c.bigbig_buy) + c.big_buy + c.mid_buy + c.small_buy;
        const qint64 sells = qint64(c.bigbig_sell) + c.big_sell + c.mid_sell + c.small_sell;
        // Both sides divide the same total volume: 6000 with 300 buys and 400 sells gives 20.0 and
        // 15.0.
        return {orderSummary(buys, volume), orderSummary(sells, volume)};
    }
    if (key == 2) {
        if (!m_scatterData)
            return {QStringLiteral("机构吃货 --笔"), QStringLiteral("机构吐货 --笔")};
        return {QStringLiteral("机构吃货 %1 笔").arg(m_scatterData->getGGBuyUnitString()),
                QStringLiteral("机构吐货 %1 笔").arg(m_scatterData->getGGSellUnitString())};
    }
    return {};
}

int Level2ScatterView::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return cellHeightDic.isEmpty() ? 1 : int(cellHeightDic.size());
}

int Level2ScatterView::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    // The summary row exists even before any data, so its panel can show "--"; only the trade
    // section grows with the items.
    if (section == 0)
        return 1;
    return m_scatterData ? int(m_scatterData->items.size()) : 0;
}

qreal Level2ScatterView::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return cellHeightDic.value(sectionKey(indexPath.section));
}

qreal Level2ScatterView::heightForHeader(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return kHeaderHeight;
}

View* Level2ScatterView::viewForHeader(TableView& table, int section)
{
    auto* header = new DDJKTblHeaderVer(RectF(0, 0, table.frame().width(), kHeaderHeight), nullptr);
    header->setAlpha(0.8);
    const auto [left, right] = headerTexts(sectionKey(section));
    header->strLeftText = left;
    header->strRightText = right;
    header->setNeedsDisplay();
    return header;
}

TableViewCell* Level2ScatterView::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const int key = sectionKey(indexPath.section);
    const qreal width = table.frame().width();
    if (key == 1) {
        auto* cell = reusableCell(table, kSummaryCell, [&] {
            auto* made = new DDJKTblCell(kSummaryCell);
            made->setSelectionStyle(TableViewCell::SelectionStyle::None);
            return made;
        });
        PieChart* pie = cell->pieChartV();
        ddjkBuySellView* panel = cell->buySellV();
        if (m_scatterData) {
            Level2Catter& s = *m_scatterData;
            // Shares come in ten-thousandths and the small class is what the other three leave:
            // 1500, 2500 and 3000 leave 3000, or 0.3 after the division below. Sells run from
            // largest to smallest and buys from smallest to largest, matching the pie's labels and
            // the percent texts.
            const double raw[8] = {double(s.bigbigper_sell), double(s.bigper_sell), double(s.midper_sell),
                                   10000.0 - (s.bigbigper_sell + s.bigper_sell + s.midper_sell),
                                   10000.0 - (s.bigbigper + s.bigper + s.midper), double(s.midper),
                                   double(s.bigper), double(s.bigbigper)};
            QList<double> data;
            for (const double v : raw)
                data << double(float(v / 10000));
            pie->setDataArray(data);
            pie->setPercentDataArray({s.getBigBigPerSellString(), s.getBigPerSellString(), s.getMidPerSellString(),
                                      s.getlittlePerSellString(), s.getLittlePerString(), s.getMidPerString(),
                                      s.getBigPerString(), s.getBigBigPerString()});
            // With no dynamic quote the volume is 0 and every class in the panel reads "--",
            // although the pie still shows the shares.
            panel->volume = m_dynamicData ? m_dynamicData->volume : 0;
            panel->bigbigper = float(s.bigbigper) / 10000;
            panel->bigper = float(s.bigper) / 10000;
            panel->middleper = float(s.midper) / 10000;
            panel->bigbigpersell = float(s.bigbigper_sell) / 10000;
            panel->bigpersell = float(s.bigper_sell) / 10000;
            panel->middlepersell = float(s.midper_sell) / 10000;
        } else {
            // A reused cell may still hold an earlier stock's data, so the pie is emptied. The
            // panel's old shares can stay, because a volume of 0 already turns each of its values
            // into "--".
            pie->setDataArray({});
            pie->setPercentDataArray({});
            panel->volume = 0;
        }
        panel->setFrame(RectF(0, 5, width, 25 * 3.5));
        // The panel ends at 92.5 and the pie starts at 100; its height of 212 - 105 = 107 ends it
        // at 207, inside the 212 of the row.
        pie->setFrame(RectF(0, 25 * 4 + 5 - 5, width, cellHeightDic.value(1) - 25 * 4.2));
        panel->setNeedsDisplay();
        pie->setNeedsDisplay();
        cell->setBackgroundColor(Qt::transparent);
        return cell;
    }
    if (key == 2) {
        auto* cell = reusableCell(table, kTradeCell, [&] { return new level2ScatterCell(kTradeCell); });
        if (m_scatterData && indexPath.row >= 0 && indexPath.row < m_scatterData->items.size()) {
            Level2CatterItem& item = m_scatterData->items[indexPath.row];
            const qreal e = width - 5;
            // The three columns touch without overlapping: at width 320, t is 105 and they span 0
            // to 85, 85 to 200 and 200 to 315. The 5 taken off the width stays free at the right
            // edge.
            const qreal t = std::floor(e / 3);
            const QColor colour = toQColor(item.getTypeColor());
            const QFont font = Fonts::boldSystemFont(fontsize());
            const struct {
                Label* label;
                RectF frame;
                QString text;
                TextAlignment alignment;
            } labels[3] = {
                {cell->mLabelText1(), RectF(0, 0, t - 20, 25), item.getDateString(), TextAlignment::Left},
                {cell->mLabelText2(), RectF(t - 20, 0, t + 10, 25), item.getTypeString(), TextAlignment::Left},
                {cell->mLabelText3(), RectF(2 * t - 10, 0, t + 10, 25), item.getVolString(), TextAlignment::Right},
            };
            for (const auto& l : labels) {
                l.label->setFrame(l.frame);
                l.label->setText(l.text);
                l.label->setTextAlignment(l.alignment);
                l.label->setFont(font);
                l.label->setTextColor(colour);
            }
        }
        cell->setBackgroundColor(Qt::transparent);
        return cell;
    }
    // Reached for any other key, so the table still gets a cell to show.
    TableViewCell* cell = reusableCell(table, QStringLiteral("cellID"));
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

void Level2ScatterView::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Rows have no action; clearing the selection at once keeps the row from staying highlighted.
    table.deselectRow(indexPath, true);
}
