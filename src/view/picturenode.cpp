// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturenode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

void TPictureNode::setPicture(TTurnedPicture picture)
{
    m_picture = std::move(picture);
    markDirty(DirtyMaterial);
}

void TPictureNode::render(const RenderState *state)
{
    auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter || m_picture.image().isNull()) return;
    const QTransform world = matrix()->toTransform();
    const QRegion &clip = *state->clipRegion();
    if (!world.isAffine() && painter->device()->devType() == QInternal::Image) {
        // The renderer's clip is in the window's units, the image in its pixels.
        auto *target = static_cast<QImage *>(painter->device());
        const qreal ratio = target->devicePixelRatio();
        const QTransform toDevice = world * QTransform::fromScale(ratio, ratio);
        QRegion deviceClip;
        for (const QRect &r : clip)
            deviceClip +=
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
                    .toAlignedRect();
        if (m_picture.draw(*target, toDevice, deviceClip, inheritedOpacity())) return;
    }
    // As the software renderer draws an image node.
    painter->setOpacity(inheritedOpacity());
    painter->setClipRegion(clip, Qt::ReplaceClip);
    painter->setTransform(world, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Pieces with soft edges would leave a seam where they meet.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QImage &image = m_picture.image();
    for (const TTurnedPicture::Stretch &row : m_picture.rows())
        for (const TTurnedPicture::Stretch &column : m_picture.columns()) {
            if (m_picture.middleHidden() && &row == &m_picture.rows()[1] &&
                &column == &m_picture.columns()[1])
                continue;
            painter->drawImage(
                QRectF(column.placeFrom, row.placeFrom, column.placeTo - column.placeFrom,
                       row.placeTo - row.placeFrom),
                image, QRectF(column.from, row.from, column.to - column.from, row.to - row.from));
        }
}
