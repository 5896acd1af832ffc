// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturenode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

void TPictureNode::setPicture(TTurnedPicture picture)
{
    m_picture = std::move(picture);
    markDirty(DirtyMaterial);
}

namespace {
// Rows of the window drawn at a time at rest, where the picture is not shown
// pixel for pixel.
constexpr int kBandRows = 32;

// The renderer's clip, in the window's units, on the window's pixels as the
// raster engine maps it (see QRasterPaintEngine::clip): what it repaints
// under the picture is just that.
QRegion onPixels(const QRegion &clip, qreal ratio)
{
    const QTransform scale = QTransform::fromScale(ratio, ratio);
    return clip.rectCount() == 1 ? QRegion(scale.mapRect(clip.boundingRect())) : scale.map(clip);
}
} // namespace

void TPictureNode::render(const RenderState *state)
{
    auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter || m_picture.image().isNull()) return;
    const QTransform world = matrix()->toTransform();
    const QRegion &clip = *state->clipRegion();
    const qreal opacity = inheritedOpacity();
    if (painter->device()->devType() == QInternal::Image) {
        auto *target = static_cast<QImage *>(painter->device());
        const qreal ratio = target->devicePixelRatio();
        const QTransform toDevice = world * QTransform::fromScale(ratio, ratio);
        // While the content turns, straight onto the window: all of it is drawn
        // anew each frame.
        if (!world.isAffine() && m_picture.draw(*target, toDevice, onPixels(clip, ratio), opacity))
            return;
        if (world.isAffine() && drawAtRest(painter, toDevice, clip, ratio, opacity)) return;
    }
    // As the software renderer draws an image node.
    painter->setOpacity(opacity);
    painter->setClipRegion(clip, Qt::ReplaceClip);
    painter->setTransform(world, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Pieces with soft edges would leave a seam where they meet.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QImage &image = m_picture.image();
    m_picture.forEachPiece([&](const TTurnedPicture::Stretch &x, const TTurnedPicture::Stretch &y) {
        painter->drawImage(
            QRectF(x.placeFrom, y.placeFrom, x.placeTo - x.placeFrom, y.placeTo - y.placeFrom),
            image, QRectF(x.from, y.from, x.to - x.from, y.to - y.from));
    });
}

bool TPictureNode::drawAtRest(QPainter *painter, const QTransform &toDevice, const QRegion &clip,
                              qreal ratio, qreal opacity) const
{
    // At rest the picture goes on the window through the painter, so that it
    // goes exactly where the renderer's clip lets the rest of the frame: a part
    // the renderer did not draw anew is not blended twice. Its pieces meet
    // pixel to pixel: Qt's image nodes, each rounding its own edges, could
    // leave a column between two at a fractional ratio.
    const TTurnedPicture::Stretch &column = m_picture.columns().front();
    const TTurnedPicture::Stretch &row = m_picture.rows().front();
    const qreal perUnitX = (column.to - column.from) / (column.placeTo - column.placeFrom);
    const qreal perUnitY = (row.to - row.from) / (row.placeTo - row.placeFrom);
    auto setUp = [&] {
        // The clip in the window's units, then the window's pixels one to one.
        painter->setClipRegion(clip, Qt::ReplaceClip);
        painter->setOpacity(opacity);
        painter->setTransform(QTransform::fromScale(1 / ratio, 1 / ratio), false);
    };
    if (std::abs(toDevice.m11() - perUnitX) < 1e-3 && std::abs(toDevice.m22() - perUnitY) < 1e-3 &&
        qFuzzyIsNull(toDevice.m12()) && qFuzzyIsNull(toDevice.m21())) {
        // A pixel of the picture to a pixel of the window, as at rest: put on
        // whole pixels, as the raster engine puts an image (sharp), each piece
        // copied, the stretched ones repeating their one column (row).
        const QPoint at(qRound(toDevice.dx()), qRound(toDevice.dy()));
        setUp();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        auto edge = [](qreal place, qreal perUnit) { return qRound(place * perUnit); };
        m_picture.forEachPiece(
            [&](const TTurnedPicture::Stretch &x, const TTurnedPicture::Stretch &y) {
                const QPoint from(edge(x.placeFrom, perUnitX), edge(y.placeFrom, perUnitY));
                const QPoint to(edge(x.placeTo, perUnitX), edge(y.placeTo, perUnitY));
                painter->drawImage(QRect(at + from, at + to - QPoint(1, 1)), m_picture.image(),
                                   QRect(x.from, y.from, x.to - x.from, y.to - y.from));
            });
        return true;
    }
    // Otherwise a band at a time, drawn row by row.
    const QRect area =
        onPixels(clip, ratio).boundingRect() & toDevice.mapRect(m_picture.bounds()).toAlignedRect();
    if (area.isEmpty()) return true;
    QImage band(area.width(), std::min(kBandRows, area.height()),
                QImage::Format_ARGB32_Premultiplied);
    for (int y = area.top(); y <= area.bottom(); y += band.height()) {
        band.fill(Qt::transparent);
        const QTransform toBand = toDevice * QTransform::fromTranslate(-area.left(), -y);
        // Rows not level: the painter is left as it was, for the caller.
        if (!m_picture.draw(band, toBand, QRegion(band.rect()), 1)) return false;
        if (y == area.top()) setUp();
        painter->drawImage(QPoint(area.left(), y), band);
    }
    return true;
}
