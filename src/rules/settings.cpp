// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// Game state and difficulty: the window's start, the two setting dials and
// the difficulty profiles.
#include "random.h"
#include "uMain.h"

#include <array>

namespace {
struct DialRow
{
    float value;
    int setting;
    const char16_t *text;
};

// Tested in this order by exact equality; -180 and 180 are one position.
constexpr std::array<DialRow, 5> kDifficultyRows{{
    {0.0f, 1, u"Könnyű"},
    {-90.0f, 2, u"Normál"},
    {180.0f, 3, u"Kicsit nehéz"},
    {-180.0f, 3, u"Kicsit nehéz"},
    {90.0f, 4, u"Nagyon nehéz"},
}};

constexpr std::array<DialRow, 5> kLengthRows{{
    {0.0f, 1, u"1 perc"},
    {-90.0f, 2, u"2 perc"},
    {180.0f, 3, u"3 perc"},
    {-180.0f, 3, u"3 perc"},
    {90.0f, 4, u"4 perc"},
}};

// Applies the first row matching the dial; a value matching no row changes nothing.
void applyDial(const TArcDial &dial, const std::array<DialRow, 5> &rows, TLabel &label,
               const std::array<TGlowEffect *, 4> &glows, int &setting)
{
    const float value = dial.value();
    for (const DialRow &row : rows) {
        if (value != row.value) continue;
        label.setText(QString::fromUtf16(row.text));
        for (int i = 0; i < 4; ++i)
            glows[static_cast<std::size_t>(i)]->setEnabled(i + 1 == row.setting);
        setting = row.setting;
        return;
    }
}

struct Profile
{
    int visibleTime;
    std::array<int, 3> delayTime; // red, green, blue
    int rotationMin;
    int rotationMax;
    int wordLength;
};

// A delay of 0 would never fire, so the red box waits 1 ms.
constexpr std::array<Profile, 4> kProfiles{{
    {10000, {1, 3000, 6000}, -45, 45, 4},
    {8000, {1, 3000, 6000}, 0, 90, 5},
    {6000, {1, 2000, 4000}, 90, 180, 6},
    {4000, {1, 1000, 2000}, 180, 270, 7},
}};

constexpr int kFadeTime = 100;
constexpr double kFadeStep = 0.2;
} // namespace

void TfrmMain::FormCreate(QObject * /*Sender*/)
{
    Randomize();
    FWordLength = 3;
    FDifficulty = 1;
    FGameLength = 1;
    FLife = 5;
    FRedLogic.Timer = tmrRed;
    FGreenLogic.Timer = tmrGreen;
    FBlueLogic.Timer = tmrBlue;
    tcMain->setActiveTab(tiMenu);
    tcMain->setTabPosition(TTabControl::TabPosition::None);
    adDifficultyChange(this);
    adLengthChange(this);
}

void TfrmMain::adDifficultyChange(QObject * /*Sender*/)
{
    applyDial(*adDifficulty, kDifficultyRows, *lbDifficulty, {geDiff1, geDiff2, geDiff3, geDiff4},
              FDifficulty);
}

void TfrmMain::adLengthChange(QObject * /*Sender*/)
{
    applyDial(*adLength, kLengthRows, *lbLength, {geLength1, geLength2, geLength3, geLength4},
              FGameLength);
}

void TfrmMain::InitEditLogic(TEditLogic &Logic, int DelayTime, int FadeInTime, double FadeInStep,
                             int FadeOutTime, double FadeOutStep, int VisibleTime)
{
    Logic.DelayTime = DelayTime;
    Logic.FadeInTime = FadeInTime;
    Logic.FadeInStep = FadeInStep;
    Logic.FadeOutTime = FadeOutTime;
    Logic.FadeOutStep = FadeOutStep;
    Logic.VisibleTime = VisibleTime;
}

void TfrmMain::ApplyDifficulty()
{
    if (FDifficulty < 1 || FDifficulty > 4) return;
    const Profile &p = kProfiles[static_cast<std::size_t>(FDifficulty - 1)];
    TEditLogic *logics[] = {&FRedLogic, &FGreenLogic, &FBlueLogic};
    for (std::size_t i = 0; i < 3; ++i)
        InitEditLogic(*logics[i], p.delayTime[i], kFadeTime, kFadeStep, kFadeTime, kFadeStep,
                      p.visibleTime);
    FRotationDeltaMin = p.rotationMin;
    FRotationDeltaMax = p.rotationMax;
    FWordLength = p.wordLength;
}
