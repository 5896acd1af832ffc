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

    explicit Game(std::uint32_t seed = 1)
    {
        form.FormCreate(&form);
        RandSeed(seed);
    }

    void setDifficulty(float dialValue) { form.adDifficulty->setValue(dialValue); }
    void setLength(float dialValue) { form.adLength->setValue(dialValue); }

    // What the screen flip does around the start of a game.
    void start()
    {
        form.tcMain->setActiveTab(form.tiGame);
        form.btnEnd->SetFocus();
        form.ResetGameScreen();
        form.StartGame();
    }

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
