// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// A seeded monkey: random player events at any moment, in virtual time, with
// the game's invariants checked after every one. First on the form alone, a
// great many events; then through the loaded window's own focus and key
// handling, fewer.
//
//   tst_monkey [--seed N] [--events N] [--window-events N] [QTest options]
//
// --seed reruns the one case of that seed (printed on a failure); --events and
// --window-events ask for more (or fewer) events than the default.

#include "controlplace.h"
#include "fixture.h"
#include "window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace {
struct Options
{
    qint64 events = 1'000'000;
    qint64 windowEvents = 1000;
    std::optional<std::uint32_t> seed;
};
Options options;

constexpr qint64 kCaseEvents = 50'000;      // events per seed on the form
constexpr qint64 kWindowCaseEvents = 1'000; // events per seed on the window
// Two turns of 1.5 s and 0.5 s, and the frame on which the first one joins.
constexpr qint64 kFlipMs = 2000 + 32;

// The player's hands: a seeded source of choices and of text of any kind.
class Monkey
{
public:
    explicit Monkey(std::uint32_t seed) : m_rng(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Mostly a few characters, sometimes a paste of thousands.
    QString text()
    {
        const int r = below(1000);
        const int length = r < 850   ? between(1, 8)
                           : r < 990 ? between(9, 300)
                           : r < 999 ? between(301, 5000)
                                     : between(5001, 200'000);
        QString s;
        s.reserve(length);
        while (s.size() < length)
            s += piece();
        return s;
    }

    // Somewhere in a text: start, end or anywhere between.
    qsizetype cut(const QString &s) { return s.isEmpty() ? 0 : below(int(s.size()) + 1); }

private:
    QString piece()
    {
        static const std::array<QString, 14> pieces{
            QStringLiteral("a"),
            QStringLiteral("q"),
            QStringLiteral("ő"),
            QStringLiteral("Ű"),
            QStringLiteral("é"),
            QString::fromUtf8("\xF0\x9F\x98\x80"),                             // emoji
            QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"), // joined emoji
            QString(QChar(0)),
            QStringLiteral("\t"),
            QStringLiteral("\r\n"),
            QStringLiteral("\u202E"), // right-to-left override
            QStringLiteral("שלום"),
            QStringLiteral("مرحبا"),
            QStringLiteral(" ")};
        if (below(8) == 0)
            return QString(QChar(char16_t(below(0x10000)))); // any unit, lone surrogates too
        if (below(3) == 0) return QString(QChar(u'a' + below(26)));
        return pieces[std::size_t(below(int(pieces.size())))];
    }

    std::mt19937 m_rng;
};

int cellOf(double pos, double size)
{
    return int(pos + size / 2) / 100 + 1;
}

// The invariants, checked after every event. Returns what broke, or nothing.
class Watch
{
public:
    Watch(const TfrmMain &form, const TVirtualClock &clock) : f(form), m_clock(clock) {}

    QString check()
    {
        const bool flipping = f.FViewport != nullptr;
        const bool onGame = f.tcMain->activeTab() == f.tiGame;
        const bool ended = f.lbStatus->visible();
        const bool running = timersRunning(f);

        if (flipping != (f.FContainer != nullptr)) return "viewport and layer apart";
        if (f.layMain->host() != (flipping ? static_cast<const QObject *>(f.FContainer) : &f))
            return "layMain not where the flip puts it";
        if (flipping) {
            if (m_flipSince < 0) {
                m_flipSince = m_clock.now();
                m_flipFromMenu = !onGame;
            }
            if (m_clock.now() - m_flipSince > kFlipMs) return "3D objects outlive the flip";
            if (running) return "a timer runs during a flip";
        } else if (m_flipSince >= 0) {
            m_flipSince = -1;
            if (m_flipFromMenu != onGame) return "a flip came back to the screen it left";
            if (onGame) m_lastLife = 6; // a new game begins
        }

        if (f.FLife < 0 || f.FLife > 5) return QString("FLife %1").arg(f.FLife);
        for (const TEdit *e : {f.edRed, f.edGreen, f.edBlue})
            if (!(e->opacity() >= 0 && e->opacity() <= 1)) return "opacity out of 0..1";
        if ((!onGame || ended) && running) return "a timer runs after the game ended or left";

        if (onGame && !flipping) {
            if (!ended && !f.tmrTime->enabled()) return "the clock stopped in a running game";
            if (f.lbLife->text() != QString::number(f.FLife)) return "lbLife does not show FLife";
            if (f.FLife > m_lastLife) return "lives came back within a game";
            m_lastLife = f.FLife;
            if (f.FGameMatrix.takenCount() != 3)
                return QString("%1 cells taken").arg(f.FGameMatrix.takenCount());
            QList<int> cells;
            for (const TEdit *e : {f.edRed, f.edGreen, f.edBlue}) {
                const int col = cellOf(e->x(), e->width());
                const int row = cellOf(e->y(), e->height());
                if (col < 1 || col > 6 || row < 1 || row > 6) return "a box off the board";
                if (!f.FGameMatrix(col, row)) return "a box on a free cell";
                if (cells.contains(col * 10 + row)) return "two boxes share a cell";
                cells << col * 10 + row;
            }
        }

        if (const TControl *c = f.focus.focused(); c && !c->reachable())
            return "the focus is on the hidden screen";
        for (const TControl *c :
             std::initializer_list<const TControl *>{f.btnStart, f.adDifficulty, f.adLength})
            if (c->reachable() == onGame) return "a menu control reachable from the game";
        for (const TControl *c :
             std::initializer_list<const TControl *>{f.btnEnd, f.edRed, f.edGreen, f.edBlue})
            if (c->reachable() != onGame) return "a game control reachable from the menu";
        return {};
    }

private:
    const TfrmMain &f;
    const TVirtualClock &m_clock;
    qint64 m_flipSince = -1;
    bool m_flipFromMenu = false;
    int m_lastLife = 6;
};

// A word typed in full and right is judged a match: no life goes for it.
class JudgeWatch
{
public:
    explicit JudgeWatch(TfrmMain &f)
    {
        for (TEdit *e : {f.edRed, f.edGreen, f.edBlue})
            QObject::connect(e, &TEdit::tagChanged, &m_context, [this, &f, e] {
                // CheckWord marks the box judged before it shows the lives.
                if (e->tag() != 3 || !m_broken.isEmpty()) return;
                const TLabel *label = f.TargetLabel(e);
                if (e->text() == label->text() && f.lbLife->text() != QString::number(f.FLife))
                    m_broken = QString("the right word \"%1\" cost a life").arg(label->text());
            });
    }
    QString check() const { return m_broken; }

private:
    QObject m_context;
    QString m_broken;
};

// Time goes on frame by frame; each frame shows the turn at its moment, as the
// window does.
void passTime(Monkey &m, TVirtualClock &clock, TfrmMain &form, int maxMs)
{
    const int r = m.below(100);
    qint64 ms = r < 70 ? m.between(1, 50) : r < 95 ? m.between(51, 500) : m.between(501, maxMs);
    while (ms > 0) {
        const qint64 frame = std::min<qint64>(16, ms);
        clock.advance(frame);
        form.FlipFrame();
        ms -= frame;
    }
}

QString failure(std::uint32_t seed, qint64 event, const char *what, const QString &broken)
{
    return QString("seed %1, event %2 (%3): %4 -- rerun with: tst_monkey --seed %1")
        .arg(seed)
        .arg(event)
        .arg(what, broken);
}

// The window over a form on a virtual clock, as the program builds it.
struct WindowGame
{
    TVirtualClock clock;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>(clock);
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    QQuickWindow *window = nullptr;
    QList<QQuickItem *> linked; // the view items standing for a control
    int wordsTyped = 0;         // words typed in two parts
    // Where the layout puts the controls at rest: a click meant for one lands
    // there even while the content turns.
    QPoint boardAt, startAt, endAt;
    std::array<QPoint, 2> dialsAt;

    explicit WindowGame(std::uint32_t seed)
    {
        window = LoadMainWindow(*engine, *form);
        form->FormCreate(form.get());
        RandSeed(seed);
        if (!window) return;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            window = nullptr;
            return;
        }
        collect(window->contentItem());
        boardAt = rectOf(window, "pnlGame").topLeft();
        startAt = centreOf(window, "btnStart");
        endAt = centreOf(window, "btnEnd");
        dialsAt = {centreOf(window, "adDifficulty"), centreOf(window, "adLength")};
    }

    void collect(QQuickItem *item)
    {
        if (item->property("control").value<TControl *>()) linked << item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            collect(child);
    }

    // What the view shows agrees with the form.
    QString check() const
    {
        QQuickItem *focusItem = window->activeFocusItem();
        if (focusItem && (!focusItem->isVisible() || !focusItem->isEnabled()))
            return "the window's focus is on a hidden item";
        for (QQuickItem *item : linked) {
            auto *control = item->property("control").value<TControl *>();
            if (item->hasActiveFocus() != control->focused())
                return "view focus and form focus disagree";
            if (item->hasActiveFocus() && !control->reachable())
                return "a hidden screen's item has the keyboard";
            if (auto *edit = qobject_cast<TEdit *>(control)) {
                if (item->opacity() < 0 || item->opacity() > 1) return "box opacity out of 0..1";
                if (item->property("text").toString() != edit->text())
                    return "box and control texts differ";
            }
        }
        return {};
    }

    QPoint boxCentre(const TEdit *e) const
    {
        return boardAt + QPoint(int(e->x() + e->width() / 2), int(e->y() + e->height() / 2));
    }

    // A player's way back to a box: click it, type part of its word, click
    // another box (or this one again), come back with a click anywhere past
    // what is typed and type the rest. What was typed arrives in the order
    // typed. Only on an empty box fully shown in a running game.
    QString typeWordInParts(Monkey &m, TEdit *e)
    {
        QQuickItem *item = nullptr;
        for (QQuickItem *linkedItem : std::as_const(linked))
            if (linkedItem->property("control").value<TControl *>() == e) item = linkedItem;
        const TfrmMain &f = *form;
        if (!item || f.FViewport || !e->reachable() || !timersRunning(f)) return {};
        // The player waits for the box to be fully shown.
        for (int ms = 0; ms < 7000 && e->opacity() < 1 && timersRunning(f); ms += 16)
            clock.advance(16);
        if (e->opacity() < 1 || !timersRunning(f) || f.FViewport) return {};
        const QString word = f.TargetLabel(e)->text();
        const auto at = [&](QPointF local) { return item->mapToScene(local).toPoint(); };
        const auto type = [&](const QString &text) {
            for (QChar ch : text)
                QTest::keyClick(window, ch.toLatin1());
        };
        QTest::mouseClick(window, Qt::LeftButton, {}, at({item->width() / 2, item->height() / 2}));
        if (!e->focused()) return "a click on a shown box did not arm it";
        // Whatever the box holds goes first, as a player would clear it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
        if (!e->text().isEmpty()) return "select all and delete left text in the box";
        const qsizetype split = m.between(0, int(word.size()));
        type(word.left(split));
        const TEdit *other = m.below(3) ? static_cast<const TEdit *>(f.edRed) : e;
        if (other == e) other = m.below(2) ? f.edGreen : f.edBlue;
        QTest::mouseClick(window, Qt::LeftButton, {}, boxCentre(m.below(2) ? other : e));
        // Past the end of the text, as the box lays it out.
        const qreal end = item->property("cursorRectangle").toRectF().right() + 3;
        const qreal right = item->width() - 2;
        if (end < right) {
            const qreal x = end + (right - end) * m.below(101) / 100.0;
            QTest::mouseClick(window, Qt::LeftButton, {}, at({x, item->height() / 2}));
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, at({right, item->height() / 2}));
        }
        if (!e->focused()) return "a click back on a shown box did not arm it";
        type(word.mid(split));
        ++wordsTyped;
        if (e->text() != word)
            return QString("typed \"%1\" in two parts, the box holds \"%2\"").arg(word, e->text());
        return {};
    }
};
} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

    static QList<std::uint32_t> seeds(qint64 events, qint64 perCase)
    {
        if (options.seed) return {*options.seed};
        QList<std::uint32_t> all;
        for (qint64 done = 0; done < events; done += perCase)
            all << std::uint32_t(all.size() + 1);
        return all;
    }

    // One case of random events on the form, the view's part played by calls.
    static QString playForm(std::uint32_t seed, qint64 events)
    {
        Game game(seed);
        TfrmMain &f = game.form;
        Monkey m(seed);
        Watch watch(f, game.clock);
        JudgeWatch judge(f);
        const std::array<TEdit *, 3> edits{f.edRed, f.edGreen, f.edBlue};
        const std::array<TArcDial *, 2> dials{f.adDifficulty, f.adLength};
        const std::array<TControl *, 7> focusable{f.adDifficulty, f.adLength, f.btnStart, f.edRed,
                                                  f.edGreen,      f.edBlue,   f.btnEnd};
        QString broken;
        for (qint64 i = 0; i < events && broken.isEmpty(); ++i) {
            auto *edit = qobject_cast<TEdit *>(f.focus.focused());
            const char *what; // named by the branch taken
            const int r = m.below(100);
            if (r < 30) {
                what = "time";
                passTime(m, game.clock, f, 5000);
            } else if (r < 40) {
                what = "click a box";
                edits[std::size_t(m.below(3))]->Click();
            } else if (r < 44) {
                what = "START";
                f.btnStart->Click();
            } else if (r < 48) {
                what = "VÉGE";
                f.btnEnd->Click();
            } else if (r < 56) {
                what = "focus";
                focusable[std::size_t(m.below(int(focusable.size())))]->SetFocus();
            } else if (r < 63) {
                what = "space or return";
                if (auto *button = qobject_cast<TButton *>(f.focus.focused())) button->Click();
                if (edit && m.below(2)) edit->setText(edit->text() + ' ');
            } else if (r < 78) {
                what = "type or paste";
                if (edit) {
                    QString t = edit->text();
                    t.insert(m.cut(t), m.text());
                    edit->setText(t);
                }
            } else if (r < 82) {
                what = "erase";
                if (edit) edit->setText(edit->text().left(m.cut(edit->text())));
            } else if (r < 88) {
                what = "turn a dial";
                dials[std::size_t(m.below(2))]->turn(m.between(-4, 4));
            } else if (r < 92) {
                what = "drag a dial";
                TArcDial *dial = dials[std::size_t(m.below(2))];
                if (dial->reachable()) dial->setValue(float(m.between(-400, 400)));
            } else if (r < 96) {
                what = "focus away";
                if (TControl *c = f.focus.focused()) c->KillFocus();
            } else {
                what = "START and VÉGE together";
                f.btnEnd->Click();
                f.btnStart->Click();
            }
            broken = watch.check();
            if (broken.isEmpty()) broken = judge.check();
            if (!broken.isEmpty()) broken = failure(seed, i, what, broken);
        }
        return broken;
    }

    // One case of random events through the loaded window: mouse and keys.
    static QString playWindow(std::uint32_t seed, qint64 events)
    {
        WindowGame game(seed);
        if (!game.window) return "the window did not load";
        TfrmMain &f = *game.form;
        QQuickWindow *w = game.window;
        Monkey m(seed);
        Watch watch(f, game.clock);
        JudgeWatch judge(f);
        const std::array<TEdit *, 3> edits{f.edRed, f.edGreen, f.edBlue};
        QString broken;
        for (qint64 i = 0; i < events && broken.isEmpty(); ++i) {
            const char *what; // named by the branch taken
            const int r = m.below(100);
            if (r < 22) {
                what = "time";
                passTime(m, game.clock, f, 3000);
            } else if (r < 42) {
                what = "click";
                const int where = m.below(10);
                QPoint at(m.below(w->width()), m.below(w->height()));
                if (where < 4) at = game.boxCentre(edits[std::size_t(m.below(3))]);
                if (where == 4) at = game.startAt;
                if (where == 5) at = game.endAt;
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
            } else if (r < 52) {
                what = "tab";
                QTest::keyClick(w, Qt::Key_Tab, m.below(3) ? Qt::NoModifier : Qt::ShiftModifier);
            } else if (r < 60) {
                what = "space or return";
                static constexpr std::array<Qt::Key, 3> keys{Qt::Key_Space, Qt::Key_Return,
                                                             Qt::Key_Enter};
                QTest::keyClick(w, keys[std::size_t(m.below(3))]);
            } else if (r < 74) {
                what = "type";
                const QString t = m.text().left(m.below(4) ? 4 : 80);
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, t, Qt::NoModifier);
            } else if (r < 79) {
                what = "paste";
                if (m.below(2)) {
                    QInputMethodEvent commit;
                    commit.setCommitString(m.text());
                    if (QObject *target = QGuiApplication::focusObject())
                        QCoreApplication::sendEvent(target, &commit);
                } else {
                    QGuiApplication::clipboard()->setText(m.text());
                    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
                }
            } else if (r < 87) {
                what = "edit keys";
                static constexpr std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, 7> keys{{
                    {Qt::Key_Z, Qt::ControlModifier},
                    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                    {Qt::Key_Y, Qt::ControlModifier},
                    {Qt::Key_A, Qt::ControlModifier},
                    {Qt::Key_Backspace, Qt::NoModifier},
                    {Qt::Key_Delete, Qt::NoModifier},
                    {Qt::Key_Escape, Qt::NoModifier},
                }};
                const auto &[key, mods] = keys[std::size_t(m.below(int(keys.size())))];
                QTest::keyClick(w, key, mods);
            } else if (r < 93) {
                what = "arrow keys";
                static constexpr std::array<Qt::Key, 4> keys{Qt::Key_Left, Qt::Key_Right,
                                                             Qt::Key_Up, Qt::Key_Down};
                QTest::keyClick(w, keys[std::size_t(m.below(4))]);
            } else if (r < 95) {
                what = "drag a dial";
                const QPoint centre = game.dialsAt[std::size_t(m.below(2))];
                QTest::mousePress(w, Qt::LeftButton, {}, centre);
                QTest::mouseMove(w, centre + QPoint(m.between(-20, 20), m.between(-20, 20)));
                QTest::mouseRelease(w, Qt::LeftButton, {},
                                    centre + QPoint(m.between(-20, 20), m.between(-20, 20)));
            } else {
                what = "type a word in two parts";
                broken = game.typeWordInParts(m, edits[std::size_t(m.below(3))]);
            }
            if (broken.isEmpty()) broken = watch.check();
            if (broken.isEmpty()) broken = judge.check();
            if (broken.isEmpty()) broken = game.check();
            if (!broken.isEmpty()) broken = failure(seed, i, what, broken);
        }
        game.window->close();
        qInfo("seed %u: %d words typed in two parts", seed, game.wordsTyped);
        return broken;
    }

private slots:
    void formTakesAnything()
    {
        qint64 left = options.events;
        const QList<std::uint32_t> formSeeds = seeds(options.events, kCaseEvents);
        for (std::uint32_t seed : formSeeds) {
            const qint64 n = std::min(left, kCaseEvents);
            left -= n;
            const QString broken = playForm(seed, options.seed ? kCaseEvents : n);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
        }
    }

    void windowTakesAnything()
    {
        // Any warning from QML or Qt fails the test, but for the font engine's
        // note that a font has no shaping tables for a script the monkey typed.
        QTest::failOnWarning(QRegularExpression("^(?![\\s\\S]*OpenType support missing for )"));
        qint64 left = options.windowEvents;
        const QList<std::uint32_t> windowSeeds = seeds(options.windowEvents, kWindowCaseEvents);
        for (std::uint32_t seed : windowSeeds) {
            const qint64 n = std::min(left, kWindowCaseEvents);
            left -= n;
            const QString broken = playWindow(seed, options.seed ? kWindowCaseEvents : n);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
        }
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi, true);
    if (const QByteArray n = qgetenv("TAMBLIK_MONKEY_EVENTS"); !n.isEmpty())
        options.events = n.toLongLong();
    if (const QByteArray n = qgetenv("TAMBLIK_MONKEY_WINDOW_EVENTS"); !n.isEmpty())
        options.windowEvents = n.toLongLong();

    // Our own options first; the rest is QTest's.
    QStringList args = QGuiApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size();) {
        const QString name = args.at(i);
        bool ok = true;
        if (name == "--seed")
            options.seed = args.at(i + 1).toUInt(&ok);
        else if (name == "--events")
            options.events = args.at(i + 1).toLongLong(&ok);
        else if (name == "--window-events")
            options.windowEvents = args.at(i + 1).toLongLong(&ok);
        else {
            ++i;
            continue;
        }
        if (!ok) {
            qCritical("%s needs a number", qPrintable(name));
            return 2;
        }
        args.remove(i, 2);
    }
    TestMonkey test;
    return QTest::qExec(&test, args);
}

#include "tst_monkey.moc"
