#pragma once
// Parts that must overhang their owner's edges (the key balloon that rises
// above the keypad, the badge over a button's top edge). Views clip their
// subviews here, so such a part lives in the owner's superview, just above
// the owner, while the owner has one, and in the owner itself otherwise.
// Rectangles are in the owner's coordinates. Main thread only.

#include "platform/ui/Geometry.h"

class View;

namespace overhang {

// Moves `part` into its host (if it is not there) and gives it `rect`.
void place(View* owner, View* part, const RectF& rect);
// Where `part` is, in the owner's coordinates.
[[nodiscard]] RectF frameInOwner(const View* owner, const View* part);

} // namespace overhang
