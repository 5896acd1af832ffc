// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "halo.h"

#include <QFont>
#include <QString>

// A halo around the letters of a text laid out as the parent Text item lays it
// out (same font, alignment and wrapping, design metrics).
class TTextHalo : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)
    // Qt::Alignment flags, as Text.horizontalAlignment and Text.verticalAlignment give them.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   textChanged)
    Q_PROPERTY(
        int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY textChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY textChanged)

public:
    using THalo::THalo;
    QString text() const { return m_text; }
    void setText(const QString &v);
    QFont font() const { return m_font; }
    void setFont(const QFont &v);
    int horizontalAlignment() const { return m_hAlign; }
    void setHorizontalAlignment(int v);
    int verticalAlignment() const { return m_vAlign; }
    void setVerticalAlignment(int v);
    bool wrap() const { return m_wrap; }
    void setWrap(bool v);

signals:
    void textChanged();

protected:
    void paintShape(QPainter &painter, const QSizeF &size) const override;
    // The text laid out as a Text item lays it out in a box of `size`, drawn
    // in the painter's pen.
    void drawText(QPainter &painter, const QSizeF &size, QPointF offset = {}) const;

private:
    QString m_text;
    QFont m_font;
    int m_hAlign = Qt::AlignLeft;
    int m_vAlign = Qt::AlignTop;
    bool m_wrap = false;
};
