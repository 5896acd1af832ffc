// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {
// Below this the game is not playable anyway; the window stays that big.
constexpr qreal kSmallest = 0.25;
// How long after it first shows the window waits for a window manager's frame.
constexpr int kSettleMs = 2000;
// Where a window keeps its fit, and the application object its relay.
constexpr const char *kFitProperty = "tamblikWindowFit";
constexpr const char *kRelayProperty = "tamblikWindowFitRelay";
} // namespace

TWindowFit::TWindowFit(QObject *parent) : QObject(parent) {}

TWindowFit::~TWindowFit()
{
    // A fit taken from a window that stays: its items go back to scale 1.
    // (Gone with its window, the window is no longer a Qt Quick one here.)
    auto *quick = qobject_cast<QQuickWindow *>(m_window);
    if (quick) quick->setProperty(kFitProperty, QVariant());
    if (TWindowFit *r = quick ? relay(false) : nullptr) {
        setParent(nullptr);
        emit r->windowScaleChanged(quick);
    }
}

qreal TWindowFit::ScaleFor(QSize content, QRect available, QMargins frame)
{
    if (content.isEmpty() || available.isEmpty()) return 1;
    const qreal w = available.width() - frame.left() - frame.right();
    const qreal h = available.height() - frame.top() - frame.bottom();
    const qreal s = std::min({1.0, w / content.width(), h / content.height()});
    return std::max(kSmallest, s);
}

QSize TWindowFit::SizeAt(QSize content, qreal scale)
{
    // Rounded down, so the window never outgrows the room the factor was
    // found for (a whisker of the content may lie past the edge).
    return {std::max(1, int(std::floor(content.width() * scale + 1e-9))),
            std::max(1, int(std::floor(content.height() * scale + 1e-9)))};
}

TWindowFit *TWindowFit::of(const QQuickWindow *window)
{
    return window ? qobject_cast<TWindowFit *>(window->property(kFitProperty).value<QObject *>())
                  : nullptr;
}

qreal TWindowFit::scaleOf(const QQuickWindow *window)
{
    const TWindowFit *fit = of(window);
    return fit ? fit->scale() : 1;
}

QObject *TWindowFit::notifier()
{
    return relay(true);
}

TWindowFit *TWindowFit::relay(bool make)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return nullptr;
    // The application object's child, told by a property of the application
    // object: both go with it.
    auto *found = qobject_cast<TWindowFit *>(app->property(kRelayProperty).value<QObject *>());
    if (found || !make) return found;
    auto *made = new TWindowFit(app);
    app->setProperty(kRelayProperty, QVariant::fromValue<QObject *>(made));
    return made;
}

void TWindowFit::attach(QQuickWindow *window)
{
    // Before anything else: the window's items find their scale through it.
    setParent(window);
    window->setProperty(kFitProperty, QVariant::fromValue<QObject *>(this));
    m_window = window;
    window->installEventFilter(this);
    refit(FrameGuess);
}

bool TWindowFit::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager's frame shows once the window is mapped: when it is
    // exposed or moved into its frame.
    // Only while the window opens: a frame that changes later (full screen
    // asked and undone) neither resizes nor moves it.
    if (watched == m_window && !m_settled &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
        if (!m_settling.isActive() && m_window->isExposed()) m_settling.start(kSettleMs, this);
        if (m_window->isVisible() && m_window->frameMargins() != m_frame) {
            // Not from inside the window's own event handling.
            QMetaObject::invokeMethod(this, "refitToFrame", Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowFit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_settling.timerId()) return QObject::timerEvent(event);
    m_settling.stop();
    m_settled = true;
}

void TWindowFit::refitToFrame()
{
    if (m_window && !m_settled && m_window->frameMargins() != m_frame) {
        refit(m_window->frameMargins());
        // The window manager's own frame: the fit is done.
        if (!m_frame.isNull()) m_settled = true;
    }
}

void TWindowFit::refit(QMargins frame)
{
    m_frame = frame;
    const QScreen *screen = m_window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const qreal scale = ScaleFor(ContentSize, available, frame);
    const QSize size = SizeAt(ContentSize, scale);
    if (size != m_size) {
        m_size = size;
        emit sizeChanged();
    }
    if (!qFuzzyCompare(scale, m_scale)) {
        m_scale = scale;
        emit scaleChanged();
    }
    if (TWindowFit *r = relay(true))
        emit r->windowScaleChanged(static_cast<QQuickWindow *>(m_window.data()));
    // Centred on the available area, frame and all.
    if (available.isEmpty()) return;
    const QSize outer = size.grownBy(frame);
    m_window->setFramePosition(available.topLeft() +
                               QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                      std::max(0, (available.height() - outer.height()) / 2)));
}
