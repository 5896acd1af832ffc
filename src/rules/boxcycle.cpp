// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// Box cycle and lives: each word box waits, fades in, stays, fades out, has
// its word checked and moves on; mismatches cost lives.
#include "uMain.h"

void TfrmMain::tmrRedTimer(QObject *Sender)
{
    if (Sender == tmrRed)
        UpdateEdit(edRed, FRedLogic, false);
    else if (Sender == tmrGreen)
        UpdateEdit(edGreen, FGreenLogic, false);
    else if (Sender == tmrBlue)
        UpdateEdit(edBlue, FBlueLogic, false);
}

void TfrmMain::UpdateEdit(TEdit *Edit, TEditLogic Logic, bool Start)
{
    TTimer *timer = Logic.Timer;
    if (!timer) return;

    if (Start) {
        Edit->setOpacity(0);
        Edit->setRotationAngle(0);
        timer->setEnabled(false);
        timer->setInterval(Logic.DelayTime);
        PlaceEdit(Edit, true);
        timer->setTag(Waiting);
        return;
    }

    // The phase is set before the interval in every step.
    switch (timer->tag()) {
    case Waiting:
        timer->setTag(FadingIn);
        timer->setInterval(Logic.FadeInTime);
        break;
    case FadingIn:
        if (Edit->opacity() >= 1) {
            Edit->setOpacity(1);
            timer->setTag(Shown);
            timer->setInterval(Logic.VisibleTime);
        } else {
            Edit->setOpacity(static_cast<double>(Edit->opacity()) + Logic.FadeInStep);
        }
        break;
    case Shown:
        timer->setTag(FadingOut);
        timer->setInterval(Logic.FadeOutTime);
        break;
    case FadingOut:
        if (Edit->opacity() > 0) {
            Edit->setOpacity(static_cast<double>(Edit->opacity()) - Logic.FadeOutStep);
            break;
        }
        Edit->setOpacity(0);
        timer->setEnabled(false);
        CheckWord(Edit);
        // With no lives left the box stays out for the rest of the game.
        if (FLife <= 0) break;
        Edit->setText(QString());
        PlaceEdit(Edit, false);
        timer->setEnabled(true);
        timer->setTag(FadingIn);
        timer->setInterval(Logic.FadeInTime);
        break;
    default:
        break;
    }
}

void TfrmMain::CheckWord(TEdit *Edit)
{
    if (TLabel *target = TargetLabel(Edit)) {
        if (Edit->text() != target->text()) {
            if (FLife <= 0)
                EndGame(false);
            else
                --FLife;
        }
        Edit->setTag(Judged);
    }
    ShowLife();
}

void TfrmMain::ShowLife()
{
    lbLife->setText(QString::number(FLife));
}

void TfrmMain::EndGame(bool Success)
{
    for (TTimer *timer : {tmrTime, tmrRed, tmrGreen, tmrBlue})
        timer->setEnabled(false);
    lbStatus->setText(Success ? QStringLiteral("Sikerült! :)")
                              : QStringLiteral("Nem sikerült! :("));
    lbStatus->setVisible(true);
    for (TLabel *label : {lbLifeText, lbTimeText, lbLife, lbTime})
        label->setVisible(false);
}
