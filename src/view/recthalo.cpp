// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recthalo.h"

#include <QPainter>

#include <algorithm>

void TRectHalo::setRadius(qreal v)
{
    if (qFuzzyCompare(m_radius, v)) return;
    m_radius = v;
    invalidate();
    emit radiusChanged();
}

QRectF TRectHalo::uniformSpan() const
{
    const QSizeF s = sourceSize();
    // The radius is held between zero and half the shorter side; the span lies inside the corners,
    // e.g. 100×40 with radius 30 gives r = 20, from (20, 20) to (80, 20).
    const qreal r = std::max<qreal>(0, std::min({m_radius, s.width() / 2, s.height() / 2}));
    return QRectF(QPointF(r, r), QPointF(s.width() - r, s.height() - r));
}

void TRectHalo::paintShape(QPainter &painter, const QSizeF &s) const
{
    // The same clamp, so a radius past half a side draws a stadium or circle.
    const qreal r = std::min({m_radius, s.width() / 2, s.height() / 2});
    painter.drawRoundedRect(QRectF(QPointF(0, 0), s), r, r);
}
