// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TTimer;

// Where the form's timers get their ticks from: one schedule for all of them,
// on a monotonic time source. The program's source is the system's monotonic
// clock; tests use a virtual one, so that whole games run in milliseconds.
//
// The game's time is the source's time less every stall. A stall is the
// process standing still (stopped, held in a debugger, a paused machine): when
// the schedule is served more than kStallMs past the earliest deadline it was
// waiting for, the game's time is taken back to that deadline, so that every
// timer — the countdown, each box's phase, the turn — goes on with the time it
// had left then, alike. Served later by less, every tick due meanwhile runs at
// once, in order, and the schedule keeps its times.
class TClock
{
public:
    static constexpr qint64 kStallMs = 1000;

    TClock() = default;
    TClock(const TClock &) = delete;
    TClock &operator=(const TClock &) = delete;
    virtual ~TClock() = default;

    // Starts the timer's period afresh from now.
    void arm(TTimer *timer, int intervalMs);
    // Only takes it off the schedule: a handler may stop the very timer that called it.
    void disarm(TTimer *timer);
    // The timer is going away.
    void forget(TTimer *timer) { disarm(timer); }
    // The game's milliseconds: what timers and the turn measure time by.
    qint64 now() const { return m_firing >= 0 ? m_firing : source() - m_stalled; }
    // How long the game has stood still in all, in the source's milliseconds.
    qint64 stalled() const { return m_stalled; }
    // Time of the next tick, or -1 when no timer is armed.
    qint64 nextDue() const;
    // Whether a frame asked for now, drawn on the UI thread, would still be
    // drawing when the next tick is due, and so hold that tick up: it takes
    // about as long as the last one, and ends no sooner than `intervalMs` from
    // now where the display sets the frames' pace (0 where a frame is drawn
    // as soon as it is asked for).
    // None where time stands still while the program is busy.
    bool frameWouldHoldUp(qint64 lastFrameMs, qint64 intervalMs) const
    {
        const qint64 due = nextDue();
        return passesWhileBusy() && due >= 0 && due - now() < std::max(lastFrameMs, intervalMs);
    }
    // Whether the source's time goes on while the program is busy.
    virtual bool passesWhileBusy() const { return true; }

    // When an input event stamped `stamp` (the display's own milliseconds: X
    // server time, a Wayland compositor's) was made, on the game's time; none
    // where its stamps are not known to follow a clock. Display and program
    // count on different clocks at the same rate: the offset between them is
    // the smallest gap yet seen between a stamp and the moment its event came,
    // so an event never counts as made later than it was, and one served late
    // counts as made when it was.
    virtual std::optional<qint64> madeAt(quint64 stamp);

protected:
    virtual qint64 source() const = 0;
    // The schedule changed: the next tick is now at `due` (game time), or none (-1).
    virtual void rescheduled(qint64 due) { Q_UNUSED(due); }
    // Serves the schedule as it stands at the source's present time.
    void serve();
    // Fires the earliest due tick, the game's time standing at its deadline
    // meanwhile; false when no timer is armed.
    bool fireEarliest();
    // The source's time less the stalls, with no tick running.
    qint64 unpinned() const { return source() - m_stalled; }

private:
    struct Entry
    {
        TTimer *timer;
        int interval;
        qint64 due;
        quint64 order;
    };
    std::vector<Entry>::const_iterator earliest() const;
    void changed() { rescheduled(nextDue()); }

    std::vector<Entry> m_entries;
    quint64 m_order = 0;
    qint64 m_stalled = 0;
    // While a tick runs, the game's time is its deadline.
    qint64 m_firing = -1;
    // The stamps' offset from the game's time, once an event has been seen.
    std::optional<qint64> m_stampOffset;
};

// Real time, the system's monotonic clock, served by one precise Qt timer of
// the UI thread.
class TQtClock final : public TClock
{
public:
    TQtClock();
    ~TQtClock() override;

protected:
    qint64 source() const override;
    void rescheduled(qint64 due) override;

private:
    QElapsedTimer m_started;
    std::unique_ptr<QTimer> m_wake;
};

// Deterministic time: nothing moves until the test moves it, and due timers
// fire one at a time, earliest first, ties in the order they were armed.
class TVirtualClock final : public TClock
{
public:
    // Fires everything due up to and including now() + ms, then stands at that time.
    void advance(qint64 ms) { advanceTo(now() + ms); }
    void advanceTo(qint64 time);
    // Moves to the next due tick and fires it; false when no timer is armed.
    bool step();
    // The process stood still for `ms`: the source moves on with nothing
    // served on the way, then the schedule is served as the woken program does.
    void jump(qint64 ms);
    // The stamps of input events that the test makes follow the clock, at an
    // offset of their own; by default they do not (QTest stamps at will).
    void stampEvents(bool v) { m_stamped = v; }
    std::optional<qint64> madeAt(quint64 stamp) override;
    // Virtual time stands still while the program works, unless the test
    // moves it meanwhile (jump) to play a program that is busy for a while:
    // then say so, and frames are kept clear of due ticks as on a real clock.
    void setPassesWhileBusy(bool v) { m_passes = v; }
    bool passesWhileBusy() const override { return m_passes; }

protected:
    qint64 source() const override { return m_source; }

private:
    qint64 m_source = 0;
    bool m_stamped = false;
    bool m_passes = false;
};
