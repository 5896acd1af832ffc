// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rules/controls.h"
#include "rules/datetime.h"
#include "rules/records.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class TClock;

// The main window: it owns every control and all game state, and its methods
// are the game rules and the window's event handlers. The QML layout binds to
// the controls; nothing here knows about the view.
class TfrmMain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the one main window")

    Q_PROPERTY(TLayout *layMain MEMBER layMain CONSTANT)
    Q_PROPERTY(TTabControl *tcMain MEMBER tcMain CONSTANT)
    Q_PROPERTY(TTabItem *tiMenu MEMBER tiMenu CONSTANT)
    Q_PROPERTY(TTabItem *tiGame MEMBER tiGame CONSTANT)
    Q_PROPERTY(TArcDial *adDifficulty MEMBER adDifficulty CONSTANT)
    Q_PROPERTY(TLabel *lbDifficulty MEMBER lbDifficulty CONSTANT)
    Q_PROPERTY(TGlowEffect *geDiff1 MEMBER geDiff1 CONSTANT)
    Q_PROPERTY(TGlowEffect *geDiff2 MEMBER geDiff2 CONSTANT)
    Q_PROPERTY(TGlowEffect *geDiff3 MEMBER geDiff3 CONSTANT)
    Q_PROPERTY(TGlowEffect *geDiff4 MEMBER geDiff4 CONSTANT)
    Q_PROPERTY(TArcDial *adLength MEMBER adLength CONSTANT)
    Q_PROPERTY(TLabel *lbLength MEMBER lbLength CONSTANT)
    Q_PROPERTY(TGlowEffect *geLength1 MEMBER geLength1 CONSTANT)
    Q_PROPERTY(TGlowEffect *geLength2 MEMBER geLength2 CONSTANT)
    Q_PROPERTY(TGlowEffect *geLength3 MEMBER geLength3 CONSTANT)
    Q_PROPERTY(TGlowEffect *geLength4 MEMBER geLength4 CONSTANT)
    Q_PROPERTY(TButton *btnStart MEMBER btnStart CONSTANT)
    Q_PROPERTY(TLabel *lbTimeText MEMBER lbTimeText CONSTANT)
    Q_PROPERTY(TLabel *lbLifeText MEMBER lbLifeText CONSTANT)
    Q_PROPERTY(TLabel *lbLife MEMBER lbLife CONSTANT)
    Q_PROPERTY(TLabel *lbTime MEMBER lbTime CONSTANT)
    Q_PROPERTY(TLabel *lbStatus MEMBER lbStatus CONSTANT)
    Q_PROPERTY(TEdit *edRed MEMBER edRed CONSTANT)
    Q_PROPERTY(TEdit *edGreen MEMBER edGreen CONSTANT)
    Q_PROPERTY(TEdit *edBlue MEMBER edBlue CONSTANT)
    Q_PROPERTY(TLabel *lbRed MEMBER lbRed CONSTANT)
    Q_PROPERTY(TLabel *lbGreen MEMBER lbGreen CONSTANT)
    Q_PROPERTY(TLabel *lbBlue MEMBER lbBlue CONSTANT)
    Q_PROPERTY(TButton *btnEnd MEMBER btnEnd CONSTANT)
    Q_PROPERTY(TMemo *memDebug MEMBER memDebug CONSTANT)
    Q_PROPERTY(TViewport3D *viewport READ viewport NOTIFY viewportChanged)
    Q_PROPERTY(TLayer3D *container READ container NOTIFY containerChanged)

public:
    explicit TfrmMain(TClock &clock, QObject *parent = nullptr);
    ~TfrmMain() override;

    // Game state, in the order the rules introduce it.
    int FDifficulty = 0;
    int FGameLength = 0;
    int FLife = 0;
    TDateTime FStartTime = 0;
    int FWordLength = 0;
    TGameMatrix FGameMatrix;
    TEditLogic FRedLogic;
    TEditLogic FGreenLogic;
    TEditLogic FBlueLogic;
    int FRotationDeltaMin = 0;
    int FRotationDeltaMax = 0;
    TViewport3D *FViewport = nullptr;
    TLayer3D *FContainer = nullptr;

    // Controls, in layout order.
    TFocus focus;
    TLayout *const layMain;
    TTabControl *const tcMain;
    TTabItem *const tiMenu;
    TArcDial *const adDifficulty;
    TLabel *const lbDifficulty;
    TGlowEffect *const geDiff1;
    TGlowEffect *const geDiff2;
    TGlowEffect *const geDiff3;
    TGlowEffect *const geDiff4;
    TArcDial *const adLength;
    TLabel *const lbLength;
    TGlowEffect *const geLength1;
    TGlowEffect *const geLength2;
    TGlowEffect *const geLength3;
    TGlowEffect *const geLength4;
    TButton *const btnStart;
    TTabItem *const tiGame;
    TLabel *const lbTimeText;
    TLabel *const lbLifeText;
    TLabel *const lbLife;
    TLabel *const lbTime;
    TLabel *const lbStatus;
    TEdit *const edRed;
    TEdit *const edGreen;
    TEdit *const edBlue;
    TLabel *const lbRed;
    TLabel *const lbGreen;
    TLabel *const lbBlue;
    TButton *const btnEnd;
    TMemo *const memDebug;
    TTimer *const tmrTime;
    TTimer *const tmrRed;
    TTimer *const tmrGreen;
    TTimer *const tmrBlue;

    TViewport3D *viewport() const { return FViewport; }
    TLayer3D *container() const { return FContainer; }

    // Game state and difficulty.
    void FormCreate(QObject *Sender);
    void adDifficultyChange(QObject *Sender);
    void adLengthChange(QObject *Sender);
    static void InitEditLogic(TEditLogic &Logic, int DelayTime, int FadeInTime, double FadeInStep,
                              int FadeOutTime, double FadeOutStep, int VisibleTime);
    void ApplyDifficulty();

    // Board and words.
    void ClearMatrix();
    void GetFreeCell(int &Col, int &Row);
    void ChangeCell(TEdit *Edit, int &Col, int &Row);
    void PlaceEdit(TEdit *Edit, bool First);
    void NewWord(TLabel *Label);
    void DebugMatrix();

    // Box cycle and lives.
    void tmrRedTimer(QObject *Sender);
    void UpdateEdit(TEdit *Edit, TEditLogic Logic, bool Start);
    void CheckWord(TEdit *Edit);
    void ShowLife();
    void EndGame(bool Success);

    // Game lifecycle and clock.
    void ResetGameScreen();
    void StartGame();
    void tmrTimeTimer(QObject *Sender);
    void ShowTime();
    void StopTimers();

    // Window handlers: the focus guard of the word boxes and the screen flip.
    void edRedClick(QObject *Sender);
    void edRedEnter(QObject *Sender);
    void edRedExit(QObject *Sender);
    void btnStartClick(QObject *Sender);
    void CreateContainer();
    void FreeContainer();
    // The view calls this at its frame rate while a flip runs: the angle becomes
    // the easing of the time since the running quarter of the turn began.
    void FlipFrame();

    // When the screen the player can act on last changed, on the form's clock:
    // at the start of a turn and at its end. A press made before it belongs to
    // a screen the player no longer sees.
    qint64 screenSince() const { return m_screenSince; }
    TClock &clock() const { return m_clock; }

    // The target label of a word box, or none for anything else.
    TLabel *TargetLabel(const QObject *Edit) const;

signals:
    void viewportChanged();
    void containerChanged();

private:
    // One quarter of the turn, on the clock: it ends at start + durationMs
    // however many frames were drawn meanwhile.
    struct TTurn
    {
        qint64 start = 0;
        int durationMs = 0;
        double from = 0;
        double to = 0;
        QEasingCurve easing;
        std::function<void()> then;
    };

    void turnContainer(qint64 start, double angle, int durationMs, QEasingCurve::Type easing,
                       std::function<void()> then);
    void turnEnded();

    TClock &m_clock;
    TTimer *const m_turnEnd;
    TTurn m_turn;
    qint64 m_screenSince = 0;
};
