#pragma once
// DetailPagesView: the detail screen's paged area (minute, K-line and
// information pages side by side), with the desktop's ways of turning its
// pages.
//
// The area does not take touches away from its pages' content, as on the
// phone; but there a quick sideways swipe turned the page before the
// content saw the finger. Here a sideways mouse drag that began on a
// page's content turns the page too, unless it began on a K-line chart,
// whose drags scroll its bars. stepPage() turns one page as a swipe does
// (the delegate hears scrollViewDidEndDecelerating); DetailPageKeys and
// Shift with the wheel (which the charts leave to the area) call it.
//
// Main thread only.

#include "platform/ui/ScrollView.h"

#include <QtCore/QObject>

#include <functional>

class DetailPagesView : public ScrollView {
public:
    using ScrollView::ScrollView;

    // The page shown (the nearest one to the offset).
    [[nodiscard]] int currentPage() const;
    // The number of pages the content holds.
    [[nodiscard]] int pageCount() const;
    // One page towards the end (step > 0) or the start (step < 0); false
    // when there is no page that way. From a page past the content (which
    // only the function menu reaches) a step back lands on the last page.
    bool stepPage(int step);

protected:
    bool shouldBeginPan(const PointF& start, const PointF& now, bool inSubview) override;
    // A notch turns one page, through stepPage().
    bool wheelScrolled(const PointF& delta) override;
};

// Application event filter that turns the pages from the keyboard while
// installed: PageDown and Ctrl+Right to the next page, PageUp and Ctrl+Left
// to the previous one. `applies` answers whether the keys are the screen's
// now (shown, in portrait); `step` turns the page. Keys typed into a text
// field, or pressed while an alert is up, pass. Keys that apply are used up
// even at the first or last page, so that Ctrl+arrow never reaches a
// chart's cursor.
class DetailPageKeys : public QObject {
public:
    explicit DetailPageKeys(std::function<bool()> applies, std::function<void(int)> step)
        : m_applies(std::move(applies)), m_step(std::move(step))
    {
    }

    // The page step of a key press (+1, -1), or 0 for other keys.
    [[nodiscard]] static int stepOf(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_applies;
    std::function<void(int)> m_step;
};
