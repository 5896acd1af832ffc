// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input.h"

#include "clock.h"
#include "uMain.h"

#include <QKeyEvent>
#include <QWindow>

namespace {
// A key by its place on the keyboard where the platform tells it, so that a
// modifier let go meanwhile does not make it another key.
quint64 keyId(const QKeyEvent *key)
{
    return key->nativeScanCode() != 0 ? (quint64(1) << 32) | key->nativeScanCode()
                                      : quint64(uint(key->key()));
}
} // namespace

TInputGuard::TInputGuard(QWindow *window, TfrmMain &form, TRepeatForm repeats)
    : QObject(window), m_form(form), m_repeats(repeats)
{
    window->installEventFilter(this);
}

bool TInputGuard::madeBeforeTheScreen(const QInputEvent *event) const
{
    const std::optional<qint64> made = m_form.clock().madeAt(event->timestamp());
    return made && *made < m_form.screenSince();
}

bool TInputGuard::markedAsRepeat(const QKeyEvent *key) const
{
    // Where repeats come as presses alone, Qt's mark is only its guess from
    // one stamp on a release and a press, and wrong: the key being down decides.
    return key->isAutoRepeat() && m_repeats != TRepeatForm::PressesAlone;
}

bool TInputGuard::keyPress(const QKeyEvent *key)
{
    // Holding a key is never needed here, and a word is compared exactly.
    if (markedAsRepeat(key)) return true;
    const quint64 id = keyId(key);
    // Without a release between, it is a repeat.
    if (m_down.contains(id)) return true;
    // An X server's repeat as a release and a press with one stamp, which Qt
    // could not mark because the press had not reached it yet. (Stamps that
    // follow no clock, as a test's, are not read.)
    const std::optional<qint64> made = m_form.clock().madeAt(key->timestamp());
    if (const auto last = m_released.constFind(id); m_repeats == TRepeatForm::Pairs && made &&
                                                    last != m_released.cend() &&
                                                    last->stamp == key->timestamp()) {
        m_down.insert(id, last->passed);
        return true;
    }
    const bool late = made && *made < m_form.screenSince();
    m_down.insert(id, !late);
    return late;
}

bool TInputGuard::keyRelease(const QKeyEvent *key)
{
    if (markedAsRepeat(key)) return true;
    const quint64 id = keyId(key);
    const auto down = m_down.constFind(id);
    // A key pressed before the window had the keyboard: its release acts on nothing.
    if (down == m_down.cend()) return false;
    const bool passed = *down;
    m_down.erase(down);
    m_released.insert(id, {key->timestamp(), passed});
    // The release of a press held back is held back too.
    return !passed;
}

bool TInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<const QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return keyRelease(static_cast<const QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return madeBeforeTheScreen(static_cast<const QInputEvent *>(event));
    case QEvent::FocusOut:
        // The keys let go elsewhere are not told here.
        m_down.clear();
        m_released.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
