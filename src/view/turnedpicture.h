// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <vector>

// A picture laid out in stretches and drawn, row by row, through a transform
// that keeps its rows level: a turn about a horizontal axis seen in
// perspective maps each row of the screen to one row of the picture, scaled
// along it. Drawn so, a turning page costs a few operations a pixel; drawn
// through a general perspective (the raster engine's way) it costs a
// division, a path and a hand-over to other threads for every piece.
//
// It samples as the raster engine does with smooth pixmap transforms:
// bilinearly, each stretch clamped to its own part of the picture, and a
// pixel is drawn where its centre falls on the picture.
class TTurnedPicture
{
public:
    // Along one side: the picture's pixels [from, to) shown over
    // [placeFrom, placeTo) of the item.
    struct Stretch
    {
        int from = 0, to = 0;
        qreal placeFrom = 0, placeTo = 0;
    };

    TTurnedPicture() = default;
    // `columns` and `rows` tile the item from 0; with `middleHidden` (three of
    // each) the middle one of both is left out.
    TTurnedPicture(QImage image, std::vector<Stretch> columns, std::vector<Stretch> rows,
                   bool middleHidden);

    const QImage &image() const { return m_image; }
    const std::vector<Stretch> &columns() const { return m_columns; }
    const std::vector<Stretch> &rows() const { return m_rows; }
    bool middleHidden() const { return m_middleHidden; }
    // The item's part the picture covers, from 0.
    QRectF bounds() const;
    // Calls `f(column, row)` for each piece shown, the hidden middle left out.
    template <typename F> void forEachPiece(F f) const
    {
        for (size_t r = 0; r < m_rows.size(); ++r)
            for (size_t c = 0; c < m_columns.size(); ++c)
                if (!(m_middleHidden && r == 1 && c == 1)) f(m_columns[c], m_rows[r]);
    }

    // Draws over `target` (32-bit, premultiplied or opaque) through
    // `toDevice` (the item to the target's pixels) within `clip` (the
    // target's pixels), at `opacity`. Draws nothing and returns false where
    // the transform does not keep rows level, or the target cannot be
    // written so: the caller draws it another way.
    bool draw(QImage &target, const QTransform &toDevice, const QRegion &clip, qreal opacity) const;

private:
    struct RowReach
    {
        int first = 0, last = -1; // the row's pixels that are not transparent
    };
    void drawRow(uint *out, int y, const QTransform &m, int clipFrom, int clipTo, int alpha,
                 std::vector<uint> &mixed) const;
    // `n` pixels of a row within one column stretch, the first's centre at
    // `u`, each the next `du` on.
    static void drawRun(uint *out, int n, qreal u, qreal du, const Stretch &col, const uint *src,
                        int alpha);

    QImage m_image;
    std::vector<Stretch> m_columns, m_rows;
    bool m_middleHidden = false;
    std::vector<RowReach> m_reach;
};
