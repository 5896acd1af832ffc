// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSvgRenderer;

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

    // The whole image at a device pixel ratio: halo, rim and content. Public
    // so that it can be looked at without a window.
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

    QMetaObject::Connection m_widthLink;
    QMetaObject::Connection m_heightLink;
    bool m_dirty = true;
    qreal m_contentScale = 1;
    qreal m_drawnRatio = 0;
};

// A halo around a rectangle with rounded corners (a circle when the radius is
// half its side).
class TRectHalo : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    using THalo::THalo;
    qreal radius() const { return m_radius; }
    void setRadius(qreal v);

signals:
    void radiusChanged();

protected:
    void paintShape(QPainter &painter, const QSizeF &size) const override;
    QRectF uniformSpan() const override;

private:
    qreal m_radius = 0;
};

// A halo around the letters of a text laid out as the parent Text item lays it
// out (same font, alignment and wrapping, design metrics).
class TTextHalo : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)
    // Qt::Alignment flags, as Text.horizontalAlignment and Text.verticalAlignment give them.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   textChanged)
    Q_PROPERTY(
        int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY textChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY textChanged)

public:
    using THalo::THalo;
    QString text() const { return m_text; }
    void setText(const QString &v);
    QFont font() const { return m_font; }
    void setFont(const QFont &v);
    int horizontalAlignment() const { return m_hAlign; }
    void setHorizontalAlignment(int v);
    int verticalAlignment() const { return m_vAlign; }
    void setVerticalAlignment(int v);
    bool wrap() const { return m_wrap; }
    void setWrap(bool v);

signals:
    void textChanged();

protected:
    void paintShape(QPainter &painter, const QSizeF &size) const override;

private:
    QString m_text;
    QFont m_font;
    int m_hAlign = Qt::AlignLeft;
    int m_vAlign = Qt::AlignTop;
    bool m_wrap = false;
};

// An SVG picture fitted into its parent keeping its aspect ratio, drawn over
// its own halo (a drop shadow of the figure, not of its box).
class TSvgPicture : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit TSvgPicture(QQuickItem *parent = nullptr);
    ~TSvgPicture() override;
    QUrl source() const { return m_source; }
    void setSource(const QUrl &v);

signals:
    void sourceChanged();

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter &painter, const QSizeF &size) const override;

private:
    QRectF fitted(const QSizeF &box) const;

    QUrl m_source;
    std::unique_ptr<QSvgRenderer> m_svg;
};

// A speech bubble filling its parent: a rounded body with a pointer on its
// bottom or left edge, a light gradient and an outline, over its own halo.
class TCalloutShape : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Edge pointerEdge READ pointerEdge WRITE setPointerEdge NOTIFY shapeChanged)
    Q_PROPERTY(qreal pointerOffset READ pointerOffset WRITE setPointerOffset NOTIFY shapeChanged)
    Q_PROPERTY(qreal pointerWidth READ pointerWidth WRITE setPointerWidth NOTIFY shapeChanged)
    Q_PROPERTY(qreal pointerLength READ pointerLength WRITE setPointerLength NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)

public:
    // Left an int: QML's tools take a Q_ENUM's type by its name, and Qt 6.4's
    // know no sized integer (6.8's know quint8, neither std::uint8_t).
    // NOLINTNEXTLINE(performance-enum-size)
    enum class Edge
    {
        Bottom,
        Left
    };
    Q_ENUM(Edge)

    using THalo::THalo;
    Edge pointerEdge() const { return m_edge; }
    void setPointerEdge(Edge v);
    qreal pointerOffset() const { return m_pointerOffset; }
    void setPointerOffset(qreal v);
    qreal pointerWidth() const { return m_pointerWidth; }
    void setPointerWidth(qreal v);
    qreal pointerLength() const { return m_pointerLength; }
    void setPointerLength(qreal v);
    qreal radius() const { return m_radius; }
    void setRadius(qreal v);

    // The outline's path in the parent's coordinates.
    QPainterPath outline() const;

signals:
    void shapeChanged();

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter &painter, const QSizeF &size) const override;
    QRectF uniformSpan() const override;

private:
    QPainterPath outline(const QSizeF &size) const;

    Edge m_edge = Edge::Bottom;
    qreal m_pointerOffset = 0;
    qreal m_pointerWidth = 20;
    qreal m_pointerLength = 20;
    qreal m_radius = 14;
};
