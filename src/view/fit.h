// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QBasicTimer>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QtQml/qqmlregistration.h>

// Fits the window to the screen it opens on. The content is laid out at
// 797 x 716; where the screen's available area, less the window frame, is
// smaller, the whole content is drawn smaller by one factor, so the window
// keeps its shape and, title bar included, lies on the screen. Where it fits,
// the factor is 1 and the window exactly that size. The layout binds its
// content's scale and the window's fixed size to this.
//
// The frame is not known before the window is shown: the window is placed for
// a typical frame first, and fitted again once the window manager has told
// the real one.
//
// The window owns its fit (it is the window's child), so a window's scale is
// found from the window itself; changes are told through a relay that the
// application owns. Nothing of it outlives the window or the application.
class TWindowFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program fits its window")
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(int width READ width NOTIFY sizeChanged)
    Q_PROPERTY(int height READ height NOTIFY sizeChanged)

public:
    static constexpr QSize ContentSize{797, 716};
    // The frame assumed until the window manager gives its own.
    static constexpr QMargins FrameGuess{1, 28, 1, 1};

    explicit TWindowFit(QObject *parent = nullptr);
    ~TWindowFit() override;

    // The factor for content of a size on an available area with a frame
    // around the window: at most 1, and the scaled window with its frame
    // within the area (what cannot fit at any size gets the smallest factor).
    static qreal ScaleFor(QSize content, QRect available, QMargins frame);
    // The window's size at a factor: whole pixels, never beyond the factor.
    static QSize SizeAt(QSize content, qreal scale);

    qreal scale() const { return m_scale; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QMargins frame() const { return m_frame; }

    // Becomes the window's own (its child) and fits and places it, before it
    // is shown, and again when its frame turns out other than assumed.
    void attach(QQuickWindow *window);

    // The fit a window owns, or none.
    static TWindowFit *of(const QQuickWindow *window);
    // The content scale of a window (1 for one without a fit), for the items
    // that draw themselves at the size they are shown.
    static qreal scaleOf(const QQuickWindow *window);
    // Tells when a window's content scale changes: a child of the application
    // object, made on first use (there must be one) and gone with it.
    static QObject *notifier();

signals:
    void scaleChanged();
    void sizeChanged();
    // Sent by notifier(): the content scale of this window changed.
    void windowScaleChanged(const QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void refit(QMargins frame);
    Q_INVOKABLE void refitToFrame();

    static TWindowFit *relay(bool make);

    // A plain window pointer: the window's own destruction still sends it
    // events, when it is no longer a Qt Quick window.
    QPointer<QWindow> m_window;
    qreal m_scale = 1;
    QSize m_size = ContentSize;
    QMargins m_frame = FrameGuess;
    QBasicTimer m_settling;
    bool m_settled = false;
};
