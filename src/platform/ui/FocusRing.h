#pragma once
// The keyboard's ring: the colour and line width of the frame that marks
// what the desktop keyboard acts on (the item the arrows chose, the text
// field being edited).

#include <QtGui/QColor>

namespace focusring {

inline constexpr QColor kColor = QColor(255, 149, 0);
inline constexpr qreal kWidth = 2;

} // namespace focusring
