/*
 * Opens a table of choices by making the widget itself taller: the closed frame is kept in
 * m_oldFrame, computeOpenFrames derives the open one and the table's, and openOrClose switches
 * between them. A tap on the arrow or the text runs dropdown(), which builds the table on first
 * use and then calls the virtual setShowList, where the lists differ in when they measure and
 * reload. A picked row comes back through didSelectRow, which stores its text and index and closes
 * the table before reporting to the owner.
 */
#include "ui/trade-framework/DropDownList.h"

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/TradeUiLog.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDropDownCellId = QStringLiteral("listviewid");

} // namespace

QColor DropDownListBase::rowColor()
{
    return palette::kDropDownRow;
}

QColor DropDownListBase::chosenRowColor(qreal alpha)
{
    return palette::withAlpha(palette::kDropDownChosenRow, alpha);
}

DropDownListBase::DropDownListBase(const RectF& frame, const Style& style)
    : View(frame),
      m_textField(new TextField()),
      m_dropDownBtn(new Button(Button::Type::Custom)),
      m_lineColor(palette::kControlLine),
      m_listBgColor(palette::kDropDownListBackground),
      m_oldFrame(frame),
      m_newFrame(frame),
      m_style(style)
{
    setBackgroundColor(style.background);
    setOpaque(false);
    const qreal w = frame.width();
    const qreal h = frame.height();
    m_textField->setFrame(RectF(0, 0, w, h));
    m_textField->setContentVerticalAlignment(Control::VerticalAlignment::Center);
    m_textField->setBorderStyle(TextField::BorderStyle(m_borderStyle));
    // The field is disabled so that a tap on it counts as a tap on the widget; touchesEnded opens
    // the list only in this state.
    m_textField->setEnabled(false);
    m_textField->setTextAlignment(style.textAlignment);
    if (style.fieldDelegate)
        m_textField->setDelegate(this);
    addSubview(m_textField);

    // In a field of 150 by 30 the large arrow is 28 square at x 120, the small one 20 square at x
    // 125.
    m_dropDownBtn->setFrame(style.largeArrow ? RectF(w - h, 1, h - 2, h - 2) : RectF(w - 25, 5, 20, 20));
    // The text stops before the arrow (a longer one is cut with an ellipsis).
    auto* arrowSpace = new View(RectF(0, 0, w - m_dropDownBtn->frame().left(), h));
    arrowSpace->setBackgroundColor(clearColor());
    arrowSpace->setUserInteractionEnabled(false);
    m_textField->setRightView(arrowSpace);
    m_dropDownBtn->setImage(Image::named(QStringLiteral("closeup.png")), Button::Normal);
    m_dropDownBtn->setImage(Image::named(QStringLiteral("dropdown.png")), Button::Selected);
    m_dropDownBtn->addTarget(Control::TouchUpInside, [this](Control&) { dropdown(); });
    addSubview(m_dropDownBtn);
}

void DropDownListBase::setList(const QStringList& items)
{
    m_list = items;
    // A selected row of 4 becomes 2 when the new list has three items. An empty list gives 0, not
    // -1, because the upper bound is held at 0 or more. A table already built is not reloaded
    // here.
    m_selectedRow = std::clamp(m_selectedRow, 0, std::max(0, int(m_list.size()) - 1));
}

void DropDownListBase::setTextFit(qreal minimumFontSize, LineBreakMode mode)
{
    m_minimumFontSize = minimumFontSize;
    m_lineBreak = mode;
    m_textField->setMinimumFontSize(minimumFontSize);
    // A minimum size of 0 means no shrinking, so the text is cut at once; makeCell applies the
    // same rule to the rows.
    m_textField->setAdjustsFontSizeToFitWidth(minimumFontSize > 0);
    m_textField->setLineBreakMode(mode);
    if (m_listView)
        m_listView->reloadData();
}

qreal DropDownListBase::rowHeight() const
{
    // Measured from the closed frame, since the widget's current height includes the table while
    // it is open.
    return m_oldFrame.height() - m_style.rowInset;
}

// With a field 30 high, a row inset of 5 and a limit of 16 rows, 20 items give 16 rows of 25, so
// the list is 400 high and the open widget 430. A line width of 1 then puts the table at y 31 with
// a height of 398, which leaves room for the outline. The origin and width stay those of the
// closed frame.
void DropDownListBase::computeOpenFrames()
{
    const int n = int(m_list.size());
    const int visible = m_style.maxVisibleRows > 0 ? std::min(n, m_style.maxVisibleRows) : n;
    qreal listHeight = rowHeight() * visible;
    if (m_style.maxVisibleRows > 0)
        listHeight = std::trunc(listHeight);
    const RectF closed = m_oldFrame;
    m_newFrame = RectF(closed.x(), closed.y(), closed.width(), closed.height() + listHeight);
    const qreal lw = m_lineWidth;
    // An empty list would give a negative height here, so it is held at 0.
    m_tableFrame = RectF(lw, closed.height() + lw, closed.width() - 2 * lw, std::max<qreal>(0, listHeight - 2 * lw));
    if (m_listView)
        m_listView->setFrame(m_tableFrame);
}

void DropDownListBase::drawList()
{
    if (m_listView)
        return;
    // The frames come first because the table is created with m_tableFrame. It starts hidden, and
    // openOrClose reveals it.
    computeOpenFrames();
    TableView* table = makeTable(nullptr, m_tableFrame, this,
                                 {.background = m_style.clearTable ? clearColor() : m_listBgColor,
                                  .separatorColor = m_lineColor,
                                  .flushSeparators = true});
    table->setHidden(true);
    addSubview(table);
    m_listView = table;
}

void DropDownListBase::dropdown()
{
    m_textField->resignFirstResponder();
    if (m_showList) {
        m_dropDownBtn->setSelected(false);
        setShowList(false);
        return;
    }
    m_dropDownBtn->setSelected(true);
    // The table has to exist before setShowList, because openOrClose shows it and hands it the
    // keys.
    if (!m_listView)
        drawList();
    // The open table reaches over sibling controls, so the widget must be drawn above them.
    if (View* parent = superview())
        parent->bringSubviewToFront(this);
    setShowList(true);
}

// Shared by all the lists and applies the frames as they were last computed; a caller that wants
// the current item count measured must run computeOpenFrames first.
void DropDownListBase::openOrClose(bool show)
{
    m_showList = show;
    setFrame(show ? m_newFrame : m_oldFrame);
    if (m_listView)
        m_listView->setHidden(!show);
    // The outline in drawRect depends on m_showList, so it has to be drawn or cleared after each
    // switch.
    setNeedsDisplay();
    // The open table takes the keys, from the chosen row; Escape closes it
    // as a tap on the arrow does, and so does a click outside it.
    if (show)
        keynav::droppedDown(m_listView, m_list.isEmpty() ? -1 : m_selectedRow, m_dropDownBtn, [this] { dropdown(); },
                            {}, this);
    else
        keynav::dropDownGone(m_listView);
}

void DropDownListBase::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
}

void DropDownListBase::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    // An enabled field is being typed in, so a tap there must not toggle the list. The test
    // against the field's frame below also ignores touches that end in the part that opens
    // underneath.
    if (touches.isEmpty() || m_textField->isEnabled())
        return;
    if (m_textField->frame().contains(touches.first().locationInView(this)))
        dropdown();
}

void DropDownListBase::setShowList(bool show)
{
    openOrClose(show);
}

int DropDownListBase::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    // Counts the whole list, not just the rows that fit; the table scrolls through the rest.
    return int(m_list.size());
}

qreal DropDownListBase::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return rowHeight();
}

TableViewCell* DropDownListBase::makeCell(TableView& table, int row, bool reuse)
{
    TableViewCell* cell = reuse ? table.dequeueReusableCell(kDropDownCellId) : nullptr;
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, kDropDownCellId);
    // Everything is set again for each row, because a reused cell still carries the look of the
    // row it showed before. A row outside the list gives an empty text.
    Label* text = cell->textLabel();
    text->setText(m_list.value(row));
    text->setFont(m_textField->font());
    text->setMinimumFontSize(m_minimumFontSize);
    text->setAdjustsFontSizeToFitWidth(m_minimumFontSize > 0);
    text->setLineBreakMode(m_lineBreak);
    text->setTextAlignment(TextAlignment::Center);
    text->setBackgroundColor(clearColor());
    // The highlight is decided when the cell is made, so a later change of m_selectedRow shows
    // only once the table asks for its cells again.
    cell->contentView()->setBackgroundColor(row == m_selectedRow ? chosenRowColor(m_style.chosenAlpha) : rowColor());
    return cell;
}

TableViewCell* DropDownListBase::cellForRow(TableView& table, const IndexPath& indexPath)
{
    return makeCell(table, indexPath.row, true);
}

void DropDownListBase::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    if (!m_showList || !m_listView)
        return;
    context.setStrokeColor(m_lineColor);
    context.strokeRect(m_listView->frame());
}

// ----- DropDownList

DropDownList::DropDownList(const RectF& frame)
    : DropDownListBase(frame, Style{.background = clearColor(), .textAlignment = TextAlignment::Left, .maxVisibleRows = 0, .rowInset = 0,
                                       .chosenAlpha = 0.5, .fieldDelegate = false, .largeArrow = false, .clearTable = false,
                                       .reloadOnOpen = false})
{
}

void DropDownList::setShowList(bool show)
{
    // The open height stays what it was when the table was built.
    openOrClose(show);
}

TableViewCell* DropDownList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = makeCell(table, indexPath.row, true);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void DropDownList::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Text, index and closing come before the report, so the target finds the list already in its
    // new state.
    m_textField->setText(m_list.value(indexPath.row));
    m_selectedRow = indexPath.row;
    setShowList(false);
    if (m_operation)
        m_operation->onSelectForm(*this, indexPath.row);
}

// ----- EntrustDropDownList and LOGINDropDownList

void ChoiceDropDownList::setDropDownListFrame(const RectF& frame)
{
    // Only the closed frame is stored; the open one follows from it at the next setShowList.
    m_oldFrame = frame;
    setFrame(frame);
}

void ChoiceDropDownList::setShowList(bool show)
{
    // Measuring on each switch lets the open height follow a list that was replaced since the last
    // time.
    computeOpenFrames();
    openOrClose(show);
    // Keeps the arrow's image right when the list is opened or closed from code and not through
    // dropdown().
    m_dropDownBtn->setSelected(show);
    if (show && m_listView && m_style.reloadOnOpen)
        m_listView->reloadData();
}

// Leaves the report to the caller, which makes it afterwards and so finds the list closed.
void ChoiceDropDownList::choose(int row)
{
    m_selectedRow = row;
    m_textField->setText(m_list.value(row));
    m_dropDownBtn->setSelected(false);
    setShowList(false);
}

EntrustDropDownList::EntrustDropDownList(const RectF& frame)
    : ChoiceDropDownList(frame, Style{.background = palette::kDropDownFace, .textAlignment = TextAlignment::Center,
                                             .maxVisibleRows = 16, .rowInset = 5, .chosenAlpha = 0.8, .fieldDelegate = true,
                                             .largeArrow = true, .clearTable = true, .reloadOnOpen = true})
{
}

void EntrustDropDownList::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    choose(indexPath.row);
    if (m_delegate)
        m_delegate->dropdownListDidSelectRowAtIndexPath(*this, indexPath);
}

void EntrustDropDownList::didBeginEditing(TextField& field)
{
    Q_UNUSED(field);
    setShowList(false);
}

// Reloading on open is off because dropdown() here reloads the table itself.
LOGINDropDownList::LOGINDropDownList(const RectF& frame)
    : ChoiceDropDownList(frame, Style{.background = clearColor(), .textAlignment = TextAlignment::Center, .maxVisibleRows = 8, .rowInset = 5,
                                             .chosenAlpha = 0.8, .fieldDelegate = true, .largeArrow = true, .clearTable = true,
                                             .reloadOnOpen = false})
{
}

void LOGINDropDownList::dropdown()
{
    // Rows are rebuilt before the toggle so that the highlight and the delete buttons match the
    // current state. At the first opening there is no table yet, and the base method builds it.
    if (m_listView)
        m_listView->reloadData();
    ChoiceDropDownList::dropdown();
}

TableViewCell* LOGINDropDownList::cellForRow(TableView& table, const IndexPath& indexPath)
{
    qCDebug(lcTradeUi) << "defaultRow:" << m_defaultRow;
    qCDebug(lcTradeUi) << "selectedRow:" << m_selectedRow;
    // Cells are not reused: a delete button is added to the content view each time, and a reused
    // cell would collect several, with the tags of other rows.
    TableViewCell* cell = makeCell(table, indexPath.row, false);
    if (m_showDeleteBtn) {
        auto* remove = new Button(Button::Type::Custom, RectF(167, 2, 30, 30));
        remove->setImage(Image::named(QStringLiteral("delete.png")), Button::Normal);
        // The tag carries the row to deleteAction.
        remove->setTag(indexPath.row);
        remove->addTarget(Control::TouchUpInside, [this](Control& sender) { deleteAction(static_cast<Button&>(sender)); });
        cell->contentView()->addSubview(remove);
    }
    return cell;
}

void LOGINDropDownList::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    choose(indexPath.row);
    // If the delegate sets row 0 while row 3 is being reported, the assignment after this call
    // puts 3 back.
    if (m_delegate)
        m_delegate->dropdownListDidSelectRowAtIndexPath(*this, indexPath);
    // A choice made in code inside the report does not last.
    m_selectedRow = indexPath.row;
    table.deselectRow(indexPath, true);
}

void LOGINDropDownList::didBeginEditing(TextField& field)
{
    Q_UNUSED(field);
    setShowList(false);
    if (m_delegate)
        m_delegate->dropdownListDidBeginEditing(*this);
}

void LOGINDropDownList::didEndEditing(TextField& field)
{
    Q_UNUSED(field);
    if (m_delegate)
        m_delegate->dropdownListDidEndEditing(*this);
}

bool LOGINDropDownList::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void LOGINDropDownList::showContent()
{
    // Masking touches only what the field displays; m_strContent keeps the plain text, and
    // getContent() returns it unmasked.
    if (m_strContent.isEmpty())
        m_textField->setText(QStringLiteral(""));
    else
        m_textField->setText(m_isMaskContent ? TradeHelper::Instance()->maskAccount(m_strContent) : m_strContent);
}

void LOGINDropDownList::setContent(const QString& content)
{
    // A null string is stored as an empty one.
    m_strContent = content.isNull() ? QStringLiteral("") : content;
    showContent();
}

void LOGINDropDownList::setMaskValue(bool mask)
{
    m_isMaskContent = mask;
    showContent();
    if (m_listView)
        m_listView->reloadData();
}

void LOGINDropDownList::setDefaultRow(int row)
{
    m_defaultRow = row;
    // The default row also becomes the chosen one. The index is not checked against the list, and
    // the field keeps its text.
    m_selectedRow = row;
    if (m_listView)
        m_listView->reloadData();
}

void LOGINDropDownList::deleteAction(Button& sender)
{
    // Only reports the row; the list itself is not changed here, so removing the item is up to the
    // delegate.
    if (m_showDeleteBtn && m_delegate)
        m_delegate->dropdownListDidDeleteRowAtIndex(*this, sender.tag());
}

void LOGINDropDownList::enableBtnShowList(bool enable)
{
    // Clearing first keeps a single handler however often this is called with true; two would open
    // and close the list on one tap. This governs the arrow alone, not taps on the text.
    m_dropDownBtn->removeAllTargets();
    if (enable)
        m_dropDownBtn->addTarget(Control::TouchUpInside, [this](Control&) { dropdown(); });
}

void LOGINDropDownList::setshowDropDownBtn(bool show)
{
    m_showDropDownBtn = show;
    // Unlike setShowDropDownBtn, which differs only in case and just stores the flag, this also
    // hides or shows the arrow.
    m_dropDownBtn->setHidden(!show);
}
