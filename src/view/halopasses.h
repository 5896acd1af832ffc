// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

// The passes that make a halo out of a shape's silhouette, each a function of
// pictures and nothing else: no item, no window, no scene graph.
//
// They work on coverage in fixed point, 0 to kOne, 16 steps for each of the
// 256 levels of an alpha channel, so that they lose nothing to rounding that
// shows in the final 8 bits. A plane is w * h values, row after row.
namespace HaloPass {
using Plane = std::vector<std::uint16_t>;
constexpr int kOne = 255 * 16;

// The alpha channel of a premultiplied picture as coverage.
Plane coverage(const QImage &image);
// Three box blurs, close to a Gaussian, reaching about `reach` pixels;
// nothing (transparent) beyond the edges.
void blurInPlace(Plane &a, int w, int h, qreal reach);
// The coverage moved by (dx, dy) pixels, interpolated between pixels.
Plane shifted(const Plane &a, int w, int h, qreal dx, qreal dy);
// Whether a blur of this reach is smooth enough to be worked out on a grid
// of half the resolution (softened), within a fraction of a level.
bool blursCoarsely(qreal reach);
// The coverage moved by (dx, dy) and blurred as shifted() and blurInPlace()
// do it, worked out on a grid of half the resolution and brought back to
// the full one: the blur on a quarter of the pixels, for a reach that
// blursCoarsely().
// For a halo's picture, with room for the halo around the shape: where the
// shape comes within a reach of the edge, the halo is not cut there as the
// two passes cut it.
Plane softened(const Plane &a, int w, int h, qreal reach, qreal dx, qreal dy);
// The silhouette's coverage() softened() and then colour()ed with no rim, in
// one pass over the full grid: the same picture.
QImage softenedColour(const QImage &silhouette, qreal reach, qreal dx, qreal dy,
                      const QColor &color, qreal spread);
// The coverage grown by a disc of the given radius, with a soft edge.
Plane dilate(const Plane &a, int w, int h, qreal radius);
// The picture of a halo in its colour, its strength raised so that `spread`
// of it keeps the full colour, with a solid rim of rimColor over it where
// `rim` covers; an empty plane is none of it.
QImage colour(const Plane &halo, const QColor &color, qreal spread, const Plane &rim,
              const QColor &rimColor, int w, int h);
} // namespace HaloPass
