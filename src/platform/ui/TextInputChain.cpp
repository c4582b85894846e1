/*
 * Gathers the text inputs under a view, sorts them by position and hands the editing to one
 * through becomeFirstResponder(). The list is built anew for each call, so it follows the current
 * layout and nothing is kept between calls. focusFirst() and firstToFill() choose by emptiness,
 * while focusNext() steps round from a given input.
 */
#include "platform/ui/TextInputChain.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

void collectInputs(View* view, QList<View*>* inputs)
{
    if (TextInputChain::takesText(view)) {
        if (TextInputChain::isShownAndTouchable(view))
            inputs->append(view);
        // An input's own subviews are not searched, even when the input itself is left out as
        // hidden.
        return;
    }
    for (View* child : view->subviews())
        collectInputs(child, inputs);
}

// The window's inputs in reading order.
QList<View*> inputsOf(View* window)
{
    QList<View*> inputs;
    collectInputs(window, &inputs);
    auto origin = [window](const View* v) { return v->convertPointToView(PointF(0, 0), window); };
    // Tops are compared exactly, so an input at (200, 10) comes before one at (0, 10.5); equal
    // origins keep their subview order.
    std::stable_sort(inputs.begin(), inputs.end(), [&](const View* a, const View* b) {
        const PointF pa = origin(a);
        const PointF pb = origin(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return inputs;
}

bool isEmpty(View* input)
{
    if (auto* field = dynamic_cast<TextField*>(input))
        return field->text().isEmpty();
    if (auto* text = dynamic_cast<TextView*>(input))
        return text->text().isEmpty();
    return false;
}

} // namespace

bool TextInputChain::showsAndTakesTouches(const View* view)
{
    return !view->isHidden() && view->alpha() > 0.01 && view->isUserInteractionEnabled();
}

bool TextInputChain::isShownAndTouchable(const View* view)
{
    // Alphas are tested one view at a time, not multiplied together.
    for (const View* v = view; v; v = v->superview()) {
        if (!showsAndTakesTouches(v))
            return false;
    }
    return true;
}

bool TextInputChain::takesText(View* view)
{
    if (auto* field = dynamic_cast<TextField*>(view))
        return field->canBecomeFirstResponder();
    if (auto* text = dynamic_cast<TextView*>(view))
        return text->canBecomeFirstResponder();
    return false;
}

bool TextInputChain::focusFirst(View* window, bool forward)
{
    if (!window)
        return false;
    const QList<View*> inputs = inputsOf(window);
    // The first pass tries the empty inputs, the second the filled ones, both in the direction
    // asked for.
    for (const bool empty : {true, false}) {
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            View* input = inputs.at(forward ? i : inputs.size() - 1 - i);
            if (isEmpty(input) == empty && input->becomeFirstResponder())
                return true;
        }
    }
    return false;
}

View* TextInputChain::firstToFill(View* root)
{
    if (!root)
        return nullptr;
    const QList<View*> inputs = inputsOf(root);
    const auto empty = std::find_if(inputs.cbegin(), inputs.cend(), isEmpty);
    // value(0) gives null when the list is empty.
    return empty != inputs.cend() ? *empty : inputs.value(0);
}

bool TextInputChain::focusNext(View* from, bool forward)
{
    Window* window = from ? from->window() : nullptr;
    if (!window)
        return false;
    const QList<View*> inputs = inputsOf(window);
    const qsizetype at = inputs.indexOf(from);
    if (at < 0 || inputs.size() < 2)
        return false;
    // An input whose delegate refuses the editing is passed over.
    const qsizetype n = inputs.size();
    // Going back adds n - step, which keeps the index from turning negative: with n = 4 and at =
    // 0, step 1 gives 3, the last input. Stopping before n leaves out `from` itself.
    for (qsizetype step = 1; step < n; ++step) {
        if (inputs.at((at + (forward ? step : n - step)) % n)->becomeFirstResponder())
            return true;
    }
    return false;
}
