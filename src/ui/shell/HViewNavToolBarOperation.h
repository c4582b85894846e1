#pragma once
// Where the landscape chart bar reports its taps (its owner, a market
// screen). The market screen base answers all three with nothing; the
// landscape chart screens override them.

class View;

class HViewNavToolBarOperation {
public:
    virtual ~HViewNavToolBarOperation() = default;
    // The tapped arrow: tag 1 left, tag 2 right.
    virtual void HViewNavToolBarPageAction(View* sender) { (void)sender; }
    // The tapped segment: tag 0 返回, tag 1 the chart kind.
    virtual void HViewNavToolBarSwitchAction(View* sender) { (void)sender; }
    // The 查询 segment.
    virtual void HVIewNavToolBarSearchAction(View* sender) { (void)sender; }
};
