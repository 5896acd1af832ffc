// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>

class QInputEvent;
class QKeyEvent;
class QWindow;
class TfrmMain;

// Every key press acts once, on the screen it was made on. Between the
// display and the window's items, it lets no automatic repeat through (marked
// as one by Qt, a press of a key already down, or, from an X server that sends
// repeats that way, a release and a press with one timestamp), and no press,
// click or wheel turn made, by the event's own timestamp, before the screen the
// player can act on last changed.
class TInputGuard : public QObject
{
    Q_OBJECT
public:
    // pairsAreRepeats: a key's release and press with one stamp are a repeat.
    TInputGuard(QWindow *window, TfrmMain &form, bool pairsAreRepeats);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(const QKeyEvent *key);
    bool keyRelease(const QKeyEvent *key);
    bool madeBeforeTheScreen(const QInputEvent *event) const;

    TfrmMain &m_form;
    bool m_pairsAreRepeats;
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
