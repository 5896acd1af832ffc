// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"

#include "controls.h"

#include <QTimer>

#include <algorithm>
#include <limits>

void TClock::arm(TTimer *timer, int intervalMs)
{
    std::erase_if(m_entries, [timer](const Entry &e) { return e.timer == timer; });
    m_entries.push_back({timer, intervalMs, now() + intervalMs, m_order++});
    changed();
}

void TClock::disarm(TTimer *timer)
{
    if (std::erase_if(m_entries, [timer](const Entry &e) { return e.timer == timer; }) > 0)
        changed();
}

std::vector<TClock::Entry>::const_iterator TClock::earliest() const
{
    return std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
}

qint64 TClock::nextDue() const
{
    auto it = earliest();
    return it == m_entries.end() ? -1 : it->due;
}

bool TClock::fireEarliest()
{
    const auto found = earliest();
    if (found == m_entries.end()) return false;
    auto it = m_entries.begin() + (found - m_entries.cbegin());
    // The next period is booked before the handler runs, so a handler that
    // re-arms or stops its own timer has the last word.
    const qint64 due = it->due;
    it->due += it->interval;
    it->order = m_order++;
    TTimer *timer = it->timer;
    // While the tick runs the game's time is its deadline, however late it
    // is served: what it arms keeps to the schedule.
    const qint64 outer = m_firing;
    m_firing = due;
    timer->fire();
    m_firing = outer;
    changed();
    return true;
}

void TClock::serve()
{
    const qint64 due = nextDue();
    if (due < 0) return;
    // A stall: the game's time goes back to the deadline that was missed.
    if (unpinned() - due > kStallMs) m_stalled = source() - due;
    const qint64 until = unpinned();
    for (qint64 next = nextDue(); next >= 0 && next <= until; next = nextDue())
        fireEarliest();
}

std::optional<qint64> TClock::madeAt(quint64 stamp)
{
    // Qt's own events (and tools that leave it out) carry no stamp.
    if (stamp == 0) return std::nullopt;
    // Far past the smallest gap, the stamps have started over (X server time
    // wraps after 49 days) or come from another clock: they count afresh.
    constexpr qint64 kStampsAfresh = 10000;
    const qint64 gap = now() - qint64(stamp);
    if (!m_stampOffset || gap < *m_stampOffset || gap - *m_stampOffset > kStampsAfresh)
        m_stampOffset = gap;
    return qint64(stamp) + *m_stampOffset;
}

TQtClock::TQtClock() : m_wake(std::make_unique<QTimer>())
{
    m_started.start();
    m_wake->setSingleShot(true);
    m_wake->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_wake.get(), &QTimer::timeout, m_wake.get(), [this] { serve(); });
}
TQtClock::~TQtClock() = default;

qint64 TQtClock::source() const
{
    return m_started.elapsed();
}

void TQtClock::rescheduled(qint64 due)
{
    if (due < 0) {
        m_wake->stop();
        return;
    }
    const qint64 wait = std::clamp<qint64>(due - unpinned(), 0, std::numeric_limits<int>::max());
    m_wake->start(int(wait));
}

bool TVirtualClock::step()
{
    const qint64 due = nextDue();
    if (due < 0) return false;
    m_source = std::max(m_source, due + stalled());
    return fireEarliest();
}

void TVirtualClock::advanceTo(qint64 time)
{
    for (qint64 due = nextDue(); due >= 0 && due <= time; due = nextDue())
        step();
    m_source = std::max(m_source, time + stalled());
}

void TVirtualClock::jump(qint64 ms)
{
    m_source += ms;
    serve();
}

std::optional<qint64> TVirtualClock::madeAt(quint64 stamp)
{
    return m_stamped ? TClock::madeAt(stamp) : std::nullopt;
}
