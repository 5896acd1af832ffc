// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradientbands.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <algorithm>

TGradientBands::TGradientBands(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void TGradientBands::setTopColor(const QColor &v)
{
    if (m_top == v) return;
    m_top = v;
    update();
    emit appearanceChanged();
}

void TGradientBands::setBottomColor(const QColor &v)
{
    if (m_bottom == v) return;
    m_bottom = v;
    update();
    emit appearanceChanged();
}

void TGradientBands::setBands(int v)
{
    v = std::max(1, v);
    if (m_bands == v) return;
    m_bands = v;
    update();
    emit appearanceChanged();
}

QColor TGradientBands::bandColor(const QColor &top, const QColor &bottom, int i, int count)
{
    const float at = (float(i) + 0.5f) / float(count);
    const auto mix = [at](float a, float b) { return a + (b - a) * at; };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()), mix(top.alphaF(), bottom.alphaF()));
}

void TGradientBands::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    if (newGeometry.size() != oldGeometry.size()) update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *TGradientBands::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // A (still) transform node, as the halos' own: the software renderer
    // places nodes under a plain one by the window's corner.
    auto *node = old ? static_cast<QSGTransformNode *>(old) : new QSGTransformNode;
    if (!window()) return node;
    while (node->childCount() > m_bands) {
        QSGNode *last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }
    while (node->childCount() < m_bands)
        node->appendChildNode(window()->createRectangleNode());
    // Each band but the last reaches the whole height of the next under it,
    // drawn over it: under a turn their edges are smoothed, and bands that
    // only met there, or overlapped by less than a pixel where the turn
    // squeezes the page, would show what lies behind through the seam.
    int i = 0;
    for (QSGNode *child = node->firstChild(); child; child = child->nextSibling(), ++i) {
        auto *band = static_cast<QSGRectangleNode *>(child);
        const qreal y0 = height() * i / m_bands;
        const qreal y1 = height() * std::min(i + 2, m_bands) / m_bands;
        band->setRect(QRectF(0, y0, width(), y1 - y0));
        band->setColor(bandColor(m_top, m_bottom, i, m_bands));
    }
    return node;
}
