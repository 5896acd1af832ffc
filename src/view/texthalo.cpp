// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texthalo.h"

#include <QPainter>
#include <QTextLayout>

void TTextHalo::setText(const QString &v)
{
    // Each layout property notifies through textChanged and invalidates the halo.
    if (m_text == v) return;
    m_text = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setFont(const QFont &v)
{
    if (m_font == v) return;
    m_font = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setHorizontalAlignment(int v)
{
    if (m_hAlign == v) return;
    m_hAlign = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setVerticalAlignment(int v)
{
    if (m_vAlign == v) return;
    m_vAlign = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setWrap(bool v)
{
    if (m_wrap == v) return;
    m_wrap = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::paintShape(QPainter &painter, const QSizeF &s) const
{
    // drawText() draws in the pen, so the shape is set in opaque black.
    painter.setPen(Qt::black);
    drawText(painter, s);
}

void TTextHalo::drawText(QPainter &painter, const QSizeF &s, QPointF offset) const
{
    QTextLayout layout(m_text, m_font);
    // Only the horizontal bits go to the option; the vertical alignment is applied after the
    // layout.
    QTextOption option(Qt::Alignment(m_hAlign & Qt::AlignHorizontal_Mask));
    option.setWrapMode(m_wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // As a Text item lays out for its own (not native) rendering.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    qreal bottom = 0;
    layout.beginLayout();
    // Lines stack from the top, each as wide as the box, so `bottom` ends as the text's height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(s.width());
        line.setPosition(QPointF(0, bottom));
        bottom += line.height();
    }
    layout.endLayout();
    qreal top = 0;
    // The whole block shifts: in a box 100 high, text 40 high gets top 30 centred, 60 at the
    // bottom; text taller than the box gets a negative top.
    if (m_vAlign & Qt::AlignVCenter)
        top = (s.height() - bottom) / 2;
    else if (m_vAlign & Qt::AlignBottom)
        top = s.height() - bottom;
    layout.draw(&painter, offset + QPointF(0, top));
}
