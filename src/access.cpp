// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "access.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

// Qt Quick gives a slider a number only: a reader would say "1" where the
// player sees "Könnyű". Items that carry a `valueText` (the dials) get this
// interface instead, with the position as the number and the text as the value.
namespace {
const char *const kValueText = "valueText";

// Tells a reader that the dial's value changed; lives as long as the item.
class DialWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DialWatcher(QQuickItem *item) : QObject(item), m_item(item) {}

public slots:
    void announce()
    {
        QAccessibleValueChangeEvent event(m_item, m_item->property("position"));
        QAccessible::updateAccessibility(&event);
    }

private:
    QQuickItem *const m_item;
};

class DialAccessible : public QAccessibleObject,
                       public QAccessibleValueInterface,
                       public QAccessibleActionInterface
{
public:
    explicit DialAccessible(QQuickItem *item) : QAccessibleObject(item)
    {
        const QQmlProperty valueText(item, QString::fromLatin1(kValueText));
        valueText.connectNotifySignal(new DialWatcher(item), SLOT(announce()));
    }

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item()->window(); }

    // Qt Quick leaves plain items out of the tree, so the parent is found from
    // the window down: the node whose children hold this dial.
    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item()->window());
        while (node) {
            QAccessibleInterface *next = nullptr;
            for (int i = 0; i < node->childCount() && !next; ++i) {
                QAccessibleInterface *child = node->child(i);
                if (!child) continue;
                if (child->object() == object()) return node;
                auto *childItem = qobject_cast<QQuickItem *>(child->object());
                if (childItem && childItem->isAncestorOf(item())) next = child;
            }
            node = next;
        }
        return nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QRect rect() const override
    {
        const QQuickItem *i = item();
        if (!i->window() || !i->isVisible()) return {};
        return {i->mapToGlobal(QPointF(0, 0)).toPoint(), i->size().toSize()};
    }

    QAccessible::Role role() const override { return QAccessible::Slider; }

    QAccessible::State state() const override
    {
        const QQuickItem *i = item();
        QAccessible::State s;
        s.focusable = i->activeFocusOnTab();
        s.focused = i->hasActiveFocus();
        s.invisible = !i->window() || !i->window()->isVisible() || !i->isVisible() ||
                      qFuzzyIsNull(i->opacity());
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return attached(QStringLiteral("name"));
        case QAccessible::Description:
            return attached(QStringLiteral("description"));
        case QAccessible::Value:
            return item()->property(kValueText).toString();
        default:
            return {};
        }
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // The number: the dial's position, 1 to its count of steps.
    QVariant currentValue() const override { return item()->property("position"); }
    void setCurrentValue(const QVariant &value) override
    {
        QMetaObject::invokeMethod(item(), "turnTo", Q_ARG(int, value.toInt()));
    }
    QVariant maximumValue() const override { return item()->property("steps"); }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }
    void doAction(const QString &action) override
    {
        if (action == increaseAction())
            QMetaObject::invokeMethod(item(), "increase");
        else if (action == decreaseAction())
            QMetaObject::invokeMethod(item(), "decrease");
        else if (action == setFocusAction())
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString & /*action*/) const override { return {}; }

private:
    // What the layout set on the item's Accessible attached object.
    QString attached(const QString &what) const
    {
        return QQmlProperty(object(), QStringLiteral("Accessible.") + what, qmlContext(object()))
            .read()
            .toString();
    }
};

QAccessibleInterface *dialFactory(const QString & /*className*/, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || item->metaObject()->indexOfProperty(kValueText) < 0) return nullptr;
    return new DialAccessible(item);
}
} // namespace

void InstallAccessibility()
{
    // Installing the same factory again changes nothing.
    QAccessible::installFactory(dialFactory);
}

#include "access.moc"
