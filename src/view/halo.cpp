#include "halo.h"

#include "fit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
// One pass of a box blur along a row or a column: n values stride apart, with
// nothing (transparent) beyond the ends.
void boxPass(const float *in, float *out, int n, std::ptrdiff_t stride, int r)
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

// A box blur down the columns, a row at a time (kept in cache).
void columnPass(const std::vector<float> &in, std::vector<float> &out, int w, int h, int r)
{
    const float k = 1.0f / float(2 * r + 1);
    std::vector<float> sum(size_t(w), 0.0f);
    const auto row = [&](int y) { return &in[size_t(y) * size_t(w)]; };
    for (int y = 0; y <= r && y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[size_t(x)] += row(y)[x];
    for (int y = 0; y < h; ++y) {
        float *o = &out[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            o[x] = sum[size_t(x)] * k;
        if (y + r + 1 < h)
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] += row(y + r + 1)[x];
        if (y - r >= 0)
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] -= row(y - r)[x];
    }
}

// Three box blurs, close to a Gaussian, reaching about `reach` pixels.
void blurInPlace(std::vector<float> &a, int w, int h, qreal reach)
{
    const int r = std::max(1, int(std::lround(reach / 3)));
    std::vector<float> t(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(&a[size_t(y) * size_t(w)], &t[size_t(y) * size_t(w)], w, 1, r);
        columnPass(t, a, w, h, r);
    }
}

// The coverage map moved by (dx, dy) pixels, interpolated between pixels.
std::vector<float> shifted(const std::vector<float> &a, int w, int h, qreal dx, qreal dy)
{
    const int ix = int(std::floor(dx)), iy = int(std::floor(dy));
    const float fx = float(dx - ix), fy = float(dy - iy);
    const auto at = [&](int x, int y) {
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

// Grows a coverage map by a disc of the given radius, with a soft edge.
std::vector<float> dilate(const std::vector<float> &a, int w, int h, qreal radius)
{
    struct Tap
    {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    const int reach = int(std::ceil(radius + 0.5));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const qreal weight =
                std::clamp(radius + 0.5 - std::hypot(qreal(dx), qreal(dy)), 0.0, 1.0);
            if (weight > 0) taps.push_back({dx, dy, float(weight)});
        }
    std::vector<float> out(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float here = a[size_t(y) * size_t(w) + size_t(x)];
            if (here <= 0) continue;
            // Spread this pixel's coverage over its neighbourhood.
            for (const Tap &t : taps) {
                const int nx = x + t.dx;
                const int ny = y + t.dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                float &o = out[size_t(ny) * size_t(w) + size_t(nx)];
                o = std::max(o, here * t.weight);
            }
        }
    return out;
}

std::vector<float> coverage(const QImage &image)
{
    std::vector<float> a(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            a[size_t(y) * size_t(image.width()) + size_t(x)] = float(qAlpha(line[x])) / 255.0f;
    }
    return a;
}

int channel(float v)
{
    return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255);
}
} // namespace

THalo::THalo(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setMipmap(false);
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

void THalo::paintShape(QPainter &) const {}

void THalo::paintContent(QPainter &) const {}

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
    // Qt Quick adds the device pixel ratio to this itself.
    setTextureSize(QSize(int(std::ceil(width() * scale)), int(std::ceil(height() * scale))));
    invalidate();
}

void THalo::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemParentHasChanged) follow(value.item);
    if (change == ItemDevicePixelRatioHasChanged) invalidate();
    if (change == ItemSceneChange) followScale(true);
    if (change == ItemVisibleHasChanged && value.boolValue && m_dirty) update();
    QQuickPaintedItem::itemChange(change, value);
}

QImage THalo::render(qreal dpr) const
{
    const QSizeF source = sourceSize();
    const qreal e = extent();
    const int w = int(std::ceil((source.width() + 2 * e) * dpr));
    const int h = int(std::ceil((source.height() + 2 * e) * dpr));
    if (w <= 0 || h <= 0 || source.isEmpty()) return {};

    const auto canvas = [&](QImage &image) {
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        auto p = std::make_unique<QPainter>(&image);
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->scale(dpr, dpr);
        p->translate(e, e);
        return p;
    };
    // What is drawn over the halo is its own silhouette, when there is any.
    QImage content;
    std::vector<float> shape;
    if (hasContent()) {
        paintContent(*canvas(content));
        shape = coverage(content);
    } else {
        QImage mask;
        {
            const auto p = canvas(mask);
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::black);
            paintShape(*p);
        }
        shape = coverage(mask);
    }
    const bool rim = m_rimWidth > 0 && m_rimColor.alpha() > 0;
    const std::vector<float> core = rim ? dilate(shape, w, h, m_rimWidth * dpr) : shape;

    std::vector<float> halo;
    if (m_color.alpha() > 0) {
        halo = qFuzzyIsNull(m_offsetX) && qFuzzyIsNull(m_offsetY)
                   ? core
                   : shifted(core, w, h, m_offsetX * dpr, m_offsetY * dpr);
        if (m_blur > 0) blurInPlace(halo, w, h, m_blur * dpr);
        const float gain = float(1 / (1 - m_spread));
        for (float &a : halo)
            a = std::min(1.0f, a * gain);
    }

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const float hr = float(m_color.redF()), hg = float(m_color.greenF()),
                hb = float(m_color.blueF()), ha = float(m_color.alphaF());
    const float rr = float(m_rimColor.redF()), rg = float(m_rimColor.greenF()),
                rb = float(m_rimColor.blueF()), ra = float(m_rimColor.alphaF());
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float aHalo = halo.empty() ? 0.0f : halo[i] * ha;
            const float aRim = rim ? core[i] * ra : 0.0f;
            const float keep = 1 - aRim;
            line[x] = qRgba(channel(rr * aRim + hr * aHalo * keep),
                            channel(rg * aRim + hg * aHalo * keep),
                            channel(rb * aRim + hb * aHalo * keep), channel(aRim + aHalo * keep));
        }
    }

    if (!content.isNull()) QPainter(&out).drawImage(0, 0, content);
    out.setDevicePixelRatio(dpr);
    return out;
}

void THalo::paint(QPainter *painter)
{
    // Drawn when it shows (see itemChange), not while hidden.
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    // The item's own texture keeps the picture: Qt Quick asks for it again
    // only after update() or a new size, so nothing else is kept here.
    m_dirty = false;
    const QImage image =
        render(window() ? window()->effectiveDevicePixelRatio() * m_contentScale : 1.0);
    if (!image.isNull()) painter->drawImage(QPointF(0, 0), image);
}

void TRectHalo::setRadius(qreal v)
{
    if (qFuzzyCompare(m_radius, v)) return;
    m_radius = v;
    invalidate();
    emit radiusChanged();
}

void TRectHalo::paintShape(QPainter &painter) const
{
    const QSizeF s = sourceSize();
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

void TTextHalo::paintShape(QPainter &painter) const
{
    const QSizeF s = sourceSize();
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

QRectF TSvgPicture::fitted() const
{
    const QSizeF box = sourceSize();
    if (!m_svg) return {};
    QSizeF picture = m_svg->viewBoxF().size();
    if (picture.isEmpty()) picture = box;
    picture.scale(box, Qt::KeepAspectRatio);
    return {QPointF((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2),
            picture};
}

void TSvgPicture::paintContent(QPainter &painter) const
{
    if (m_svg) m_svg->render(&painter, fitted());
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

QPainterPath TCalloutShape::outline() const
{
    const QSizeF s = sourceSize();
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

void TCalloutShape::paintContent(QPainter &painter) const
{
    QLinearGradient fill(0, 0, 0, sourceSize().height());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xee, 0xf3, 0xff));
    painter.setBrush(fill);
    painter.setPen(
        QPen(QColor(0x3a, 0x3f, 0x63), kOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(outline());
}
