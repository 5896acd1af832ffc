// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>

#include <cstdint>

class QInputEvent;
class QKeyEvent;
class QWindow;
class TfrmMain;

// How the display repeats a held key, and so which events are repeats.
enum class TRepeatForm : std::uint8_t
{
    // The platform marks its repeats (Qt's Wayland client repeats keys itself,
    // as a marked release and press).
    Marked,
    // An X server without detectable repeats: a release and a press with one
    // timestamp, which Qt marks only when both had reached it.
    Pairs,
    // An X server with detectable repeats: presses alone, the key down still.
    // Qt still marks a release and a press with one stamp, and here they are
    // a double letter sent within one millisecond (a typing tool on a busy
    // machine, or a compositor passing them on together).
    PressesAlone,
};

// Every key press acts once, on the screen it was made on. Between the
// display and the window's items, it lets no automatic repeat through, and no
// press, click or wheel turn made, by the event's own timestamp, before the
// screen the player can act on last changed.
class TInputGuard : public QObject
{
    Q_OBJECT
public:
    TInputGuard(QWindow *window, TfrmMain &form, TRepeatForm repeats);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(const QKeyEvent *key);
    bool keyRelease(const QKeyEvent *key);
    bool madeBeforeTheScreen(const QInputEvent *event) const;
    bool markedAsRepeat(const QKeyEvent *key) const;

    TfrmMain &m_form;
    TRepeatForm m_repeats;
    // The keys down, each with whether its press was let through.
    QHash<quint64, bool> m_down;
    // Each key's last release: its stamp, and whether its press was let through.
    struct TRelease
    {
        quint64 stamp;
        bool passed;
    };
    QHash<quint64, TRelease> m_released;
};
