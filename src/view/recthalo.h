// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "halo.h"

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
