// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halopasses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace HaloPass {
namespace {
// A box blur along each row: n values, nothing (transparent) beyond the ends.
void blurRows(Plane &a, int w, int h, int r)
{
    // 1/(2r+1) in 16-bit fixed point; sums stay below 2^16 * (2r+1) / 16.
    const std::uint32_t k = (65536u + std::uint32_t(r)) / std::uint32_t(2 * r + 1);
    std::vector<std::uint16_t> padded(size_t(w + 2 * r + 1), 0);
    for (int y = 0; y < h; ++y) {
        std::uint16_t *row = &a[size_t(y) * size_t(w)];
        std::copy(row, row + w, padded.begin() + r);
        // padded[i + r] is row[i]; the window of row[i] is padded[i .. i + 2r].
        std::uint32_t sum = 0;
        for (int j = 0; j < 2 * r; ++j)
            sum += padded[size_t(j)];
        for (int i = 0; i < w; ++i) {
            sum += padded[size_t(i) + size_t(2 * r)];
            row[i] = std::uint16_t((sum * k + 32768u) >> 16);
            sum -= padded[size_t(i)];
        }
    }
}

// The same down the columns, a row at a time (kept in cache).
void blurColumns(Plane &a, int w, int h, int r)
{
    const std::uint32_t k = (65536u + std::uint32_t(r)) / std::uint32_t(2 * r + 1);
    const Plane in = a;
    std::vector<std::uint32_t> sum(size_t(w), 0);
    const auto row = [&](int y) { return &in[size_t(y) * size_t(w)]; };
    for (int y = 0; y <= r && y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[size_t(x)] += row(y)[x];
    for (int y = 0; y < h; ++y) {
        std::uint16_t *o = &a[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            o[x] = std::uint16_t((sum[size_t(x)] * k + 32768u) >> 16);
        if (y + r + 1 < h) {
            const std::uint16_t *add = row(y + r + 1);
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] += add[x];
        }
        if (y - r >= 0) {
            const std::uint16_t *sub = row(y - r);
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] -= sub[x];
        }
    }
}

// A value from 0 to 1 as an 8-bit channel, rounded.
int channel(float v)
{
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): v is never negative, and no call per pixel
    return std::clamp(int(v * 255.0f + 0.5f), 0, 255);
}
} // namespace

void blurInPlace(Plane &a, int w, int h, qreal reach)
{
    const int r = std::max(1, int(std::lround(reach / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(a, w, h, r);
        blurColumns(a, w, h, r);
    }
}

Plane shifted(const Plane &a, int w, int h, qreal dx, qreal dy)
{
    const int ix = int(std::floor(dx)), iy = int(std::floor(dy));
    // Weights of the pixel one step back, in 8-bit fixed point.
    const std::uint32_t fx = std::uint32_t(std::lround((dx - ix) * 256));
    const std::uint32_t fy = std::uint32_t(std::lround((dy - iy) * 256));
    Plane out(a.size(), 0);
    // Rows of the source moved by ix and mixed along x, zero outside.
    std::vector<std::uint32_t> mixed(size_t(w), 0), above(size_t(w), 0);
    const auto mixRow = [&](int sy, std::vector<std::uint32_t> &m) {
        if (sy < 0 || sy >= h) {
            std::fill(m.begin(), m.end(), 0u);
            return;
        }
        const std::uint16_t *src = &a[size_t(sy) * size_t(w)];
        // Both neighbours inside the row for x in [lo, hi); the ends apart.
        const int lo = std::clamp(ix + 1, 0, w), hi = std::clamp(w + ix, lo, w);
        const auto edge = [&](int x) {
            const int sx = x - ix;
            const std::uint32_t v0 = sx >= 0 && sx < w ? src[sx] : 0u;
            const std::uint32_t v1 = sx - 1 >= 0 && sx - 1 < w ? src[sx - 1] : 0u;
            m[size_t(x)] = v0 * (256 - fx) + v1 * fx;
        };
        for (int x = 0; x < lo; ++x)
            edge(x);
        for (int x = lo; x < hi; ++x)
            m[size_t(x)] =
                std::uint32_t(src[x - ix]) * (256 - fx) + std::uint32_t(src[x - ix - 1]) * fx;
        for (int x = hi; x < w; ++x)
            edge(x);
    };
    mixRow(-iy - 1, above);
    for (int y = 0; y < h; ++y) {
        mixRow(y - iy, mixed);
        std::uint16_t *o = &out[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            o[x] = std::uint16_t((mixed[size_t(x)] * (256 - fy) + above[size_t(x)] * fy + 32768u) >>
                                 16);
        std::swap(mixed, above);
    }
    return out;
}

Plane dilate(const Plane &a, int w, int h, qreal radius)
{
    struct Tap
    {
        int dx, dy;
        std::uint32_t weight; // 8-bit fixed point
    };
    std::vector<Tap> taps;
    const int reach = int(std::ceil(radius + 0.5));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const qreal weight =
                std::clamp(radius + 0.5 - std::hypot(qreal(dx), qreal(dy)), 0.0, 1.0);
            if (weight > 0) taps.push_back({dx, dy, std::uint32_t(std::lround(weight * 256))});
        }
    Plane out(a.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t here = a[size_t(y) * size_t(w) + size_t(x)];
            if (here == 0) continue;
            // Spread this pixel's coverage over its neighbourhood.
            for (const Tap &t : taps) {
                const int nx = x + t.dx;
                const int ny = y + t.dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                std::uint16_t &o = out[size_t(ny) * size_t(w) + size_t(nx)];
                o = std::max(o, std::uint16_t((here * t.weight + 128) >> 8));
            }
        }
    return out;
}

Plane coverage(const QImage &image)
{
    const int w = image.width(), h = image.height();
    Plane a(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        std::uint16_t *o = &a[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            o[x] = std::uint16_t(qAlpha(line[x]) * 16);
    }
    return a;
}

QImage colour(const Plane &halo, const QColor &color, qreal spread, const Plane &rim,
              const QColor &rimColor, int w, int h)
{
    const float gain = float(1 / (1 - spread));
    const float hr = float(color.redF()), hg = float(color.greenF()), hb = float(color.blueF()),
                ha = float(color.alphaF());
    // By coverage in steps of a quarter level, finer than the result shows.
    std::vector<float> strength(kOne / 4 + 1);
    for (size_t v = 0; v < strength.size(); ++v)
        strength[v] = std::min(1.0f, float(v * 4) / kOne * gain) * ha;

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (rim.empty()) {
        std::vector<QRgb> colours(strength.size());
        for (size_t v = 0; v < colours.size(); ++v) {
            const float a = strength[v];
            colours[v] = qRgba(channel(hr * a), channel(hg * a), channel(hb * a), channel(a));
        }
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            if (halo.empty()) {
                std::fill(line, line + w, colours[0]);
                continue;
            }
            const std::uint16_t *in = &halo[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                line[x] = colours[std::min<size_t>((in[x] + 2u) / 4u, colours.size() - 1)];
        }
        return out;
    }
    const float rr = float(rimColor.redF()), rg = float(rimColor.greenF()),
                rb = float(rimColor.blueF()), ra = float(rimColor.alphaF());
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float aHalo =
                halo.empty() ? 0.0f
                             : strength[std::min<size_t>((halo[i] + 2u) / 4u, strength.size() - 1)];
            const float aRim = float(rim[i]) / kOne * ra;
            const float keep = 1 - aRim;
            line[x] = qRgba(channel(rr * aRim + hr * aHalo * keep),
                            channel(rg * aRim + hg * aHalo * keep),
                            channel(rb * aRim + hb * aHalo * keep), channel(aRim + aHalo * keep));
        }
    }
    return out;
}
} // namespace HaloPass
