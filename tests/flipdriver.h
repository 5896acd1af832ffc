// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "clock.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>

// A display in virtual time: each frame moves the clock on to its moment,
// firing whatever falls due on the way, then draws. The frames may come at any
// pace; the turn must keep to the clock whatever it is.
class FrameDriver
{
public:
    FrameDriver(TVirtualClock &clock, std::function<void()> draw)
        : m_clock(clock), m_draw(std::move(draw))
    {}

    // Runs `ms` of time in frames `frameMs` apart; the last frame may be shorter.
    void run(qint64 ms, qint64 frameMs = 16)
    {
        const qint64 end = m_clock.now() + ms;
        while (m_clock.now() < end) {
            m_clock.advanceTo(std::min(end, m_clock.now() + frameMs));
            m_draw();
        }
    }

private:
    TVirtualClock &m_clock;
    std::function<void()> m_draw;
};
