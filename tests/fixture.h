// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A window with no view: the rules run on a virtual clock, seeded for a
// repeatable game.

#include "clock.h"
#include "random.h"
#include "uMain.h"

#include <functional>

inline bool timersRunning(const TfrmMain &f)
{
    return f.tmrTime->enabled() || f.tmrRed->enabled() || f.tmrGreen->enabled() ||
           f.tmrBlue->enabled();
}

struct Game
{
    TVirtualClock clock;
    TfrmMain form{clock};
    // When the last game started: the tests give times into the game.
    qint64 started = 0;

    explicit Game(std::uint32_t seed = 1)
    {
        form.FormCreate(&form);
        RandSeed(seed);
    }

    void setDifficulty(float dialValue) { form.adDifficulty->setValue(dialValue); }
    void setLength(float dialValue) { form.adLength->setValue(dialValue); }

    // Starts a game as the player does: VÉGE first when the game screen is
    // shown, then START, each turn run on the clock to its end by the form.
    void start()
    {
        if (form.tcMain->activeTab() == form.tiGame) press(form.btnEnd);
        press(form.btnStart);
        started = clock.now();
    }

    // Presses a button and lets the flip it starts run to its end.
    void press(TButton *button)
    {
        button->Click();
        while (form.FViewport && clock.step()) {
        }
    }

    // Moves the clock to a time into the game, firing what falls due on the way.
    void at(qint64 msIntoGame) { clock.advanceTo(started + msIntoGame); }
    qint64 inGame() const { return clock.now() - started; }

    bool running() const { return timersRunning(form); }

    // Steps tick by tick until the game has ended or `limitMs` has passed;
    // `eachTick` runs after every tick, as a player acting between ticks.
    void playUntilEnd(qint64 limitMs, const std::function<void()> &eachTick = {})
    {
        const qint64 end = clock.now() + limitMs;
        while (running() && clock.nextDue() >= 0 && clock.nextDue() <= end) {
            clock.step();
            if (eachTick) eachTick();
        }
    }

    TEdit *edits() const = delete;
};

// The player's way into a box: a click arms it, then the word is typed.
inline void typeInto(TEdit *edit, const QString &text)
{
    edit->Click();
    edit->setText(text);
}
