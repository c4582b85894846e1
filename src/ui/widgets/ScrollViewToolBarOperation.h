#pragma once
// Where the scrolling category bar reports taps (its hosting list screen).
// Both callbacks run on the main thread from inside the tapped control's
// action; the host may rebuild or redraw the bar from there.

class Button;

class ScrollViewToolBarOperation {
public:
    virtual ~ScrollViewToolBarOperation() = default;
    // A bar button with its index. The bar wires no control to it, so hosts
    // do not hear it in practice; none acts on it.
    virtual void scrollToolBarBtnClick(Button* button, int buttonIndex)
    {
        (void)button;
        (void)buttonIndex;
    }
    // A tab was tapped; `item`'s tag is the bar's tag base plus the tab's
    // index, `barType` the bar's type.
    virtual void scrollToolBarItemClick(Button* item, int barType) = 0;
};
