// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "turnedpicture.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Premultiplied pixels, two channels a word, rounded as the raster engine does.
inline uint byteMul(uint x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// a to b by t / 256.
inline uint mix(uint a, uint b, uint t)
{
    const uint it = 256 - t;
    const uint rb = (((a & 0xff00ff) * it + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const uint ag = (((a >> 8) & 0xff00ff) * it + ((b >> 8) & 0xff00ff) * t) & 0xff00ff00;
    return rb | ag;
}

// The stretch that holds `at` (an item coordinate), the first or last where none does.
int stretchAt(const std::vector<TTurnedPicture::Stretch> &s, qreal at)
{
    int i = 0;
    while (i + 1 < int(s.size()) && at >= s[size_t(i)].placeTo)
        ++i;
    return i;
}

// Where a boundary between the picture's pixels falls in the item.
qreal placeOf(const std::vector<TTurnedPicture::Stretch> &s, int at)
{
    if (at <= s.front().from) return s.front().placeFrom;
    for (const TTurnedPicture::Stretch &p : s)
        if (at <= p.to)
            return p.placeFrom + (p.placeTo - p.placeFrom) * (at - p.from) / (p.to - p.from);
    return s.back().placeTo;
}

// Rows of work handed out at a time, and the least work worth other threads.
constexpr int kRowsATask = 16;
constexpr qint64 kPixelsForThreads = 1 << 16;
} // namespace

TTurnedPicture::TTurnedPicture(QImage image, std::vector<Stretch> columns,
                               std::vector<Stretch> rows, bool middleHidden)
    : m_image(std::move(image)), m_columns(std::move(columns)), m_rows(std::move(rows)),
      m_middleHidden(middleHidden && m_columns.size() == 3 && m_rows.size() == 3)
{
    if (m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // How far each row reaches: a halo is mostly clear, and its clear stretches
    // are not sampled at all.
    m_reach.resize(size_t(m_image.height()));
    for (int y = 0; y < m_image.height(); ++y) {
        const auto *line = reinterpret_cast<const uint *>(m_image.constScanLine(y));
        int first = 0, last = m_image.width() - 1;
        while (first <= last && !line[first])
            ++first;
        while (last >= first && !line[last])
            --last;
        m_reach[size_t(y)] = {first, last};
    }
}

QRectF TTurnedPicture::bounds() const
{
    if (m_columns.empty() || m_rows.empty()) return {};
    return QRectF(0, 0, m_columns.back().placeTo, m_rows.back().placeTo);
}

bool TTurnedPicture::draw(QImage &target, const QTransform &m, const QRegion &clip,
                          qreal opacity) const
{
    if (target.format() != QImage::Format_RGB32 &&
        target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Written in place: a target shared with another image would be copied first.
    if (!target.isDetached()) return false;
    const QRectF b = bounds();
    if (m_image.isNull() || b.isEmpty()) return true;
    // Level rows: the height on the target and the depth do not change along
    // a row of the item.
    const QPointF corners[4] = {m.map(b.topLeft()), m.map(b.topRight()), m.map(b.bottomLeft()),
                                m.map(b.bottomRight())};
    const qreal depthTop = m.m23() * b.top() + m.m33();
    const qreal depthBottom = m.m23() * b.bottom() + m.m33();
    if (depthTop <= 0 || depthBottom <= 0 || qFuzzyIsNull(m.m11()) ||
        std::abs(corners[0].y() - corners[1].y()) > 1.0 / 256 ||
        std::abs(corners[2].y() - corners[3].y()) > 1.0 / 256 ||
        std::abs(m.m13()) * b.width() > 1e-6 * std::min(depthTop, depthBottom))
        return false;

    const int alpha = std::clamp(qRound(opacity * 255), 0, 255);
    if (!alpha) return true;
    qreal top = corners[0].y(), bottom = corners[0].y();
    qreal left = corners[0].x(), right = corners[0].x();
    for (const QPointF &c : corners) {
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
        left = std::min(left, c.x());
        right = std::max(right, c.x());
    }
    const QRect area = QRect(0, 0, target.width(), target.height()) &
                       QRectF(left, top, right - left, bottom - top).toAlignedRect();
    const QRegion within = clip & area;
    if (within.isEmpty()) return true;
    const QRect reach = within.boundingRect();

    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const int rowsFrom = reach.top(), rowsTo = reach.bottom() + 1;
    auto drawRows = [&, this](int from, int to, std::vector<uint> &mixed) {
        for (int y = from; y < to; ++y) {
            auto *out = reinterpret_cast<uint *>(bits + y * stride);
            for (const QRect &r : within)
                if (r.top() <= y && y <= r.bottom())
                    drawRow(out, y, m, r.left(), r.right() + 1, alpha, mixed);
        }
    };

    // A large picture is shared out by rows among the pool's threads and this one.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int chunks = (rowsTo - rowsFrom + kRowsATask - 1) / kRowsATask;
    const int helpers = std::min(chunks, pool->maxThreadCount()) - 1;
    if (helpers < 1 || qint64(reach.width()) * reach.height() < kPixelsForThreads) {
        std::vector<uint> mixed(size_t(m_image.width()));
        drawRows(rowsFrom, rowsTo, mixed);
        return true;
    }
    std::atomic<int> next{0};
    auto work = [&] {
        std::vector<uint> mixed(size_t(m_image.width()));
        for (int chunk; (chunk = next.fetch_add(1)) < chunks;) {
            const int from = rowsFrom + chunk * kRowsATask;
            drawRows(from, std::min(rowsTo, from + kRowsATask), mixed);
        }
    };
    // Only threads free now: waiting for one busy elsewhere would stall the frame.
    QSemaphore done;
    int started = 0;
    while (started < helpers && pool->tryStart([&] {
        work();
        done.release();
    }))
        ++started;
    work();
    done.acquire(started);
    return true;
}

void TTurnedPicture::drawRow(uint *out, int y, const QTransform &m, int clipFrom, int clipTo,
                             int alpha, std::vector<uint> &mixed) const
{
    // The item's row under the centre of the target's row, and its depth.
    const qreal yc = y + 0.5;
    const qreal den = yc * m.m23() - m.m22();
    if (qFuzzyIsNull(den)) return;
    const qreal v = (m.m32() - yc * m.m33()) / den;
    if (!(v >= 0 && v < m_rows.back().placeTo)) return;
    const qreal w = m.m23() * v + m.m33();
    if (w <= 0) return;

    // The two rows of the picture it falls between, within its stretch.
    const int ri = stretchAt(m_rows, v);
    const Stretch &row = m_rows[size_t(ri)];
    const qreal sy =
        row.from + (v - row.placeFrom) * (row.to - row.from) / (row.placeTo - row.placeFrom) - 0.5;
    const int r0 = int(std::floor(sy));
    const int y0 = std::clamp(r0, row.from, row.to - 1);
    const int y1 = std::clamp(r0 + 1, row.from, row.to - 1);
    const uint wy = y0 == y1 ? 0 : uint(std::clamp(int((sy - r0) * 256), 0, 255));
    const RowReach &a = m_reach[size_t(y0)], &b = m_reach[size_t(wy ? y1 : y0)];
    const int first = std::min(a.first, b.first), last = std::max(a.last, b.last);
    if (first > last) return;

    // The two rows mixed once, where either is not clear and a pixel on.
    const int mixFrom = std::max(0, first - 2), mixTo = std::min(m_image.width(), last + 3);
    const auto *line0 = reinterpret_cast<const uint *>(m_image.constScanLine(y0));
    const auto *line1 = reinterpret_cast<const uint *>(m_image.constScanLine(y1));
    if (wy)
        for (int x = mixFrom; x < mixTo; ++x)
            mixed[size_t(x)] = mix(line0[x], line1[x], wy);
    const uint *src = wy ? mixed.data() : line0;

    // Along the row the item maps to the target in proportion.
    const qreal du = w / m.m11();
    const qreal u0 = -(m.m21() * v + m.m31()) / m.m11();
    auto targetAt = [&](qreal u) { return (m.m11() * u + m.m21() * v + m.m31()) / w; };
    const qreal uFrom = std::max<qreal>(0, placeOf(m_columns, first - 1));
    const qreal uTo = std::min(m_columns.back().placeTo, placeOf(m_columns, last + 2));
    // Left to right, the hole under an opaque parent left out.
    qreal parts[2][2] = {{uFrom, uTo}, {0, 0}};
    int partCount = 1;
    if (m_middleHidden && ri == 1) {
        parts[0][1] = std::min(uTo, m_columns[1].placeFrom);
        parts[1][0] = std::max(uFrom, m_columns[1].placeTo);
        parts[1][1] = uTo;
        partCount = 2;
    }
    for (int p = 0; p < partCount; ++p) {
        const qreal ua = parts[p][0], ub = parts[p][1];
        if (ua >= ub) continue;
        // The pixels whose centres fall on [ua, ub).
        int xa, xb;
        if (du > 0) {
            xa = int(std::ceil(targetAt(ua) - 0.5));
            xb = int(std::ceil(targetAt(ub) - 0.5));
        } else {
            xa = int(std::floor(targetAt(ub) - 0.5)) + 1;
            xb = int(std::floor(targetAt(ua) - 0.5)) + 1;
        }
        xa = std::max(xa, clipFrom);
        xb = std::min(xb, clipTo);
        if (xa >= xb) continue;
        // Stretch by stretch, in the order the row meets them.
        const int count = int(m_columns.size());
        for (int k = 0; k < count && xa < xb; ++k) {
            const int ci = du > 0 ? k : count - 1 - k;
            const Stretch &col = m_columns[size_t(ci)];
            // Its pixels: up to the centre that passes its far end.
            int end = xb;
            if (k + 1 < count) {
                const qreal at = ((du > 0 ? col.placeTo : col.placeFrom) - u0) / du - 0.5;
                end = std::clamp(du > 0 ? int(std::ceil(at)) : int(std::floor(at)) + 1, xa, xb);
            }
            if (end > xa) drawRun(out + xa, end - xa, u0 + (xa + 0.5) * du, du, col, src, alpha);
            xa = end;
        }
    }
}

void TTurnedPicture::drawRun(uint *out, int n, qreal u, qreal du, const Stretch &col,
                             const uint *src, int alpha)
{
    auto blend = [alpha](uint &d, uint s) {
        if (!s) return;
        if (alpha < 255) s = byteMul(s, uint(alpha));
        const uint sa = s >> 24;
        d = sa == 255 ? s : s + byteMul(d, 255 - sa);
    };
    // One column stretched over the run: one colour.
    if (col.to - col.from == 1) {
        for (int i = 0; i < n; ++i)
            blend(out[i], src[col.from]);
        return;
    }
    // The picture's column, less a half, in 65536ths, from one before the first
    // (it is not below -0.5 there), stepped along the run.
    const qreal k = (col.to - col.from) / (col.placeTo - col.placeFrom);
    const qreal first = (u - col.placeFrom) * k + col.from - 0.5;
    int at = int(std::lround((first + 1) * 65536));
    const int step = int(std::lround(du * k * 65536));
    // Within these the two columns sampled both lie in the stretch.
    const uint inner = uint(col.to - 1 - col.from);
    for (int i = 0; i < n; ++i, at += step) {
        const int c0 = (at >> 16) - 1;
        const uint wx = uint(at >> 8) & 255;
        uint s;
        if (uint(c0 - col.from) < inner) {
            s = mix(src[c0], src[c0 + 1], wx);
        } else {
            const int x0 = std::clamp(c0, col.from, col.to - 1);
            const int x1 = std::clamp(c0 + 1, col.from, col.to - 1);
            s = x0 == x1 ? src[x0] : mix(src[x0], src[x1], wx);
        }
        blend(out[i], s);
    }
}
