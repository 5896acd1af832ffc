// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// Maps a box to its 1-based board cell from the centre of the box, with cells 100 units apart and
// the int cast dropping the fraction; for example, a centre at x 250 gives 250 / 100 + 1 = column
// 3.
QPoint cellOf(const TEdit *edit)
{
    // The cell whose centre the box's centre sits on.
    return {static_cast<int>(edit->x() + edit->width() / 2) / 100 + 1,
            static_cast<int>(edit->y() + edit->height() / 2) / 100 + 1};
}
} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void cellUnderABox_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QPoint>("cell");
        // Each row gives the box's top-left corner and the cell that ChangeCell must report. The
        // 10 and 39 offsets are the same ones a placement gives to a box. For example, (210, 339)
        // lands in column 3, row 4, and (510, 539) lands in the last cell, 6, 6.
        QTest::newRow("(210, 339)") << 210.0 << 339.0 << QPoint(3, 4);
        QTest::newRow("top left cell") << 10.0 << 39.0 << QPoint(1, 1);
        QTest::newRow("bottom right cell") << 510.0 << 539.0 << QPoint(6, 6);
        QTest::newRow("layout place of the blue box") << 424.0 << 128.0 << QPoint(5, 1);
    }

    // With every other cell taken, the draw can only give back the freed one.
    void cellUnderABox()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QPoint, cell);
        Game game;
        TfrmMain &f = game.form;
        // Marks all 36 cells as taken before the box is moved, so the freed cell is the only one
        // that can be drawn.
        for (int c = 1; c <= 6; ++c)
            for (int r = 1; r <= 6; ++r)
                f.FGameMatrix(c, r) = true;
        f.edRed->setX(x);
        f.edRed->setY(y);
        int col = 0, row = 0;
        // ChangeCell writes the chosen column and row back through the two int references.
        f.ChangeCell(f.edRed, col, row);
        QCOMPARE(QPoint(col, row), cell);
        // The count must be back at 36, which shows the freed cell was marked taken again rather
        // than left free.
        QCOMPARE(f.FGameMatrix.takenCount(), 36);
    }

    void threeBoxesTakeThreeDistinctCells()
    {
        // Fifty seeds run the same checks over fifty different draw sequences.
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            Game game(seed);
            TfrmMain &f = game.form;
            f.FDifficulty = 2;
            f.ApplyDifficulty();
            // ClearMatrix runs after ApplyDifficulty, so the first three placements start from an
            // empty board.
            f.ClearMatrix();
            TEdit *edits[] = {f.edRed, f.edGreen, f.edBlue};
            for (TEdit *e : edits)
                f.PlaceEdit(e, true);
            QCOMPARE(f.FGameMatrix.takenCount(), 3);

            // Relocations free the old cell before drawing, so the count stays three.
            for (int move = 0; move < 60; ++move) {
                // move % 3 cycles through red, green and blue, so each box is moved 20 times per
                // seed.
                TEdit *e = edits[move % 3];
                f.PlaceEdit(e, false);
                QSet<QPoint> cells;
                for (TEdit *b : edits) {
                    const QPoint c = cellOf(b);
                    QVERIFY(f.FGameMatrix(c.x(), c.y()));
                    cells.insert(c);
                }
                // A set size of three rules out two boxes sharing a cell, even when every cell is
                // marked as taken.
                QCOMPARE(cells.size(), 3);
                QCOMPARE(f.FGameMatrix.takenCount(), 3);
            }
        }
    }

    void placementCentresTiltsAndClearsTheBox()
    {
        Game game(7);
        TfrmMain &f = game.form;
        f.FDifficulty = 1;
        f.ApplyDifficulty();
        f.ClearMatrix();
        QSet<int> angles;
        for (int i = 0; i < 400; ++i) {
            f.edGreen->setText("typed");
            // Only the first of the 400 calls is a first placement; every other call moves the
            // box.
            f.PlaceEdit(f.edGreen, i == 0);
            QCOMPARE(f.edGreen->text(), QString());
            const QPoint c = cellOf(f.edGreen);
            // A placed box sits 10 units in from its cell's left edge and 39 units down from its
            // top edge.
            QCOMPARE(f.edGreen->x(), (c.x() - 1) * 100.0 + 10);
            QCOMPARE(f.edGreen->y(), (c.y() - 1) * 100.0 + 39);
            const double angle = f.edGreen->rotationAngle();
            QVERIFY2(angle >= -45 && angle <= 44, qPrintable(QString::number(angle)));
            // Angles lie between -45 and 44, and the int cast truncates toward zero. So -45 and 44
            // enter the set only when those exact values are drawn, and the checks below need both
            // ends of the range to come up.
            angles.insert(static_cast<int>(angle));
            QCOMPARE(f.lbGreen->text().size(), 4);
        }
        QVERIFY(angles.contains(-45));
        QVERIFY(angles.contains(44));
    }

    void wordsHaveWordLengthLettersFromAToY_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("4") << 4;
        QTest::newRow("7") << 7;
        QTest::newRow("0") << 0;
        // A length of 0 or -1 must give an empty word, because the expected size is max(length,
        // 0).
        QTest::newRow("-1") << -1;
    }

    void wordsHaveWordLengthLettersFromAToY()
    {
        QFETCH(int, length);
        Game game(3);
        TfrmMain &f = game.form;
        f.FWordLength = length;
        QSet<QChar> seen;
        // The range a to y leaves out z. Together with the 25-letter check, this pins the alphabet
        // to exactly these letters.
        static const QRegularExpression letters("^[a-y]*$");
        for (int i = 0; i < 500; ++i) {
            f.NewWord(f.lbBlue);
            const QString word = f.lbBlue->text();
            QCOMPARE(word.size(), std::max(length, 0));
            QVERIFY2(letters.match(word).hasMatch(), qPrintable(word));
            for (QChar ch : word)
                seen.insert(ch);
        }
        if (length > 0) QCOMPARE(seen.size(), 25); // every letter a to y turns up
    }

    void newWordForNoLabelDoesNothing()
    {
        Game game;
        // A null label must be ignored, with no word written anywhere.
        game.form.NewWord(nullptr);
        game.form.FRotationDeltaMin = 0;
        game.form.FRotationDeltaMax = 1;
        TFocus focus;
        TEdit stranger(focus, 80, 22, nullptr);
        // The box is a stranger that belongs to none of the three colours, yet placing it still
        // marks one cell as taken.
        game.form.PlaceEdit(&stranger, true);
        QCOMPARE(game.form.lbRed->text(), QString("123456789"));
        QCOMPARE(game.form.FGameMatrix.takenCount(), 1);
    }

    void memoDumpsRowsTopToBottom()
    {
        Game game;
        TfrmMain &f = game.form;
        f.ClearMatrix();
        f.FGameMatrix(1, 1) = true; // top left
        // The first index is the column. Cell (6, 2) shows up at the right end of the second
        // dumped line.
        f.FGameMatrix(6, 2) = true; // right end of the second row
        f.FGameMatrix(3, 6) = true; // bottom row
        f.DebugMatrix();
        // Each cell is a three-character field, " X " for taken and " 0 " for free. Each row ends
        // with CRLF, in order from row 1 at the top down to row 6.
        QCOMPARE(f.memDebug->text(), QString(" X  0  0  0  0  0 \r\n"
                                             " 0  0  0  0  0  X \r\n"
                                             " 0  0  0  0  0  0 \r\n"
                                             " 0  0  0  0  0  0 \r\n"
                                             " 0  0  0  0  0  0 \r\n"
                                             " 0  0  X  0  0  0 \r\n"));
    }

    void placementWritesTheDump()
    {
        Game game;
        TfrmMain &f = game.form;
        f.ClearMatrix();
        f.PlaceEdit(f.edRed, true);
        const QStringList lines = f.memDebug->text().split("\r\n");
        // Six CRLF-terminated rows split into seven parts, and the last part is empty.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), QString());
        const QPoint c = cellOf(f.edRed);
        // A cell's field starts at offset (column - 1) * 3 in line row - 1; for column 3, that is
        // characters 6 to 8.
        QCOMPARE(lines[c.y() - 1].mid(qsizetype(c.x() - 1) * 3, 3), QString(" X "));
        QCOMPARE(f.memDebug->text().count('X'), 1);
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
