#pragma once
// RisingPanel: keeps a form usable while one of the application's own
// panels that rise from the bottom of the screen is up (the keypads shown
// in the keyboard area, the date and option pickers, the action sheets).
//
// When a panel has risen, rise() moves the content of the screen under it
// up, as the phone scrolled a form above its keyboard, so that the views
// to keep clear (the field being edited or filled) and the form's submit
// button (markSubmit) lie above the panel. The content is the screen's
// views: the subviews of the screen's root view, or, for a panel that lies
// inside the screen, the panel's siblings (the panel itself stays). A view
// to keep clear never goes above the top of the content: a form too tall
// for both keeps the field shown. Where everything is clear already,
// nothing moves. fall() puts every moved view back exactly where it was
// (a view that was laid out anew meanwhile, on turning, keeps its new
// place). The move follows the panel's show and hide, with no timer: the
// frames are final at once, shown moving when animations are on.
//
// One panel moves a given content at a time: a panel rising over content
// another panel moved puts it back first. Main thread only.

#include "platform/ui/Geometry.h"

#include <QtCore/QList>

class View;

class RisingPanel {
public:
    RisingPanel() = delete;

    // Space left between a kept view and the panel.
    static constexpr qreal kMargin = 6;

    // `panel` (any key; its view when it lies inside the screen) now takes
    // `panelFrame` (window coordinates) over the screen that shows keep's
    // first view. Rising again recomputes from the views' own places.
    static void rise(const void* panel, const RectF& panelFrame, const QList<View*>& keep,
                     const View* panelView = nullptr);
    // The panel goes: the content returns.
    static void fall(const void* panel);
    // How far the panel moved its content up (0 when nothing moved).
    [[nodiscard]] static qreal shiftOf(const void* panel);

    // The button that submits its form: kept clear with the fields of its
    // screen.
    static void markSubmit(View* button);
    [[nodiscard]] static bool isSubmit(const View* view);
    // The shown submit button inside `content`, nullptr for none.
    [[nodiscard]] static View* submitIn(View* content);

    // The root view of the screen that shows `view`.
    [[nodiscard]] static View* screenRootOf(View* view);
};
