// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The input guard on its own: key events as each kind of display sends them,
// and which of them reach the window's items.

#include "fixture.h"
#include "input.h"

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

Q_DECLARE_METATYPE(TRepeatForm)

namespace {
// What reaches the items: the events let through the guard, as "P@t"/"R@t".
class Recorder : public QObject
{
public:
    QStringList passed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            passed << QStringLiteral("%1@%2")
                          .arg(event->type() == QEvent::KeyPress ? 'P' : 'R')
                          .arg(key->timestamp() - kZero);
        }
        return QObject::eventFilter(watched, event);
    }

public:
    // The display's stamps count from a zero of their own.
    static constexpr quint64 kZero = 7000000;
};
} // namespace

class TestInput : public QObject
{
    Q_OBJECT

private slots:
    // Events written "P@t" (press) or "R@t" (release) at t ms, "*" when the
    // platform marks it as an automatic repeat.
    void eachKeyActsOnce_data()
    {
        QTest::addColumn<TRepeatForm>("form");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("reaching");
        const TRepeatForm marked = TRepeatForm::Marked;
        const TRepeatForm pairs = TRepeatForm::Pairs;
        const TRepeatForm alone = TRepeatForm::PressesAlone;
        QTest::newRow("Wayland: a held key, its marked repeats")
            << marked << "P@0 R@600* P@600* R@633* P@633* R@900"
            << "P@0 R@900";
        QTest::newRow("Wayland: a double letter in one millisecond")
            << marked << "P@0 R@30 P@30 R@60"
            << "P@0 R@30 P@30 R@60";
        QTest::newRow("Wayland: marks with no key down") << marked << "P@0* R@20*"
                                                         << "";
        QTest::newRow("X pairs: a held key, pairs Qt marked")
            << pairs << "P@0 R@600* P@600* R@633* P@633* R@900"
            << "P@0 R@900";
        // The release has gone on before its press shows it a repeat: only
        // the press can be held back, so nothing types twice.
        QTest::newRow("X pairs: a held key, pairs Qt could not mark")
            << pairs << "P@0 R@600 P@600 R@633 P@633 R@900"
            << "P@0 R@600 R@633 R@900";
        QTest::newRow("X pairs: a double letter a millisecond apart")
            << pairs << "P@0 R@30 P@31 R@60"
            << "P@0 R@30 P@31 R@60";
        QTest::newRow("X presses: a held key") << alone << "P@0 P@600 P@633 R@900"
                                               << "P@0 R@900";
        QTest::newRow("X presses: a double letter in one millisecond, marked by Qt")
            << alone << "P@0 R@30* P@30* R@60"
            << "P@0 R@30 P@30 R@60";
        QTest::newRow("X presses: held after a double letter")
            << alone << "P@0 R@30* P@30* P@630* P@663 R@900"
            << "P@0 R@30 P@30 R@900";
    }

    void eachKeyActsOnce()
    {
        QFETCH(TRepeatForm, form);
        QFETCH(QString, sent);
        QFETCH(QString, reaching);
        Game game;
        game.clock.stampEvents(true);
        game.clock.advance(5000);
        QWindow window;
        Recorder recorder;
        // The filter installed last sees the events first: the guard, then the items.
        window.installEventFilter(&recorder);
        new TInputGuard(&window, game.form, form);
        const QStringList events = sent.split(' ', Qt::SkipEmptyParts);
        for (const QString &e : events) {
            const bool press = e.startsWith('P');
            const bool marked = e.endsWith('*');
            const quint64 at = QStringView(e).mid(2, e.size() - 2 - (marked ? 1 : 0)).toULongLong();
            QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_I, Qt::NoModifier,
                          QStringLiteral("i"), marked);
            key.setTimestamp(Recorder::kZero + at);
            QCoreApplication::sendEvent(&window, &key);
        }
        QCOMPARE(recorder.passed.join(' '), reaching);
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
