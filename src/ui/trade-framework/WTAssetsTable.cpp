/*
 * Shows account figures as title and value pairs in a panel, with a currency selector in the lower
 * right corner. Items are placed in the order they are added, two to a row or one across the full
 * width. reloadData then asks the data source for each value by the item's identifier, so items
 * have to be added before it is called.
 */
#include "ui/trade-framework/WTAssetsTable.h"

#include "platform/DeviceInfo.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"

namespace {

Label* assetsLabel(TextAlignment alignment)
{
    auto* label = new Label();
    label->setBackgroundColor(clearColor());
    label->setFont(Fonts::systemFont(14));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setAutoresizingMask(View::FlexibleWidth | View::FlexibleLeftMargin | View::FlexibleRightMargin);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

WTAssetsItem::WTAssetsItem(const RectF& frame)
    : View(frame), m_title(assetsLabel(TextAlignment::Center)), m_value(assetsLabel(TextAlignment::Left))
{
    addSubview(m_title);
    addSubview(m_value);
    layoutLabels();
}

void WTAssetsItem::layoutLabels()
{
    const qreal w = frame().width();
    const qreal h = frame().height();
    // The title takes two fifths and the value the rest: a width of 150 gives 60 and 90.
    m_title->setFrame(RectF(0, 0, 2 * w / 5, h));
    m_value->setFrame(RectF(2 * w / 5, 0, 3 * w / 5, h));
}

void WTAssetsItem::frameDidChange(const RectF& oldFrame)
{
    // A new item is placed by the panel after it is made.
    if (oldFrame.isEmpty())
        layoutLabels();
}

void WTAssetsItem::setTitle(const QString& title)
{
    // A null string keeps the present text, while an empty one clears it.
    if (!title.isNull())
        m_title->setText(title);
}

void WTAssetsItem::setValue(const QString& value)
{
    if (!value.isNull())
        m_value->setText(value);
}

WTAssetsTable::WTAssetsTable(const RectF& frame)
    : View(frame),
      m_currency(new SegmentedControl({QStringLiteral("¥"), QStringLiteral("$"), QStringLiteral("HKD")}))
{
    setBackgroundColor(palette::kAssetsBackground);
    const RectF b = bounds();
    // Leaves 2 points to the right and bottom edges: in a panel of 320 by 100 it starts at 108, 72
    // and ends at 318, 98.
    m_currency->setFrame(RectF(b.width() - 212, b.height() - 28, 210, 26));
    m_currency->setMomentary(false);
    m_currency->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin);
    if (DeviceInfo::platformVersion() >= 7)
        m_currency->setTintColor(palette::kAssetsTint);
    addSubview(m_currency);
}

WTAssetsTable::~WTAssetsTable()
{
    removeAllAssetsItems();
}

void WTAssetsTable::addItem(WTAssetsItem* item)
{
    if (!item)
        return;
    // The count so far gives the cell: in a panel 320 wide, the fourth item has n = 3, so it goes
    // to column 1 at x = 160 and row 1.
    const int n = int(m_items.size());
    const int half = int(frame().width() / 2);
    item->setFrame(RectF((n % 2) * half, (n / 2) * kRowHeight, half, kRowHeight));
    item->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin | FlexibleHeight);
    addSubview(item);
    m_items.append(item);
}

void WTAssetsTable::addItemOnOneCell(WTAssetsItem* item)
{
    if (!item)
        return;
    // Here the count is the row itself, as each item fills one.
    const int n = int(m_items.size());
    item->setFrame(RectF(0, n * kRowHeight, int(frame().width()), kRowHeight));
    item->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin | FlexibleHeight);
    addSubview(item);
    m_items.append(item);
}

void WTAssetsTable::reloadData()
{
    // Without a data source the items keep the values they show.
    if (!m_dataSource)
        return;
    for (const QPointer<WTAssetsItem>& item : std::as_const(m_items)) {
        if (item)
            item->setValue(m_dataSource->assetsTableValueOfIdentifier(*this, item->identifier()));
    }
}

void WTAssetsTable::removeAllAssetsItems()
{
    for (const QPointer<WTAssetsItem>& item : std::as_const(m_items)) {
        if (item)
            item->discard();
    }
    // Emptying the list also restarts the placing, so the next item goes to the first cell again.
    m_items.clear();
}
