/*
 * Holds a list of button titles and turns it into a panel at the bottom of a window. The
 * constructor and setters only record titles, indexes and style; prepareToPresent() calls build(),
 * which creates the buttons and sets the final frame, and the slide animations work from that
 * frame. A button's index is its position in m_titles, whatever its place on screen, and -1 stands
 * for no such button. Title and button changes made after build() show up at the next
 * presentation.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"

#include <QtCore/QtMath>

namespace {

constexpr qreal kSheetButtonHeight = 44;
constexpr qreal kSheetMargin = 8;

} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : ButtonPopup(RectF(0, 0, Screen::kWidth, 100), delegate), m_title(title), m_titleLabel(new Label())
{
    // A null title means no button, while an empty but non-null one still adds a button. With
    // "Delete", the others "Copy" and "Move", and "Cancel", the indexes are 0, 1, 2 and 3, and
    // m_cancelIndex is 3.
    if (!destructiveButtonTitle.isNull()) {
        m_titles.append(destructiveButtonTitle);
        m_destructiveIndex = 0;
    }
    m_titles += otherButtonTitles;
    if (!cancelButtonTitle.isNull()) {
        m_titles.append(cancelButtonTitle);
        m_cancelIndex = int(m_titles.size()) - 1;
    }
    m_titleLabel->setFont(Fonts::systemFont(13));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(m_titleLabel);
}

void ActionSheet::setTitle(const QString& title)
{
    m_title = title;
}

// The new title goes after an existing cancel button without moving its index; build() still draws
// the cancel button at the bottom.
int ActionSheet::addButtonWithTitle(const QString& title)
{
    m_titles.append(title);
    return int(m_titles.size()) - 1;
}

// An index out of range, negative ones included, gives a null string.
QString ActionSheet::buttonTitleAtIndex(int index) const
{
    return m_titles.value(index);
}

// The index is checked against the titles present now, so add the button first; anything out of
// range unsets the cancel button.
void ActionSheet::setCancelButtonIndex(int index)
{
    m_cancelIndex = index >= 0 && index < m_titles.size() ? index : -1;
}

void ActionSheet::setDestructiveButtonIndex(int index)
{
    m_destructiveIndex = index >= 0 && index < m_titles.size() ? index : -1;
}

int ActionSheet::escapeButtonIndex() const
{
    if (m_cancelIndex >= 0)
        return m_cancelIndex;
    return m_titles.size() == 1 ? 0 : -1;
}

int ActionSheet::enterButtonIndex() const
{
    // The count includes a destructive button, but firstOtherButtonIndex() skips it. With just
    // "Delete" and "Cancel" the count is 1 and the result is still -1, so Enter does not pick the
    // destructive choice.
    const qsizetype others = m_titles.size() - (m_cancelIndex >= 0 ? 1 : 0);
    return others == 1 ? firstOtherButtonIndex() : -1;
}

int ActionSheet::firstOtherButtonIndex() const
{
    for (int i = 0; i < m_titles.size(); ++i) {
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    }
    return -1;
}

// Stacks everything downwards from y, then uses the total as the sheet's height. Without a title,
// two buttons and a cancel button take 8 + 45 + 45 + 8 + 44 + 8 = 158, so in a window 480 high the
// sheet starts at 322.
void ActionSheet::build(const RectF& window)
{
    clearButtons(int(m_titles.size()));
    const bool dark = m_style == Style::BlackTranslucent || m_style == Style::BlackOpaque;
    setBackgroundColor(dark ? QColor(20, 20, 20, m_style == Style::BlackOpaque ? 255 : 230)
                            : QColor(235, 235, 240, 250));
    const qreal width = window.width();
    qreal y = kSheetMargin;
    m_titleLabel->setText(m_title);
    m_titleLabel->setTextColor(dark ? QColor(200, 200, 200) : QColor(120, 120, 120));
    if (!m_title.isEmpty()) {
        const SizeF size = TextDrawing::sizeOfText(m_title, m_titleLabel->font(), SizeF(width - 32, 0),
                                                   LineBreakMode::WordWrap);
        m_titleLabel->setFrame(RectF(16, y + 6, width - 32, qCeil(size.height())));
        // The 18 is the 6 above the text plus 12 below it.
        y += size.height() + 18;
    } else {
        m_titleLabel->setFrame(RectF());
    }
    for (int i = 0; i < m_titles.size(); ++i) {
        // The cancel button is laid out after the loop, with an extra gap, wherever it stands in
        // the list. The others keep their index i when added, so skipping it does not shift the
        // numbering.
        if (i == m_cancelIndex)
            continue;
        auto* button = new Button(Button::Type::Custom, RectF(kSheetMargin, y, width - 2 * kSheetMargin, kSheetButtonHeight));
        button->setTitle(m_titles[i]);
        const QColor tint = i == m_destructiveIndex ? QColor(255, 59, 48) : (dark ? QColor(Qt::white) : QColor(0, 122, 255));
        button->setTitleColor(tint);
        button->setBackgroundColor(dark ? QColor(60, 60, 60) : QColor(Qt::white));
        button->layer().setCornerRadius(4);
        button->titleLabel()->setFont(Fonts::systemFont(18));
        button->setTag(i);
        addButton(button, i);
        y += kSheetButtonHeight + 1;
    }
    if (m_cancelIndex >= 0) {
        y += kSheetMargin;
        auto* button = new Button(Button::Type::Custom, RectF(kSheetMargin, y, width - 2 * kSheetMargin, kSheetButtonHeight));
        button->setTitle(m_titles[m_cancelIndex]);
        button->setTitleColor(dark ? QColor(Qt::white) : QColor(0, 122, 255));
        button->setBackgroundColor(dark ? QColor(60, 60, 60) : QColor(Qt::white));
        button->layer().setCornerRadius(4);
        button->titleLabel()->setFont(Fonts::boldSystemFont(18));
        addButton(button, m_cancelIndex);
        y += kSheetButtonHeight;
    }
    y += kSheetMargin;
    setFrame(RectF(0, window.height() - y, width, y));
}

// Lets the form return even when the sheet is destroyed without being dismissed. After
// dismissalWillBegin() this is a second call for the same sheet.
ActionSheet::~ActionSheet()
{
    RisingPanel::fall(this);
}

void ActionSheet::showInView(View* view)
{
    Q_UNUSED(view);
    present();
}

void ActionSheet::prepareToPresent(PopupWindow& window)
{
    // The window keeps this handler and may outlive the sheet; the QPointer turns null then and
    // the tap does nothing. The cancel index is read at the tap, so a later change to it counts.
    const QPointer<ActionSheet> self = this;
    window.onBackgroundTap = [self] {
        if (self && self->m_cancelIndex >= 0)
            self->buttonTapped(self->m_cancelIndex);
    };
    // Must come before rise(), which is given the frame set here, and before animateIn() moves the
    // sheet away from it.
    build(window.bounds());
    // The window spans the screen: the sheet's frame is where it rises to.
    if (m_filled)
        RisingPanel::rise(this, frame(), {m_filled.data()});
}

void ActionSheet::dismissalWillBegin()
{
    RisingPanel::fall(this);
}

void ActionSheet::animateIn(const std::function<void(bool)>& done)
{
    // The frame from build() is the end position. The sheet first moves down by its own height,
    // just past the window's bottom edge (322 to 480 in the example at build()), and slides back
    // from there.
    const RectF shown = frame();
    setFrame(shown.translated(0, shown.height()));
    animate(0.3, [this, shown] { setFrame(shown); }, ScreenChange::until(done), AnimationCurve::EaseOut);
}

void ActionSheet::animateOut(const std::function<void(bool)>& done)
{
    const RectF f = frame();
    animate(0.25, [this, f] { setFrame(f.translated(0, f.height())); }, ScreenChange::until(done),
            AnimationCurve::EaseIn);
}

// The delegate is optional, so both notifications check for one.
void ActionSheet::notifyWillPresent()
{
    if (delegate())
        delegate()->willPresentActionSheet(*this);
}

void ActionSheet::notifyDidPresent()
{
    if (delegate())
        delegate()->didPresentActionSheet(*this);
}
