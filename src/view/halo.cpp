// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halo.h"

#include "fit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNinePatchNode>
#include <QSGTexture>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace {
// Coverage in fixed point: 0 to kOne, 16 steps for each of the 256 levels of
// an alpha channel, so that the passes below lose nothing to rounding that
// shows in the final 8 bits.
using Plane = std::vector<std::uint16_t>;
constexpr int kOne = 255 * 16;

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

// Three box blurs, close to a Gaussian, reaching about `reach` pixels.
void blurInPlace(Plane &a, int w, int h, qreal reach)
{
    const int r = std::max(1, int(std::lround(reach / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(a, w, h, r);
        blurColumns(a, w, h, r);
    }
}

// The coverage moved by (dx, dy) pixels, interpolated between pixels.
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

// Grows the coverage by a disc of the given radius, with a soft edge.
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

// A value from 0 to 1 as an 8-bit channel, rounded.
int channel(float v)
{
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): v is never negative, and no call per pixel
    return std::clamp(int(v * 255.0f + 0.5f), 0, 255);
}

} // namespace

THalo::THalo(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // A window drawn smaller to fit its screen: drawn anew at the size shown.
    connect(static_cast<TWindowFit *>(TWindowFit::notifier()), &TWindowFit::windowScaleChanged,
            this, [this](const QQuickWindow *w) {
                if (w == window()) followScale();
            });
    follow(parent);
}

THalo::~THalo() = default;

void THalo::setColor(const QColor &v)
{
    if (m_color == v) return;
    m_color = v;
    invalidate();
    emit appearanceChanged();
}

void THalo::setBlur(qreal v)
{
    if (qFuzzyCompare(m_blur, v)) return;
    m_blur = std::max<qreal>(0, v);
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setSpread(qreal v)
{
    if (qFuzzyCompare(m_spread, v)) return;
    m_spread = std::clamp<qreal>(v, 0, 0.95);
    invalidate();
    emit appearanceChanged();
}

void THalo::setOffsetX(qreal v)
{
    if (qFuzzyCompare(m_offsetX, v)) return;
    m_offsetX = v;
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setOffsetY(qreal v)
{
    if (qFuzzyCompare(m_offsetY, v)) return;
    m_offsetY = v;
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setRimWidth(qreal v)
{
    if (qFuzzyCompare(m_rimWidth, v)) return;
    m_rimWidth = std::max<qreal>(0, v);
    place();
    invalidate();
    emit appearanceChanged();
}

void THalo::setRimColor(const QColor &v)
{
    if (m_rimColor == v) return;
    m_rimColor = v;
    invalidate();
    emit appearanceChanged();
}

int THalo::extent() const
{
    const qreal offset = std::max(std::abs(m_offsetX), std::abs(m_offsetY));
    return int(std::ceil(m_blur + m_rimWidth + offset)) + 1;
}

QSizeF THalo::sourceSize() const
{
    if (const QQuickItem *p = parentItem()) return p->size();
    const qreal e = extent();
    return {std::max<qreal>(0, width() - 2 * e), std::max<qreal>(0, height() - 2 * e)};
}

void THalo::invalidate()
{
    m_dirty = true;
    // A hidden halo (an unlit glow, a screen not shown) is drawn when it shows.
    if (isVisible()) update();
}

void THalo::paintShape(QPainter &, const QSizeF &) const {}

void THalo::paintContent(QPainter &, const QSizeF &) const {}

void THalo::follow(QQuickItem *parent)
{
    disconnect(m_widthLink);
    disconnect(m_heightLink);
    if (parent) {
        m_widthLink = connect(parent, &QQuickItem::widthChanged, this, &THalo::place);
        m_heightLink = connect(parent, &QQuickItem::heightChanged, this, &THalo::place);
    }
    place();
}

void THalo::place()
{
    const QQuickItem *p = parentItem();
    if (!p) return;
    const qreal e = extent();
    const QSizeF grown(p->width() + 2 * e, p->height() + 2 * e);
    setPosition(QPointF(-e, -e));
    if (size() != grown) {
        setSize(grown);
        followScale(true);
    }
}

void THalo::followScale(bool resized)
{
    const qreal scale = TWindowFit::scaleOf(window());
    if (!resized && qFuzzyCompare(scale, m_contentScale)) return;
    m_contentScale = scale;
    invalidate();
}

void THalo::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemParentHasChanged) follow(value.item);
    if (change == ItemDevicePixelRatioHasChanged) invalidate();
    if (change == ItemSceneChange) followScale(true);
    if (change == ItemVisibleHasChanged && value.boolValue && m_dirty) update();
    QQuickItem::itemChange(change, value);
}

THalo::Picture THalo::picture(qreal dpr) const
{
    const QSizeF source = sourceSize();
    const qreal e = extent();
    Picture picture;
    picture.width = int(std::ceil((source.width() + 2 * e) * dpr));
    picture.height = int(std::ceil((source.height() + 2 * e) * dpr));
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || source.isEmpty()) return picture;

    // Where the shape is the same all along a stretch (the straight middle of
    // a rounded rectangle), so is its halo, a reach further in: those columns
    // or rows are drawn once, in a tile without the rest of the stretch, and
    // repeated out to the full size. What is repeated is exactly what the full
    // picture would have had there.
    const QRectF span = uniformSpan();
    const auto stretch = [&](qreal from, qreal to, int full) {
        Cut cut;
        if (to <= from) return cut;
        // The first and last device pixels whose halo is the same, in the
        // picture; the tile keeps three of them, so that a smooth filter
        // reading it between them finds the same value on every side.
        cut.at = int(std::ceil((2 * e + from) * dpr)) + 1;
        const int last = int(std::floor(to * dpr)) - 2;
        cut.length = std::clamp(last - cut.at - 2, 0, full);
        return cut;
    };
    picture.cutX = stretch(span.left(), span.right(), w);
    picture.cutY = stretch(span.top(), span.bottom(), h);
    if (!picture.cutX.length) picture.cutX = {};
    if (!picture.cutY.length) picture.cutY = {};
    picture.image =
        renderAt(dpr, w - picture.cutX.length, h - picture.cutY.length, picture.cutX, picture.cutY);
    return picture;
}

QImage THalo::render(qreal dpr) const
{
    const Picture p = picture(dpr);
    if (p.image.isNull() || (!p.cutX.length && !p.cutY.length)) return p.image;
    const int w = p.width, h = p.height, tw = p.image.width();
    const Cut cutX = p.cutX, cutY = p.cutY;
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const int ty = y <= cutY.at ? y : std::max(cutY.at, y - cutY.length);
        const auto *from = reinterpret_cast<const QRgb *>(p.image.constScanLine(ty));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int head = std::min(cutX.at + 1, tw);
        std::copy(from, from + head, to);
        if (cutX.length) {
            std::fill(to + head, to + head + cutX.length, from[cutX.at]);
            std::copy(from + head, from + tw, to + head + cutX.length);
        }
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

QImage THalo::renderAt(qreal dpr, int w, int h, Cut cutX, Cut cutY) const
{
    const QSizeF source = sourceSize();
    const qreal e = extent();
    // The shape drawn whole, but for the stretches cut out: each part of the
    // picture on its own side of a cut, moved over it.
    const auto draw = [&](QImage &image, const std::function<void(QPainter &)> &paint) {
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int right = 0; right < (cutX.length ? 2 : 1); ++right)
            for (int below = 0; below < (cutY.length ? 2 : 1); ++below) {
                p.save();
                if (cutX.length || cutY.length) {
                    const int x0 = right ? cutX.at + 1 : 0, y0 = below ? cutY.at + 1 : 0;
                    const int x1 = cutX.length && !right ? cutX.at + 1 : w;
                    const int y1 = cutY.length && !below ? cutY.at + 1 : h;
                    p.setClipRect(QRect(x0, y0, x1 - x0, y1 - y0));
                    p.translate(-right * cutX.length, -below * cutY.length);
                }
                p.scale(dpr, dpr);
                p.translate(e, e);
                paint(p);
                p.restore();
            }
    };
    // What is drawn over the halo is its own silhouette, when there is any.
    QImage content;
    Plane shape;
    if (hasContent()) {
        draw(content, [&](QPainter &p) { paintContent(p, source); });
        shape = coverage(content);
    } else {
        QImage mask;
        draw(mask, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            paintShape(p, source);
        });
        shape = coverage(mask);
    }
    const bool rim = m_rimWidth > 0 && m_rimColor.alpha() > 0;
    const Plane core = rim ? dilate(shape, w, h, m_rimWidth * dpr) : std::move(shape);

    Plane halo;
    if (m_color.alpha() > 0) {
        halo = qFuzzyIsNull(m_offsetX) && qFuzzyIsNull(m_offsetY)
                   ? core
                   : shifted(core, w, h, m_offsetX * dpr, m_offsetY * dpr);
        if (m_blur > 0) blurInPlace(halo, w, h, m_blur * dpr);
    }

    // The halo's strength, spread and opacity applied, by coverage.
    const float gain = float(1 / (1 - m_spread));
    const float hr = float(m_color.redF()), hg = float(m_color.greenF()),
                hb = float(m_color.blueF()), ha = float(m_color.alphaF());
    // By coverage in steps of a quarter level, finer than the result shows.
    std::vector<float> strength(kOne / 4 + 1);
    for (size_t v = 0; v < strength.size(); ++v)
        strength[v] = std::min(1.0f, float(v * 4) / kOne * gain) * ha;

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (!rim) {
        std::vector<QRgb> colour(strength.size());
        for (size_t v = 0; v < colour.size(); ++v) {
            const float a = strength[v];
            colour[v] = qRgba(channel(hr * a), channel(hg * a), channel(hb * a), channel(a));
        }
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            if (halo.empty()) {
                std::fill(line, line + w, colour[0]);
                continue;
            }
            const std::uint16_t *in = &halo[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                line[x] = colour[std::min<size_t>((in[x] + 2u) / 4u, colour.size() - 1)];
        }
    } else {
        const float rr = float(m_rimColor.redF()), rg = float(m_rimColor.greenF()),
                    rb = float(m_rimColor.blueF()), ra = float(m_rimColor.alphaF());
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const float aHalo =
                    halo.empty()
                        ? 0.0f
                        : strength[std::min<size_t>((halo[i] + 2u) / 4u, strength.size() - 1)];
                const float aRim = float(core[i]) / kOne * ra;
                const float keep = 1 - aRim;
                line[x] = qRgba(
                    channel(rr * aRim + hr * aHalo * keep), channel(rg * aRim + hg * aHalo * keep),
                    channel(rb * aRim + hb * aHalo * keep), channel(aRim + aHalo * keep));
            }
        }
    }

    if (!content.isNull()) QPainter(&out).drawImage(0, 0, content);
    out.setDevicePixelRatio(dpr);
    return out;
}

namespace {
// The halo's picture on the scene graph, with the texture it shows. The node
// that draws it is kept from one picture to the next: the software renderer
// places a node that replaces another in the same frame wrongly. It is a
// (still) transform node because the software renderer places a node added
// under a plain one by the window's corner, not by the item: a glow first
// shown on hover was drawn at the top left.
class THaloNode : public QSGTransformNode
{
public:
    std::unique_ptr<QSGTexture> texture;
    QSGImageNode *image = nullptr;
    QSGNinePatchNode *patch = nullptr;
};
} // namespace

QSGNode *THalo::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<THaloNode *>(old);
    if (!node) node = new THaloNode;
    // Drawn when it shows (see itemChange), not while hidden, and again only
    // when what it shows changed.
    if (!m_dirty || !isVisible() || !window()) return node;
    m_dirty = false;

    // Drawn at the size shown: a window made smaller to fit draws it smaller.
    const qreal dpr = window()->effectiveDevicePixelRatio() * m_contentScale;
    const Picture p = picture(dpr);
    m_drawnRatio = dpr;
    const bool stretched = p.cutX.length || p.cutY.length;
    if (p.image.isNull() || stretched != bool(node->patch)) {
        for (QSGNode *child :
             {static_cast<QSGNode *>(node->image), static_cast<QSGNode *>(node->patch)})
            if (child) {
                node->removeChildNode(child);
                delete child;
            }
        node->image = nullptr;
        node->patch = nullptr;
        node->texture.reset();
    }
    if (p.image.isNull()) return node;
    // The texture is all that is kept of the picture.
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(p.image));
    texture->setFiltering(QSGTexture::Linear);
    const QRectF bounds(0, 0, p.width / dpr, p.height / dpr);
    if (stretched) {
        // The tile's three like columns or rows are stretched over the cut.
        if (!node->patch) {
            node->patch = window()->createNinePatchNode();
            node->appendChildNode(node->patch);
        }
        // A nine-patch node takes its texture over, in every renderer.
        node->patch->setTexture(texture.release());
        node->patch->setBounds(bounds);
        node->patch->setDevicePixelRatio(dpr);
        const auto ends = [](const Cut &cut, int side) {
            return cut.length ? std::pair<qreal, qreal>(cut.at, side - cut.at - 3)
                              : std::pair<qreal, qreal>(0, 0);
        };
        const auto [left, right] = ends(p.cutX, p.image.width());
        const auto [top, bottom] = ends(p.cutY, p.image.height());
        node->patch->setPadding(left, top, right, bottom);
        node->patch->update();
    } else {
        if (!node->image) {
            node->image = window()->createImageNode();
            node->image->setFiltering(QSGTexture::Linear);
            node->appendChildNode(node->image);
        }
        node->image->setTexture(texture.get());
        node->image->setRect(bounds);
    }
    node->texture = std::move(texture);
    return node;
}

void TRectHalo::setRadius(qreal v)
{
    if (qFuzzyCompare(m_radius, v)) return;
    m_radius = v;
    invalidate();
    emit radiusChanged();
}

QRectF TRectHalo::uniformSpan() const
{
    const QSizeF s = sourceSize();
    const qreal r = std::max<qreal>(0, std::min({m_radius, s.width() / 2, s.height() / 2}));
    return QRectF(QPointF(r, r), QPointF(s.width() - r, s.height() - r));
}

void TRectHalo::paintShape(QPainter &painter, const QSizeF &s) const
{
    const qreal r = std::min({m_radius, s.width() / 2, s.height() / 2});
    painter.drawRoundedRect(QRectF(QPointF(0, 0), s), r, r);
}

void TTextHalo::setText(const QString &v)
{
    if (m_text == v) return;
    m_text = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setFont(const QFont &v)
{
    if (m_font == v) return;
    m_font = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setHorizontalAlignment(int v)
{
    if (m_hAlign == v) return;
    m_hAlign = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setVerticalAlignment(int v)
{
    if (m_vAlign == v) return;
    m_vAlign = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::setWrap(bool v)
{
    if (m_wrap == v) return;
    m_wrap = v;
    invalidate();
    emit textChanged();
}

void TTextHalo::paintShape(QPainter &painter, const QSizeF &s) const
{
    QTextLayout layout(m_text, m_font);
    QTextOption option(Qt::Alignment(m_hAlign & Qt::AlignHorizontal_Mask));
    option.setWrapMode(m_wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // As a Text item lays out for its own (not native) rendering.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    qreal bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(s.width());
        line.setPosition(QPointF(0, bottom));
        bottom += line.height();
    }
    layout.endLayout();
    qreal top = 0;
    if (m_vAlign & Qt::AlignVCenter)
        top = (s.height() - bottom) / 2;
    else if (m_vAlign & Qt::AlignBottom)
        top = s.height() - bottom;
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(0, top));
}

TSvgPicture::TSvgPicture(QQuickItem *parent) : THalo(parent) {}

TSvgPicture::~TSvgPicture() = default;

void TSvgPicture::setSource(const QUrl &v)
{
    if (m_source == v) return;
    m_source = v;
    const QString path = v.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + v.path()
                         : v.isLocalFile()                  ? v.toLocalFile()
                                                            : v.toString();
    m_svg = std::make_unique<QSvgRenderer>(path);
    if (!m_svg->isValid()) m_svg.reset();
    invalidate();
    emit sourceChanged();
}

QRectF TSvgPicture::fitted(const QSizeF &box) const
{
    if (!m_svg) return {};
    QSizeF picture = m_svg->viewBoxF().size();
    if (picture.isEmpty()) picture = box;
    picture.scale(box, Qt::KeepAspectRatio);
    return {QPointF((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2),
            picture};
}

void TSvgPicture::paintContent(QPainter &painter, const QSizeF &size) const
{
    if (m_svg) m_svg->render(&painter, fitted(size));
}

void TCalloutShape::setPointerEdge(Edge v)
{
    if (m_edge == v) return;
    m_edge = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerOffset(qreal v)
{
    if (qFuzzyCompare(m_pointerOffset, v)) return;
    m_pointerOffset = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerWidth(qreal v)
{
    if (qFuzzyCompare(m_pointerWidth, v)) return;
    m_pointerWidth = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setPointerLength(qreal v)
{
    if (qFuzzyCompare(m_pointerLength, v)) return;
    m_pointerLength = v;
    invalidate();
    emit shapeChanged();
}

void TCalloutShape::setRadius(qreal v)
{
    if (qFuzzyCompare(m_radius, v)) return;
    m_radius = v;
    invalidate();
    emit shapeChanged();
}

namespace {
constexpr qreal kOutlineWidth = 2.5;
constexpr qreal kInset = 1.5;
} // namespace

QRectF TCalloutShape::uniformSpan() const
{
    // Left to right along the straight top and bottom edges, away from the
    // pointer; never top to bottom, where the fill's gradient runs.
    const QSizeF s = sourceSize();
    const bool bottom = m_edge == Edge::Bottom;
    const qreal x0 = (bottom ? 0 : m_pointerLength) + kInset + m_radius;
    const qreal x1 = s.width() - kInset - m_radius;
    qreal from = x0, to = x1;
    if (bottom) {
        // The longer side of the pointer.
        const qreal before = m_pointerOffset - x0, after = x1 - (m_pointerOffset + m_pointerWidth);
        if (before >= after)
            to = m_pointerOffset;
        else
            from = m_pointerOffset + m_pointerWidth;
    }
    return QRectF(from, 0, std::max<qreal>(0, to - from), 0);
}

QPainterPath TCalloutShape::outline() const
{
    return outline(sourceSize());
}

QPainterPath TCalloutShape::outline(const QSizeF &s) const
{
    const bool bottom = m_edge == Edge::Bottom;
    const qreal x0 = (bottom ? 0 : m_pointerLength) + kInset;
    const qreal y0 = kInset;
    const qreal x1 = s.width() - kInset;
    const qreal y1 = (bottom ? s.height() - m_pointerLength : s.height()) - kInset;
    const qreal r = std::max<qreal>(0, std::min({m_radius, (x1 - x0) / 2, (y1 - y0) / 2}));
    const qreal side = 2 * r;
    const qreal p0 = m_pointerOffset;
    const qreal p1 = m_pointerOffset + m_pointerWidth;
    // The pointer's tip leans a little towards the start of its edge.
    const qreal tip = (p0 + p1) / 2 - (bottom ? 4 : 0);

    QPainterPath path;
    path.moveTo(x0 + r, y0);
    path.lineTo(x1 - r, y0);
    path.arcTo(QRectF(x1 - side, y0, side, side), 90, -90);
    path.lineTo(x1, y1 - r);
    path.arcTo(QRectF(x1 - side, y1 - side, side, side), 0, -90);
    if (bottom) {
        path.lineTo(p1, y1);
        path.lineTo(tip, s.height() - kInset);
        path.lineTo(p0, y1);
    }
    path.lineTo(x0 + r, y1);
    path.arcTo(QRectF(x0, y1 - side, side, side), 270, -90);
    if (!bottom) {
        path.lineTo(x0, p1);
        path.lineTo(kInset, tip);
        path.lineTo(x0, p0);
    }
    path.lineTo(x0, y0 + r);
    path.arcTo(QRectF(x0, y0, side, side), 180, -90);
    path.closeSubpath();
    return path;
}

void TCalloutShape::paintContent(QPainter &painter, const QSizeF &size) const
{
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xee, 0xf3, 0xff));
    painter.setBrush(fill);
    painter.setPen(
        QPen(QColor(0x3a, 0x3f, 0x63), kOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(outline(size));
}
