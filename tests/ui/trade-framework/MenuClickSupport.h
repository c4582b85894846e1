#pragma once
// A trading menu clicked as the customer clicks it, with the views'
// animations running on the test's clock: section headers opened by
// clicks through the desktop window, the list turned with the wheel, a
// section opened low on the screen (the menu then scrolls it up, animated),
// and a row clicked while that scroll still runs. The menu records the
// rows it is asked to open instead of opening them.

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/trade-framework/AccordionMenu.h"

#include "../../platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tradeui {

template <class Menu>
class RecordingMenu : public Menu {
public:
    void menuEnter(const QString& rowText, const QString& sectionName) override
    {
        entered << sectionName + u'/' + rowText;
    }
    QStringList entered;
};

struct MovingClick {
    QString underPointer;  // the row under the pointer at the press ("-": none)
    QStringList entered;   // what the menu was asked to open
    qreal offsetAtOpen = 0;  // as the low section opened
    qreal offsetAtPress = 0;
    qreal offsetAtRelease = 0;
};

// Opens `opened` by their headers, turns the wheel `notches` down, opens
// `low` (whose rows do not fit below its header, so the menu scrolls) and,
// three frames into that scroll, presses at `pointerY` of the table's
// frame, lets five frames pass and lets go at the same place.
template <class Menu>
MovingClick clickWhileScrolling(RecordingMenu<Menu>& menu, std::initializer_list<int> opened, int notches, int low,
                                qreal pointerY)
{
    MovingClick result;
    uitest::AnimationClock clock;
    uitest::AnimationTimerHeld held;
    View::setAnimationsEnabled(true);
    TableView* table = menu.tableView();
    int ms = 100000;
    const auto onScreen = [table](qreal yInFrame) {
        return uitest::screenPoint(table, PointF(100, table->contentOffset().y() + yInFrame));
    };
    const auto clickHeader = [&](int section) {
        const qreal top = table->rectForSection(section).top() - table->contentOffset().y();
        uitest::windowClick(onScreen(top + AccordionMenu::kHeaderHeight / 2), ms += 2000);
        uitest::drain();
    };
    for (int section : opened) {
        clickHeader(section);
        clock.step(1000);
        uitest::drain();
    }
    for (int i = 0; i < notches; ++i)
        uitest::wheelAt(onScreen(200), QPoint(0, -120));
    clickHeader(low);
    result.offsetAtOpen = table->contentOffset().y();
    for (int frame = 0; frame < 3; ++frame) {
        clock.step(uitest::AnimationClock::kFrameMs);
        uitest::drain(1);
    }
    const QPointF at = onScreen(pointerY);
    const IndexPath row = table->indexPathForRowAtPoint(table->convertPointFromView(
        at - table->window()->frame().topLeft(), nullptr));
    result.underPointer = row.isValid() ? menu.lists().at(row.section).m_strName + u'/'
            + menu.lists().at(row.section).m_arraySubItems.at(row.row).m_strTitle
                                        : QStringLiteral("-");
    result.offsetAtPress = table->contentOffset().y();
    uitest::windowMouse(QEvent::MouseButtonPress, at, ms += 2000);
    uitest::drain(1);
    for (int frame = 0; frame < 5; ++frame) {
        clock.step(uitest::AnimationClock::kFrameMs);
        uitest::drain(1);
    }
    result.offsetAtRelease = table->contentOffset().y();
    uitest::windowMouse(QEvent::MouseButtonRelease, at, ms += 80);
    uitest::drain();
    result.entered = menu.entered;
    View::setAnimationsEnabled(false);
    return result;
}

// The menu pushed on the stack and clicked as above: the row under the
// pointer opens, and the list holds still under the press.
template <class Menu>
void expectTheRowUnderThePointerOpens(NavigationController& navigation, std::initializer_list<int> opened,
                                      int notches, int low)
{
    auto* menu = new RecordingMenu<Menu>();
    navigation.pushViewController(menu, false);
    uitest::drain();
    menu->tableView()->layoutIfNeeded();
    const MovingClick click = clickWhileScrolling(*menu, opened, notches, low, 300);
    EXPECT_NE(click.offsetAtPress, click.offsetAtOpen) << "the list was not scrolling at the press";
    EXPECT_NE(click.underPointer, QStringLiteral("-"));
    EXPECT_EQ(click.entered, QStringList{click.underPointer});
    EXPECT_EQ(click.offsetAtRelease, click.offsetAtPress);
    navigation.popViewController(false);
    uitest::drain();
}

} // namespace tradeui
