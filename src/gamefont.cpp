// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefont.h"

#include <QFont>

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
