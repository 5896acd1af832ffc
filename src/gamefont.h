// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The families the game's "Comic Sans MS" stands for, in the order tried:
// Comic Neue, then plain sans-serif faces, ending in the desktop's own.
QStringList GameFontFallbacks();

// Has "Comic Sans MS" fall back on GameFontFallbacks(). Without Comic Neue,
// fontconfig would take the family for a cursive one and pick a calligraphic
// script, in which the words are hard to read.
void InstallGameFontFallbacks();

// The family the layout asks for as the game's font: "Comic Sans MS" or the
// first of its fallbacks that the machine has. Named so, it is found at once;
// a family the machine lacks costs the start a search of fontconfig's own
// fallbacks for every size before the substitutes are tried. With none of
// them installed it is "Comic Sans MS", and the substitutes do the rest.
QString GameFontFamily();

class TGameFont : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GameFont)
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    explicit TGameFont(QObject *parent = nullptr) : QObject(parent) {}
    QString family() const { return m_family; }

private:
    QString m_family = GameFontFamily();
};
