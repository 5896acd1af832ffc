// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calloutshape.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

// Each setter returns early on an unchanged value. Otherwise it calls invalidate() before emitting
// shapeChanged.
void TCalloutShape::setPointerEdge(Edge v)
{
    if (m_edge == v) return;
    m_edge = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerOffset(qreal v)
{
    if (qFuzzyCompare(m_pointerOffset, v)) return;
    m_pointerOffset = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerWidth(qreal v)
{
    if (qFuzzyCompare(m_pointerWidth, v)) return;
    m_pointerWidth = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerLength(qreal v)
{
    if (qFuzzyCompare(m_pointerLength, v)) return;
    m_pointerLength = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setRadius(qreal v)
{
    if (qFuzzyCompare(m_radius, v)) return;
    m_radius = v;
    invalidate();
    emit shapeChanged();
}

namespace {
// The stroke is centred on the path, so half of its 2.5 lies within the 1.5 inset and stays inside
// the item.
constexpr qreal kOutlineWidth = 2.5;
constexpr qreal kInset = 1.5;
} // namespace

QRectF TCalloutShape::uniformSpan() const
{
    // Left to right along the straight top and bottom edges, away from the
    // pointer; never top to bottom, where the fill's gradient runs.
    const QSizeF s = sourceSize();
    const bool bottom = m_edge == Edge::Bottom;
    // The span skips the pointer's strip on a left pointer and each rounded corner: width 200,
    // radius 6 and pointer length 10 give x0 17.5 and x1 192.5.
    const qreal x0 = (bottom ? 0 : m_pointerLength) + kInset + m_radius;
    const qreal x1 = s.width() - kInset - m_radius;
    qreal from = x0, to = x1;
    if (bottom) {
        // The longer side of the pointer.
        const qreal before = m_pointerOffset - x0, after = x1 - (m_pointerOffset + m_pointerWidth);
        // With x0 7.5, x1 192.5, offset 40 and width 20, before is 32.5 and after 132.5, so the
        // span runs from 60 to 192.5.
        if (before >= after)
            to = m_pointerOffset;
        else
            from = m_pointerOffset + m_pointerWidth;
    }
    // The rectangle has zero height and is never of negative width.
    return QRectF(from, 0, std::max<qreal>(0, to - from), 0);
}

QPainterPath TCalloutShape::outline() const
{
    return outline(sourceSize());
}

QPainterPath TCalloutShape::outline(const QSizeF &s) const
{
    const bool bottom = m_edge == Edge::Bottom;
    const qreal x0 = (bottom ? 0 : m_pointerLength) + kInset;
    const qreal y0 = kInset;
    const qreal x1 = s.width() - kInset;
    // A bottom pointer takes its length off the body's height; a left one takes it off the width
    // through x0.
    const qreal y1 = (bottom ? s.height() - m_pointerLength : s.height()) - kInset;
    // The radius is capped at half the body's width and height, so opposite corner arcs never
    // overlap.
    const qreal r = std::max<qreal>(0, std::min({m_radius, (x1 - x0) / 2, (y1 - y0) / 2}));
    const qreal side = 2 * r;
    const qreal p0 = m_pointerOffset;
    const qreal p1 = m_pointerOffset + m_pointerWidth;
    // The pointer's tip leans a little towards the start of its edge.
    const qreal tip = (p0 + p1) / 2 - (bottom ? 4 : 0);

    QPainterPath path;
    // The path starts at the top edge and runs clockwise, so each pointer is spliced in where its
    // edge is walked.
    path.moveTo(x0 + r, y0);
    path.lineTo(x1 - r, y0);
    path.arcTo(QRectF(x1 - side, y0, side, side), 90, -90);
    path.lineTo(x1, y1 - r);
    path.arcTo(QRectF(x1 - side, y1 - side, side, side), 0, -90);
    // The bottom pointer runs from p1 back to p0, and its tip touches the item's bottom less the
    // inset.
    if (bottom) {
        path.lineTo(p1, y1);
        path.lineTo(tip, s.height() - kInset);
        path.lineTo(p0, y1);
    }
    path.lineTo(x0 + r, y1);
    path.arcTo(QRectF(x0, y1 - side, side, side), 270, -90);
    // On the left edge, the offset and width are measured down the y axis.
    if (!bottom) {
        path.lineTo(x0, p1);
        path.lineTo(kInset, tip);
        path.lineTo(x0, p0);
    }
    path.lineTo(x0, y0 + r);
    path.arcTo(QRectF(x0, y0, side, side), 180, -90);
    path.closeSubpath();
    return path;
}

void TCalloutShape::paintContent(QPainter &painter, const QSizeF &size) const
{
    // The gradient runs top to bottom, which is why uniformSpan only measures horizontally.
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xee, 0xf3, 0xff));
    painter.setBrush(fill);
    painter.setPen(
        QPen(QColor(0x3a, 0x3f, 0x63), kOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(outline(size));
}
