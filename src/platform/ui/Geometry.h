#pragma once
// Geometry of the view layer. All lengths are points; one point is one Qt
// device-independent pixel (the desktop scale factor turns points into device
// pixels, see Screen). Rectangles have their origin at the top left, y grows
// downwards, as the phone platform's views had it.

#include <QtCore/QMarginsF>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

using PointF = QPointF;
using SizeF = QSizeF;
using RectF = QRectF;

// Insets of a rectangle's edges (content insets, edge insets of buttons).
struct EdgeInsets {
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    [[nodiscard]] RectF inset(const RectF& r) const
    {
        return RectF(r.x() + left, r.y() + top, r.width() - left - right, r.height() - top - bottom);
    }
};

// Centre of a rectangle (the platform's mid-x, mid-y).
[[nodiscard]] inline PointF rectCenter(const RectF& r)
{
    return PointF(r.x() + r.width() / 2, r.y() + r.height() / 2);
}
