// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The loaded window's controls by their objectName, as Qt's own tests find
// theirs: a test clicks where the layout puts a control, at whatever scale
// the window is drawn, and no place is typed twice.

#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The item named `name` in the window's item tree, or none (and the test fails).
inline QQuickItem *itemNamed(const QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> todo{window ? window->contentItem() : nullptr};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (!item) continue;
        if (item->objectName() == name) return item;
        todo << item->childItems();
    }
    QTest::qFail(qPrintable(QStringLiteral("no item named %1 in the window").arg(name)), __FILE__,
                 __LINE__);
    return nullptr;
}

// Its box in window coordinates (what QTest's mouse functions take), through
// the layout's scale; for a turned item, the upright box around it.
inline QRect rectOf(const QQuickWindow *window, const QString &name)
{
    const QQuickItem *item = itemNamed(window, name);
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect()
                : QRect();
}

// Its centre in window coordinates.
inline QPoint centreOf(const QQuickWindow *window, const QString &name)
{
    const QQuickItem *item = itemNamed(window, name);
    if (!item) return {-1, -1};
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The form's name of one of its controls: the property that holds it
// ("btnStart", "edRed"), which the layout gives its item as objectName.
inline QString nameOf(const QObject &form, const QObject *control)
{
    const QMetaObject *meta = form.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.read(&form).value<QObject *>() == control)
            return QString::fromLatin1(property.name());
    }
    return {};
}
