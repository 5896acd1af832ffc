// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halo.h"

#include "fit.h"
#include "halopasses.h"
#include "picturenode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

THalo::THalo(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // A window drawn smaller to fit its screen: drawn anew at the size shown.
    connect(static_cast<TWindowFit *>(TWindowFit::notifier()), &TWindowFit::windowScaleChanged,
            this, [this](const QQuickWindow *w) {
                if (w == window()) followScale();
            });
    follow(parent);
}

THalo::~THalo() = default;

void THalo::setColor(const QColor &v)
{
    if (m_color == v) return;
    m_color = v;
    invalidate();
    emit appearanceChanged();
}

void THalo::setBlur(qreal v)
{
    if (qFuzzyCompare(m_blur, v)) return;
    m_blur = std::max<qreal>(0, v);
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setSpread(qreal v)
{
    if (qFuzzyCompare(m_spread, v)) return;
    m_spread = std::clamp<qreal>(v, 0, 0.95);
    invalidate();
    emit appearanceChanged();
}

void THalo::setOffsetX(qreal v)
{
    if (qFuzzyCompare(m_offsetX, v)) return;
    m_offsetX = v;
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setOffsetY(qreal v)
{
    if (qFuzzyCompare(m_offsetY, v)) return;
    m_offsetY = v;
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setRimWidth(qreal v)
{
    if (qFuzzyCompare(m_rimWidth, v)) return;
    m_rimWidth = std::max<qreal>(0, v);
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setRimColor(const QColor &v)
{
    if (m_rimColor == v) return;
    m_rimColor = v;
    invalidate();
    emit appearanceChanged();
}

void THalo::setUnderOpaqueParent(bool v)
{
    if (m_underOpaqueParent == v) return;
    m_underOpaqueParent = v;
    invalidate();
    emit appearanceChanged();
}

int THalo::extent() const
{
    const qreal offset = std::max(std::abs(m_offsetX), std::abs(m_offsetY));
    return int(std::ceil(m_blur + m_rimWidth + offset)) + 1;
}

QSizeF THalo::sourceSize() const
{
    if (const QQuickItem *p = parentItem()) return p->size();
    const qreal e = extent();
    return {std::max<qreal>(0, width() - 2 * e), std::max<qreal>(0, height() - 2 * e)};
}

void THalo::invalidate()
{
    m_dirty = true;
    // A hidden halo (an unlit glow, a screen not shown) is drawn when it shows.
    if (isVisible()) update();
}

void THalo::paintShape(QPainter &, const QSizeF &) const {}

void THalo::paintContent(QPainter &, const QSizeF &) const {}

void THalo::follow(QQuickItem *parent)
{
    disconnect(m_widthLink);
    disconnect(m_heightLink);
    if (parent) {
        m_widthLink = connect(parent, &QQuickItem::widthChanged, this, &THalo::place);
        m_heightLink = connect(parent, &QQuickItem::heightChanged, this, &THalo::place);
    }
    place();
}

void THalo::place()
{
    const QQuickItem *p = parentItem();
    if (!p) return;
    const qreal e = extent();
    const QSizeF grown(p->width() + 2 * e, p->height() + 2 * e);
    setPosition(QPointF(-e, -e));
    if (size() != grown) {
        setSize(grown);
        followScale(true);
    }
}

void THalo::followScale(bool resized)
{
    const qreal scale = TWindowFit::scaleOf(window());
    if (!resized && qFuzzyCompare(scale, m_contentScale)) return;
    m_contentScale = scale;
    invalidate();
}

void THalo::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemParentHasChanged) follow(value.item);
    if (change == ItemDevicePixelRatioHasChanged) invalidate();
    if (change == ItemSceneChange) followScale(true);
    if (change == ItemVisibleHasChanged && value.boolValue && m_dirty) update();
    // Hidden, a picture not kept is let go of (see updatePaintNode).
    if (change == ItemVisibleHasChanged && !value.boolValue && !keptWhileHidden()) update();
    QQuickItem::itemChange(change, value);
}

THalo::Picture THalo::picture(qreal dpr) const
{
    const QSizeF source = sourceSize();
    const qreal e = extent();
    Picture picture;
    picture.width = int(std::ceil((source.width() + 2 * e) * dpr));
    picture.height = int(std::ceil((source.height() + 2 * e) * dpr));
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || source.isEmpty()) return picture;

    // Where the shape is the same all along a stretch (the straight middle of
    // a rounded rectangle), so is its halo, a reach further in: those columns
    // or rows are drawn once, in a tile without the rest of the stretch, and
    // repeated out to the full size. What is repeated is exactly what the full
    // picture would have had there.
    const QRectF span = uniformSpan();
    const auto stretch = [&](qreal from, qreal to, int full) {
        Cut cut;
        if (to <= from) return cut;
        // The first and last device pixels whose halo is the same, in the
        // picture; the tile keeps three of them, so that a smooth filter
        // reading it between them finds the same value on every side.
        cut.at = int(std::ceil((2 * e + from) * dpr)) + 1;
        const int last = int(std::floor(to * dpr)) - 2;
        cut.length = std::clamp(last - cut.at - 2, 0, full);
        return cut;
    };
    picture.cutX = stretch(span.left(), span.right(), w);
    picture.cutY = stretch(span.top(), span.bottom(), h);
    if (!picture.cutX.length) picture.cutX = {};
    if (!picture.cutY.length) picture.cutY = {};
    picture.image =
        renderAt(dpr, w - picture.cutX.length, h - picture.cutY.length, picture.cutX, picture.cutY);
    return picture;
}

namespace {
using Stretch = TTurnedPicture::Stretch;

// The tile's parts along one side: all of it, or the part before the cut, one
// of the like columns (rows) stretched over the cut, and the part after it;
// placed in the whole picture's pixels, each `perUnit` to the item's unit.
std::vector<Stretch> stretches(int at, int length, int tile, qreal perUnit = 1)
{
    if (!length) return {{0, tile, 0, tile / perUnit}};
    return {{0, at + 1, 0, (at + 1) / perUnit},
            {at + 1, at + 2, (at + 1) / perUnit, (at + 1 + length) / perUnit},
            {at + 1, tile, (at + 1 + length) / perUnit, (tile + length) / perUnit}};
}
} // namespace

QImage THalo::render(qreal dpr) const
{
    const Picture p = picture(dpr);
    if (p.image.isNull() || (!p.cutX.length && !p.cutY.length)) return p.image;
    // The tile's pieces placed as the scene graph node places them.
    QImage out(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Stretch &row : stretches(p.cutY.at, p.cutY.length, p.image.height()))
        for (const Stretch &column : stretches(p.cutX.at, p.cutX.length, p.image.width()))
            painter.drawImage(
                QRectF(column.placeFrom, row.placeFrom, column.placeTo - column.placeFrom,
                       row.placeTo - row.placeFrom),
                p.image, QRect(column.from, row.from, column.to - column.from, row.to - row.from));
    painter.end();
    out.setDevicePixelRatio(dpr);
    return out;
}

QImage THalo::drawCut(qreal dpr, QSize size, Cut cutX, Cut cutY,
                      const std::function<void(QPainter &)> &paint) const
{
    const int w = size.width(), h = size.height();
    const qreal e = extent();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each part of the picture on its own side of a cut, moved over it.
    for (int right = 0; right < (cutX.length ? 2 : 1); ++right)
        for (int below = 0; below < (cutY.length ? 2 : 1); ++below) {
            p.save();
            if (cutX.length || cutY.length) {
                const int x0 = right ? cutX.at + 1 : 0, y0 = below ? cutY.at + 1 : 0;
                const int x1 = cutX.length && !right ? cutX.at + 1 : w;
                const int y1 = cutY.length && !below ? cutY.at + 1 : h;
                p.setClipRect(QRect(x0, y0, x1 - x0, y1 - y0));
                p.translate(-right * cutX.length, -below * cutY.length);
            }
            p.scale(dpr, dpr);
            p.translate(e, e);
            paint(p);
            p.restore();
        }
    return image;
}

QImage THalo::renderAt(qreal dpr, int w, int h, Cut cutX, Cut cutY) const
{
    const QSize size(w, h);
    const QSizeF source = sourceSize();
    // The shape, drawn whole but for the stretches cut out: what is drawn
    // over the halo is its own silhouette, when there is any.
    QImage content;
    const bool rim = m_rimWidth > 0 && m_rimColor.alpha() > 0;
    if (hasContent()) {
        content = drawCut(dpr, size, cutX, cutY, [&](QPainter &p) { paintContent(p, source); });
        // Content with neither halo nor rim around it (a text's picture) is all there is.
        if (m_color.alpha() == 0 && !rim) {
            content.setDevicePixelRatio(dpr);
            return content;
        }
    }
    const QImage silhouette =
        !content.isNull() ? content : drawCut(dpr, size, cutX, cutY, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            paintShape(p, source);
        });
    // The halo: the shape moved by its offset and blurred, then coloured,
    // with a rim over it that grows the shape. A wide blur is smooth: worked
    // out on a coarser grid, the move with it, and with no rim coloured on
    // the way back.
    const qreal reach = m_blur * dpr, dx = m_offsetX * dpr, dy = m_offsetY * dpr;
    const bool coarse = m_color.alpha() > 0 && m_blur > 0 && HaloPass::blursCoarsely(reach);
    QImage out;
    if (coarse && !rim) {
        out = HaloPass::softenedColour(silhouette, reach, dx, dy, m_color, m_spread);
    } else {
        HaloPass::Plane shape = HaloPass::coverage(silhouette);
        const HaloPass::Plane core =
            rim ? HaloPass::dilate(shape, w, h, m_rimWidth * dpr) : std::move(shape);
        HaloPass::Plane halo;
        if (coarse) {
            halo = HaloPass::softened(core, w, h, reach, dx, dy);
        } else if (m_color.alpha() > 0) {
            halo = qFuzzyIsNull(m_offsetX) && qFuzzyIsNull(m_offsetY)
                       ? core
                       : HaloPass::shifted(core, w, h, dx, dy);
            if (m_blur > 0) HaloPass::blurInPlace(halo, w, h, reach);
        }
        const HaloPass::Plane none;
        out = HaloPass::colour(halo, m_color, m_spread, rim ? core : none, m_rimColor, w, h);
    }
    // The content over both.
    if (!content.isNull()) QPainter(&out).drawImage(0, 0, content);
    out.setDevicePixelRatio(dpr);
    return out;
}

namespace {
// The halo's picture on the scene graph: the texture it shows, and the image
// nodes that show it, one for the whole or nine (three) for a tile stretched
// over its cuts. The nodes are kept from one picture to the next: the
// software renderer places a node that replaces another in the same frame
// wrongly. It is a (still) transform node because the software renderer
// places a node added under a plain one by the window's corner, not by the
// item: a glow first shown on hover was drawn at the top left.
//
// Qt's own nine-patch node is not used: it takes its padding in logical units
// and the software one rounds it to whole units and reads its source margins
// scaled again by the ratio, so above 1x it drew the halos in pieces and
// above 2x read past the picture.
//
// The software renderer draws it through a node of our own instead, which
// keeps the picture itself and draws all its pieces (see TPictureNode).
class THaloNode : public QSGTransformNode
{
public:
    std::unique_ptr<QSGTexture> texture;
    std::vector<QSGImageNode *> pieces;
    TPictureNode *picture = nullptr;

    void dropPicture()
    {
        if (!picture) return;
        removeChildNode(picture);
        delete picture;
        picture = nullptr;
    }
};

bool drawnByPainter(const QQuickWindow *window)
{
    return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

QSGNode *THalo::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<THaloNode *>(old);
    if (!node) node = new THaloNode;
    // Drawn when it shows (see itemChange), not while hidden, and again only
    // when what it shows changed.
    if (!isVisible() && !keptWhileHidden()) {
        for (QSGImageNode *piece : node->pieces) {
            node->removeChildNode(piece);
            delete piece;
        }
        node->pieces.clear();
        node->texture.reset();
        node->dropPicture();
        m_dirty = true;
        return node;
    }
    if (!m_dirty || !isVisible() || !window()) return node;
    m_dirty = false;

    // Drawn at the size shown: a window made smaller to fit draws it smaller.
    const qreal dpr = window()->effectiveDevicePixelRatio() * m_contentScale;
    const Picture p = picture(dpr);
    m_drawnRatio = dpr;
    // The pieces placed in the item's units.
    const std::vector<Stretch> columns =
        p.image.isNull() ? std::vector<Stretch>()
                         : stretches(p.cutX.at, p.cutX.length, p.image.width(), dpr);
    const std::vector<Stretch> rows =
        p.image.isNull() ? std::vector<Stretch>()
                         : stretches(p.cutY.at, p.cutY.length, p.image.height(), dpr);
    // The middle piece, stretched both ways, lies a blur's reach inside the
    // parent's straight middle: under an opaque parent it is left out.
    const bool middleHidden = m_underOpaqueParent && columns.size() == 3 && rows.size() == 3;
    if (drawnByPainter(window())) {
        if (p.image.isNull()) {
            node->dropPicture();
            return node;
        }
        const bool added = !node->picture;
        if (added) node->picture = new TPictureNode(window());
        node->picture->setPicture(TTurnedPicture(p.image, columns, rows, middleHidden));
        if (added) node->appendChildNode(node->picture);
        return node;
    }
    const size_t count = columns.size() * rows.size() - (middleHidden ? 1 : 0);
    while (node->pieces.size() > count) {
        QSGImageNode *piece = node->pieces.back();
        node->pieces.pop_back();
        node->removeChildNode(piece);
        delete piece;
    }
    if (!count) {
        node->texture.reset();
        return node;
    }
    // The texture is all that is kept of the picture. Each piece shows its
    // part at one texel a device pixel, but for the stretched ones. A new
    // piece joins the node only once it has its texture: the software
    // renderer reads it as soon as it is added.
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(p.image));
    texture->setFiltering(QSGTexture::Linear);
    size_t i = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns.size(); ++c) {
            if (middleHidden && r == 1 && c == 1) continue;
            const Stretch &row = rows[r], &column = columns[c];
            const bool added = i == node->pieces.size();
            QSGImageNode *piece = added ? window()->createImageNode() : node->pieces[i];
            ++i;
            piece->setFiltering(QSGTexture::Linear);
            piece->setTexture(texture.get());
            piece->setSourceRect(
                QRectF(column.from, row.from, column.to - column.from, row.to - row.from));
            piece->setRect(QRectF(column.placeFrom, row.placeFrom,
                                  column.placeTo - column.placeFrom, row.placeTo - row.placeFrom));
            if (added) {
                node->appendChildNode(piece);
                node->pieces.push_back(piece);
            }
        }
    node->texture = std::move(texture);
    return node;
}
