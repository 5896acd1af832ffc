// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"

#include "controls.h"

#include <QTimer>

#include <algorithm>

TQtClock::TQtClock()
{
    m_started.start();
}
TQtClock::~TQtClock() = default;

void TQtClock::arm(TTimer *timer, int intervalMs)
{
    std::unique_ptr<QTimer> &qt = m_timers[timer];
    if (!qt) {
        qt = std::make_unique<QTimer>();
        qt->setTimerType(Qt::PreciseTimer);
        QObject::connect(qt.get(), &QTimer::timeout, timer, &TTimer::fire);
    }
    qt->start(intervalMs);
}

void TQtClock::disarm(TTimer *timer)
{
    if (auto it = m_timers.find(timer); it != m_timers.end()) it->second->stop();
}

void TQtClock::forget(TTimer *timer)
{
    m_timers.erase(timer);
}

qint64 TQtClock::now() const
{
    return m_started.elapsed();
}

void TVirtualClock::arm(TTimer *timer, int intervalMs)
{
    disarm(timer);
    m_entries.push_back({timer, intervalMs, m_now + intervalMs, m_order++});
}

void TVirtualClock::disarm(TTimer *timer)
{
    std::erase_if(m_entries, [timer](const Entry &e) { return e.timer == timer; });
}

std::vector<TVirtualClock::Entry>::iterator TVirtualClock::earliest()
{
    return std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
}

qint64 TVirtualClock::nextDue() const
{
    auto it = const_cast<TVirtualClock *>(this)->earliest();
    return it == m_entries.end() ? -1 : it->due;
}

bool TVirtualClock::step()
{
    auto it = earliest();
    if (it == m_entries.end()) return false;
    m_now = it->due;
    // The next period is booked before the handler runs, so a handler that
    // re-arms or stops its own timer has the last word.
    it->due += it->interval;
    it->order = m_order++;
    TTimer *timer = it->timer;
    timer->fire();
    return true;
}

void TVirtualClock::advanceTo(qint64 time)
{
    for (qint64 due = nextDue(); due >= 0 && due <= time; due = nextDue())
        step();
    m_now = std::max(m_now, time);
}
