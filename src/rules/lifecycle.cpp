// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// Game lifecycle and clock: resetting and starting a game, the countdown and
// leaving a game early.
#include "uMain.h"

// Both the word boxes and their target labels are blanked, and the clock and life read as
// placeholders, so no earlier game shows during the flip.
void TfrmMain::ResetGameScreen()
{
    for (TEdit *edit : {edRed, edGreen, edBlue}) {
        edit->setOpacity(0);
        TargetLabel(edit)->setText(QString());
    }
    lbTime->setText(QStringLiteral("00:00"));
    lbLife->setText(QStringLiteral("?"));
    ClearMatrix();
    lbStatus->setVisible(false);
    for (TLabel *label : {lbLifeText, lbTimeText, lbLife, lbTime})
        label->setVisible(true);
}

void TfrmMain::StartGame()
{
    FLife = 5;
    // ApplyDifficulty must come first, since UpdateEdit takes each box's logic by value.
    ApplyDifficulty();
    // The time left is kept as a clock time on a fixed day: a length of 3 gives 00:03:00.
    FStartTime = EncodeDateTime(2000, 1, 1, 0, FGameLength, 0, 0);
    ShowTime();
    ShowLife();
    UpdateEdit(edRed, FRedLogic, true);
    UpdateEdit(edGreen, FGreenLogic, true);
    UpdateEdit(edBlue, FBlueLogic, true);
    for (TTimer *timer : {tmrTime, tmrRed, tmrGreen, tmrBlue})
        timer->setEnabled(true);
}

void TfrmMain::tmrTimeTimer(QObject * /*Sender*/)
{
    FStartTime = IncMilliSecond(FStartTime, -1000);
    ShowTime();
    // Running the count down to zero minutes at midnight ends the game as a success.
    if (IsMidnight(FStartTime) && MinuteOf(FStartTime) == 0) EndGame(true);
}

void TfrmMain::ShowTime()
{
    lbTime->setText(FormatMinSec(FStartTime));
}

void TfrmMain::StopTimers()
{
    for (TTimer *timer : {tmrTime, tmrRed, tmrGreen, tmrBlue})
        timer->setEnabled(false);
}
