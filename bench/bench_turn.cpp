// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The turn after START drawn by the real window, frame by frame in virtual
// time, 16 ms apart (--step MS for another pace): what each frame takes to draw. Under callgrind
// started with --instr-atstart=no, the turn's frames alone are counted, on every thread (Qt's
// raster engine fills large areas on a pool of threads; see bench/turn-cost.sh); the time each
// frame took is printed either way.

#include "windowfixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Kept out of line, so that callgrind shows what it calls.
[[gnu::noinline]] int drawTurn(WindowGame &game, qint64 stepMs, std::vector<qint64> &took)
{
    TfrmMain &f = *game.form;
    CALLGRIND_START_INSTRUMENTATION;
    f.btnStartClick(f.btnStart);
    int frames = 0;
    QElapsedTimer timer;
    while (f.FContainer) {
        timer.start();
        game.frames.run(stepMs, stepMs);
        took.push_back(timer.nsecsElapsed() / 1000);
        ++frames;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return frames;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // --step MS: the frames further apart, fewer of them.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--step"));
    const qint64 stepMs = at > 0 && at + 1 < args.size() ? args.at(at + 1).toLongLong() : 16;
    if (stepMs <= 0) {
        std::fputs("bench_turn: --step wants a number of milliseconds\n", stderr);
        return 2;
    }
    WindowGame game;
    if (!game.window) {
        std::fputs("bench_turn: the window did not show\n", stderr);
        return 1;
    }
    // The start settled: its first frames drawn.
    QTest::qWait(500);
    std::vector<qint64> took;
    const int frames = drawTurn(game, stepMs, took);
    if (took.empty()) {
        std::fputs("bench_turn: the turn drew no frame\n", stderr);
        return 1;
    }
    std::sort(took.begin(), took.end());
    std::printf("frames %d, each (from the clock's step to its swap) median %.1f ms, max %.1f ms\n",
                frames, double(took[took.size() / 2]) / 1000, double(took.back()) / 1000);
    return 0;
}
