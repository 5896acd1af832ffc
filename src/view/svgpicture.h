// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "halo.h"

#include <QUrl>

#include <memory>

class QSvgRenderer;

// An SVG picture fitted into its parent keeping its aspect ratio, drawn over
// its own halo (a drop shadow of the figure, not of its box).
class TSvgPicture : public THalo
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit TSvgPicture(QQuickItem *parent = nullptr);
    ~TSvgPicture() override;
    QUrl source() const { return m_source; }
    void setSource(const QUrl &v);

signals:
    void sourceChanged();

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter &painter, const QSizeF &size) const override;

private:
    QRectF fitted(const QSizeF &box) const;

    QUrl m_source;
    std::unique_ptr<QSvgRenderer> m_svg;
};
