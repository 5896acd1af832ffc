// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The halo as the first version drew it, all in floating point and at full
// size: the yardstick of the faster drawing's look.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace reference {
// Blur, offsets and rim width are in item units; halo() multiplies each by the device pixel ratio.
struct Look
{
    QColor color;
    qreal blur, spread, offsetX, offsetY, rimWidth;
    QColor rimColor;
};

// A running sum over [i - r, i + r], always divided by 2r + 1, so samples past either end count as
// zero: with r = 1, out[0] is (in[0] + in[1]) / 3.
inline void boxPass(const float *in, float *out, int n, std::ptrdiff_t stride, int r)
{
    const float k = 1.0f / float(2 * r + 1);
    float sum = 0;
    for (int j = 0; j <= r && j < n; ++j)
        sum += in[j * stride];
    for (int i = 0; i < n; ++i) {
        out[i * stride] = sum * k;
        if (i + r + 1 < n) sum += in[(i + r + 1) * stride];
        if (i - r >= 0) sum -= in[(i - r) * stride];
    }
}

inline void blurInPlace(std::vector<float> &a, int w, int h, qreal reach)
{
    // Three box passes of radius reach / 3, rounded and at least 1, stand in for a gaussian; a
    // reach of 9 gives r = 3.
    const int r = std::max(1, int(std::lround(reach / 3)));
    std::vector<float> t(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from a into t, then columns from t back into a, so a holds the result after each
        // pass.
        for (int y = 0; y < h; ++y)
            boxPass(&a[size_t(y) * size_t(w)], &t[size_t(y) * size_t(w)], w, 1, r);
        for (int x = 0; x < w; ++x)
            boxPass(&t[size_t(x)], &a[size_t(x)], h, w, r);
    }
}

inline std::vector<float> shifted(const std::vector<float> &a, int w, int h, qreal dx, qreal dy)
{
    // The shift is split into whole and fractional pixels; with dx 1.25, ix is 1 and fx 0.25, so x
    // reads x - 1 at 0.75 and x - 2 at 0.25.
    const int ix = int(std::floor(dx)), iy = int(std::floor(dy));
    const float fx = float(dx - ix), fy = float(dy - iy);
    const auto at = [&](int x, int y) {
        // Reads outside the image give zero, so a shifted edge fades in from clear.
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[size_t(y) * size_t(w) + size_t(x)];
    };
    std::vector<float> out(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x - ix, sy = y - iy;
            const float top = at(sx, sy) * (1 - fx) + at(sx - 1, sy) * fx;
            const float bottom = at(sx, sy - 1) * (1 - fx) + at(sx - 1, sy - 1) * fx;
            out[size_t(y) * size_t(w) + size_t(x)] = top * (1 - fy) + bottom * fy;
        }
    return out;
}

inline std::vector<float> dilate(const std::vector<float> &a, int w, int h, qreal radius)
{
    std::vector<float> out(a.size(), 0.0f);
    // One pixel beyond the radius is visited for the soft edge: a radius of 2 reaches 3.
    const int reach = int(std::ceil(radius + 0.5));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float here = a[size_t(y) * size_t(w) + size_t(x)];
            if (here <= 0) continue;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    // The weight is 1 up to radius - 0.5 from the pixel and falls to 0 at radius +
                    // 0.5; taking the maximum keeps the strongest coverage any source gives.
                    const float weight = float(
                        std::clamp(radius + 0.5 - std::hypot(qreal(dx), qreal(dy)), 0.0, 1.0));
                    const int nx = x + dx, ny = y + dy;
                    if (weight <= 0 || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    float &o = out[size_t(ny) * size_t(w) + size_t(nx)];
                    o = std::max(o, here * weight);
                }
        }
    return out;
}

inline int channel(float v)
{
    return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255);
}

// The halo around a silhouette (premultiplied, its alpha the coverage), with
// the content, if any, drawn over it.
inline QImage halo(const QImage &silhouette, const QImage &content, const Look &look, qreal dpr)
{
    const int w = silhouette.width(), h = silhouette.height();
    std::vector<float> shape(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shape[size_t(y) * size_t(w) + size_t(x)] = float(qAlpha(silhouette.pixel(x, y))) / 255;
    const bool rim = look.rimWidth > 0 && look.rimColor.alpha() > 0;
    // The halo is built from the dilated shape, so with a rim it surrounds the rim rather than the
    // bare silhouette.
    const std::vector<float> core = rim ? dilate(shape, w, h, look.rimWidth * dpr) : shape;
    std::vector<float> halo;
    if (look.color.alpha() > 0) {
        halo = shifted(core, w, h, look.offsetX * dpr, look.offsetY * dpr);
        if (look.blur > 0) blurInPlace(halo, w, h, look.blur * dpr);
        // Spread raises the blurred alpha before capping it at 1: a spread of 0.5 doubles it.
        const float gain = float(1 / (1 - look.spread));
        for (float &a : halo)
            a = std::min(1.0f, a * gain);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor &c = look.color, &rc = look.rimColor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float aHalo = halo.empty() ? 0.0f : halo[i] * float(c.alphaF());
            const float aRim = rim ? core[i] * float(rc.alphaF()) : 0.0f;
            // The rim lies over the halo: the halo counts only where the rim leaves coverage, and
            // the channels come out premultiplied.
            const float keep = 1 - aRim;
            const auto mix = [&](qreal rimPart, qreal haloPart) {
                return channel(float(rimPart) * aRim + float(haloPart) * aHalo * keep);
            };
            out.setPixel(x, y,
                         qRgba(mix(rc.redF(), c.redF()), mix(rc.greenF(), c.greenF()),
                               mix(rc.blueF(), c.blueF()), channel(aRim + aHalo * keep)));
        }
    // The content is drawn over the finished halo and rim with the painter's default source-over.
    if (!content.isNull()) QPainter(&out).drawImage(0, 0, content);
    return out;
}
} // namespace reference
