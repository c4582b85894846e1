// The grid list's header: the first column's title, one title button per
// further column (or the two-line grouped header), the sort marks, and the
// sort request of a title tap.

#include "ui/shell/Palette.h"
#include "ui/shell/ScrollTableListViewBase.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"

namespace {

// A pressed sortable title is dark grey.
QColor darkGray()
{
    return palette::kHeaderBackground;
}

// Alignment code 0 is left and 1 is centre; other values, negative ones included, fall to right.
Control::HorizontalAlignment buttonAlignmentOf(int fieldAlign)
{
    switch (fieldAlign) {
    case 0:
        return Control::HorizontalAlignment::Left;
    case 1:
        return Control::HorizontalAlignment::Center;
    default:
        return Control::HorizontalAlignment::Right;
    }
}

} // namespace

// Rebuilds both halves of the header from the current column widths. The left view is as wide as
// the first column and the right view takes the rest, with a content size as wide as the other
// columns together so that it can scroll. With a list 320 wide, a first column of 80 and 600 of
// further columns, the right view starts at 80, is 240 wide and can scroll by 360.
void ScrollTableListViewBase::reloadTitle()
{
    const int w0 = getonecolWidth(m_dynamicColoum);
    const int width = getRightContentWidth();
    const int height = getTitleRowHeight();
    clearHeaderTitle();

    m_titleToolBar->setFrame(RectF(0, 0, m_rtList.width(), height));
    m_TitleViewL->setFrame(RectF(0, 0, w0, height));
    m_TitleViewR->setFrame(RectF(w0, 0, m_rtList.width() - w0, height));
    m_TitleViewR->setContentSize(SizeF(width, height));

    changeScrollTipStatus(m_TitleViewR);
    // Each tip starts 8 before the right edge of its part and is 10 wide, so it reaches 2 past
    // that edge.
    m_leftTip->setFrame(RectF(w0 - 8, -1, 10, 10));
    m_rightTip->setFrame(RectF(m_rtList.width() - 8, -1, 10, 10));

    addHeaderColItemInfo();
    // Columns of another width or number (the column settings came, the
    // list kind changed): the rows below take them at once.
    if (m_RTableV && m_RTableV->frame().width() != width)
        reloadContents();
}

// m_btnArray holds the titles, marks, captions and separators of the last build. Its guarded
// pointers read null once a view is destroyed, so such entries are skipped. The first column's
// title is kept in m_Name instead and is replaced in addHeaderColItemInfo.
void ScrollTableListViewBase::clearHeaderTitle()
{
    // discard(): a title may be the sender of the tap that rebuilds the header.
    for (const QPointer<View>& view : std::as_const(m_btnArray)) {
        if (view)
            view->discard();
    }
    m_btnArray.clear();
}

// Column 0 goes to the fixed left view, the others to the scrolling right view. The loop index
// becomes each button's tag, so the order of m_Fields must match the order of the columns.
void ScrollTableListViewBase::addHeaderColItemInfo()
{
    if (m_Fields.isEmpty())
        return;
    if (m_Name)
        m_Name->discard();
    Button* name = newTitleButton(m_TitleViewL);
    m_Name = name;
    setHeaderButtonType(name, *m_Fields.first(), 0, fontsize(), m_dynamicColoum);

    if (m_isTitleTwoline) {
        setRHeaderTitleButtons();
        return;
    }
    for (int c = 1; c < m_Fields.size(); ++c) {
        Button* button = newTitleButton(m_TitleViewR);
        m_btnArray.append(button);
        setHeaderButtonType(button, *m_Fields.at(c), c, fontsize(), m_dynamicColoum);
    }
}

// Frames are relative to the view that holds the button. With dynamic widths x comes from the
// widths before the column; otherwise the columns share one width and column 0 is left out, as it
// lives in the other view: column 3 at a width of 70 starts at 70 * (3 - 1) = 140.
void ScrollTableListViewBase::setHeaderButtonFrame(Button* button, int curIdx, int fontSize,
                                                   bool dynamicCol, bool isCurSel)
{
    const int height = getTitleRowHeight();
    int x = 0;
    int width = 0;
    if (dynamicCol) {
        x = getAllTitleWidhtBeforeIndex(curIdx);
        width = getcolWidth(curIdx);
    } else if (curIdx == 0) {
        x = 4;
        width = getonecolWidth(m_dynamicColoum);
    } else {
        x = getcolWidth(-1) * (curIdx - 1);
        width = getcolWidth(-1);
    }
    if (!isCurSel) {
        button->setFrame(RectF(x, 5, width, height - 10));
        return;
    }
    // The sort column's title gets a lower frame fitted to its type. For a row height of 40 and a
    // font height of 14, y is (40 - 5 - 14) / 2 = 10 and the height 18, against 5 and 30 for a
    // plain title.
    const int fontHeight = UtilView::GetSysFontHeight2(fontSize);
    const int sortedX = !dynamicCol && curIdx == 0 ? x : x + 3;
    button->setFrame(RectF(sortedX, (height - 5 - fontHeight) / 2, width, fontHeight + 4));
}

// The button must already be in its parent view, because the sort mark is inserted next to it in
// that same parent.
void ScrollTableListViewBase::setHeaderButtonType(Button* button, const FIELD& field, int curIdx,
                                                  int fontSize, bool dynamicCol)
{
    const bool sorted = field.isSorted();
    setHeaderButtonFrame(button, curIdx, fontSize, dynamicCol, sorted);
    // The sort column's title is set apart by its arrow, mark and smaller
    // type; it keeps the column titles' colour, which reads on the header.
    button->setTitleColor(sorted ? palette::kColumnTitleText : field.m_cr);
    button->setBackgroundColor(clearColor());
    UtilView::setTitleFont(button, UtilView::GetBoldSysFont2(sorted ? fontSize - 2 : fontSize));
    // titleAction reads this tag back as the index into m_Fields.
    button->setTag(curIdx);
    button->setExclusiveTouch(true);

    // An index of -1 means the column cannot be sorted by a tap, so it gets neither the pressed
    // look nor a mark.
    if (field.index != -1) {
        button->setTitleColor(darkGray(), Button::Highlighted);
        button->setShowsTouchWhenHighlighted(true);
        int markX = 0;
        int columnWidth = 0;
        if (dynamicCol) {
            markX = getAllTitleWidhtBeforeIndex(curIdx);
            columnWidth = curIdx == 0 ? 0 : getcolWidth(curIdx);
        } else {
            markX = getcolWidth(-1) * qMax(curIdx - 1, 0);
            columnWidth = curIdx == 0 ? 0 : getcolWidth(-1);
        }
        // The mark of an unsorted column is moved in by a quarter of its width: a column at 160
        // that is 80 wide has it at 180. Column 0 counts as width 0 here, so its mark stays at the
        // left edge.
        if (!sorted)
            markX += columnWidth / 4;
        auto* mark = new ImageView(RectF(markX, 1, 15, 6));
        mark->setImage(listImage(QStringLiteral("fieldTag.png")));
        if (View* parent = button->superview())
            parent->insertSubviewAbove(mark, button);
        m_btnArray.append(mark);
    }

    // Direction 1 shows the up arrow and 0 the down arrow, both centred whatever fieldAlign says.
    // Any other direction leaves the plain title with the field's own alignment.
    if (field.m_direct == 1 || field.m_direct == 0) {
        button->setTitle(field.m_title + (field.m_direct == 1 ? QStringLiteral("▲") : QStringLiteral("▼")));
        button->setContentHorizontalAlignment(Control::HorizontalAlignment::Center);
    } else {
        button->setTitle(field.m_title);
        button->setContentHorizontalAlignment(buttonAlignmentOf(field.fieldAlign));
    }
}

// Two-line header: the upper half carries one caption per group, the lower half one title per
// column. These buttons are made directly, not by setHeaderButtonType, and get no tag or sort mark
// here.
void ScrollTableListViewBase::setRHeaderTitleButtons()
{
    const int height = getTitleRowHeight();
    const int half = int(height * 0.5);
    const auto addSeparator = [&](int x, int y) {
        auto* line = new ImageView(RectF(x, y, 2, 30));
        line->setImage(listImage(QStringLiteral("sepLine.png")));
        m_TitleViewR->addSubview(line);
        m_btnArray.append(line);
    };

    // k is the column index at which the current group starts. It begins at 1 because column 0 is
    // in the left view; groups of 2 and 3 columns start at 1 and 3 and leave k at 6.
    int k = 1;
    for (const QList<FieldPtr>& group : std::as_const(m_TitleArry)) {
        if (group.isEmpty())
            continue;
        int groupWidth = 0;
        for (const FieldPtr& field : group)
            groupWidth += field->m_width;
        const int x = getAllTitleWidhtBeforeIndex(k);
        addSeparator(x, (height - 30) / 2);
        auto* caption = new Label(RectF(x, 0, groupWidth, half));
        caption->setTextAlignment(TextAlignment::Center);
        caption->setBackgroundColor(clearColor());
        caption->setTextColor(palette::kColumnTitleText);
        caption->setFont(UtilView::GetBoldSysFont2(fontsize()));
        // The caption text is read from the group's first field, so the fields of a group are
        // expected to share one category.
        caption->setText(group.first()->m_category);
        m_TitleViewR->addSubview(caption);
        m_btnArray.append(caption);
        k += int(group.size());
    }

    const int last = int(m_Fields.size()) - 1;
    for (int c = 1; c <= last; ++c) {
        const FIELD& field = *m_Fields.at(c);
        // After the groups k is one past their last column, so this separator closes the right end
        // of the grouped columns.
        if (c == last)
            addSeparator(getAllTitleWidhtBeforeIndex(k), (height - half) / 2);
        auto* button = new Button(field.isSorted() ? Button::Type::RoundedRect : Button::Type::Custom);
        // The title starts 2 further right and is 2 narrower, which leaves room for the separator
        // of that width.
        button->setFrame(RectF(getAllTitleWidhtBeforeIndex(c) + 2, half, getcolWidth(c) - 2, half));
        button->setTitleColor(field.m_cr);
        button->setBackgroundColor(clearColor());
        UtilView::setTitleFont(button, UtilView::GetBoldSysFont2(fontsize()));
        button->setContentHorizontalAlignment(Control::HorizontalAlignment::Center);
        button->setTitle(field.m_title);
        m_TitleViewR->addSubview(button);
        m_btnArray.append(button);
    }
}

// A tap on an unsorted column asks for that column with direction 0; a tap on the sorted one keeps
// m_typeid and turns the direction round, 0 to 1 and anything else to 0. The start position and
// count are passed on unchanged, and m_direct itself is not written here.
void ScrollTableListViewBase::titleAction(Button* button)
{
    if (!button || m_Fields.isEmpty())
        return;
    const int column = button->tag();
    // The tag is checked against the current fields before it is used as an index.
    if (column < 0 || column >= m_Fields.size())
        return;
    const FIELD& field = *m_Fields.at(column);
    if (!field.isSorted()) {
        if (field.index == -1)
            return;
        requestListData(m_row, field.index, 0, m_pos, m_num);
        return;
    }
    requestListData(m_row, m_typeid, m_direct == 0 ? 1 : 0, m_pos, m_num);
}
