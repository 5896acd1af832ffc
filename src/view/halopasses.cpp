// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halopasses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace HaloPass {
namespace {
// One box pass down the columns of a plane `w` wide and `h` high: each value
// the sum of the 2r+1 above, at and below it, nothing beyond the ends. Sums,
// not means: three passes of coverage stay well within 32 bits, and they are
// divided once, at the end. A row at a time, so that each step works on whole
// rows, which the compiler does several columns at once.
void boxSums(const std::uint32_t *in, std::uint32_t *out, int w, int h, int r)
{
    std::vector<std::uint32_t> sums(static_cast<size_t>(w), 0u), none(static_cast<size_t>(w), 0u);
    std::uint32_t *__restrict s = sums.data();
    const auto row = [&](int y) {
        return y >= 0 && y < h ? in + size_t(y) * size_t(w) : none.data();
    };
    for (int y = 0; y <= r; ++y) {
        const std::uint32_t *__restrict add = row(y);
        for (int x = 0; x < w; ++x)
            s[x] += add[x];
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t *__restrict o = out + size_t(y) * size_t(w);
        const std::uint32_t *__restrict add = row(y + r + 1);
        const std::uint32_t *__restrict sub = row(y - r);
        for (int x = 0; x < w; ++x) {
            o[x] = s[x];
            s[x] = s[x] + add[x] - sub[x];
        }
    }
}

// Three box blurs down the columns, the means rounded once. In strips of a
// few columns, so that the sums need little memory beside the plane.
void blurColumns3(Plane &a, int w, int h, int r)
{
    constexpr int kStrip = 64;
    const size_t rows = size_t(h);
    std::vector<std::uint32_t> sums(rows * size_t(std::min(w, kStrip))), spare(sums.size());
    // In single precision, which holds every sum of a reach up to 21 pixels
    // exactly and rounds larger ones far below a step of the result.
    const float n = float(2 * r + 1);
    const float perSum = 1 / (n * n * n);
    for (int x0 = 0; x0 < w; x0 += kStrip) {
        const int sw = std::min(kStrip, w - x0);
        for (int y = 0; y < h; ++y)
            std::copy_n(&a[size_t(y) * size_t(w) + size_t(x0)], sw, &sums[size_t(y) * size_t(sw)]);
        for (int pass = 0; pass < 3; ++pass) {
            boxSums(sums.data(), spare.data(), sw, h, r);
            sums.swap(spare);
        }
        for (int y = 0; y < h; ++y) {
            const std::uint32_t *__restrict in = &sums[size_t(y) * size_t(sw)];
            std::uint16_t *__restrict out = &a[size_t(y) * size_t(w) + size_t(x0)];
            // Sums are never negative, and lround() would keep the loop from
            // doing several columns at once.
            for (int x = 0; x < sw; ++x)
                // NOLINTNEXTLINE(bugprone-incorrect-roundings)
                out[x] = std::uint16_t(float(std::int32_t(in[x])) * perSum + 0.5f);
        }
    }
}

// The plane `w` wide and `h` high turned on its diagonal: h wide, w high.
void transpose(const Plane &in, Plane &out, int w, int h)
{
    out.resize(in.size());
    // In blocks, so that both sides stay in cache.
    constexpr int kBlock = 32;
    for (int y0 = 0; y0 < h; y0 += kBlock)
        for (int x0 = 0; x0 < w; x0 += kBlock) {
            const int y1 = std::min(h, y0 + kBlock), x1 = std::min(w, x0 + kBlock);
            for (int y = y0; y < y1; ++y) {
                const std::uint16_t *src = &in[size_t(y) * size_t(w)];
                for (int x = x0; x < x1; ++x)
                    out[size_t(x) * size_t(h) + size_t(y)] = src[x];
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
    // (2r+1)^3 sums of coverage fit in 32 bits up to r = 50, far beyond any
    // halo's reach.
    const int r = std::clamp(int(std::lround(reach / 3)), 1, 50);
    // The three passes along the rows are passes down the columns of the
    // plane turned on its diagonal; then the three down its columns.
    Plane turned;
    transpose(a, turned, w, h);
    blurColumns3(turned, h, w, r);
    transpose(turned, a, h, w);
    blurColumns3(a, w, h, r);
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
