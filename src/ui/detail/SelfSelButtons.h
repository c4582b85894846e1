#pragma once
// SelfSelButtons: the add and remove self-selected buttons at the left of
// the index strip of the detail and order-book screens. One shows at a
// time: add while the current security is not in the self-selected list,
// remove while it is.
//
// Main thread only; the buttons belong to the strip.

#include "platform/ui/Geometry.h"

#include <QtCore/QPointer>

#include <functional>

class Button;
class View;

class SelfSelButtons {
public:
    static constexpr int kAddTag = 10;
    static constexpr int kDelTag = 11;

    // Puts the two buttons (73 wide, `height` high) in the strip; a tap
    // calls `action` with the button.
    void build(View& strip, qreal height, const std::function<void(Button&)>& action);
    [[nodiscard]] Button* addBtn() const { return m_add.data(); }
    [[nodiscard]] Button* delBtn() const { return m_del.data(); }

    // By the engine's self-selected list.
    void refresh();
    // Adds or removes the engine's current security for a button of the
    // pair; false for another button.
    bool act(const Button& button);
    // The engine's answer: 0 added, 1 removed.
    void response(int result);

private:
    QPointer<Button> m_add;
    QPointer<Button> m_del;
};
