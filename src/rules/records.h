// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

class TTimer;

// A box's phase, held in its timer's tag.
enum TBoxPhase : std::uint8_t
{
    Waiting = 0,
    FadingIn = 1,
    Shown = 2,
    FadingOut = 3
};

// A word box's focus mark, held in its own tag: only Armed lets it keep the keyboard.
enum TFocusMark : std::uint8_t
{
    NotArmed = 0,
    Armed = 1,
    Judged = 3
};

// Timings of one word box's cycle, copied by value into every step of it.
struct TEditLogic
{
    int DelayTime = 0;
    int FadeInTime = 0;
    double FadeInStep = 0;
    int FadeOutTime = 0;
    double FadeOutStep = 0;
    int VisibleTime = 0;
    TTimer *Timer = nullptr; // the box's own timer, not owned
};

// Which of the 6 x 6 board cells hold a box, indexed (Col, Row) from 1.
class TGameMatrix
{
public:
    static constexpr int Size = 6;

    bool operator()(int col, int row) const { return m_cells.at(index(col, row)); }
    bool &operator()(int col, int row) { return m_cells.at(index(col, row)); }
    int takenCount() const;

private:
    static constexpr std::size_t index(int col, int row)
    {
        return static_cast<std::size_t>(col - 1) * Size + static_cast<std::size_t>(row - 1);
    }
    std::array<bool, static_cast<std::size_t>(Size) * Size> m_cells{};
};

inline int TGameMatrix::takenCount() const
{
    int n = 0;
    for (bool taken : m_cells)
        n += taken ? 1 : 0;
    return n;
}
