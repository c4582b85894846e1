#pragma once
// Gdip: the drawing toolbox of every self-drawn market view, chart, tool bar
// and widget. Class operations only, no state.
//
// Contracts shared by the operations:
// - Coordinates are points in the context's current user space.
// - The shape operations (fillRect ... drawRoundRect) do nothing for a null
//   context; every operation that takes a context saves its graphics state
//   and restores it before returning, so colours, widths, dashes, clips and
//   the transformation are as the caller left them.
// - The current path of the context is NOT part of its graphics state:
//   drawRoundRect() only adds its outline to the path, and the next stroke
//   made on that path (drawLine(), drawDashLine(), drawCurveLine()) draws it
//   in its own colour and width. The line operations add their points to
//   whatever path is pending and stroke it all.
// - Colours are taken by their red, green, blue and alpha components.
// - The text operations draw into GraphicsContext::current() (the drawRect()
//   in progress) unless a context is given; they do nothing without a text
//   or a context. They leave the text colour as the context's fill and
//   stroke colour, as callers of the toolbox have always seen it.
//
// Main thread only (fonts need the application).

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

class GraphicsContext;

class Gdip {
public:
    Gdip() = delete;

    // ----- shapes and lines (antialiasing on unless a flag says otherwise)
    static void fillRect(GraphicsContext* context, const RectF& rt, const QColor& clr);
    // Outline 1.0 wide.
    static void drawRect(GraphicsContext* context, const RectF& rt, const QColor& clr);
    static void drawRect(GraphicsContext* context, const RectF& rt, const QColor& clr, int width,
                         bool allowsAntialiasing);
    static void drawRect2(GraphicsContext* context, const RectF& rt, const QColor& clr, int width);
    // The polyline through `count` points.
    static void drawLine(GraphicsContext* context, const PointF* pts, int count, const QColor& clr,
                         float width);
    // The same polyline dashed 2 on, 3 off, from phase 0.
    static void drawDashLine(GraphicsContext* context, const PointF* pts, int count,
                             const QColor& clr, float width);
    // The smoothed line through the points: quadratic curves with the points
    // as control points and the midpoints as ends, straight to the last
    // point. It touches the first and last points and passes the midpoints.
    static void drawCurveLine(GraphicsContext* context, const PointF* pts, int count,
                              const QColor& clr, float width, bool allowsAntialiasing);
    // Adds a rectangle with elliptic corners (half-axes ovalWidth,
    // ovalHeight) to the current path and draws nothing; a zero oval adds
    // the plain rectangle. `clr` has no visible effect.
    static void drawRoundRect(GraphicsContext* context, const RectF& rt, float ovalWidth,
                              float ovalHeight, const QColor& clr);

    // ----- polygons and gradients
    static void fillPolygon(GraphicsContext* context, const PointF* pts, int count,
                            const QColor& clr);
    static void fillPolygonInRect(GraphicsContext* context, const RectF& rt, const PointF* pts,
                                  int count, const QColor& clr);
    // The colours spread evenly from the top edge to the bottom edge,
    // clipped to the rectangle.
    static void fillGradientRect(GraphicsContext* context, const RectF& rt, const QColor* colors,
                                 int clrNum);
    // The area between the smoothed line through the points and the bottom
    // of the rectangle, filled with the rectangle's top-to-bottom gradient.
    static void fillGradientPolygon(GraphicsContext* context, const RectF& rt, const PointF* pts,
                                    int count, const QColor* colors, int clrNum);
    // Writes red, green, blue, alpha of each colour in turn into
    // colorComponents, which must hold 4 * clrNum floats.
    static void buildCGGradientColors(const QColor* colors, int clrNum, float* colorComponents);

    // ----- text. Alignment 0 left, 1 centre, 2 right.
    // Size 0 is the 16-point "Helvetica" (bold: "Helvetica-Bold"). The text
    // is first shortened to the rectangle's width (getDspString); with
    // `isvercenter` its line box (x-height + cap height) is centred on the
    // rectangle's middle. Word wrap.
    static void drawStringInRect2(bool bold, int fontsize, bool isvercenter, const QString& str,
                                  const RectF& rect, TextAlignment alignment, const QColor& clr);
    static void drawStringInRect2(GraphicsContext* context, bool bold, int fontsize,
                                  bool isvercenter, const QString& str, const RectF& rect,
                                  TextAlignment alignment, const QColor& clr);
    // As drawStringInRect2() without shortening, with the given break mode.
    static void drawStringInRectEx(bool bold, int fontsize, bool isvercenter, const QString& str,
                                   const RectF& rect, TextAlignment alignment,
                                   LineBreakMode breakmode, const QColor& clr);
    static void drawStringInRectEx(GraphicsContext* context, bool bold, int fontsize,
                                   bool isvercenter, const QString& str, const RectF& rect,
                                   TextAlignment alignment, LineBreakMode breakmode,
                                   const QColor& clr);
    // "Helvetica" 16; with shrink exactly 1 the size drops, in whole points
    // down to 9, until the text fits the width on one line.
    static void drawStringInRect(int shrink, const QString& str, const RectF& rect,
                                 TextAlignment alignment, const QColor& clr);
    static void drawStringInRect(GraphicsContext* context, int shrink, const QString& str,
                                 const RectF& rect, TextAlignment alignment, const QColor& clr);
    // The text cut at its end, character by character, until it fits the
    // rectangle's width (measured as getDspStringSize does). Texts that are
    // not pure ASCII and texts of one character are returned unchanged.
    [[nodiscard]] static QString getDspString(const QString& text, const QFont& font,
                                              const RectF& dspRect);
    // The size of the text wrapped by words at 300 points, unlimited height.
    [[nodiscard]] static SizeF getDspStringSize(const QString& text, const QFont& font);

    // ----- images
    // Flips the user space about the rectangle's height and draws the bitmap
    // with the platform's bitmap rule, so that a rectangle at y = 0 shows the
    // picture upright in place (a rectangle lower down lands mirrored above:
    // callers translate first). The alpha is not applied.
    static void drawImage(GraphicsContext* context, const RectF& rt, const QImage& imgRef,
                          float alpha);
    static void drawImage(GraphicsContext* context, const RectF& rt, const Image& img,
                          QPainter::CompositionMode blendMode, float alpha);
    // The bundle resource of that name at scale 2 (drawn at half its pixel
    // size); a null image when it is missing.
    [[nodiscard]] static Image getRetinaImage(const QString& name);
};
