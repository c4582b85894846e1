/*
 * Shows a stored conversation as a table of alternating header and message rows. On appearing, the
 * page flattens the engine's two parallel lists into its own row texts and row kinds, then picks
 * the title. The table callbacks read these copies and not the engine, so the two member lists
 * must stay equally long and a reload has to follow each rebuild.
 */
#include "ui/service/HistoryTalkItem.h"

#include "chat/ChatEngine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Text.h"
#include "ui/shell/Palette.h"

namespace {

const QString kHistoryCellId = QStringLiteral("Cell");
const QString kHeader = QStringLiteral("NO");
const QString kMessage = QStringLiteral("YES");

} // namespace

HistoryTalkItem::HistoryTalkItem()
{
    setObjectName(QStringLiteral("HistoryTalkItem"));
}

void HistoryTalkItem::loadSelfView()
{
    auto* page = new View(RectF(0, 0, 320, 390));
    page->setBackgroundColor(palette::kChatHistoryBackground);
    page->setAutoresizesSubviews(true);
    page->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_table = makeTable(page, RectF(0, 0, 320, 390), this,
                        {.background = Qt::transparent, .separators = false, .flushSeparators = true, .selectable = false});
    m_table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(page);
}

void HistoryTalkItem::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    SetHistoryTalkView();
    updateTitle();
}

void HistoryTalkItem::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    ChatEngine* chat = ChatEngine::Instance();
    // Empties the engine's lists but not the page's copies, which stay until the next
    // SetHistoryTalkView.
    chat->ClientArray.clear();
    chat->ClientMessageArray.clear();
    if (m_table)
        m_table->reloadData();
}

void HistoryTalkItem::SetHistoryTalkView()
{
    const ChatEngine* chat = ChatEngine::Instance();
    m_messageArray.clear();
    m_isMessageArray.clear();
    // ClientArray sets the number of entries; a missing text becomes an empty message row through
    // value(), which keeps the pairs aligned. Entry 1, for example, fills rows 2 and 3.
    for (qsizetype i = 0; i < chat->ClientArray.size(); ++i) {
        m_messageArray << chat->ClientArray.at(i) << chat->ClientMessageArray.value(i);
        m_isMessageArray << kHeader << kMessage;
    }
    if (m_table)
        m_table->reloadData();
}

void HistoryTalkItem::updateTitle()
{
    const ChatEngine* chat = ChatEngine::Instance();
    const QString& which = chat->WhichOne;
    QString title;
    if (which == u"1000")
        title = QStringLiteral("总部坐席历史记录");
    else if (which == u"1002")
        title = QStringLiteral("营业部坐席历史记录");
    else if (which == u"1001")
        title = QStringLiteral("总部专家历史记录");
    // The list is flat, a number followed by its role, and the bound skips an unpaired last
    // element. Running after the seat checks, a match here overrides a seat title.
    for (qsizetype i = 0; i + 1 < chat->brokers.size(); i += 2) {
        if (!which.isEmpty() && chat->brokers.at(i) == which && !chat->brokers.at(i + 1).isEmpty()) {
            title = chat->brokers.at(i + 1) + QStringLiteral("历史记录");
            break;
        }
    }
    if (!title.isEmpty())
        setTitle(title);
}

qreal HistoryTalkItem::rowHeight(const QString& text)
{
    if (text.isEmpty())
        return 30;
    const qreal h = TextDrawing::sizeOfText(text, Fonts::systemFont(19), SizeF(320, 1000), LineBreakMode::WordWrap)
                        .height();
    const int a = int(h);
    // Works on the height cut to an integer: 22.8 becomes 22 and gives 27, 45.6 is returned as it
    // is, and 68.4 becomes 68 and gives 60.
    if (a <= 24)
        return a + 5;
    if (a < 66)
        return h;
    return a - 8;
}

int HistoryTalkItem::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_messageArray.size());
}

qreal HistoryTalkItem::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    return rowHeight(m_messageArray.value(indexPath.row));
}

TableViewCell* HistoryTalkItem::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // Both row kinds share one cell identifier, so each branch below must set font, colour and
    // text, or a recycled cell would keep the look of the other kind.
    TableViewCell* cell = reusableCell(table, kHistoryCellId, [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Subtitle, kHistoryCellId);
        made->setBackgroundColor(Qt::transparent);
        made->contentView()->setBackgroundColor(Qt::transparent);
        return made;
    });
    Label* label = cell->textLabel();
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    const QString& text = m_messageArray.at(indexPath.row);
    if (m_isMessageArray.value(indexPath.row) == kMessage) {
        label->setFont(Fonts::fontWithName(QStringLiteral("HelveticaNeue"), 17));
        label->setTextColor(palette::kChatMessageText);
        label->setText(QStringLiteral("  ") + text);
    } else {
        label->setFont(Fonts::fontWithName(QStringLiteral("HelveticaNeue"), 19));
        label->setTextColor(palette::kChatText);
        label->setText(text);
    }
    return cell;
}
