// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "turnedpicture.h"

#include <QSGRenderNode>

class QPainter;
class QQuickWindow;

// A halo's picture on the software renderer, drawn row by row
// (TTurnedPicture) wherever its rows stay level: at rest, its pieces meeting
// pixel to pixel; and while the content turns about its horizontal axis,
// which is what keeps that turn at the display's rate. Turned otherwise (a
// tilted word box's glow), it is drawn as Qt's image nodes draw, piece by
// piece through the painter.
class TPictureNode : public QSGRenderNode
{
public:
    explicit TPictureNode(QQuickWindow *window) : m_window(window) {}

    void setPicture(TTurnedPicture picture);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_picture.bounds(); }

private:
    bool drawAtRest(QPainter *painter, const QTransform &toDevice, const QRegion &clip, qreal ratio,
                    qreal opacity) const;

    QQuickWindow *m_window;
    TTurnedPicture m_picture;
};
