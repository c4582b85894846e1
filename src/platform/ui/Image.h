#pragma once
// An image: a bitmap and its scale (bitmap pixels per point). A 60 x 40
// pixel bitmap at scale 2 is a 30 x 20 point image. Images are values
// (QImage shares its pixels implicitly).
//
// Images may carry stretch caps: when drawn larger than their size, the
// left/right cap columns and top/bottom cap rows keep their size and the
// middle stretches (the platform's stretchable images).

#include "platform/ui/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

class QPainter;

class Image {
public:
    Image() = default;
    explicit Image(const QImage& bitmap, qreal scale = 1.0);

    // A bundle resource by file name ("logo.png"; without an extension
    // ".png" is tried). A "name@2x.ext" file next to it is preferred and
    // gives scale 2. Loaded images are cached by name. A missing or
    // unreadable file gives a null image.
    [[nodiscard]] static Image named(const QString& name);
    // The bundle resource of exactly that name at scale 2, whatever its
    // name says (the drawing toolbox's double-density loader).
    [[nodiscard]] static Image retinaNamed(const QString& name);
    [[nodiscard]] static Image fromFile(const QString& path, qreal scale = 1.0);
    // Starts decoding these bundle images on a worker thread, in order, so
    // that named() finds them ready: the images of the first screens while
    // the window is still being built. A named() call for one still queued
    // decodes it itself, one for the image being decoded waits for it.
    static void preload(const QStringList& names);
    // Drops the cache of named() and what preload() decoded, after waiting
    // for its decoding (tests that change the resources folder).
    static void clearCache();

    [[nodiscard]] bool isNull() const { return m_bitmap.isNull(); }
    [[nodiscard]] SizeF size() const;
    [[nodiscard]] qreal scale() const { return m_scale; }
    [[nodiscard]] const QImage& bitmap() const { return m_bitmap; }

    // A copy with stretch caps, in points.
    [[nodiscard]] Image stretchable(qreal leftCapWidth, qreal topCapHeight) const;
    [[nodiscard]] qreal leftCapWidth() const { return m_leftCap; }
    [[nodiscard]] qreal topCapHeight() const { return m_topCap; }

    // Draws the image upright into the rectangle (scaled to fill it, caps
    // kept), with the painter's opacity and composition mode.
    void drawInRect(QPainter& painter, const RectF& rect) const;

    friend bool operator==(const Image& a, const Image& b)
    {
        return a.m_bitmap.cacheKey() == b.m_bitmap.cacheKey() && a.m_scale == b.m_scale
            && a.m_leftCap == b.m_leftCap && a.m_topCap == b.m_topCap;
    }

private:
    QImage m_bitmap;
    qreal m_scale = 1.0;
    qreal m_leftCap = 0;
    qreal m_topCap = 0;
};
