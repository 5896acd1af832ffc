// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "svgpicture.h"

#include <QPainter>
#include <QSvgRenderer>

TSvgPicture::TSvgPicture(QQuickItem *parent) : THalo(parent) {}

TSvgPicture::~TSvgPicture() = default;

void TSvgPicture::setSource(const QUrl &v)
{
    if (m_source == v) return;
    m_source = v;
    // A qrc URL becomes a resource path (':' then its path), a local file its file path; anything
    // else goes as the URL's text.
    const QString path = v.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + v.path()
                         : v.isLocalFile()                  ? v.toLocalFile()
                                                            : v.toString();
    m_svg = std::make_unique<QSvgRenderer>(path);
    // A renderer that fails to load is dropped, so nothing is drawn until a valid source is set.
    if (!m_svg->isValid()) m_svg.reset();
    invalidate();
    emit sourceChanged();
}

QRectF TSvgPicture::fitted(const QSizeF &box) const
{
    if (!m_svg) return {};
    QSizeF picture = m_svg->viewBoxF().size();
    // With no view box the picture fills the box; otherwise it is scaled to fit and centred, e.g.
    // a 200×100 view box in 100×100 gives 100×50 at (0, 25).
    if (picture.isEmpty()) picture = box;
    picture.scale(box, Qt::KeepAspectRatio);
    return {QPointF((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2),
            picture};
}

void TSvgPicture::paintContent(QPainter &painter, const QSizeF &size) const
{
    if (m_svg) m_svg->render(&painter, fitted(size));
}
