// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include "clock.h"

#include <algorithm>
#include <cmath>

// A control that was never placed on a screen has no tab control, so reachable() treats it as
// always shown.
TControl::TControl(TFocus &focus, QObject *parent) : QObject(parent), m_focus(focus) {}

void TControl::setVisible(bool v)
{
    if (v == m_visible) return;
    m_visible = v;
    emit visibleChanged();
}

bool TControl::focused() const
{
    return m_focus.focused() == this;
}

void TControl::setScreen(const TTabControl *tabs, const TTabItem *screen)
{
    m_tabs = tabs;
    m_screen = screen;
}

bool TControl::reachable() const
{
    return !m_tabs || m_tabs->activeTab() == m_screen;
}

void TControl::SetFocus()
{
    // An unreachable control leaves the focus where it was, and no enter or exit signals are sent.
    if (reachable()) m_focus.setFocused(this);
}

void TControl::Click()
{
    // A press made before the window last became busy, or while it was,
    // belongs to a screen the player no longer saw when letting go.
    const bool stale = m_press == PressState::Dropped ||
                       (m_press == PressState::Taken && m_pressBusyCount != m_focus.busyCount());
    // The press state is cleared before the click is emitted, so a handler cannot reuse it. A
    // Click with no Press before it finds None, which is not stale, so it is taken whenever the
    // control is live.
    m_press = PressState::None;
    if (reachable() && !stale && !m_focus.busy()) emit clicked(this);
}

bool TControl::Press()
{
    const bool taken = reachable() && !m_focus.busy();
    m_press = taken ? PressState::Taken : PressState::Dropped;
    // The busy count is recorded even for a dropped press. Each later busy time that begins raises
    // the count, and Click and pressHeld detect that by the mismatch.
    m_pressBusyCount = m_focus.busyCount();
    return taken;
}

bool TControl::live() const
{
    return reachable() && !m_focus.busy();
}

bool TControl::pressHeld() const
{
    // Example: a press is taken at busy count 3, then a busy time begins (count 4) and ends. The
    // counts no longer match, so a drag stops following the pointer and the release's click is
    // dropped.
    return m_press == PressState::Taken && m_pressBusyCount == m_focus.busyCount() &&
           !m_focus.busy();
}

void TControl::KillFocus()
{
    // This only clears the focus while this control holds it. A late report from a control that
    // has already lost the focus leaves the new holder alone.
    if (focused()) m_focus.setFocused(nullptr);
}

void TFocus::setFocused(TControl *control)
{
    if (control == m_focused) return;
    TControl *old = m_focused;
    // The focus is reassigned before any signal, so the old control's focused() already reads
    // false when its exited handler runs.
    m_focused = control;
    if (old) {
        emit old->focusedChanged();
        emit old->exited(old);
    }
    // OnEnter may send the focus on at once; the nested call does its own
    // exit and enter, so only announce this control while it still has it.
    if (control && m_focused == control) {
        emit control->focusedChanged();
        emit control->entered(control);
    }
}

void TFocus::setBusy(bool v)
{
    if (v == m_busy) return;
    m_busy = v;
    // The count rises only when a busy time begins, so presses made before it and during it end up
    // with an older count.
    if (v) ++m_busyCount;
}

void TLabel::setText(const QString &v)
{
    if (v == m_text) return;
    m_text = v;
    emit textChanged();
}

TEdit::TEdit(TFocus &focus, double width, double height, QObject *parent)
    : TLabel(focus, parent), m_width(width), m_height(height)
{}

void TEdit::setText(const QString &v)
{
    if (v.size() <= MaxLength) {
        TLabel::setText(v);
        return;
    }
    // Cut between characters, not inside a surrogate pair.
    qsizetype keep = MaxLength;
    // Example: in a 70-unit text whose unit at index 63 is a high surrogate, 63 units are kept
    // rather than 64, so the pair is not split.
    if (v.at(keep - 1).isHighSurrogate()) --keep;
    TLabel::setText(v.left(keep));
}

void TEdit::setOpacity(double v)
{
    // The clamp and the float conversion come before the comparison, so doubles that differ only
    // beyond float precision emit no change.
    const float stored = static_cast<float>(std::clamp(v, 0.0, 1.0));
    if (stored == m_opacity) return;
    m_opacity = stored;
    emit opacityChanged();
}

void TEdit::setX(double v)
{
    if (v == m_x) return;
    m_x = v;
    emit xChanged();
}

void TEdit::setY(double v)
{
    if (v == m_y) return;
    m_y = v;
    emit yChanged();
}

void TEdit::setRotationAngle(double v)
{
    if (v == m_rotationAngle) return;
    m_rotationAngle = v;
    emit rotationAngleChanged();
}

void TEdit::setTag(int v)
{
    if (v == m_tag) return;
    m_tag = v;
    emit tagChanged();
}

TArcDial::TArcDial(TFocus &focus, float frequency, QObject *parent)
    : TControl(focus, parent), m_frequency(frequency)
{}

void TArcDial::setValue(float v)
{
    if (!std::isfinite(v)) return;
    // The value snaps before the clamp. With frequency 15, a value of 97 gives round(6.47) = 6, so
    // 90. A frequency of zero or below leaves the value as it is.
    if (m_frequency > 0) v = std::round(v / m_frequency) * m_frequency;
    v = std::clamp(v, -180.0f, 180.0f);
    if (v == m_value) return;
    m_value = v;
    emit valueChanged();
    emit changed(this);
}

void TArcDial::setFrequency(float v)
{
    if (v == m_frequency) return;
    m_frequency = v;
    emit frequencyChanged();
}

void TArcDial::drag(float angle)
{
    if (live() && pressHeld()) setValue(angle);
}

void TArcDial::turn(int steps)
{
    if (!live()) return;
    // With frequency 30 at 170, one step gives 200, which wraps to -160. With frequency 0, the
    // value does not move.
    float v = m_value + static_cast<float>(steps) * m_frequency;
    // -180 and 180 are one position: going past an end comes round the other side.
    v = std::fmod(v, 360.0f);
    if (v > 180.0f) v -= 360.0f;
    if (v < -180.0f) v += 360.0f;
    setValue(v);
}

int TArcDial::settings() const
{
    // With frequency 30 there are 12 settings. A frequency above 720 would round to 0 settings, so
    // the result is kept at 1.
    return m_frequency > 0 ? std::max(1, int(std::lround(360.0f / m_frequency))) : 0;
}

int TArcDial::setting() const
{
    const int n = settings();
    if (n == 0) return 0;
    // Clockwise means negative values. With frequency 30, a value of -30 gives i = 1, so setting
    // 2. The values 180 and -180 both land on setting 7.
    const int i = int(std::lround(-m_value / m_frequency)) % n;
    return (i + n) % n + 1;
}

void TArcDial::step(int count)
{
    const int n = settings();
    if (!live() || n == 0) return;
    // In long arithmetic, so that no count of settings overflows.
    const long target = std::clamp(long(setting()) + count, 1L, long(n));
    float v = -float(target - 1) * m_frequency;
    if (v < -180.0f) v += 360.0f;
    setValue(v);
}

void TGlowEffect::setEnabled(bool v)
{
    if (v == m_enabled) return;
    m_enabled = v;
    emit enabledChanged();
}

void TTabControl::setActiveTab(TTabItem *v)
{
    if (v == m_activeTab) return;
    m_activeTab = v;
    emit activeTabChanged();
}

void TTabControl::setTabPosition(TabPosition v)
{
    if (v == m_tabPosition) return;
    m_tabPosition = v;
    emit tabPositionChanged();
}

TTimer::TTimer(TClock &clock, bool enabled, int interval, QObject *parent)
    : QObject(parent), m_clock(clock), m_enabled(enabled), m_interval(interval)
{
    // A timer built enabled with a positive interval goes on the schedule at once.
    restart();
}

TTimer::~TTimer()
{
    // Removing the timer here means the schedule keeps no pointer to a destroyed timer.
    m_clock.forget(this);
}

void TTimer::setEnabled(bool v)
{
    if (v == m_enabled) return;
    m_enabled = v;
    restart();
    emit enabledChanged();
}

void TTimer::setInterval(int v)
{
    if (v == m_interval) return;
    m_interval = v;
    restart();
    emit intervalChanged();
}

void TTimer::setTag(int v)
{
    if (v == m_tag) return;
    m_tag = v;
    emit tagChanged();
}

void TTimer::restart()
{
    // arm replaces any entry the timer already has, so the period restarts from now. A zero or
    // negative interval takes the timer off the schedule.
    if (m_enabled && m_interval > 0)
        m_clock.arm(this, m_interval);
    else
        m_clock.disarm(this);
}

void TLayout::setHost(QObject *v)
{
    if (v == m_host) return;
    m_host = v;
    emit hostChanged();
}

void TViewport3D::setColor(quint32 v)
{
    if (v == m_color) return;
    m_color = v;
    emit colorChanged();
}

void TLayer3D::setRotationAngleX(double v)
{
    if (v == m_rotationAngleX) return;
    m_rotationAngleX = v;
    emit rotationAngleXChanged();
}

void TLayer3D::setProjection(Projection v)
{
    if (v == m_projection) return;
    m_projection = v;
    emit projectionChanged();
}
