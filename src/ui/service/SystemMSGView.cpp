/*
 * Shows the stored system-message answer as table rows. Each appearance marks the messages as read
 * and parses the answer kept by ChatEngine into three parallel lists; the row count, heights and
 * cells are then taken from those lists by row index. One measuring function feeds both the row
 * heights and the label frames, so a row has room for its title and body. The lists are emptied on
 * leaving and filled again on the next appearance.
 */
#include "ui/service/SystemMSGView.h"

#include "chat/ChatEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"
#include "ui/shell/Palette.h"

namespace {

const QString kMessageCellId = QStringLiteral("PersidentsCellIdentifier");
constexpr qreal kPageHeight = 390;

// The three labels of a message row (tags 1, 2, 3).
class SystemMessageCell : public TableViewCell {
public:
    // The labels start with empty frames, since their heights depend on the text; cellForRow sets
    // them for each message.
    SystemMessageCell() : TableViewCell(Style::Subtitle, kMessageCellId)
    {
        setSelectionStyle(SelectionStyle::None);
        setBackgroundColor(Qt::transparent);
        contentView()->setBackgroundColor(Qt::transparent);
        title = label(1, TextAlignment::Left, palette::kSystemMessageTitle, 16);
        time = label(2, TextAlignment::Right, palette::kSystemMessageTitle, 14);
        body = label(3, TextAlignment::Left, palette::kChatText, 14);
    }
    Label* title;
    Label* time;
    Label* body;

private:
    Label* label(int tag, TextAlignment alignment, const QColor& colour, qreal size)
    {
        auto* l = new Label(RectF());
        l->setTag(tag);
        l->setTextAlignment(alignment);
        l->setTextColor(colour);
        l->setFont(Fonts::fontWithName(QStringLiteral("HelveticaNeue"), size));
        l->setBackgroundColor(Qt::transparent);
        l->setNumberOfLines(0);
        l->setLineBreakMode(LineBreakMode::WordWrap);
        contentView()->addSubview(l);
        return l;
    }
};

} // namespace

SystemMSGView::SystemMSGView()
{
    setObjectName(QStringLiteral("SystemMSGView"));
    setTitle(QStringLiteral("系统消息"));
}

qreal SystemMSGView::getCellLabelHeight(const QString& text, qreal fontSize)
{
    if (text.isEmpty())
        return 0;
    return TextDrawing::sizeOfText(text, Fonts::systemFont(fontSize), SizeF(315, 1000), LineBreakMode::WordWrap)
        .height();
}

void SystemMSGView::loadView()
{
    auto* page = new View(RectF(0, 0, 320, kPageHeight));
    page->setAutoresizesSubviews(true);
    page->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    page->setBackgroundColor(palette::kSystemMessageBackground);
    m_table = makeTable(page, RectF(0, 0, 320, kPageHeight), this,
                        {.background = Qt::transparent,
                         .separatorColor = palette::kSystemMessageSeparator,
                         .flushSeparators = true,
                         .selectable = false});
    m_table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(page);
}

void SystemMSGView::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Set before the answer is parsed, so the messages count as read even when parsing yields
    // none.
    ChatEngine::Instance()->isMessageRead = true;
    ProcXMLSystemMsg();
}

void SystemMSGView::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The table is not reloaded here. Until the next appearance a lookup by row finds nothing, and
    // value(row) then gives an empty string instead of failing.
    m_titles.clear();
    m_times.clear();
    m_bodies.clear();
}

void SystemMSGView::ProcXMLSystemMsg()
{
    m_titles.clear();
    m_times.clear();
    m_bodies.clear();
    // A result without a value is treated like an empty list: no rows, m_height 0 and a table 5
    // high.
    const std::optional<QList<chat::SystemMessage>> messages =
        chat::readSystemMessages(ChatEngine::Instance()->sysMsgAnswer);
    for (const chat::SystemMessage& message : messages.value_or(QList<chat::SystemMessage>())) {
        m_titles << message.title;
        m_times << message.time;
        m_bodies << message.body;
    }
    m_height = 0;
    for (int i = 0; i < int(m_titles.size()); ++i)
        m_height += rowHeightAt(i);
    // Null until loadView has built the table; the lists and m_height are filled regardless.
    // fitTable reads m_height, so the sum must come first.
    if (m_table) {
        m_table->reloadData();
        fitTable();
    }
}

// The table takes the height of its rows, at most the page's: a longer list
// scrolls within the screen.
void SystemMSGView::fitTable()
{
    // Rows adding up to 300 give a table 305 high; in a page 390 high, rows adding up to 600 give
    // 390.
    const qreal room = view()->bounds().height();
    m_table->setFrame(RectF(0, 0, 320, qMin(qreal(m_height + 5), room)));
}

int SystemMSGView::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_titles.size());
}

int SystemMSGView::rowHeightAt(int row) const
{
    // The sum is cut to a whole number before 10 is added: heights 19.5 and 34.2 give 53 + 10 =
    // 63. The cut loses less than 1, so more than 9 stays free below the body.
    return int(getCellLabelHeight(m_titles.value(row), 16) + getCellLabelHeight(m_bodies.value(row), 14)) + 10;
}

qreal SystemMSGView::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return rowHeightAt(indexPath.row);
}

TableViewCell* SystemMSGView::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // A reused cell still holds another message, so all three frames and texts are set again
    // below.
    auto* cell = reusableCell(table, kMessageCellId, [&] { return new SystemMessageCell(); });
    const int row = indexPath.row;
    const qreal h1 = getCellLabelHeight(m_titles.value(row), 16);
    const qreal h2 = getCellLabelHeight(m_bodies.value(row), 14);
    cell->title->setFrame(RectF(5, 0, 140, h1));
    cell->title->setText(m_titles.value(row));
    cell->time->setFrame(RectF(160, 0, 140, h1));
    cell->time->setText(m_times.value(row));
    cell->body->setFrame(RectF(5, h1, 315, h2));
    cell->body->setText(m_bodies.value(row));
    return cell;
}
