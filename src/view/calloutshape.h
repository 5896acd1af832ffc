// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "halo.h"

#include <QPainterPath>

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
