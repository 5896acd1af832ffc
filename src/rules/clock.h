// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;
class TTimer;

// Where the form's timers get their ticks from. The program uses precise Qt
// timers; tests use a virtual clock so that whole games run in milliseconds.
class TClock
{
public:
    virtual ~TClock() = default;
    // Starts the timer's period afresh from now.
    virtual void arm(TTimer *timer, int intervalMs) = 0;
    virtual void disarm(TTimer *timer) = 0;
    // The timer is going away.
    virtual void forget(TTimer *timer) { disarm(timer); }
    // Milliseconds on a monotonic clock: what animations measure elapsed time by.
    virtual qint64 now() const = 0;
};

// Real time, on Qt::PreciseTimer timers of the UI thread.
class TQtClock final : public TClock
{
public:
    TQtClock();
    ~TQtClock() override;
    void arm(TTimer *timer, int intervalMs) override;
    // Only stops: a handler may switch off the very timer that called it.
    void disarm(TTimer *timer) override;
    void forget(TTimer *timer) override;
    qint64 now() const override;

private:
    QElapsedTimer m_started;
    std::unordered_map<TTimer *, std::unique_ptr<QTimer>> m_timers;
};

// Deterministic time: nothing moves until the test advances it, and due
// timers fire one at a time, earliest first, ties in the order they were armed.
class TVirtualClock final : public TClock
{
public:
    void arm(TTimer *timer, int intervalMs) override;
    void disarm(TTimer *timer) override;

    qint64 now() const override { return m_now; }
    // Fires everything due up to and including now() + ms, then stands at that time.
    void advance(qint64 ms) { advanceTo(m_now + ms); }
    void advanceTo(qint64 time);
    // Moves to the next due tick and fires it; false when no timer is armed.
    bool step();
    // Time of the next tick, or -1 when no timer is armed.
    qint64 nextDue() const;

private:
    struct Entry
    {
        TTimer *timer;
        int interval;
        qint64 due;
        quint64 order;
    };
    std::vector<Entry>::iterator earliest();

    std::vector<Entry> m_entries;
    qint64 m_now = 0;
    quint64 m_order = 0;
};
