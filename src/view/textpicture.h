// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "texthalo.h"

// A text drawn once into a picture at the size shown, laid out as the Text
// item it lies over lays out its own, and shown as an image from then on.
// Under a perspective transform QPainter draws text as a filled outline glyph
// by glyph, each frame; a picture it draws as one image. It has no halo of
// its own unless one is asked for.
class TTextPicture : public TTextHalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    // A copy of the text one device pixel lower, under it, as Text.Raised
    // draws it; transparent for none.
    Q_PROPERTY(QColor raisedColor READ raisedColor WRITE setRaisedColor NOTIFY textColorChanged)

public:
    explicit TTextPicture(QQuickItem *parent = nullptr);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &v);
    QColor raisedColor() const { return m_raisedColor; }
    void setRaisedColor(const QColor &v);

signals:
    void textColorChanged();

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter &painter, const QSizeF &size) const override;
    // Drawn again in a moment when shown: only the pictures in view are held.
    bool keptWhileHidden() const override { return false; }

private:
    QColor m_textColor = Qt::black;
    QColor m_raisedColor = Qt::transparent;
};
