// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A soft glow or drop shadow around the item it is a child of, with an optional
// solid rim right around the shape, blurred on the CPU into one image. Every
// scene graph backend draws it (the software one too), and it is drawn again
// only when what it shows changes: size, device pixel ratio or a property.
// Opacity, visibility and transforms of the parent reach it as any child, so a
// fading box fades its glow without drawing it again.
//
// The item places itself over its parent, grown on every side by the reach of
// the halo; give it z: -1 to lie under the parent's own drawing.
class THalo : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A halo takes its shape from one of the derived items.")
    // The halo's colour; its alpha is the halo's opacity.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    // How far the halo reaches beyond the shape, in pixels.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY appearanceChanged)
    // 0 to 1: how much of the halo keeps its full colour before it softens.
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY appearanceChanged)
    // The halo's offset from the shape (a drop shadow's distance and direction).
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY appearanceChanged)
    // A solid band of rimColor this wide right around the shape, over the halo.
    Q_PROPERTY(qreal rimWidth READ rimWidth WRITE setRimWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor rimColor READ rimColor WRITE setRimColor NOTIFY appearanceChanged)
    // The halo's reach beyond the parent on every side, in whole pixels.
    Q_PROPERTY(int extent READ extent NOTIFY appearanceChanged)
    // The parent is opaque over the straight middle of its shape, so the
    // stretched middle of the picture, which lies under it, is not drawn: a
    // renderer would fill it each frame of a turn only for it to be covered.
    Q_PROPERTY(bool underOpaqueParent READ underOpaqueParent WRITE setUnderOpaqueParent NOTIFY
                   appearanceChanged)

public:
    // The pixels per unit of the picture last drawn (0 before the first):
    // the screen's pixel ratio times the fitted window's scale.
    qreal drawnPixelRatio() const { return m_drawnRatio; }
    explicit THalo(QQuickItem *parent = nullptr);
    ~THalo() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &v);
    qreal blur() const { return m_blur; }
    void setBlur(qreal v);
    qreal spread() const { return m_spread; }
    void setSpread(qreal v);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal v);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal v);
    qreal rimWidth() const { return m_rimWidth; }
    void setRimWidth(qreal v);
    QColor rimColor() const { return m_rimColor; }
    void setRimColor(const QColor &v);
    int extent() const;
    bool underOpaqueParent() const { return m_underOpaqueParent; }
    void setUnderOpaqueParent(bool v);

    // The whole image at a device pixel ratio: halo, rim and content, the
    // stretched tile's pieces placed as the scene graph node places them.
    // Public so that it can be looked at without a window.
    QImage render(qreal dpr) const;

signals:
    void appearanceChanged();

protected:
    // The shape's silhouette at a size of the parent, in the parent's
    // coordinates, in opaque black, when the item draws no content of its own.
    virtual void paintShape(QPainter &painter, const QSizeF &size) const;
    // Whether the item draws content over its halo; that content is then the
    // shape the halo surrounds.
    virtual bool hasContent() const { return false; }
    // What is drawn over the halo, at a size of the parent, in its coordinates.
    virtual void paintContent(QPainter &painter, const QSizeF &size) const;
    // Where, in the parent's coordinates, the shape and what is drawn over it
    // stay the same from column to column (left to right) and from row to row
    // (top to bottom); an empty span is none.
    virtual QRectF uniformSpan() const { return {}; }
    // A derived item's shape or content changed.
    void invalidate();
    // Whether the picture is kept while the item is hidden, to be shown again
    // as it was; one cheap to draw again may be let go of instead.
    virtual bool keptWhileHidden() const { return true; }
    // The size of the parent, which the shape fills.
    QSizeF sourceSize() const;

    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    // A stretch of device pixels left out of the picture: `length` columns
    // or rows after the one at `at`, which are all alike.
    struct Cut
    {
        int at = 0;
        int length = 0;
    };
    QImage renderAt(qreal dpr, int w, int h, Cut cutX, Cut cutY) const;
    // A picture of `size` device pixels drawn by `paint` in the parent's
    // coordinates, with the cut stretches left out.
    QImage drawCut(qreal dpr, QSize size, Cut cutX, Cut cutY,
                   const std::function<void(QPainter &)> &paint) const;
    // The picture as drawn: the whole, or a tile with the cuts left out.
    struct Picture
    {
        QImage image;
        int width = 0, height = 0; // of the whole
        Cut cutX, cutY;
    };
    Picture picture(qreal dpr) const;
    void follow(QQuickItem *parent);
    void place();
    // Keeps the texture at the size the item is shown at in a fitted window.
    void followScale(bool resized = false);

    QColor m_color = Qt::black;
    qreal m_blur = 8;
    qreal m_spread = 0;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
    qreal m_rimWidth = 0;
    QColor m_rimColor = Qt::white;
    bool m_underOpaqueParent = false;

    QMetaObject::Connection m_widthLink;
    QMetaObject::Connection m_heightLink;
    bool m_dirty = true;
    qreal m_contentScale = 1;
    qreal m_drawnRatio = 0;
};
