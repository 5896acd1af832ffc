// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefont.h"

#include <QFont>
#include <QFontDatabase>

QStringList GameFontFallbacks()
{
    return {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
            QStringLiteral("sans-serif")};
}

void InstallGameFontFallbacks()
{
    const QString family = QStringLiteral("Comic Sans MS");
    // Each window loads it again: replace, so the list does not grow.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, GameFontFallbacks());
}

// Walks Comic Sans MS and then each fallback in order, returning the first that the font database
// lists, compared case-insensitively; with only DejaVu Sans installed, for example, it returns
// DejaVu Sans.
QString GameFontFamily()
{
    QStringList wanted = GameFontFallbacks();
    wanted.prepend(QStringLiteral("Comic Sans MS"));
    const QStringList installed = QFontDatabase::families();
    for (const QString &name : std::as_const(wanted))
        if (installed.contains(name, Qt::CaseInsensitive)) return name;
    // Nothing matched, so this is the first entry, which the prepend made Comic Sans MS, leaving
    // the substitutions installed for that family to choose the face.
    return wanted.constFirst();
}
