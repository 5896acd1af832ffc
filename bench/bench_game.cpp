// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"
#include "random.h"
#include "uMain.h"

#include <QTest>

// How long the rules take to play whole games in virtual time.
class BenchGame : public QObject
{
    Q_OBJECT

private slots:
    void fourMinuteGameWithAPerfectPlayer()
    {
        QBENCHMARK
        {
            TVirtualClock clock;
            TfrmMain form(clock);
            form.FormCreate(&form);
            RandSeed(1);
            form.adDifficulty->setValue(90);
            form.adLength->setValue(90);
            // START as the player presses it, the turn run by the form.
            form.btnStart->Click();
            while (form.FViewport && clock.step()) {
            }
            while (form.tmrTime->enabled() && clock.step()) {
                for (TEdit *e : {form.edRed, form.edGreen, form.edBlue}) {
                    const QString word = form.TargetLabel(e)->text();
                    if (e->opacity() >= 1.0f && e->text() != word) {
                        e->Click();
                        e->setText(word);
                    }
                }
            }
            QCOMPARE(form.lbStatus->text(), QString("Sikerült! :)"));
        }
    }
};

QTEST_GUILESS_MAIN(BenchGame)
#include "bench_game.moc"
