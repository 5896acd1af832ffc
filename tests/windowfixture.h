// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The loaded window over a form on a virtual clock, as the window tests use it.

#include "controlplace.h"
#include "fixture.h"
#include "flipdriver.h"
#include "window.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <type_traits>

template <typename A, typename B> bool tryEqual(const A &a, const B &b)
{
    if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<B>)
        return qFuzzyCompare(a, b); // as QCOMPARE compares them
    else
        return a == b;
}

// Wait, serving events, until a condition holds or 5 s have passed, then
// check it. Qt's own QTRY_* macros narrow a duration to an int inside on Qt
// 6.8, which -Wconversion makes an error in our tests.
#define TRY_VERIFY2(cond, message) QVERIFY2(QTest::qWaitFor([&] { return bool(cond); }), message)
#define TRY_VERIFY(cond) TRY_VERIFY2(cond, #cond)
#define TRY_COMPARE(actual, expected)                                                              \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return tryEqual(actual, expected); });                         \
        QCOMPARE(actual, expected);                                                                \
    } while (false)

// The window with its layout over a form on a virtual clock.
struct WindowGame
{
    TVirtualClock clock;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>(clock);
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    QList<QQmlError> warnings;
    QQuickWindow *window = nullptr;
    // The window's own frames, each after the clock has moved on to its moment.
    FrameDriver frames{clock, [this] { awaitFrame(); }};

    WindowGame()
    {
        QObject::connect(engine.get(), &QQmlEngine::warnings, engine.get(),
                         [this](const QList<QQmlError> &w) { warnings << w; });
        window = LoadMainWindow(*engine, *form);
        form->FormCreate(form.get());
        RandSeed(5);
        if (!window) return;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) window = nullptr;
    }

    // Where the layout shows a control, by its form name, in window coordinates.
    QPoint centre(const QString &name) const { return centreOf(window, name); }
    // A box turns about its own centre, so the centre stays where it is.
    QPoint boxCentre(const TEdit *e) const { return centre(nameOf(*form, e)); }

    bool running() const { return timersRunning(*form); }

    // While a flip runs the window keeps to the clock by itself: wait until it
    // has brought the angle up to the new time, and for the frame that shows it.
    void awaitFrame()
    {
        if (!form || !form->container()) return;
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        qsizetype swapsBeforeTurn = -1;
        const QObject listening; // ends the connection however this returns
        QObject::connect(form->container(), &TLayer3D::rotationAngleXChanged, &listening, [&] {
            if (swapsBeforeTurn < 0) swapsBeforeTurn = swapped.count();
        });
        TRY_VERIFY2(swapsBeforeTurn >= 0 && swapped.count() > swapsBeforeTurn,
                    "the turn was not drawn at the clock's new time");
    }
};
