// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// Board and words: the 6 x 6 cells of the 600 x 600 board, the placing of a
// box in a free cell with a tilt, and the random words of the target labels.
#include "random.h"
#include "uMain.h"

namespace {
constexpr int kCellSize = 100;
constexpr int kHalfCell = kCellSize / 2;
} // namespace

void TfrmMain::ClearMatrix()
{
    FGameMatrix = TGameMatrix();
}

void TfrmMain::GetFreeCell(int &Col, int &Row)
{
    // At most three of the 36 cells are ever taken, so this ends quickly.
    do {
        Col = Random(TGameMatrix::Size) + 1;
        Row = Random(TGameMatrix::Size) + 1;
    } while (FGameMatrix(Col, Row));
    FGameMatrix(Col, Row) = true;
}

void TfrmMain::ChangeCell(TEdit *Edit, int &Col, int &Row)
{
    if (Edit) {
        // The cell under the box's centre; the box may come back to it.
        const int halfWidth = static_cast<int>(Edit->width()) / 2;
        const int halfHeight = static_cast<int>(Edit->height()) / 2;
        const int col = static_cast<int>(halfWidth + (Edit->x() - kHalfCell)) / kCellSize + 1;
        const int row = static_cast<int>(halfHeight + (Edit->y() - kHalfCell)) / kCellSize + 1;
        FGameMatrix(col, row) = false;
    }
    GetFreeCell(Col, Row);
}

void TfrmMain::PlaceEdit(TEdit *Edit, bool First)
{
    Edit->setText(QString());
    Edit->ClearUndo();
    int Col = 0;
    int Row = 0;
    ChangeCell(First ? nullptr : Edit, Col, Row);
    const int halfWidth = static_cast<int>(Edit->width()) / 2;
    const int halfHeight = static_cast<int>(Edit->height()) / 2;
    Edit->setX((Col - 1) * kCellSize + kHalfCell - halfWidth);
    Edit->setY((Row - 1) * kCellSize + kHalfCell - halfHeight);
    Edit->setRotationAngle(FRotationDeltaMin + Random(FRotationDeltaMax - FRotationDeltaMin));
    NewWord(TargetLabel(Edit));
    DebugMatrix();
}

void TfrmMain::NewWord(TLabel *Label)
{
    if (!Label) return;
    QString word;
    // a to y: z is never drawn.
    for (int i = 0; i < FWordLength; ++i)
        word += QChar(u'a' + Random(25));
    Label->setText(word);
}

void TfrmMain::DebugMatrix()
{
    QString text;
    for (int Row = 1; Row <= TGameMatrix::Size; ++Row) {
        for (int Col = 1; Col <= TGameMatrix::Size; ++Col)
            text += FGameMatrix(Col, Row) ? QStringLiteral(" X ") : QStringLiteral(" 0 ");
        text += QStringLiteral("\r\n");
    }
    memDebug->setText(text);
}
