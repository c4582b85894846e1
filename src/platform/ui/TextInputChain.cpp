#include "platform/ui/TextInputChain.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

bool isShownAndTouchable(const View* view)
{
    for (const View* v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01 || !v->isUserInteractionEnabled())
            return false;
    }
    return true;
}

bool takesText(View* view)
{
    if (auto* field = dynamic_cast<TextField*>(view))
        return field->canBecomeFirstResponder();
    if (auto* text = dynamic_cast<TextView*>(view))
        return text->canBecomeFirstResponder();
    return false;
}

void collect(View* view, QList<View*>* inputs)
{
    if (takesText(view)) {
        if (isShownAndTouchable(view))
            inputs->append(view);
        return;
    }
    for (View* child : view->subviews())
        collect(child, inputs);
}

} // namespace

bool TextInputChain::focusNext(View* from, bool forward)
{
    Window* window = from ? from->window() : nullptr;
    if (!window)
        return false;
    QList<View*> inputs;
    collect(window, &inputs);
    auto origin = [window](const View* v) { return v->convertPointToView(PointF(0, 0), window); };
    std::stable_sort(inputs.begin(), inputs.end(), [&](const View* a, const View* b) {
        const PointF pa = origin(a);
        const PointF pb = origin(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const qsizetype at = inputs.indexOf(from);
    if (at < 0 || inputs.size() < 2)
        return false;
    // An input whose delegate refuses the editing is passed over.
    const qsizetype n = inputs.size();
    for (qsizetype step = 1; step < n; ++step) {
        if (inputs.at((at + (forward ? step : n - step)) % n)->becomeFirstResponder())
            return true;
    }
    return false;
}
