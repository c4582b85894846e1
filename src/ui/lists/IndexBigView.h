#pragma once
// IndexBigView: the big-order monitor page of the index analysis screen
// ("大单监控"): the latest large trades of the market, each with its
// security, kind, volume and time.
//
// The engine keeps a window of at most 30 trades (indexbiglist, at
// indexBigListPos); the owning screen starts it afresh on its refresh ticks,
// and the user moves it backwards and forwards by pulling past the top or
// the end of the list. Both pull strips always show, with texts of their
// own. Rows cannot be selected. Main thread only.

#include "ui/lists/QuoteGridList.h"

class IndexBigView : public QuoteGridList {
public:
    static constexpr int kWindow = 30;

    // Plain rows, no selection, columns of their own widths.
    IndexBigView(const RectF& frame, ViewBaseController* controller);

    void buildListHeader() override;
    // The trades of the kept window in its order.
    void FillRows() override;
    [[nodiscard]] QString getTitle() const override;
    // The base's layout with both pull strips always shown.
    void reloadContents() override;
    // The base's scroll handling; the strips' lower lines say what a
    // release would load, their upper lines stay as they are.
    void scrollViewDidScroll(ScrollView& view) override;
    // Pulls move the engine's window by 30 trades: the top to the older
    // ones, the end to the newer ones. Nothing without a current code, a
    // kept window or a window position above 0.
    void pageUp() override;
    void pageDown() override;

    void responseIndexBigInfo() override;
    // Drops the engine's window too, so every reader sees no trades.
    void clearViewData() override;

private:
    // The current code, when a pull may ask for another window.
    [[nodiscard]] QString pagingCode() const;
    // Asks for the window at the kept position + offset with that length.
    void moveWindow(int offset, int length);
};
