// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textpicture.h"

#include <QPainter>
#include <QQuickWindow>

TTextPicture::TTextPicture(QQuickItem *parent) : TTextHalo(parent)
{
    // The halo's own colour starts clear and unblurred, so only the text is drawn until a halo is
    // asked for.
    setColor(Qt::transparent);
    setBlur(0);
}

void TTextPicture::setTextColor(const QColor &v)
{
    if (m_textColor == v) return;
    m_textColor = v;
    // The picture is drawn once and then reused, so a new colour has to throw it away.
    invalidate();
    emit textColorChanged();
}

void TTextPicture::setRaisedColor(const QColor &v)
{
    if (m_raisedColor == v) return;
    m_raisedColor = v;
    invalidate();
    // The raised colour shares textColorChanged with the text colour, as the property declares.
    emit textColorChanged();
}

void TTextPicture::paintContent(QPainter &painter, const QSizeF &size) const
{
    if (m_raisedColor.alpha() > 0) {
        // A device pixel of the screen, as the Text item's own raised copy.
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
        painter.setPen(m_raisedColor);
        // Drawn before the text so the copy lies under it; at a ratio of 2 it is moved down 0.5
        // item units.
        drawText(painter, size, QPointF(0, 1 / ratio));
    }
    painter.setPen(m_textColor);
    drawText(painter, size);
}
