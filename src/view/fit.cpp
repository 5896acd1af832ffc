// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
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

QHash<const QWindow *, const TWindowFit *> &fits()
{
    static QHash<const QWindow *, const TWindowFit *> all;
    return all;
}
} // namespace

TWindowFit::TWindowFit(QObject *parent) : QObject(parent) {}

TWindowFit::~TWindowFit()
{
    if (m_key && fits().value(m_key) == this) fits().remove(m_key);
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window))
        emit static_cast<TWindowFit *>(notifier())->windowScaleChanged(quick);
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

qreal TWindowFit::scaleOf(const QQuickWindow *window)
{
    const TWindowFit *fit = window ? fits().value(window) : nullptr;
    return fit ? fit->scale() : 1;
}

QObject *TWindowFit::notifier()
{
    static TWindowFit hub;
    return &hub;
}

void TWindowFit::attach(QQuickWindow *window)
{
    m_window = window;
    m_key = window;
    fits().insert(window, this);
    // A window gone takes its entry along: another may be made at its address.
    connect(window, &QObject::destroyed, this, [this] {
        if (fits().value(m_key) == this) fits().remove(m_key);
        m_key = nullptr;
    });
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
    emit static_cast<TWindowFit *>(notifier())
        ->windowScaleChanged(static_cast<QQuickWindow *>(m_window.data()));
    // Centred on the available area, frame and all.
    if (available.isEmpty()) return;
    const QSize outer = size.grownBy(frame);
    m_window->setFramePosition(available.topLeft() +
                               QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                      std::max(0, (available.height() - outer.height()) / 2)));
}
