// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halopasses.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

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

// The radius of each of blurInPlace()'s three boxes for a reach.
int boxRadius(qreal reach)
{
    // (2r+1)^3 sums of coverage fit in 32 bits up to r = 50, far beyond any
    // halo's reach.
    return std::clamp(int(std::lround(reach / 3)), 1, 50);
}

// The three boxes of radius r as one kernel, its taps from -3r to 3r.
std::vector<double> threeBoxes(int r)
{
    std::vector<double> kernel{1.0};
    const double n = 2 * r + 1;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> next(kernel.size() + size_t(2 * r), 0.0);
        for (size_t i = 0; i < kernel.size(); ++i)
            for (size_t j = 0; j <= 2 * size_t(r); ++j)
                next[i + j] += kernel[i] / n;
        kernel.swap(next);
    }
    return kernel;
}

// Taps of a kernel on the coarse grid: taps[i] weighs the coarse pixel
// first + i before the one it is added to.
struct Kernel
{
    int first = 0;
    std::vector<float> taps;
};

// Along one side, the coarse grid's kernel that stands for the three boxes
// of radius r after a move by `shift`. Full pixels are averaged into coarse
// ones four at a time (1 3 3 1, pixels 2n-1 to 2n+2 into n), which leaves
// little of the finer detail to fold back, blurred on the coarse grid and
// brought back by linear interpolation (3/4 of the nearer coarse pixel, 1/4
// of the other). The kernel is the least-squares fit that makes the three
// steps weigh every full pixel as the boxes would, for both parities of the
// pixel read and the pixel written.
Kernel coarseKernel(int r, qreal shift)
{
    const std::vector<double> boxes = threeBoxes(r);
    const int whole = int(std::floor(shift));
    const double part = shift - whole;
    // The weight the boxes after the move give the pixel `o` before the one
    // they write: shifted() mixes it from the pixels whole and whole + 1 back.
    const auto wanted = [&](int o) {
        const auto box = [&](int i) {
            i += 3 * r;
            return i >= 0 && i < int(boxes.size()) ? boxes[size_t(i)] : 0.0;
        };
        return (1 - part) * box(o - whole) + part * box(o - whole - 1);
    };
    // Averaging and interpolating together, for a written pixel of parity p
    // and a read one of parity q: its weight on the coarse kernel's taps t
    // from -2 to 2 about d, when the written coarse pixel is d after the read.
    // NOLINTNEXTLINE(modernize-avoid-c-arrays)
    static constexpr double kSteps[2][2][5] = {
        {{0, 3 / 32.0, 10 / 32.0, 3 / 32.0, 0}, {1 / 32.0, 6 / 32.0, 9 / 32.0, 0, 0}},
        {{0, 0, 9 / 32.0, 6 / 32.0, 1 / 32.0}, {0, 3 / 32.0, 10 / 32.0, 3 / 32.0, 0}}};
    // Coarse taps over the pixels the boxes weigh, less the faint one at each
    // end: the averaging and the interpolation reach that far by themselves.
    const auto halfDown = [](int v) { return int(std::floor(v / 2.0)); };
    Kernel kernel;
    kernel.first = halfDown(whole - 3 * r) + 1;
    const int last = halfDown(whole + 3 * r + 2) - 1;
    const int n = last - kernel.first + 1;
    // The normal equations, n unknowns, the right side in column n.
    std::vector<double> m(size_t(n) * size_t(n + 1), 0.0);
    const auto at = [&](int row, int column) -> double & {
        return m[size_t(row) * size_t(n + 1) + size_t(column)];
    };
    for (int p = 0; p < 2; ++p)
        for (int q = 0; q < 2; ++q)
            for (int d = kernel.first - 2; d <= last + 2; ++d) {
                const double target = wanted(2 * d + p - q);
                for (int t = -2; t <= 2; ++t) {
                    const int i = d + t - kernel.first;
                    const double a = kSteps[p][q][t + 2];
                    if (i < 0 || i >= n || a == 0) continue;
                    for (int u = -2; u <= 2; ++u) {
                        const int j = d + u - kernel.first;
                        if (j >= 0 && j < n) at(i, j) += a * kSteps[p][q][u + 2];
                    }
                    at(i, n) += a * target;
                }
            }
    // Symmetric and positive definite: elimination needs no pivoting.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double f = at(j, i) / at(i, i);
            if (f == 0) continue;
            for (int c = i; c <= n; ++c)
                at(j, c) -= f * at(i, c);
        }
    std::vector<double> taps(static_cast<size_t>(n));
    double sum = 0;
    for (int i = n - 1; i >= 0; --i) {
        double v = at(i, n);
        for (int j = i + 1; j < n; ++j)
            v -= at(i, j) * taps[size_t(j)];
        taps[size_t(i)] = v / at(i, i);
        sum += taps[size_t(i)];
    }
    // Exactly the whole: a shape's inside keeps its full coverage.
    kernel.taps.resize(size_t(n));
    for (size_t i = 0; i < taps.size(); ++i)
        kernel.taps[i] = float(taps[i] / sum);
    return kernel;
}

// Four floats in one register, GCC's and Clang's vector extension: every
// x86-64 multiplies and adds them in one instruction.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

Float4 load4(const float *p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// out[i] = the kernel over in[] for i from 0 to n, a multiple of sixteen,
// reading in[] `step` apart (1 along a row, a row's length down a column)
// from i - last to i - first, where the caller pads it with nothing.
// Sixteen values at a time, summed over the taps in registers. With `most`,
// the sums are kept within 0 and most. Where `flat(i, v)` finds that the
// sixteen from i on read nothing but the value v (far outside a shape, or
// deep inside it), they are the kernel over v, worked out once, with the
// same steps in the same order: the same values.
constexpr int kGroup = 16;
template <class Flat>
void convolve(const float *in, std::ptrdiff_t step, const Kernel &k, float *out, int n, float most,
              Flat &&flat)
{
    constexpr int kLanes = 4, kSums = kGroup / kLanes;
    const Float4 none = {}, whole = none + most;
    const auto clamped = [&](Float4 v) {
        return most > 0 ? (v < none ? none : v > whole ? whole : v) : v;
    };
    bool known = false;
    float seen = 0;
    Float4 result = {};
    for (int i = 0; i < n; i += kGroup) {
        float v = 0;
        if (flat(i, v)) {
            if (!known || v != seen) {
                Float4 sum = {};
                for (const float g : k.taps)
                    sum += g * (none + v);
                result = clamped(sum);
                known = true;
                seen = v;
            }
            for (int s = 0; s < kSums; ++s)
                std::memcpy(out + i + std::ptrdiff_t(s) * kLanes, &result, sizeof result);
            continue;
        }
        Float4 sums[kSums] = {};
        const float *at = in + i - std::ptrdiff_t(k.first) * step;
        for (const float g : k.taps) {
            for (int s = 0; s < kSums; ++s)
                sums[s] += g * load4(at + std::ptrdiff_t(s) * kLanes);
            at -= step;
        }
        for (int s = 0; s < kSums; ++s) {
            const Float4 c = clamped(sums[s]);
            std::memcpy(out + i + std::ptrdiff_t(s) * kLanes, &c, sizeof c);
        }
    }
}

// For each group of sixteen values from `row` on, whether they are all one
// value, and which.
void flatGroups(const float *row, int groups, std::uint8_t *is, float *value)
{
    for (int g = 0; g < groups; ++g) {
        const float *p = row + std::ptrdiff_t(g) * kGroup;
        const Float4 first = Float4{} + p[0];
        const Int4 same = (load4(p) == first) & (load4(p + 4) == first) & (load4(p + 8) == first) &
                          (load4(p + 12) == first);
        is[g] = (same[0] & same[1] & same[2] & same[3]) != 0;
        value[g] = p[0];
    }
}

} // namespace

void blurInPlace(Plane &a, int w, int h, qreal reach)
{
    const int r = boxRadius(reach);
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

bool blursCoarsely(qreal reach)
{
    // From boxes of four pixels on, the coarse grid's error stays under a
    // third of a level.
    return boxRadius(reach) >= 4;
}

namespace {
// The pairs of full pixels soften() takes together.
constexpr int kRun = 8;

// Pairs of pixels in a row of w, the last one maybe alone.
constexpr int pairsOf(int w)
{
    return (w + 1) / 2;
}

// softened() up to its last step, which `finish` takes: for pairs n0 to n1 of
// full row y, the values of their even pixels and of their odd ones,
// rounding included. Each value falls in a bucket, `bucketOf` it (its
// coverage, or its step of a colour table); where a whole run of kRun pairs
// falls in one, `fill` takes the run, its 2 * kRun pixels from x0 on in row
// y, and that bucket instead. The coverage is read from
// rows of Pixel, `rowAt` giving each and `coverageOf` the coverage of a pixel.
template <class Pixel, class Row, class Coverage, class Bucket, class Finish, class Fill>
void soften(Row &&rowAt, Coverage &&coverageOf, int w, int h, qreal reach, qreal dx, qreal dy,
            Bucket &&bucketOf, Finish &&finish, Fill &&fill)
{
    const int r = boxRadius(reach);
    // A shadow lies as far down as across: one kernel for both.
    const Kernel kx = coarseKernel(r, dx), ky = dy == dx ? kx : coarseKernel(r, dy);
    const auto last = [](const Kernel &k) { return k.first + int(k.taps.size()) - 1; };
    // The coarse grid with a pixel more on every side, which the
    // interpolation at the edges reads: coarse pixel n is at n + 1. Its rows
    // and columns padded with nothing as far as the kernels read beyond them.
    const int cw = (w + 1) / 2 + 2, ch = (h + 1) / 2 + 2;
    const int left = std::max(0, last(kx)), right = std::max(0, -kx.first);
    const int top = std::max(0, last(ky)), bottom = std::max(0, -ky.first);
    // Rows of whole sixteens of coarse pixels, for convolve().
    const int span = (cw + 15) / 16 * 16;
    const size_t stride = size_t(left) + size_t(span) + size_t(right);
    // Rows of full pixels in fours, 1 3 3 1 (rows 2n-1 to 2n+2 into n),
    // summed in integers (eight times a coverage fits in 16 bits), with four
    // empty pixels on each side; then along the row in fours likewise, and
    // blurred along it.
    // Left as they come but for the padding: convolve() writes every value.
    const size_t rowsAcross = size_t(top) + size_t(ch) + size_t(bottom);
    const std::unique_ptr<float[]> across(new float[rowsAcross * size_t(span)]);
    std::fill_n(across.get(), size_t(top) * size_t(span), 0.0f);
    std::fill_n(across.get() + (size_t(top) + size_t(ch)) * size_t(span),
                size_t(bottom) * size_t(span), 0.0f);
    // Which groups of sixteen of each of those rows are one value, and for
    // how many rows up to it each has been that value: the blur down the
    // columns reads nothing else where that is as many rows as it has taps.
    const int groups = span / kGroup;
    std::vector<std::uint8_t> flatAcross(rowsAcross * size_t(groups));
    std::vector<float> valueAcross(flatAcross.size(), 0.0f);
    std::vector<std::uint16_t> runAcross(flatAcross.size(), 0);
    for (size_t row = 0; row < rowsAcross; ++row) {
        const bool padding = row < size_t(top) || row >= size_t(top) + size_t(ch);
        if (padding) std::fill_n(&flatAcross[row * size_t(groups)], groups, std::uint8_t(1));
    }
    const auto countRuns = [&](size_t row) {
        for (size_t g = 0; g < size_t(groups); ++g) {
            const size_t at = row * size_t(groups) + g;
            if (!flatAcross[at]) continue;
            const size_t above = at - size_t(groups);
            runAcross[at] = row > 0 && runAcross[above] && valueAcross[above] == valueAcross[at]
                                ? std::uint16_t(runAcross[above] + 1)
                                : std::uint16_t(1);
        }
    };
    for (size_t row = 0; row < size_t(top); ++row)
        countRuns(row);
    {
        // Full rows as pairs of pixels, a 32-bit word each, the even pixel's
        // coverage in the low half: eight coverages fit a half, so four rows
        // add up as words, two pixels at once. Two words of nothing on each
        // side; the last four rows read, in turn (each is read twice).
        const int words = pairsOf(w) + 4;
        const size_t wordCount = size_t(words);
        std::vector<std::uint32_t> ring(4 * wordCount, 0), sums(wordCount);
        constexpr int kNone = std::numeric_limits<int>::min();
        int held[4] = {kNone, kNone, kNone, kNone};
        const auto pairsAt = [&](int y) {
            const size_t slot = size_t(y + 4) & 3;
            std::uint32_t *__restrict out = &ring[slot * size_t(words)];
            if (held[slot] != y) {
                held[slot] = y;
                if (y < 0 || y >= h) {
                    std::fill_n(out, words, 0u);
                } else {
                    const Pixel *__restrict in = rowAt(y);
                    constexpr bool little = std::endian::native == std::endian::little;
                    if constexpr (little && std::is_same_v<Pixel, std::uint16_t>) {
                        // Two coverages side by side are such a word already.
                        std::memcpy(out + 2, in, size_t(w / 2) * sizeof(std::uint32_t));
                    } else {
                        for (int k = 0, x = 0; k < w / 2; ++k, x += 2)
                            out[k + 2] = coverageOf(in[x]) | coverageOf(in[x + 1]) << 16;
                    }
                    if (w % 2) out[w / 2 + 2] = coverageOf(in[w - 1]);
                }
            }
            return out;
        };
        // The padded row in whole groups, and which of them are one value:
        // the sixteen written from i on read groups (i - last + left) / 16
        // to (i + 15 - first + left) / 16.
        const int paddedGroups = int((stride + kGroup - 1) / kGroup);
        std::vector<float> padded(size_t(paddedGroups) * kGroup, 0.0f);
        const size_t paddedCount = size_t(paddedGroups);
        std::vector<std::uint8_t> flatPadded(paddedCount);
        std::vector<float> valuePadded(paddedCount);
        const auto flatRow = [&](int i, float &v) {
            const int g0 = (i - last(kx) + left) / kGroup;
            const int g1 = (i + kGroup - 1 - kx.first + left) / kGroup;
            v = valuePadded[size_t(g0)];
            for (int g = g0; g <= g1; ++g)
                if (!flatPadded[size_t(g)] || valuePadded[size_t(g)] != v) return false;
            return true;
        };
        for (int j = 0; j < ch; ++j) {
            const int y = 2 * (j - 1);
            const std::uint32_t *__restrict r0 = pairsAt(y - 1), *__restrict r1 = pairsAt(y),
                                            *__restrict r2 = pairsAt(y + 1),
                                            *__restrict r3 = pairsAt(y + 2);
            std::uint32_t *__restrict v = sums.data();
            for (int k = 0; k < words; ++k)
                v[k] = r0[k] + r3[k] + 3 * (r1[k] + r2[k]);
            // Pixels 2i - 3 to 2i: the odd one of word i, both of word i + 1
            // and the even one of word i + 2.
            float *__restrict c = padded.data() + left;
            for (int i = 0; i < cw; ++i) {
                const std::uint32_t middle = v[i + 1];
                c[i] = float(std::int32_t(v[i] >> 16) +
                             3 * std::int32_t((middle & 0xffffu) + (middle >> 16)) +
                             std::int32_t(v[i + 2] & 0xffffu)) *
                       (1.0f / 64);
            }
            flatGroups(padded.data(), paddedGroups, flatPadded.data(), valuePadded.data());
            const size_t row = size_t(top) + size_t(j);
            float *o = &across[row * size_t(span)];
            convolve(c, 1, kx, o, span, 0, flatRow);
            flatGroups(o, groups, &flatAcross[row * size_t(groups)],
                       &valueAcross[row * size_t(groups)]);
            countRuns(row);
        }
    }
    for (size_t row = size_t(top) + size_t(ch); row < rowsAcross; ++row)
        countRuns(row);
    // Blurred along y; then kept within nothing and the whole (a kernel's
    // tails dip a little below nothing), which the interpolation keeps too.
    // Sixteen values more, which the last run of the last row reads past
    // its end (see below).
    const std::unique_ptr<float[]> blurred(new float[size_t(ch) * size_t(span) + kGroup]);
    std::fill_n(blurred.get() + size_t(ch) * size_t(span), kGroup, 0.0f);
    const float most = float(kOne);
    const auto taps = std::uint16_t(ky.taps.size());
    for (int j = 0; j < ch; ++j) {
        float *o = &blurred[size_t(j) * size_t(span)];
        // The lowest row read.
        const size_t lowest = (size_t(top + j - ky.first)) * size_t(groups);
        const auto flatColumn = [&](int i, float &v) {
            const size_t at = lowest + size_t(i / kGroup);
            v = valueAcross[at];
            return runAcross[at] >= taps;
        };
        convolve(&across[size_t(top + j) * size_t(span)], span, ky, o, span, most, flatColumn);
    }
    // Back on the full grid: 3/4 of the nearer coarse pixel, 1/4 of the
    // next nearest, along y and then along x, rounded.
    const size_t coarseRow = size_t(cw) + 4;
    std::vector<float> row(coarseRow), even(coarseRow), odd(coarseRow);
    // In runs of pairs of full pixels: most of a halo's picture is far from
    // any edge, all of it nothing or the whole. A run of pairs n0 to n0 +
    // kRun mixes coarse pixels n0 to n0 + kRun + 1 of two coarse rows; the
    // least and the most of those, for each coarse row and run, bound every
    // value of the run but for rounding, far below the margin. Where both
    // bounds fall in one bucket, the whole run does.
    constexpr float kMargin = 1.0f / 64;
    // Runs of whole pairs: an odd row's last pixel is left to `finish`.
    const int pairs = (w + 1) / 2, runs = w / 2 / kRun;
    std::vector<float> lowest(size_t(ch) * size_t(runs)), highest(lowest.size());
    for (int j = 0; j < ch; ++j)
        for (int b = 0; b < runs; ++b) {
            const float *in = &blurred[size_t(j) * size_t(span) + size_t(b * kRun)];
            const Float4 a = load4(in), b4 = load4(in + 4), c = load4(in + 6);
            Float4 lo = a < b4 ? a : b4, hi = a < b4 ? b4 : a;
            lo = lo < c ? lo : c;
            hi = hi < c ? c : hi;
            lowest[size_t(j) * size_t(runs) + size_t(b)] =
                std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
            highest[size_t(j) * size_t(runs) + size_t(b)] =
                std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
        }
    for (int y = 0; y < h; ++y) {
        const int j = y / 2 + 1, other = y % 2 ? j + 1 : j - 1;
        const float *__restrict near = &blurred[size_t(j) * size_t(span)];
        const float *__restrict far = &blurred[size_t(other) * size_t(span)];
        const float *lowNear = &lowest[size_t(j) * size_t(runs)];
        const float *lowFar = &lowest[size_t(other) * size_t(runs)];
        const float *highNear = &highest[size_t(j) * size_t(runs)];
        const float *highFar = &highest[size_t(other) * size_t(runs)];
        float *__restrict m = row.data();
        float *__restrict e = even.data(), *__restrict o = odd.data();
        for (int b = 0, n0 = 0; n0 < pairs; ++b, n0 += kRun) {
            const int n1 = std::min(pairs, n0 + kRun);
            if (b < runs) {
                const auto bucket = bucketOf(std::min(lowNear[b], lowFar[b]) + (0.5f - kMargin));
                if (bucket == bucketOf(std::max(highNear[b], highFar[b]) + (0.5f + kMargin))) {
                    fill(y, 2 * n0, bucket);
                    continue;
                }
                // The same steps as below, four at a time: m[n0] to m[n0 + 11]
                // (the last two not needed), then the run's pairs.
                for (int i = n0; i < n0 + 12; i += 4) {
                    const Float4 v = 0.75f * load4(near + i) + 0.25f * load4(far + i) + 0.5f;
                    std::memcpy(m + i, &v, sizeof v);
                }
                for (int n = n0; n < n1; n += 4) {
                    const Float4 before = load4(m + n), middle = load4(m + n + 1),
                                 after = load4(m + n + 2);
                    const Float4 ev = 0.75f * middle + 0.25f * before,
                                 od = 0.75f * middle + 0.25f * after;
                    std::memcpy(e + n, &ev, sizeof ev);
                    std::memcpy(o + n, &od, sizeof od);
                }
            } else {
                for (int i = n0; i <= n1 + 1; ++i)
                    m[i] = 0.75f * near[i] + 0.25f * far[i] + 0.5f;
                for (int n = n0; n < n1; ++n) {
                    e[n] = 0.75f * m[n + 1] + 0.25f * m[n];
                    o[n] = 0.75f * m[n + 1] + 0.25f * m[n + 2];
                }
            }
            finish(y, n0, n1, e, o);
        }
    }
}

// The premultiplied colour of a halo by its coverage in steps of a quarter
// level, finer than the result shows.
std::vector<QRgb> haloColours(const QColor &color, qreal spread)
{
    const float gain = float(1 / (1 - spread));
    const Float4 levels =
        Float4{float(color.blueF()), float(color.greenF()), float(color.redF()), 1.0f} *
        (float(color.alphaF()) * 255.0f);
    std::vector<QRgb> colours(kOne / 4 + 1);
    for (size_t v = 0; v < colours.size(); ++v) {
        const float strength = std::min(1.0f, float(v * 4) / kOne * gain);
        const Int4 c = __builtin_convertvector(levels * strength + 0.5f, Int4);
        colours[v] = QRgb(c[3]) << 24 | QRgb(c[2]) << 16 | QRgb(c[1]) << 8 | QRgb(c[0]);
    }
    return colours;
}
} // namespace

Plane softened(const Plane &a, int w, int h, qreal reach, qreal dx, qreal dy)
{
    Plane out(a.size());
    const auto rowAt = [&](int y) { return &a[size_t(y) * size_t(w)]; };
    const auto same = [](std::uint16_t v) { return std::uint32_t(v); };
    const auto rounded = [](float v) { return std::uint16_t(std::int32_t(v)); };
    soften<std::uint16_t>(
        rowAt, same, w, h, reach, dx, dy, rounded,
        [&](int y, int n0, int n1, const float *e, const float *o) {
            std::uint16_t *__restrict line = &out[size_t(y) * size_t(w)];
            // The last pair of an odd row is one pixel.
            const int both = std::min(n1, w / 2);
            for (std::ptrdiff_t n = n0; n < both; ++n) {
                line[2 * n] = rounded(e[n]);
                line[2 * n + 1] = rounded(o[n]);
            }
            if (both < n1) line[w - 1] = rounded(e[both]);
        },
        [&](int y, int x0, std::uint16_t v) {
            std::fill_n(&out[size_t(y) * size_t(w) + size_t(x0)], 2 * kRun, v);
        });
    return out;
}

QImage softenedColour(const QImage &silhouette, qreal reach, qreal dx, qreal dy,
                      const QColor &color, qreal spread)
{
    const int w = silhouette.width(), h = silhouette.height();
    const std::vector<QRgb> colours = haloColours(color, spread);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const auto rowAt = [&](int y) {
        return reinterpret_cast<const QRgb *>(silhouette.constScanLine(y));
    };
    // As coverage() reads it.
    const auto alpha = [](QRgb p) { return (p >> 24) << 4; };
    // A rounded coverage never above the whole: a step within the table.
    const auto step = [](float v) { return size_t((std::int32_t(v) + 2) >> 2); };
    auto *pixels = reinterpret_cast<QRgb *>(out.bits());
    const auto line = [&, perLine = size_t(out.bytesPerLine()) / sizeof(QRgb)](int y) {
        return pixels + size_t(y) * perLine;
    };
    soften<QRgb>(
        rowAt, alpha, w, h, reach, dx, dy, step,
        [&](int y, int n0, int n1, const float *e, const float *o) {
            QRgb *__restrict l = line(y);
            const QRgb *__restrict table = colours.data();
            // The last pair of an odd row is one pixel.
            const int both = std::min(n1, w / 2);
            for (std::ptrdiff_t n = n0; n < both; ++n) {
                l[2 * n] = table[step(e[n])];
                l[2 * n + 1] = table[step(o[n])];
            }
            if (both < n1) l[w - 1] = table[step(e[both])];
        },
        [&](int y, int x0, size_t v) {
            QRgb *l = line(y);
            const Int4 c = Int4{} + std::int32_t(colours[v]);
            for (int k = 0; k < 2 * kRun; k += 4)
                std::memcpy(l + x0 + k, &c, sizeof c);
        });
    return out;
}

Plane dilate(const Plane &a, int w, int h, qreal radius)
{
    // Each pixel the most of its neighbours' coverage, each weighed by how
    // much of it lies inside the disc about the pixel (8-bit fixed point).
    // The disc is the same turned half round, so this is each pixel's coverage
    // spread over its own disc. Row by row of the disc: its middle, all
    // weighed in full, is a run of neighbours along a row, whose most is
    // worked out once for every length; the soft ends tap by tap.
    const int reach = int(std::ceil(radius + 0.5));
    struct Tap
    {
        int dx;
        std::uint32_t weight;
    };
    struct DiscRow
    {
        int full = -1; // the middle's half length, -1 for none
        std::vector<Tap> soft;
    };
    std::vector<DiscRow> disc(size_t(2 * reach + 1));
    int widest = -1;
    for (int dy = -reach; dy <= reach; ++dy) {
        const int at = dy + reach;
        DiscRow &row = disc[size_t(at)];
        for (int dx = -reach; dx <= reach; ++dx) {
            const qreal weight =
                std::clamp(radius + 0.5 - std::hypot(qreal(dx), qreal(dy)), 0.0, 1.0);
            const auto fixed = std::uint32_t(std::lround(weight * 256));
            if (fixed >= 256)
                row.full = std::max(row.full, std::abs(dx));
            else if (fixed > 0 && dx >= 0)
                row.soft.push_back({dx, fixed});
        }
        widest = std::max(widest, row.full);
    }
    // Where each row has any coverage, from its first such pixel to its
    // last (an empty row has first > last): nothing reaches further than a
    // disc from there, and the work stays there. Most of a text's picture is
    // empty around its letters.
    std::vector<int> first(size_t(h), w), last(size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        const std::uint16_t *in = &a[size_t(y) * size_t(w)];
        int x = 0;
        while (x < w && !in[x])
            ++x;
        if (x == w) continue;
        first[size_t(y)] = x;
        x = w - 1;
        while (!in[x])
            --x;
        last[size_t(y)] = x;
    }
    // runs[f]: each pixel the most of the 2f+1 along its row about it.
    std::vector<Plane> runs;
    if (widest >= 0) runs.push_back(a);
    for (int f = 1; f <= widest; ++f) {
        Plane next = runs.back();
        for (int y = 0; y < h; ++y) {
            if (first[size_t(y)] > last[size_t(y)]) continue;
            const std::uint16_t *in = &a[size_t(y) * size_t(w)];
            std::uint16_t *__restrict o = &next[size_t(y) * size_t(w)];
            for (int x = f; x < w; ++x)
                o[x] = std::max(o[x], in[x - f]);
            for (int x = 0; x + f < w; ++x)
                o[x] = std::max(o[x], in[x + f]);
        }
        runs.push_back(std::move(next));
    }
    // Coverage never reaches the sign bit: the mosts are taken as signed
    // values, which every x86-64 does eight at a time.
    const auto most = [](const std::int16_t *in, std::int16_t *__restrict o, int n) {
        for (int x = 0; x < n; ++x)
            o[x] = std::max(o[x], in[x]);
    };
    // The rows with nothing beyond their ends, for the soft ends.
    const size_t wide = size_t(w) + 2 * size_t(reach);
    Plane padded(wide * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(&a[size_t(y) * size_t(w)], w, &padded[size_t(y) * wide + size_t(reach)]);
    Plane out(a.size(), 0);
    for (int y = 0; y < h; ++y) {
        auto *o = reinterpret_cast<std::int16_t *>(&out[size_t(y) * size_t(w)]);
        for (int dy = -reach; dy <= reach; ++dy) {
            const int sy = y + dy;
            if (sy < 0 || sy >= h || first[size_t(sy)] > last[size_t(sy)]) continue;
            const int at = dy + reach;
            const DiscRow &row = disc[size_t(at)];
            // The pixels a reach of `d` from the row's coverage.
            const auto from = [&](int d) { return std::max(0, first[size_t(sy)] - d); };
            const auto to = [&](int d) { return std::min(w, last[size_t(sy)] + d + 1); };
            if (row.full >= 0) {
                const int x0 = from(row.full);
                most(reinterpret_cast<const std::int16_t *>(
                         &runs[size_t(row.full)][size_t(sy) * size_t(w) + size_t(x0)]),
                     o + x0, to(row.full) - x0);
            }
            // The soft ends in pairs: the disc is the same mirrored.
            const auto *in =
                reinterpret_cast<const std::int16_t *>(&padded[size_t(sy) * wide + size_t(reach)]);
            for (const Tap &t : row.soft) {
                // The weight in 16-bit fixed point: the high half of a product.
                const auto weight = std::uint32_t(std::uint16_t(t.weight << 8));
                for (int x = from(t.dx), end = to(t.dx); x < end; ++x) {
                    const auto v = std::uint16_t(std::max(in[x - t.dx], in[x + t.dx]));
                    o[x] = std::max(o[x], std::int16_t((std::uint32_t(v) * weight) >> 16));
                }
            }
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
        const std::vector<QRgb> colours = haloColours(color, spread);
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
    // Premultiplied colours as four floats (blue, green, red, alpha, as a
    // QRgb holds them), in levels: the rim over the halo in two operations.
    std::vector<Float4> halos(strength.size());
    for (size_t v = 0; v < halos.size(); ++v)
        halos[v] = Float4{hb, hg, hr, 1.0f} * (strength[v] * 255.0f);
    const Float4 rimLevels =
        Float4{float(rimColor.blueF()), float(rimColor.greenF()), float(rimColor.redF()), 1.0f} *
        (float(rimColor.alphaF()) * 255.0f);
    const float perRim = 1.0f / kOne, rimAlpha = float(rimColor.alphaF());
    // Never above a whole level: no channel to clamp.
    const auto over = [&](float aRim, const Float4 &under) {
        const Int4 c =
            __builtin_convertvector(rimLevels * aRim + under * (1 - aRim * rimAlpha) + 0.5f, Int4);
        return QRgb(c[3]) << 24 | QRgb(c[2]) << 16 | QRgb(c[1]) << 8 | QRgb(c[0]);
    };
    // Most pixels have no rim or all of it: those by table, worked out as
    // the rest are. (No halo is the table's first step: nothing.)
    std::vector<QRgb> bare(halos.size()), covered(halos.size());
    for (size_t v = 0; v < halos.size(); ++v) {
        bare[v] = over(0, halos[v]);
        covered[v] = over(float(kOne) * perRim, halos[v]);
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const std::uint16_t *r = &rim[size_t(y) * size_t(w)];
        const std::uint16_t *in = halo.empty() ? nullptr : &halo[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            const size_t step = in ? std::min<size_t>((in[x] + 2u) / 4u, halos.size() - 1) : 0;
            line[x] = r[x] == 0      ? bare[step]
                      : r[x] == kOne ? covered[step]
                                     : over(float(r[x]) * perRim, halos[step]);
        }
    }
    return out;
}
} // namespace HaloPass
