#pragma once
// The Tab chain of the desktop keyboard: Tab moves the editing to the next
// text input of the same window, Shift+Tab to the previous one, in reading
// order (top to bottom, then left to right, by where the inputs stand in
// the window), wrapping round at either end. Only inputs that are on
// screen (no hidden or transparent view above them), take touches and can
// become first responder count. Main thread only.

class View;

namespace TextInputChain {

// A text field or text view that can be edited (the inputs the chain walks).
bool takesText(View* view);

// Whether the view itself can be seen and touched: not hidden, not all but
// transparent (alpha above 0.01) and taking touches. The chain and the
// desktop keyboard's walk of a screen pass over a view that is not, with
// everything it holds.
bool showsAndTakesTouches(const View* view);
// Whether the view and every view above it can be seen and touched.
bool isShownAndTouchable(const View* view);

// Makes the next (or previous) input after `from` the first responder,
// passing over inputs that refuse; false when no other input took it.
bool focusNext(View* from, bool forward);
// Makes the first (or, backwards, the last) input of the window that takes
// it the first responder: the first still empty (the first the user has to
// fill: past a remembered account, say), else the first filled; false when
// none did.
bool focusFirst(View* window, bool forward);
// The input under `root` that focusFirst (forward) would begin with: the
// first still empty, else the first; null when there is none.
View* firstToFill(View* root);

} // namespace TextInputChain
