// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "access.h"

#include "uMain.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextLayout>
#include <QtGlobal>
#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

// What Qt Quick offers a reader falls short in two places, so those items get
// interfaces of their own:
// - the dials: Qt Quick gives a slider a number only, and Qt's AT-SPI bridge
//   carries a value as a number alone (no value text, no attributes), so a
//   reader would say "2" where the player sees "Normál". A dial is offered as
//   a spin button whose text is its label's: readers say a spin button by its
//   text, on the focus and at every change. Items with a `valueText` are dials.
// - the labels: Qt Quick offers static text as a focus stop with an empty
//   Text interface. Items with `staticText` set are read-only text, never
//   focused, whose Text interface gives their text.
namespace {
const char *const kValueText = "valueText";
const char *const kStaticText = "staticText";

// What the layout set on an item's Accessible attached object.
QString attached(QObject *object, const char *what)
{
    return QQmlProperty(object, QStringLiteral("Accessible.") + QLatin1String(what),
                        qmlContext(object))
        .read()
        .toString();
}

// A leaf of the tree, standing for one item of the window.
class ItemAccessible : public QAccessibleObject, public QAccessibleTextInterface
{
public:
    explicit ItemAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    // The text a reader reads from the item.
    virtual QString shownText() const = 0;

    QWindow *window() const override { return item()->window(); }

    // Qt Quick leaves plain items out of the tree, so the parent is found from
    // the window down: the node whose children hold this item.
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

    QAccessible::State state() const override
    {
        const QQuickItem *i = item();
        QAccessible::State s;
        s.invisible = !i->window() || !i->window()->isVisible() || !i->isVisible() ||
                      qFuzzyIsNull(i->opacity());
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // Read-only text, nothing selected, the caret at the start.
    void selection(int /*selectionIndex*/, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    // Both texts: the item's name and the like, and a stretch of its letters.
    using QAccessibleInterface::text;
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shownText();
        if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }
    // Where a character is, for a reader's review of the screen: here the
    // item as a whole; labels know better.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int /*offset*/, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = -1;
        return {};
    }
};

// Tells a reader that the dial's value and text changed; lives as long as the item.
class DialWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DialWatcher(QQuickItem *item)
        : QObject(item), m_item(item), m_text(item->property(kValueText).toString())
    {}

public slots:
    void announce()
    {
        const QString text = m_item->property(kValueText).toString();
        if (text == m_text) return;
        QAccessibleTextUpdateEvent changed(m_item, 0, m_text, text);
        m_text = text;
        QAccessible::updateAccessibility(&changed);
        // Last, when the text is already the new one: a reader says the
        // focused spin button's text on this one.
        QAccessibleValueChangeEvent value(m_item, m_item->property("position"));
        QAccessible::updateAccessibility(&value);
    }

private:
    QQuickItem *const m_item;
    QString m_text;
};

class DialAccessible : public ItemAccessible,
                       public QAccessibleValueInterface,
                       public QAccessibleActionInterface
{
public:
    explicit DialAccessible(QQuickItem *item) : ItemAccessible(item)
    {
        const QQmlProperty valueText(item, QString::fromLatin1(kValueText));
        valueText.connectNotifySignal(new DialWatcher(item), SLOT(announce()));
    }

    QString shownText() const override { return item()->property(kValueText).toString(); }

    QAccessible::Role role() const override { return QAccessible::SpinBox; }

    QAccessible::State state() const override
    {
        QAccessible::State s = ItemAccessible::state();
        s.focusable = item()->activeFocusOnTab();
        s.focused = item()->hasActiveFocus();
        // Its text is the player's to change, as a spin box's is; a reader
        // that keeps a read-only object's text for a while (Orca 48) would
        // otherwise say the level the dial was focused with after a key.
        s.editable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return attached(object(), "name");
        case QAccessible::Description:
            return attached(object(), "description");
        case QAccessible::Value:
            return shownText();
        default:
            return {};
        }
    }
    using ItemAccessible::text;

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return ItemAccessible::interface_cast(t);
    }

    // The number: the dial's setting, 1 to its count of settings.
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
};

class LabelAccessible : public ItemAccessible
{
public:
    using ItemAccessible::ItemAccessible;

    // Its name: what it says even while its letters are shown as a picture.
    QString shownText() const override { return attached(object(), "name"); }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    // Laid out again as the item lays it out: its font, width, wrapping and
    // alignment.
    QRect characterRect(int offset) const override
    {
        const QQuickItem *i = item();
        const QString all = shownText();
        if (offset < 0 || offset >= all.size() || !i->window() || !i->isVisible()) return {};
        QTextLayout layout(all, i->property("font").value<QFont>());
        const int horizontal = i->property("horizontalAlignment").toInt();
        QTextOption option{Qt::Alignment(horizontal)};
        option.setWrapMode(i->property("wrapMode").toInt() != 0 ? QTextOption::WordWrap
                                                                : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(i->width());
            line.setPosition({0, height});
            height += line.height();
        }
        layout.endLayout();
        const int vertical = i->property("verticalAlignment").toInt();
        const qreal top = vertical & Qt::AlignVCenter  ? (i->height() - height) / 2
                          : vertical & Qt::AlignBottom ? i->height() - height
                                                       : 0;
        const QTextLine line = layout.lineForTextPosition(offset);
        if (!line.isValid()) return {};
        const qreal from = line.cursorToX(offset), to = line.cursorToX(offset + 1);
        const QRectF local(std::min(from, to), top + line.y(), std::abs(to - from), line.height());
        return {i->mapToGlobal(local.topLeft()).toPoint(), local.size().toSize()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = ItemAccessible::state();
        s.readOnly = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return shownText();
        case QAccessible::Description:
            return attached(object(), "description");
        default:
            return {};
        }
    }
    using ItemAccessible::text;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 has no announcements. What Orca speaks of an object that shows,
// without the focus going there, is a notification: its role and its name
// ("notification piros: kacsa"). So the window keeps one notification, named
// by the line to say and told as showing each time a line is said.
class Notification : public QObject
{
    Q_OBJECT
public:
    explicit Notification(QWindow *window) : QObject(window), m_window(window) {}

    QWindow *window() const { return m_window; }
    QString line() const { return m_line; }
    void say(const QString &line)
    {
        m_line = line;
        QAccessibleEvent told(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&told);
    }

private:
    QWindow *const m_window;
    QString m_line;
};

class NotificationAccessible : public QAccessibleObject
{
public:
    explicit NotificationAccessible(Notification *notification) : QAccessibleObject(notification) {}

    Notification *notification() const { return static_cast<Notification *>(object()); }

    QWindow *window() const override { return notification()->window(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(notification()->window());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? notification()->line() : QString();
    }
};
#endif

QAccessibleInterface *itemFactory(const QString & /*className*/, QObject *object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *notification = qobject_cast<Notification *>(object))
        return new NotificationAccessible(notification);
#endif
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) return nullptr;
    const QMetaObject *meta = item->metaObject();
    if (meta->indexOfProperty(kValueText) >= 0) return new DialAccessible(item);
    if (meta->indexOfProperty(kStaticText) >= 0 && item->property(kStaticText).toBool())
        return new LabelAccessible(item);
    return nullptr;
}
} // namespace

namespace {
// Every node of the window's tree, depth first.
QList<QAccessibleInterface *> treeOf(QQuickWindow *window)
{
    QList<QAccessibleInterface *> all;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QList<QAccessibleInterface *> todo;
    if (root) todo << root;
    while (!todo.isEmpty()) {
        QAccessibleInterface *node = todo.takeLast();
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i)) {
                todo << child;
                all << child;
            }
        }
    }
    return all;
}
} // namespace

void AnnounceScreens(QQuickWindow *window, TfrmMain &form)
{
    // A box fades in from nothing and out to nothing, which Qt Quick does not
    // tell: the box's item is found by its control and told as it comes and goes.
    for (TEdit *edit : {form.edRed, form.edGreen, form.edBlue}) {
        auto shown = std::make_shared<bool>(edit->opacity() > 0);
        QObject::connect(edit, &TEdit::opacityChanged, window, [window, edit, shown] {
            if (*shown == (edit->opacity() > 0) || !QAccessible::isActive()) return;
            *shown = edit->opacity() > 0;
            const QList<QAccessibleInterface *> nodes = treeOf(window);
            for (QAccessibleInterface *node : nodes) {
                if (node->object()->property("control").value<QObject *>() != edit) continue;
                QAccessibleEvent told(node,
                                      *shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
                QAccessible::updateAccessibility(&told);
            }
        });
    }

    // A hidden screen's controls are left out of the tree, and Qt Quick tells
    // of an item that shows while it is still left out, which a reader never
    // hears. So once the new screen is in the tree, each of its controls is
    // told again; those going away are told by Qt Quick as they hide.
    QObject::connect(
        form.tcMain, &TTabControl::activeTabChanged, window,
        [window] {
            if (!QAccessible::isActive()) return;
            const QList<QAccessibleInterface *> nodes = treeOf(window);
            for (QAccessibleInterface *node : nodes) {
                if (node->state().invisible) continue;
                QAccessibleEvent shown(node, QAccessible::ObjectShow);
                QAccessible::updateAccessibility(&shown);
            }
        },
        Qt::QueuedConnection);
}

void AnnouncePlay(QQuickWindow *window, TfrmMain &form)
{
    // Said only to a reader that listens, never moving the focus.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    WatchPlay(form, window, [window](const QString &line) {
        if (!QAccessible::isActive()) return;
        QAccessibleAnnouncementEvent told(window, line);
        QAccessible::updateAccessibility(&told);
    });
#else
    auto *notification = new Notification(window);
    WatchPlay(form, window, [notification](const QString &line) {
        if (QAccessible::isActive()) notification->say(line);
    });
#endif
}

void WatchPlay(TfrmMain &form, QObject *context, const std::function<void(const QString &)> &say)
{
    // A box that has faded in: its colour and the word it wants.
    const std::pair<TEdit *, const char *> boxes[] = {
        {form.edRed, "piros"}, {form.edGreen, "zöld"}, {form.edBlue, "kék"}};
    for (const auto &box : boxes) {
        TEdit *edit = box.first;
        auto whole = std::make_shared<bool>(edit->opacity() >= 1);
        TLabel *target = form.TargetLabel(edit);
        QObject::connect(edit, &TEdit::opacityChanged, context,
                         [edit, target, colour = QString::fromUtf8(box.second), whole, say] {
                             const bool now = edit->opacity() >= 1;
                             if (now && !*whole)
                                 say(QStringLiteral("%1: %2").arg(colour, target->text()));
                             *whole = now;
                         });
    }

    // A lost life, with the lives left.
    TLabel *life = form.lbLife;
    TLabel *lifeText = form.lbLifeText;
    auto lives = std::make_shared<QString>(life->text());
    QObject::connect(life, &TLabel::textChanged, context, [life, lifeText, lives, say] {
        bool wasNumber = false, isNumber = false;
        const int was = lives->toInt(&wasNumber);
        const int now = life->text().toInt(&isNumber);
        *lives = life->text();
        if (wasNumber && isNumber && now < was)
            say(QStringLiteral("Hiba! %1 %2").arg(lifeText->text(), life->text()));
    });

    // The result, as it shows.
    TLabel *status = form.lbStatus;
    QObject::connect(status, &TLabel::visibleChanged, context, [status, say] {
        if (status->visible()) say(status->text());
    });

    // The time at each full minute and every second of the last ten.
    TLabel *time = form.lbTime;
    TLabel *timeText = form.lbTimeText;
    QObject::connect(time, &TLabel::textChanged, context, [time, timeText, say] {
        // "mm:ss", as the clock shows it.
        const QString shown = time->text();
        bool minutesRead = false, secondsRead = false;
        const int minutes = QStringView(shown).left(2).toInt(&minutesRead);
        const int seconds = QStringView(shown).mid(3).toInt(&secondsRead);
        if (shown.size() != 5 || shown.at(2) != u':' || !minutesRead || !secondsRead) return;
        if ((minutes > 0 && seconds == 0) || (minutes == 0 && seconds > 0 && seconds <= 10))
            say(QStringLiteral("%1 %2").arg(timeText->text(), shown));
    });
}

void InstallAccessibility()
{
    // Installing the same factory again changes nothing.
    QAccessible::installFactory(itemFactory);
}

#include "access.moc"
