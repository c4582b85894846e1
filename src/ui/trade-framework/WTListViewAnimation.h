#pragma once
// WTListViewAnimation: the pull-to-page strip of the paged grid list, one
// above and one below the rows: a state line ("下拉可翻到上一页...",
// "松开立即刷新数据...", "正在下载数据..."), the record range of the page a
// release would load ("查看 %d~%d条(共 %d条)"), an arrow that turns half
// round when letting go would page, and a spinner while the page loads.
// It is the market list's strip with the spinner where the trading list
// has it (left of the lines, in the upper line's lower part).
//
// Main thread only.

#include "ui/shell/ListViewAnimation.h"

class WTListViewAnimation : public ListViewAnimation {
public:
    explicit WTListViewAnimation(const RectF& frame);

    [[nodiscard]] int getStartPos() const { return startPos(); }
};
