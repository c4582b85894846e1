// Every trading menu built on MenuTableController, as the launched
// application registers them: each slot's menu is drawn with rows and the
// rows' titles must stand out from what lies behind them, so no menu can
// draw its titles in the colour of its cells.

#include "AppTestSupport.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

using namespace apptest;

namespace {

// The menus' own colours: white titles on a dark grey table.
const QColor kMenuTable = QColor::fromRgbF(0.093f, 0.093f, 0.093f);

int luminance(const QColor& c)
{
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

class MenuScreensTest : public AppFixture {};

TEST_F(MenuScreensTest, EveryMenuDrawsItsTitlesVisibleOnItsRows)
{
    launch();
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    QList<int> menus;
    for (int slot = 0; slot < WTScreenTable::kSlotCount; ++slot) {
        auto* menu = dynamic_cast<MenuTableController*>(manager->screenAt(slot));
        if (!menu)
            continue;
        SCOPED_TRACE(slot);
        menus.append(slot);
        TableView* table = dynamic_cast<TableView*>(menu->view());
        ASSERT_NE(table, nullptr);
        // Menus whose rows come from a reply get rows of their own here.
        if (menu->array().isEmpty())
            menu->setArray({QStringLiteral("1.上海A股"), QStringLiteral("2.深圳A股")});
        table->reloadData();
        table->layoutIfNeeded();
        const QImage image = table->renderToImage(1.0).convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        image.save(QStringLiteral(QNV_SCREENSHOT_DIR "/trade_menu_slot_%1.png").arg(slot, 3, 10, QLatin1Char('0')));

        const QList<TableViewCell*> cells = table->visibleCells();
        ASSERT_FALSE(cells.isEmpty());
        for (TableViewCell* cell : cells) {
            Label* title = cell->textLabel();
            SCOPED_TRACE(title->text().toStdString());
            ASSERT_FALSE(title->text().isEmpty());
            // The title's glyphs: the label's box cut to the text's width.
            const RectF box = title->convertRectToView(title->bounds(), table);
            const qreal width = qMin(box.width(), title->sizeThatFits(SizeF()).width());
            const QRect text = QRectF(box.x(), box.y(), width, box.height()).toAlignedRect() & image.rect();
            ASSERT_FALSE(text.isEmpty());
            // What lies behind it: the row's empty right end.
            const RectF row = cell->convertRectToView(cell->bounds(), table);
            const QColor behind = image.pixelColor(int(row.right()) - 4, int(row.center().y()));
            EXPECT_LE(qAbs(luminance(behind) - luminance(kMenuTable)), 2) << qPrintable(behind.name());
            int contrast = 0;
            for (int y = text.top(); y <= text.bottom(); ++y) {
                for (int x = text.left(); x <= text.right(); ++x)
                    contrast = qMax(contrast, qAbs(luminance(image.pixelColor(x, y)) - luminance(behind)));
            }
            EXPECT_GE(contrast, 150) << "title and row are " << qPrintable(behind.name());
        }
    }
    // The login road's, the settings' and the suitability menus at least.
    for (int slot : {5, 8, 14, 17, 18, 19, 79, 86, 87, 106, 107, 116})
        EXPECT_TRUE(menus.contains(slot)) << slot;
}

} // namespace
