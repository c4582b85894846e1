#pragma once
// The bundle look-up behind Image::named for a given device pixel ratio: a
// copy drawn for that ratio ("name@1.5x.png" at 1.5) where the bundle has
// one that decodes (drawn 1:1 on such a screen, fewer pixels to decode than
// the double-density file), else "name@2x.png" at scale 2, else the plain
// file at scale 1. Uncached; any thread.

#include "platform/ui/Image.h"

namespace imagebundle {

[[nodiscard]] Image load(const QString& name, qreal deviceScale);

} // namespace imagebundle
