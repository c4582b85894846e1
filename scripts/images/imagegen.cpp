// qnv_imagegen: draws the application's bundle images from their
// descriptions.
//
//   qnv_imagegen OUTPUT_DIR DESCRIPTION.json...
//
// Each description file holds {"images": [...]}; an image is
//   {"name": "menu_history.png", "size": [w, h], "retina": false,
//    "background": "#rrggbb", "draw": [[op, args...], ...]}
// with the size in points. The picture is drawn at twice the points and
// written as "<name>@2x.<ext>" (found by Image::named), or under its own name
// when "retina" is true (the images loaded by name at scale 2). JPEG names
// are written as JPEG. "scales": [1.5] also draws the picture at each of
// those scales, written as "<name>@1.5x.<ext>" (Image::named takes it on a
// screen of that device pixel ratio: no scaling when drawn, fewer pixels to
// decode; the launch screen's). "opaque": true writes the picture without
// an alpha channel (cheaper to decode and to draw).
//
// Operations (coordinates in points, colours "#rgb", "#rrggbb" or
// "#aarrggbb"):
//   ["fill", colour]
//   ["rect", [x, y, w, h], colour]
//   ["vgradient", [x, y, w, h], top colour, bottom colour, radius?]
//                                 (radius: the top corners round off, a gloss
//                                 over a rounded rectangle)
//   ["hgradient", [x, y, w, h], left colour, right colour]
//   ["roundRect", [x, y, w, h], radius, fill colour or "", stroke colour?, width?]
//   ["ellipse", [x, y, w, h], fill colour or "", stroke colour?, width?]
//   ["line", [x1, y1, x2, y2], colour, width]
//   ["polyline", [[x, y], ...], colour, width]
//   ["polygon", [[x, y], ...], fill colour]
//   ["arc", [x, y, w, h], start degrees, span degrees, colour, width]
//   ["text", text, [x, y, w, h], size, colour, "bold" | "normal"]
//   ["symbol", name, [x, y, w, h], colour]   a named pictogram (see drawSymbol)
//
// The fonts are the application's own (Nimbus Sans, WenQuanYi Micro Hei), so
// texts look as they do in the application.

#include "platform/ui/Fonts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdio>

namespace {

// Pixels per point of the main picture. The "@2x." in render's file name and the 2 in its error
// text are written out, so they must change together with this value.
constexpr qreal kScale = 2.0;

// A missing or non-string value reads as an empty string and gives transparent. That is why "" as
// a fill draws no inside, and why an image without a background starts clear.
QColor colourOf(const QJsonValue& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QColor(Qt::transparent) : QColor::fromString(text);
}

QRectF rectOf(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

// Each entry is itself an [x, y] array; a missing or non-numeric coordinate counts as 0, as in
// rectOf.
QPolygonF pointsOf(const QJsonValue& value)
{
    QPolygonF points;
    for (const QJsonValue& p : value.toArray())
        points.append(QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()));
    return points;
}

// The width is in points, because the painter is already scaled when the pen is used: 1.5 covers 3
// pixels at scale 2. An absent width, which reads as undefined, means 1 point.
QPen penOf(const QJsonValue& colour, const QJsonValue& width)
{
    QPen pen(colourOf(colour));
    pen.setWidthF(width.isDouble() ? width.toDouble() : 1.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// fillAt is the index of the fill colour in op; the optional stroke colour and width follow it.
// For a roundRect fillAt is 3: with 4 entries 4 > 4 fails and no outline is drawn, with 5 the
// stroke comes from entry 4 and the absent width becomes 1.
void fillAndStroke(QPainter& p, const QJsonArray& op, int fillAt)
{
    p.setBrush(colourOf(op.at(fillAt)));
    if (op.size() > fillAt + 1)
        p.setPen(penOf(op.at(fillAt + 1), op.at(fillAt + 2)));
    else
        p.setPen(Qt::NoPen);
}

// Pictograms the descriptions name; r is the box to draw in.
bool drawSymbol(QPainter& p, const QString& name, const QRectF& r, const QColor& colour)
{
    // All measures below are fractions of the box, so a pictogram stretches with r. Angles given
    // to drawArc and drawPie are sixteenths of a degree, counted anticlockwise from three o'clock.
    const qreal w = r.width();
    const qreal h = r.height();
    const QPointF c = r.center();
    // The stroke is a twelfth of the shorter side but at least 1 point: a 24 by 36 box gives 2, a
    // 10 by 10 box gives 1. The round cap also turns each drawPoint below into a visible round dot
    // of this width.
    QPen pen(colour, qMax<qreal>(1.0, qMin(w, h) / 12));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Shapes are outlines unless a branch sets the brush itself. A branch that fills may leave its
    // pen and brush behind, since draw restores the painter after the symbol.
    p.setBrush(Qt::NoBrush);
    if (name == u"arrowUp" || name == u"arrowDown" || name == u"arrowLeft" || name == u"arrowRight") {
        QPolygonF tri;
        if (name == u"arrowUp")
            tri << QPointF(c.x(), r.top()) << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
        else if (name == u"arrowDown")
            tri << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top()) << QPointF(c.x(), r.bottom());
        else if (name == u"arrowLeft")
            tri << QPointF(r.left(), c.y()) << QPointF(r.right(), r.top()) << QPointF(r.right(), r.bottom());
        else
            tri << QPointF(r.left(), r.top()) << QPointF(r.right(), c.y()) << QPointF(r.left(), r.bottom());
        // Without a pen the triangle ends exactly at the box; an outline would reach half its
        // width beyond it.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(tri);
    } else if (name == u"chevronLeft" || name == u"chevronRight") {
        const bool left = name == u"chevronLeft";
        // x0 is the open end and x1 the tip, each a quarter of the width inside the box. In a box
        // from 0 to 20, chevronLeft runs from 15 to 5 and back, chevronRight from 5 to 15 and
        // back.
        const qreal x0 = left ? r.right() - w * 0.25 : r.left() + w * 0.25;
        const qreal x1 = left ? r.left() + w * 0.25 : r.right() - w * 0.25;
        p.drawPolyline(QPolygonF{QPointF(x0, r.top()), QPointF(x1, c.y()), QPointF(x0, r.bottom())});
    } else if (name == u"plus" || name == u"minus") {
        // Both signs share the horizontal stroke; plus only adds the vertical one.
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        if (name == u"plus")
            p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
    } else if (name == u"cross") {
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    } else if (name == u"clock") {
        p.drawEllipse(r);
        // The hands meet at the centre and show three o'clock: the upright one is 0.28 of the
        // height long, the level one 0.22 of the width.
        p.drawLine(c, QPointF(c.x(), r.top() + h * 0.22));
        p.drawLine(c, QPointF(r.right() - w * 0.28, c.y()));
    } else if (name == u"minuteLine") {
        p.drawPolyline(QPolygonF{QPointF(r.left(), r.bottom() - h * 0.3), QPointF(r.left() + w * 0.25, c.y()),
                                 QPointF(r.left() + w * 0.45, r.bottom() - h * 0.2),
                                 QPointF(r.left() + w * 0.7, r.top() + h * 0.2), QPointF(r.right(), c.y())});
    } else if (name == u"candles") {
        // Three bodies one unit wide, half a unit apart and half a unit from the left and right
        // edges: a width of 50 gives 5 to 15, 20 to 30 and 35 to 45.
        const qreal bw = w / 5;
        const qreal xs[3] = {r.left() + bw * 0.5, r.left() + bw * 2, r.left() + bw * 3.5};
        // Body tops and bottoms as fractions of the height from the top edge. The wick adds 0.1 at
        // both ends, so these values must stay between 0.1 and 0.9 to keep within the box; the
        // third body's 0.9 uses that limit fully.
        const qreal tops[3] = {0.35, 0.15, 0.45};
        const qreal bots[3] = {0.8, 0.6, 0.9};
        for (int i = 0; i < 3; ++i) {
            const QRectF body(xs[i], r.top() + h * tops[i], bw, h * (bots[i] - tops[i]));
            p.drawLine(QPointF(body.center().x(), body.top() - h * 0.1), QPointF(body.center().x(), body.bottom() + h * 0.1));
            p.fillRect(body, colour);
        }
    } else if (name == u"bars") {
        // Seven equal columns with the bars in the second, fourth and sixth: a width of 70 gives
        // 10 to 20, 30 to 40 and 50 to 60. The heights are measured up from the bottom edge.
        const qreal bw = w / 7;
        const qreal hs[3] = {0.45, 0.75, 0.6};
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(r.left() + bw * (1 + 2 * i), r.bottom() - h * hs[i], bw, h * hs[i]), colour);
    } else if (name == u"globe") {
        p.drawEllipse(r);
        // The narrow inner ellipse is the meridian and the line below it the equator.
        p.drawEllipse(QRectF(c.x() - w * 0.22, r.top(), w * 0.44, h));
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    } else if (name == u"star") {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, alternating between the outer radius and the inner
            // one. The first is at 90 degrees, and the sine is subtracted because y grows
            // downwards, so a tip points up.
            const qreal a = M_PI / 2 + i * M_PI / 5;
            const qreal rad = (i % 2 == 0 ? 0.5 : 0.2) * qMin(w, h);
            star << QPointF(c.x() + rad * std::cos(a), c.y() - rad * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(star);
    } else if (name == u"document") {
        p.drawRect(QRectF(r.left() + w * 0.15, r.top(), w * 0.7, h));
        // Dividing by 4.5 puts the three text lines at about 22, 44 and 67 percent of the height.
        for (int i = 1; i <= 3; ++i)
            p.drawLine(QPointF(r.left() + w * 0.3, r.top() + h * i / 4.5), QPointF(r.right() - w * 0.3, r.top() + h * i / 4.5));
    } else if (name == u"person") {
        p.drawEllipse(QRectF(c.x() - w * 0.18, r.top(), w * 0.36, h * 0.4));
        // The shoulders are the upper half of an ellipse as tall as the box but starting halfway
        // down it. Its centre line therefore lies on the bottom edge, and the half that would
        // stick out is not drawn.
        p.drawArc(QRectF(r.left() + w * 0.1, r.top() + h * 0.5, w * 0.8, h), 0, 180 * 16);
    } else if (name == u"speech") {
        p.drawRoundedRect(QRectF(r.left(), r.top(), w, h * 0.75), w * 0.15, w * 0.15);
        p.drawLine(QPointF(r.left() + w * 0.25, r.top() + h * 0.75), QPointF(r.left() + w * 0.2, r.bottom()));
    } else if (name == u"phone") {
        // A handset: a thick grip from the ear piece (top left) to the
        // mouth piece (bottom right).
        QPainterPath grip;
        grip.moveTo(r.left() + w * 0.22, r.top() + h * 0.12);
        grip.cubicTo(r.left() + w * 0.02, r.top() + h * 0.45, r.left() + w * 0.55, r.bottom() - h * 0.02,
                     r.right() - w * 0.12, r.bottom() - h * 0.22);
        // A copy of the current pen keeps the colour and the round caps; only the width changes,
        // to a fifth of the shorter side.
        QPen thick = p.pen();
        thick.setWidthF(qMin(w, h) * 0.2);
        p.setPen(thick);
        p.drawPath(grip);
        // Both end pieces are filled without an outline, as the thick pen still set would swell
        // them.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(r.left() + w * 0.25, r.top() + h * 0.15), w * 0.16, h * 0.12);
        p.drawEllipse(QPointF(r.right() - w * 0.15, r.bottom() - h * 0.25), w * 0.12, h * 0.16);
    } else if (name == u"mic") {
        p.drawRoundedRect(QRectF(c.x() - w * 0.15, r.top(), w * 0.3, h * 0.6), w * 0.15, w * 0.15);
        // Starting at 180 degrees and spanning 180 more draws the lower half, the cradle under the
        // microphone. Its lowest point is at 0.2 + 0.6 = 0.8 of the height, where the stem begins.
        p.drawArc(QRectF(c.x() - w * 0.3, r.top() + h * 0.2, w * 0.6, h * 0.6), 180 * 16, 180 * 16);
        p.drawLine(QPointF(c.x(), r.top() + h * 0.8), QPointF(c.x(), r.bottom()));
        p.drawLine(QPointF(c.x() - w * 0.2, r.bottom()), QPointF(c.x() + w * 0.2, r.bottom()));
    } else if (name == u"keyboard") {
        p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.1, w, h * 0.6), w * 0.08, w * 0.08);
        // Two rows of four keys, each a dot from the round-capped pen: at 0.2, 0.4, 0.6 and 0.8 of
        // the width, and at 0.3 and 0.5 of the height, inside the frame that spans 0.1 to 0.7.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawPoint(QPointF(r.left() + w * (0.2 + 0.2 * col), r.top() + h * (0.3 + 0.2 * row)));
        p.drawPolyline(QPolygonF{QPointF(c.x() - w * 0.12, r.bottom() - h * 0.15), QPointF(c.x(), r.bottom()),
                                 QPointF(c.x() + w * 0.12, r.bottom() - h * 0.15)});
    } else if (name == u"delete") {
        // A key outline whose left side runs to a point. The cross is placed from the centre to
        // the right, clear of that point.
        QPolygonF key{QPointF(r.left(), c.y()), QPointF(r.left() + w * 0.3, r.top()), QPointF(r.right(), r.top()),
                      QPointF(r.right(), r.bottom()), QPointF(r.left() + w * 0.3, r.bottom())};
        p.drawPolygon(key);
        p.drawLine(QPointF(c.x(), r.top() + h * 0.3), QPointF(c.x() + w * 0.25, r.bottom() - h * 0.3));
        p.drawLine(QPointF(c.x() + w * 0.25, r.top() + h * 0.3), QPointF(c.x(), r.bottom() - h * 0.3));
    } else if (name == u"refresh") {
        // The arc runs from 30 to 330 degrees and leaves a gap of 60 degrees at the right side,
        // beside which the short line is drawn.
        p.drawArc(r, 30 * 16, 300 * 16);
        p.drawLine(QPointF(r.right(), r.top() + h * 0.1), QPointF(r.right() - w * 0.05, c.y() - h * 0.1));
    } else if (name == u"info") {
        p.drawEllipse(r);
        p.drawLine(QPointF(c.x(), c.y() - h * 0.05), QPointF(c.x(), r.bottom() - h * 0.22));
        p.drawPoint(QPointF(c.x(), r.top() + h * 0.28));
    } else if (name == u"pencil") {
        p.drawLine(QPointF(r.left() + w * 0.15, r.bottom() - h * 0.15), QPointF(r.right() - w * 0.15, r.top() + h * 0.15));
        p.drawLine(QPointF(r.left() + w * 0.1, r.bottom() - h * 0.1), QPointF(r.left() + w * 0.25, r.bottom() - h * 0.1));
    } else if (name == u"upload" || name == u"download") {
        const bool up = name == u"upload";
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom() - h * 0.2));
        // The shaft is the same for both and only the head changes ends. In a box 10 high the
        // shaft runs from 0 to 8; upload has its tip at 0 and wings at 3, download its tip at 8
        // and wings at 5. The line at 10 is the tray.
        const qreal tip = up ? r.top() : r.bottom() - h * 0.2;
        const qreal back = up ? r.top() + h * 0.3 : r.bottom() - h * 0.5;
        p.drawPolyline(QPolygonF{QPointF(c.x() - w * 0.25, back), QPointF(c.x(), tip), QPointF(c.x() + w * 0.25, back)});
        p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
    } else if (name == u"sync") {
        // Two arcs of 140 degrees, from 20 to 160 and from 200 to 340, leave gaps of 40 degrees at
        // the left and right.
        p.drawArc(r.adjusted(w * 0.05, h * 0.05, -w * 0.05, -h * 0.05), 20 * 16, 140 * 16);
        p.drawArc(r.adjusted(w * 0.05, h * 0.05, -w * 0.05, -h * 0.05), 200 * 16, 140 * 16);
    } else if (name == u"trash") {
        p.drawRect(QRectF(r.left() + w * 0.2, r.top() + h * 0.25, w * 0.6, h * 0.75));
        p.drawLine(QPointF(r.left(), r.top() + h * 0.2), QPointF(r.right(), r.top() + h * 0.2));
        p.drawLine(QPointF(c.x() - w * 0.1, r.top()), QPointF(c.x() + w * 0.1, r.top()));
    } else if (name == u"pie") {
        p.drawEllipse(r);
        p.setBrush(colour);
        // The negative span turns clockwise: the filled slice goes from twelve o'clock to 10
        // degrees past three o'clock.
        p.drawPie(r, 90 * 16, -100 * 16);
    } else if (name == u"eye") {
        QPainterPath eye;
        eye.moveTo(r.left(), c.y());
        // A quadratic curve peaks halfway between its chord and its control point. The control
        // point lies 0.2 of the height above the box, so the lid peaks at (0.5 - 0.2) / 2 = 0.15
        // of the height, still inside; the lower lid mirrors it.
        eye.quadTo(c.x(), r.top() - h * 0.2, r.right(), c.y());
        eye.quadTo(c.x(), r.bottom() + h * 0.2, r.left(), c.y());
        p.drawPath(eye);
        p.setBrush(colour);
        p.drawEllipse(c, w * 0.12, h * 0.2);
    } else if (name == u"bell") {
        QPainterPath bell;
        // The outline rises from the lower left to the top centre and falls to the lower right;
        // closing the path draws the rim. The small ellipse underneath is the clapper.
        bell.moveTo(r.left() + w * 0.1, r.bottom() - h * 0.2);
        bell.quadTo(r.left() + w * 0.2, r.top(), c.x(), r.top());
        bell.quadTo(r.right() - w * 0.2, r.top(), r.right() - w * 0.1, r.bottom() - h * 0.2);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(c.x(), r.bottom() - h * 0.08), w * 0.08, h * 0.08);
    } else if (name == u"coin") {
        p.drawEllipse(r);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("¥"));
    } else if (name == u"case") {
        p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.25, w, h * 0.75), w * 0.08, w * 0.08);
        p.drawRect(QRectF(c.x() - w * 0.2, r.top(), w * 0.4, h * 0.25));
    } else {
        // Nothing has been drawn at this point; draw turns the false into an error that carries
        // the symbol's name.
        return false;
    }
    return true;
}

// Runs one operation, with its name in entry 0 and its arguments after it. The painter is saved
// and restored around it, so no pen, brush or font reaches the next operation. On false, error
// holds the reason; an entry without a name ends as an unknown operation.
bool draw(QPainter& p, const QJsonArray& op, const QSizeF& size, QString* error)
{
    const QString name = op.at(0).toString();
    p.save();
    if (name == u"fill") {
        p.fillRect(QRectF(QPointF(0, 0), size), colourOf(op.at(1)));
    } else if (name == u"rect") {
        p.fillRect(rectOf(op.at(1)), colourOf(op.at(2)));
    } else if (name == u"vgradient" || name == u"hgradient") {
        const QRectF r = rectOf(op.at(1));
        // The gradient line follows the rectangle's left edge for vgradient and its top edge for
        // hgradient, so the two colours sit exactly on opposite sides.
        QLinearGradient g(r.topLeft(), name == u"vgradient" ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, colourOf(op.at(2)));
        g.setColorAt(1, colourOf(op.at(3)));
        // The radius is optional and is read for both directions; 0 or none takes the plain
        // rectangle.
        const qreal radius = op.size() > 4 ? op.at(4).toDouble() : 0;
        if (radius > 0) {
            // A gloss over a rounded shape keeps inside its rounded top corners.
            QPainterPath shape;
            // The rounded shape is made taller by the radius, which pushes its lower corners out
            // of r, and the intersection then cuts it back. With a height of 20 and a radius of 6
            // the shape is 26 high and its lower rounding starts at 20, just where r ends, so the
            // bottom corners stay square.
            shape.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height() + radius), radius, radius);
            QPainterPath box;
            box.addRect(r);
            p.fillPath(shape.intersected(box), g);
        } else {
            p.fillRect(r, g);
        }
    } else if (name == u"roundRect") {
        // The fill is entry 3 here because entry 2 holds the radius; an ellipse has no radius, so
        // its fill is entry 2.
        fillAndStroke(p, op, 3);
        const qreal radius = op.at(2).toDouble();
        p.drawRoundedRect(rectOf(op.at(1)), radius, radius);
    } else if (name == u"ellipse") {
        fillAndStroke(p, op, 2);
        p.drawEllipse(rectOf(op.at(1)));
    } else if (name == u"line") {
        const QJsonArray a = op.at(1).toArray();
        p.setPen(penOf(op.at(2), op.at(3)));
        p.drawLine(QPointF(a.at(0).toDouble(), a.at(1).toDouble()), QPointF(a.at(2).toDouble(), a.at(3).toDouble()));
    } else if (name == u"polyline") {
        p.setPen(penOf(op.at(2), op.at(3)));
        p.drawPolyline(pointsOf(op.at(1)));
    } else if (name == u"polygon") {
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(op.at(2)));
        p.drawPolygon(pointsOf(op.at(1)));
    } else if (name == u"arc") {
        p.setPen(penOf(op.at(4), op.at(5)));
        // The description gives degrees and Qt wants sixteenths of a degree. Multiplying before
        // the cast keeps fractions: 22.5 becomes 360.
        p.drawArc(rectOf(op.at(1)), int(op.at(2).toDouble() * 16), int(op.at(3).toDouble() * 16));
    } else if (name == u"text") {
        const qreal fontSize = op.at(3).toDouble();
        // Only the exact word "bold" selects the bold font; another word or a missing entry gives
        // the normal one.
        QFont font = op.at(5).toString() == u"bold" ? Fonts::boldSystemFont(fontSize) : Fonts::systemFont(fontSize);
        p.setFont(font);
        p.setPen(colourOf(op.at(4)));
        p.drawText(rectOf(op.at(2)), Qt::AlignCenter, op.at(1).toString());
    } else if (name == u"symbol") {
        if (!drawSymbol(p, op.at(1).toString(), rectOf(op.at(2)), colourOf(op.at(3)))) {
            *error = QStringLiteral("unknown symbol %1").arg(op.at(1).toString());
            // The failing paths restore too, so that each save has its restore before the caller
            // drops the painter.
            p.restore();
            return false;
        }
    } else {
        *error = QStringLiteral("unknown operation %1").arg(name);
        p.restore();
        return false;
    }
    p.restore();
    return true;
}

// Draws the picture at `scale` pixels per point and writes it to `path`.
bool renderAt(const QJsonObject& image, const QSizeF& points, qreal scale, const QString& path, QString* error)
{
    const QString name = image.value(QStringLiteral("name")).toString();
    // The pixel size is rounded to whole pixels: 33 points at scale 1.5 are 49.5 and become 50.
    QImage bitmap(QSize(qRound(points.width() * scale), qRound(points.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    // The background replaces every pixel, including its alpha. It has to come first, because a
    // new QImage holds uninitialised memory.
    bitmap.fill(colourOf(image.value(QStringLiteral("background"))));
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // From here on coordinates, pen widths and font sizes are in points, so the same draw list
    // serves every scale.
    p.scale(scale, scale);
    // Operations are painted in list order, later ones over earlier ones. An entry that is not an
    // array becomes an empty one and fails in draw.
    for (const QJsonValue& op : image.value(QStringLiteral("draw")).toArray()) {
        if (!draw(p, op.toArray(), points, error)) {
            *error = name + QStringLiteral(": ") + *error;
            return false;
        }
    }
    // The painter has to let go of the bitmap before its pixels are converted and saved.
    p.end();
    // The suffix of the name picks the format, upper or lower case alike. JPEG has no alpha
    // channel, so it takes the opaque path whether or not the description asks for it.
    const bool jpeg = QFileInfo(name).suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0;
    const bool opaque = jpeg || image.value(QStringLiteral("opaque")).toBool();
    const QImage out = opaque ? bitmap.convertToFormat(QImage::Format_RGB32) : bitmap;
    // 90 is the JPEG quality; -1 leaves the PNG writer at its default.
    if (!out.save(path, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// Writes the main picture first and then each further scale, repeating the whole drawing for each
// one instead of resizing. The first failure ends it, and files written before that stay on disk.
bool render(const QJsonObject& image, const QString& outputDir, QString* error)
{
    const QString name = image.value(QStringLiteral("name")).toString();
    const QJsonArray size = image.value(QStringLiteral("size")).toArray();
    const QSizeF points(size.at(0).toDouble(), size.at(1).toDouble());
    // QSizeF::isEmpty is true when either side is 0 or less, so a missing or incomplete size is
    // caught here, before a bitmap is made from it.
    if (name.isEmpty() || points.isEmpty()) {
        *error = QStringLiteral("an image needs a name and a size");
        return false;
    }
    const QFileInfo info(name);
    const bool retina = image.value(QStringLiteral("retina")).toBool();
    const QString file = retina ? name : info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
    if (!renderAt(image, points, kScale, QDir(outputDir).filePath(file), error))
        return false;
    for (const QJsonValue& value : image.value(QStringLiteral("scales")).toArray()) {
        const qreal scale = value.toDouble();
        // A scale of 2 would write the "@2x" file again, and a retina image has no "@" names to
        // add to. An entry that is not a number reads as 0 and is refused too.
        if (scale <= 0 || scale > 4 || scale == kScale || retina) {
            *error = name + QStringLiteral(": a further scale is above 0, at most 4, not 2, of a named image");
            return false;
        }
        // QString::number writes the shortest form, without trailing zeros: 1.5 gives "@1.5x." and
        // 3 gives "@3x.".
        const QString scaled = info.completeBaseName() + u'@' + QString::number(scale) + QStringLiteral("x.") + info.suffix();
        if (!renderAt(image, points, scale, QDir(outputDir).filePath(scaled), error))
            return false;
    }
    return true;
}

} // namespace

// Exit status 2 means wrong usage and 1 a file that could not be read, parsed, drawn or written.
// The first failure stops the run, so later descriptions are not processed.
int main(int argc, char** argv)
{
    // Qt's fonts need a QGuiApplication, so it must exist before the fonts are registered and any
    // text is drawn.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name counts as an argument, so 3 means an output directory and at least one
    // description.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qnv_imagegen OUTPUT_DIR DESCRIPTION.json...\n");
        return 2;
    }
    // This comes before the first render, so that text operations find the application's fonts.
    Fonts::registerApplicationFonts();
    int written = 0;
    for (int i = 2; i < args.size(); ++i) {
        QFile file(args.at(i));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "qnv_imagegen: cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        // A failed parse yields a null document, which is not an object either, so this one test
        // covers both cases.
        if (!doc.isObject()) {
            std::fprintf(stderr, "qnv_imagegen: %s: %s\n", qPrintable(args.at(i)), qPrintable(parseError.errorString()));
            return 1;
        }
        // A file without an "images" array yields an empty list and adds nothing to the count.
        for (const QJsonValue& image : doc.object().value(QStringLiteral("images")).toArray()) {
            QString error;
            if (!render(image.toObject(), args.at(1), &error)) {
                std::fprintf(stderr, "qnv_imagegen: %s: %s\n", qPrintable(args.at(i)), qPrintable(error));
                return 1;
            }
            // Counts image descriptions, not files: one with two further scales writes three files
            // and adds 1.
            ++written;
        }
    }
    std::printf("qnv_imagegen: %d images\n", written);
    return 0;
}
