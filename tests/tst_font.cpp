// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's font: Comic Neue where it is installed, else a plain upright
// sans-serif face, never the script font fontconfig picks for "Comic Sans MS".
// CTest runs it twice: on the machine's fonts, and with Comic Neue hidden
// (TAMBLIK_NO_COMIC_NEUE set, fontconfig told to reject it).

#include "gamefont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

namespace {
QFont gameFont()
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}
} // namespace

class TestFont : public QObject
{
    Q_OBJECT

private slots:
    void gameFontIsReadable()
    {
        const bool hidden = qEnvironmentVariableIsSet("TAMBLIK_NO_COMIC_NEUE");
        const bool installed = QFontDatabase::families().contains(QStringLiteral("Comic Neue"));
        QVERIFY2(!(hidden && installed), "the fontconfig file did not hide Comic Neue");
        // Without the fallbacks, what the name alone gives.
        const QFontInfo bare(gameFont());
        if (!installed) QVERIFY(bare.family() != QStringLiteral("Comic Neue"));

        InstallGameFontFallbacks();
        const QStringList fallbacks = GameFontFallbacks();
        // Qt keeps family names in lower case.
        QStringList lower = fallbacks;
        for (QString &family : lower)
            family = family.toLower();
        QCOMPARE(QFont::substitutes(QStringLiteral("Comic Sans MS")), lower);
        QCOMPARE(fallbacks.constLast(), QStringLiteral("sans-serif"));
        const QFontInfo resolved(gameFont());
        if (installed) {
            QCOMPARE(resolved.family(), QStringLiteral("Comic Neue"));
        } else {
            // The first plain face of the list the machine has, or its own sans-serif.
            QString expected = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
            const QStringList plain = fallbacks.mid(1, fallbacks.size() - 2);
            for (const QString &family : plain)
                if (QFontDatabase::families().contains(family)) {
                    expected = family;
                    break;
                }
            QCOMPARE(resolved.family(), expected);
            qInfo("without Comic Neue: %s (the name alone: %s)", qPrintable(resolved.family()),
                  qPrintable(bare.family()));
        }
        // Upright letters: the script faces are italic.
        QCOMPARE(resolved.style(), QFont::StyleNormal);
        QVERIFY(resolved.bold());
        // The family the layout names is that same face, found by its own name.
        QFont named(GameFontFamily());
        named.setBold(true);
        named.setPixelSize(16);
        QCOMPARE(QFontInfo(named).family(), resolved.family());
    }
};

QTEST_MAIN(TestFont)
#include "tst_font.moc"
