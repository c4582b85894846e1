/*
 * Keeps a list of rows whose ticks live in m_stateDictionary, keyed by row title, and draws each
 * tick as an image on a customImageCell. A tap flips the stored mark first, then the picture, and
 * then tells operation(). Marks can also come in bulk through setSelState(), which replaces the
 * dictionary and repaints the cells in view. After each appearance datainit() gives the owner its
 * moment to supply them.
 */
#include "ui/settings/MultipleListTableViewC.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"

namespace {

constexpr qreal kMlCheckSize = 26;
constexpr qreal kMlCheckRightInset = 43;

} // namespace

// ----- customImageCell

customImageCell::customImageCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    auto* image = new ImageView(RectF());
    image->setBackgroundColor(Qt::transparent);
    addSubview(image);
    m_imageView = image;
}

void customImageCell::setCustomImageCellImage(const QString& name)
{
    // The name is recorded before the view is checked, so customImageName() reports the last
    // request even when the image view is gone.
    m_imageName = name;
    if (m_imageView)
        m_imageView->setImage(Image::named(name));
}

void customImageCell::setCustomImageCellFrame(const RectF& frame)
{
    if (m_imageView)
        m_imageView->setFrame(frame);
}

void customImageCell::setCustomImageCellAlpha(qreal alpha)
{
    if (m_imageView)
        m_imageView->setAlpha(alpha);
}

void customImageCell::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    // The point is kept in the cell's own coordinates. An empty set leaves the earlier point, and
    // the base class gets the touch either way.
    if (!touches.isEmpty())
        m_touchPt = touches.first().locationInView(this);
    TableViewCell::touchesBegan(touches, event);
}

void customImageCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A reused cell shows no mark until one is drawn for its new row.
    m_imageName.clear();
    if (m_imageView)
        m_imageView->setImage(Image());
}

// ----- MultipleListTableViewC

const QString MultipleListTableViewC::kCheckOn = QStringLiteral("checkon.png");
const QString MultipleListTableViewC::kCheckOff = QStringLiteral("checkoff.png");

MultipleListTableViewC::MultipleListTableViewC(const QString& title) : UITableViewBaseController(title) {}

void MultipleListTableViewC::viewWillAppear(bool animated)
{
    UITableViewBaseController::viewWillAppear(animated);
    flush();
}

void MultipleListTableViewC::viewDidAppear(bool animated)
{
    UITableViewBaseController::viewDidAppear(animated);
    if (operation())
        operation()->datainit(this);
}

TableViewCell* MultipleListTableViewC::cellForRow(TableView& table, const IndexPath& indexPath)
{
    auto* cell = reusableCell(table, kCellIdentifier,
                              [&] { return new customImageCell(TableViewCell::Style::Default, kCellIdentifier); });
    cell->textLabel()->setText(getitemTitle(indexPath.row));
    const RectF content = cell->contentView()->frame();
    // A content view with no size yet falls back to the table's row height and width. With 320 by
    // 44 at the origin, the mark sits at x = 320 - 43 = 277 and y = (44 - 26) / 2 = 9, and ends 17
    // points before the right edge.
    const qreal height = content.height() > 0 ? content.height() : table.rowHeight();
    const qreal width = content.width() > 0 ? content.width() : tableWidth();
    cell->setCustomImageCellFrame(RectF(content.x() + width - kMlCheckRightInset,
                                        content.y() + (height - kMlCheckSize) / 2, kMlCheckSize, kMlCheckSize));
    return cell;
}

void MultipleListTableViewC::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // onClicked() below runs the owner's code, which may destroy the table; the guard then turns
    // null and the deselection is skipped.
    QPointer<TableView> guard(&table);
    if (indexPath.row >= 0 && indexPath.row < itemCount()) {
        const QString title = getitemTitle(indexPath.row);
        // A title without an entry reads as 0, so its first tap ticks it. Rows with equal titles
        // share one mark, since the title is the only key.
        const bool ticked = m_stateDictionary.value(title).toInt() == 0;
        m_stateDictionary.insert(title, ticked);
        if (auto* cell = dynamic_cast<customImageCell*>(table.cellForRowAtIndexPath(indexPath)))
            cell->setCustomImageCellImage(ticked ? kCheckOn : kCheckOff);
        if (operation())
            operation()->onClicked(this, indexPath);
    }
    if (guard)
        guard->deselectRow(indexPath, true);
}

void MultipleListTableViewC::setSelState(UITableViewBaseController* list, const QVariantMap& dic)
{
    m_stateDictionary.clear();
    for (auto it = dic.constBegin(); it != dic.constEnd(); ++it)
        m_stateDictionary.insert(it.key(), it.value());
    // The new marks are already stored here, so a null list or one without a table skips just the
    // drawing.
    TableView* table = list ? list->uitable() : nullptr;
    if (!table)
        return;
    // The cell's own label text serves as the key. This works because cellForRow() puts the row
    // title there unchanged; decorating that text would break the lookup.
    for (TableViewCell* visible : table->visibleCells()) {
        if (auto* cell = dynamic_cast<customImageCell*>(visible))
            cell->setCustomImageCellImage(isTicked(cell->textLabel()->text()) ? kCheckOn : kCheckOff);
    }
}

void MultipleListTableViewC::performCancel()
{
    if (m_tipAert)
        m_tipAert->dismissWithClickedButtonIndex(0, true);
    m_tipAert = nullptr;
}
