/*
 * A label and an arrow button that open a list of texts in another view. A tap on either runs
 * dropdown, which builds the table at the first opening and lets setShowList place, fill and show
 * it; choosing a row closes it through the same setShowList and then tells the delegate.
 * setShowList is the one place where the open state changes, so that frame, arrow, table and key
 * handling stay in step. The table is a subview of m_myview, not of this control, and is therefore
 * followed through a QPointer.
 */
#include "ui/branches/ButtonDrowList.h"

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/Palette.h"

#include <algorithm>

ButtonDrowList::ButtonDrowList(const RectF& frame, View* superview)
    : View(frame), m_myview(superview), m_oldFrame(frame)
{
    setBackgroundColor(Qt::transparent);
    drawView();
}

ButtonDrowList::~ButtonDrowList()
{
    // The table hangs in m_myview and would outlive this control, which is its data source. If
    // that view has already deleted it, the pointer is null and the delete does nothing.
    delete m_listView.data();
}

void ButtonDrowList::drawView()
{
    const RectF b = bounds();
    m_label = new Label(RectF(0, 0, b.width() - 40, b.height()));
    m_label->setTextAlignment(TextAlignment::Right);
    m_label->setBackgroundColor(Qt::transparent);
    addSubview(m_label);
    m_dropDownBtn = new Button(Button::Type::Custom, RectF(b.width() - 40, 0, 40, 40));
    m_dropDownBtn->setImage(Image::named(QStringLiteral("closeup.png")), Button::Normal);
    m_dropDownBtn->setImage(Image::named(QStringLiteral("dropdown.png")), Button::Selected);
    m_dropDownBtn->addTarget(Control::TouchUpInside, [this](Control&) { dropdown(); });
    addSubview(m_dropDownBtn);
}

void ButtonDrowList::dropdown()
{
    if (m_showList) {
        m_dropDownBtn->setSelected(false);
        setShowList(false);
        return;
    }
    m_dropDownBtn->setSelected(true);
    // The table has no size until setShowList gives it one, so it must be built before that call.
    if (!m_isDrawList)
        drawList();
    if (superview())
        superview()->bringSubviewToFront(this);
    setShowList(true);
    // The delegate hears of an opening only; the closing branch above returns before this point.
    if (m_delegate)
        m_delegate->labeldropdownListDidBeginEditing(*this);
}

// Left empty so that the base class does not handle the touch; the tap is decided when it ends.
void ButtonDrowList::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
}

void ButtonDrowList::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    // A finger that slid off the control before lifting changes nothing.
    if (!touches.isEmpty() && bounds().contains(touches.first().locationInView(this)))
        dropdown();
}

void ButtonDrowList::drawList()
{
    // m_isDrawList stays false here, so a later opening tries again.
    if (!m_myview)
        return;
    TableView* table = makeTable(nullptr, RectF(), this,
                                 {.background = m_listBgColor, .separatorColor = m_lineColor, .flushSeparators = true});
    // dropdown calls this while m_showList is still false, so the table starts hidden until
    // setShowList shows it.
    table->setHidden(!m_showList);
    table->layer().setBorderWidth(m_lineWidth);
    table->layer().setBorderColor(palette::kDropDownRow);
    m_myview->addSubview(table);
    m_listView = table;
    m_isDrawList = true;
}

void ButtonDrowList::setShowList(bool show)
{
    const RectF f = frame();
    const qsizetype n = m_list.size();
    const qreal h = f.height();
    // With a control 45 high a row is 40: three entries give 120, while eight or more give 320
    // here but 290 for the visible table, which is shorter by 6 times the line width of 5.
    const qreal listHeight = std::floor(qreal(std::min<qsizetype>(n, 8)) * (h - 5));
    // Every row of a short list shows; eight or more scroll in a list a
    // border's width shorter than eight rows.
    const qreal shown = std::min(std::floor(qreal(n) * (h - 5)), std::floor(8 * (h - 5)) - 6 * m_lineWidth);
    if (m_listView) {
        // The lower bound of 0 matters for a control less than 5 high, where the row height turns
        // negative.
        m_listView->setFrame(RectF(f.x(), f.y(), f.width() + 20, std::max<qreal>(0, shown)));
        m_myview->bringSubviewToFront(m_listView);
    }
    m_newFrame = RectF(f.x(), f.y() - 50, f.width(), h + listHeight);
    m_showList = show;
    // The control itself never grows: opening and closing both put it back to m_oldFrame, and the
    // enlarged frame is only recorded in m_newFrame.
    setFrame(m_oldFrame);
    m_dropDownBtn->setSelected(show);
    if (m_listView) {
        m_listView->setHidden(!show);
        // setList does not touch the table, so entries set while the list is closed appear through
        // this reload.
        if (show)
            m_listView->reloadData();
    }
    setNeedsDisplay();
    // The open list takes the keys, from the chosen row; Escape closes it
    // as a tap on the arrow does, and so does a click outside it.
    if (show)
        keynav::droppedDown(m_listView, m_list.isEmpty() ? -1 : m_selectedRow, m_dropDownBtn, [this] { dropdown(); },
                            {}, this);
    else
        keynav::dropDownGone(m_listView);
}

// m_oldFrame has to move along, because setShowList restores it; a frame set with setFrame alone
// would be lost at the next opening or closing.
void ButtonDrowList::setDropDownListFrame(const RectF& frame)
{
    setFrame(frame);
    m_oldFrame = frame;
}

int ButtonDrowList::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_list.size());
}

qreal ButtonDrowList::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    // This must stay the same height that setShowList reckons with, or the table's frame no longer
    // fits its rows.
    return frame().height() - 5;
}

TableViewCell* ButtonDrowList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("listviewid"), [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("listviewid"));
        made->setSelectionStyle(TableViewCell::SelectionStyle::Blue);
        made->contentView()->setBackgroundColor(palette::kDropDownListBackground);
        made->textLabel()->setBackgroundColor(Qt::transparent);
        made->textLabel()->setTextAlignment(TextAlignment::Center);
        made->textLabel()->setTextColor(palette::kMenuText);
        return made;
    });
    // Font and text are set outside the maker because a reused cell still has those of its earlier
    // row.
    cell->textLabel()->setFont(m_label->font());
    cell->textLabel()->setText(m_list.value(indexPath.row));
    return cell;
}

void ButtonDrowList::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // The row and the label are set and the list is closed before the delegate is called, so the
    // delegate can already read the new choice from the control.
    m_selectedRow = indexPath.row;
    m_label->setText(m_list.value(indexPath.row));
    m_dropDownBtn->setSelected(false);
    setShowList(false);
    if (m_delegate)
        m_delegate->labeldropdownListDidSelectRowAtIndexPath(*this, indexPath);
}

void ButtonDrowList::drawRect(GraphicsContext& context, const RectF& rect)
{
    View::drawRect(context, rect);
    // The outline belongs to the open state; setShowList asks for a redraw so that it comes and
    // goes with the list.
    if (m_showList && m_listView) {
        context.setStrokeColor(m_lineColor);
        context.strokeRect(bounds());
    }
}
