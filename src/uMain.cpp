// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uMain.h"

#include "rules/clock.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr double kEditWidth = 80;
constexpr double kEditHeight = 22;
constexpr float kDialStep = 90;

TEdit *makeEdit(TFocus &focus, double x, double y, QObject *parent)
{
    auto *edit = new TEdit(focus, kEditWidth, kEditHeight, parent);
    edit->setX(x);
    edit->setY(y);
    return edit;
}

TLabel *makeLabel(TFocus &focus, const QString &text, QObject *parent, bool visible = true)
{
    auto *label = new TLabel(focus, parent);
    label->setText(text);
    label->setVisible(visible);
    return label;
}

TButton *makeButton(TFocus &focus, const QString &text, QObject *parent)
{
    auto *button = new TButton(focus, parent);
    button->setText(text);
    return button;
}
} // namespace

// The controls start as the layout has them; FormCreate then sets the first screen.
TfrmMain::TfrmMain(TClock &clock, QObject *parent)
    : QObject(parent), layMain(new TLayout(this)), tcMain(new TTabControl(this)),
      tiMenu(new TTabItem(QStringLiteral("Menu"), this)),
      adDifficulty(new TArcDial(focus, kDialStep, this)),
      lbDifficulty(makeLabel(focus, QStringLiteral("lbDifficulty"), this)),
      geDiff1(new TGlowEffect(true, this)), geDiff2(new TGlowEffect(false, this)),
      geDiff3(new TGlowEffect(false, this)), geDiff4(new TGlowEffect(false, this)),
      adLength(new TArcDial(focus, kDialStep, this)),
      lbLength(makeLabel(focus, QStringLiteral("lbLength"), this)),
      geLength1(new TGlowEffect(true, this)), geLength2(new TGlowEffect(false, this)),
      geLength3(new TGlowEffect(false, this)), geLength4(new TGlowEffect(false, this)),
      btnStart(makeButton(focus, QStringLiteral("START"), this)),
      tiGame(new TTabItem(QStringLiteral("Game"), this)),
      lbTimeText(makeLabel(focus, QStringLiteral("Ennyi idő van hátra:"), this)),
      lbLifeText(makeLabel(focus, QStringLiteral("Ennyit ronthatsz még:"), this)),
      lbLife(makeLabel(focus, QStringLiteral("X"), this)),
      lbTime(makeLabel(focus, QStringLiteral("00:00"), this)),
      lbStatus(makeLabel(focus, QStringLiteral("Ennyi idő van hátra:"), this, false)),
      edRed(makeEdit(focus, 136, 128, this)), edGreen(makeEdit(focus, 280, 128, this)),
      edBlue(makeEdit(focus, 424, 128, this)),
      lbRed(makeLabel(focus, QStringLiteral("123456789"), this)),
      lbGreen(makeLabel(focus, QStringLiteral("123456789"), this)),
      lbBlue(makeLabel(focus, QStringLiteral("123456789"), this)),
      btnEnd(makeButton(focus, QStringLiteral("VÉGE"), this)), memDebug(new TMemo(focus, this)),
      tmrTime(new TTimer(clock, false, 1000, this)), tmrRed(new TTimer(clock, false, 0, this)),
      tmrGreen(new TTimer(clock, false, 0, this)), tmrBlue(new TTimer(clock, false, 0, this)),
      m_clock(clock), m_turnEnd(new TTimer(clock, false, 0, this))
{
    layMain->setHost(this);
    tcMain->setActiveTab(tiGame); // the layout was saved on the game screen
    memDebug->setVisible(false);

    // Each control lies on one screen; only the shown screen's controls take
    // the keyboard or a click, so a hidden button can never act on a game.
    for (TControl *control : std::initializer_list<TControl *>{adDifficulty, lbDifficulty, adLength,
                                                               lbLength, btnStart})
        control->setScreen(tcMain, tiMenu);
    for (TControl *control : std::initializer_list<TControl *>{
             lbTimeText, lbLifeText, lbLife, lbTime, lbStatus, edRed, edGreen, edBlue, lbRed,
             lbGreen, lbBlue, btnEnd, memDebug})
        control->setScreen(tcMain, tiGame);
    connect(tcMain, &TTabControl::activeTabChanged, this, [this] {
        if (TControl *old = focus.focused(); old && !old->reachable()) old->KillFocus();
    });

    connect(adDifficulty, &TArcDial::changed, this, &TfrmMain::adDifficultyChange);
    connect(adLength, &TArcDial::changed, this, &TfrmMain::adLengthChange);
    connect(btnStart, &TButton::clicked, this, &TfrmMain::btnStartClick);
    connect(btnEnd, &TButton::clicked, this, &TfrmMain::btnStartClick);
    for (TEdit *edit : {edRed, edGreen, edBlue}) {
        connect(edit, &TEdit::clicked, this, &TfrmMain::edRedClick);
        connect(edit, &TEdit::entered, this, &TfrmMain::edRedEnter);
        connect(edit, &TEdit::exited, this, &TfrmMain::edRedExit);
    }
    connect(tmrTime, &TTimer::timeout, this, &TfrmMain::tmrTimeTimer);
    for (TTimer *timer : {tmrRed, tmrGreen, tmrBlue})
        connect(timer, &TTimer::timeout, this, &TfrmMain::tmrRedTimer);

    connect(m_turnEnd, &TTimer::timeout, this, &TfrmMain::turnEnded);
}

TfrmMain::~TfrmMain()
{
    // Closing the window in the middle of a flip still frees its 3D objects.
    m_turnEnd->disconnect(this);
    m_turnEnd->setEnabled(false);
    m_turn.then = nullptr;
    if (FViewport || FContainer) FreeContainer();
}

TLabel *TfrmMain::TargetLabel(const QObject *Edit) const
{
    if (Edit == edRed) return lbRed;
    if (Edit == edGreen) return lbGreen;
    if (Edit == edBlue) return lbBlue;
    return nullptr;
}

// Focus guard: the keyboard reaches a word box only through a click on it.
void TfrmMain::edRedClick(QObject *Sender)
{
    auto *edit = qobject_cast<TEdit *>(Sender);
    if (!edit) return;
    edit->setTag(Armed);
    edit->SetFocus();
}

void TfrmMain::edRedEnter(QObject *Sender)
{
    auto *edit = qobject_cast<TEdit *>(Sender);
    if (edit && edit->tag() != Armed) btnEnd->SetFocus();
}

void TfrmMain::edRedExit(QObject *Sender)
{
    if (auto *edit = qobject_cast<TEdit *>(Sender)) edit->setTag(NotArmed);
}

void TfrmMain::btnStartClick(QObject *Sender)
{
    // One flip at a time: a press while the content turns does nothing.
    if (FViewport) return;
    const bool IsStart = Sender == btnStart;

    CreateContainer();
    if (!IsStart) StopTimers();
    const qint64 Pressed = m_clock.now();
    turnContainer(Pressed, 270, 1500, QEasingCurve::InOutQuad, [this, IsStart, Pressed] {
        if (IsStart) {
            tcMain->setActiveTab(tiGame);
            btnEnd->SetFocus();
            ResetGameScreen();
        } else {
            tcMain->setActiveTab(tiMenu);
            btnStart->SetFocus();
        }
        // The last quarter begins when the first was due to end, not when its
        // end was served, so a late tick does not push the game's start back.
        turnContainer(Pressed + 1500, 360, 500, QEasingCurve::InOutBack, [this, IsStart] {
            if (IsStart) StartGame();
            FreeContainer();
        });
    });
}

void TfrmMain::turnContainer(qint64 start, double angle, int durationMs, QEasingCurve::Type easing,
                             std::function<void()> then)
{
    m_turn = TTurn{.start = start,
                   .durationMs = durationMs,
                   .from = FContainer->rotationAngleX(),
                   .to = angle,
                   .easing = QEasingCurve(easing),
                   .then = std::move(then)};
    // The quarter ends on a timer of its own, not on a frame: frames only show it.
    const qint64 left = start + durationMs - m_clock.now();
    m_turnEnd->setEnabled(false);
    m_turnEnd->setInterval(int(std::max<qint64>(1, left)));
    m_turnEnd->setEnabled(true);
}

void TfrmMain::turnEnded()
{
    m_turnEnd->setEnabled(false);
    FContainer->setRotationAngleX(m_turn.to);
    // The continuation may start the next quarter, which sets a new one.
    auto then = std::move(m_turn.then);
    m_turn.then = nullptr;
    if (then) then();
}

void TfrmMain::FlipFrame()
{
    if (!FContainer || !m_turn.then) return;
    const qint64 t = std::clamp<qint64>(m_clock.now() - m_turn.start, 0, m_turn.durationMs);
    const double progress = m_turn.easing.valueForProgress(double(t) / m_turn.durationMs);
    FContainer->setRotationAngleX(m_turn.from + (m_turn.to - m_turn.from) * progress);
}

void TfrmMain::CreateContainer()
{
    // What the player presses while the content turns is meant for the screen
    // going away or not yet seen: none of it reaches the new one.
    focus.setBusy(true);
    m_screenSince = m_clock.now();
    FViewport = new TViewport3D(this);
    FViewport->setColor(0);
    emit viewportChanged();
    FContainer = new TLayer3D(this);
    FContainer->setProjection(TLayer3D::Projection::Screen);
    emit containerChanged();
    layMain->setHost(FContainer);
}

void TfrmMain::FreeContainer()
{
    layMain->setHost(this);
    if (FContainer) {
        TLayer3D *layer = FContainer;
        FContainer = nullptr;
        emit containerChanged();
        delete layer;
    }
    if (FViewport) {
        TViewport3D *viewport = FViewport;
        FViewport = nullptr;
        emit viewportChanged();
        delete viewport;
    }
    focus.setBusy(false);
    m_screenSince = m_clock.now();
}
