// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A gradient from top to bottom drawn as plain bands, each in the gradient's
// colour at its middle. Qt Quick's software renderer fills a gradient under a
// perspective pixel by pixel, a plain band as one colour; with as many bands
// as the gradient has levels between its ends, they are within half a level
// of it. Each band is one more node to place, so no more are made.
class TGradientBands : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY appearanceChanged)
    Q_PROPERTY(int bands READ bands WRITE setBands NOTIFY appearanceChanged)

public:
    explicit TGradientBands(QQuickItem *parent = nullptr);
    QColor topColor() const { return m_top; }
    void setTopColor(const QColor &v);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor &v);
    int bands() const { return m_bands; }
    void setBands(int v);
    // The colour of band `i` of `count`.
    static QColor bandColor(const QColor &top, const QColor &bottom, int i, int count);

signals:
    void appearanceChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    int m_bands = 64;
};
