// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "turnedpicture.h"

#include <QSGRenderNode>

class QQuickWindow;

// A halo's picture on the software renderer. At rest it is drawn as Qt's own
// image nodes draw it, piece by piece through the painter; while the content
// turns about its horizontal axis it is drawn row by row (TTurnedPicture),
// which is what keeps that turn at the display's rate.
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
    QQuickWindow *m_window;
    TTurnedPicture m_picture;
};
