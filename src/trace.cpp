// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trace.h"

#include "uMain.h"

#include <QByteArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {
// One line a moment: microseconds since the epoch, then what happened.
class TTrace
{
public:
    explicit TTrace(std::FILE *file) : m_file(file) {}
    ~TTrace() { std::fclose(m_file); }
    TTrace(const TTrace &) = delete;
    TTrace &operator=(const TTrace &) = delete;

    // Swaps are reported on the render thread, the rest on the UI thread.
    void write(const QByteArray &what)
    {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        const std::lock_guard lock(m_mutex);
        std::fprintf(m_file, "%lld %s\n", static_cast<long long>(us), what.constData());
        std::fflush(m_file);
    }

private:
    std::FILE *m_file;
    std::mutex m_mutex;
};

// Where the layout puts each item that has a name (the controls carry their
// form names): its centre and size in window coordinates, for the scripts
// that click on them. Written as the layout stands, not mid-turn.
void writePlaces(TTrace &trace, const QQuickWindow &window)
{
    QList<QQuickItem *> todo = window.contentItem()->childItems();
    while (!todo.isEmpty()) {
        const QQuickItem *item = todo.takeFirst();
        todo << item->childItems();
        if (item->objectName().isEmpty()) continue;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        trace.write("place " + item->objectName().toUtf8() + ' ' +
                    QByteArray::number(qRound(r.center().x())) + ' ' +
                    QByteArray::number(qRound(r.center().y())) + ' ' +
                    QByteArray::number(qRound(r.width())) + ' ' +
                    QByteArray::number(qRound(r.height())));
    }
}

QByteArray boxName(const TfrmMain &form, const TTimer *timer)
{
    if (timer == form.tmrRed) return "red";
    if (timer == form.tmrGreen) return "green";
    return "blue";
}
} // namespace

void TraceIfAsked(QQuickWindow *window, TfrmMain &form)
{
    const QByteArray path = qgetenv("TAMBLIK_TRACE");
    if (path.isEmpty()) return;
    std::FILE *file = std::fopen(path.constData(), "w");
    if (!file) return;
    // Lives as long as the window that it watches.
    auto *trace = new TTrace(file);
    QObject::connect(window, &QObject::destroyed, [trace] { delete trace; });
    trace->write("loaded");

    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [trace] { trace->write("frame"); },
        Qt::DirectConnection);
    // The places once the first frame is shown, and again whenever the fit
    // or the window manager gives the window another size.
    auto placesWritten = std::make_shared<QMetaObject::Connection>();
    *placesWritten = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [trace, window, placesWritten] {
            QObject::disconnect(*placesWritten);
            writePlaces(*trace, *window);
        },
        Qt::QueuedConnection);
    // A new size comes as its width and then its height, and the layout
    // centres the content on both: written after each, the last lines hold.
    const auto resized = [trace, window] {
        if (window->isExposed()) writePlaces(*trace, *window);
    };
    QObject::connect(window, &QWindow::widthChanged, window, resized);
    QObject::connect(window, &QWindow::heightChanged, window, resized);
    // Which renderer draws, as chosen for this machine or by the user.
    QObject::connect(
        window, &QQuickWindow::sceneGraphInitialized, window,
        [trace, window] {
            const QSGRendererInterface *r = window->rendererInterface();
            const bool software = r && r->graphicsApi() == QSGRendererInterface::Software;
            trace->write(software ? "renderer software" : "renderer rhi");
        },
        Qt::DirectConnection);
    QObject::connect(&form, &TfrmMain::containerChanged, window, [trace, &form] {
        trace->write(form.container() ? "flip-start" : "flip-end");
    });
    QObject::connect(form.tcMain, &TTabControl::activeTabChanged, window, [trace, &form] {
        trace->write(form.tcMain->activeTab() == form.tiGame ? "switch game" : "switch menu");
    });
    QObject::connect(form.tmrTime, &TTimer::enabledChanged, window, [trace, &form] {
        trace->write(form.tmrTime->enabled() ? "game-start" : "game-stop");
    });
    QObject::connect(form.lbLife, &TLabel::textChanged, window,
                     [trace, &form] { trace->write("life " + form.lbLife->text().toUtf8()); });
    QObject::connect(form.tmrTime, &TTimer::timeout, window,
                     [trace, &form] { trace->write("tick time " + form.lbTime->text().toUtf8()); });
    for (TTimer *timer : {form.tmrRed, form.tmrGreen, form.tmrBlue}) {
        QObject::connect(timer, &TTimer::timeout, window, [trace, &form, timer] {
            trace->write("tick " + boxName(form, timer) + ' ' +
                         QByteArray::number(timer->interval()) + ' ' +
                         QByteArray::number(timer->tag()));
        });
        const TEdit *edit = timer == form.tmrRed     ? form.edRed
                            : timer == form.tmrGreen ? form.edGreen
                                                     : form.edBlue;
        // What the box holds, as each key or click changes it.
        QObject::connect(edit, &TLabel::textChanged, window, [trace, &form, timer, edit] {
            trace->write("text " + boxName(form, timer) + ' ' + edit->text().toUtf8());
        });
        // A box fully shown, where it stands on the board and what it wants typed.
        QObject::connect(timer, &TTimer::tagChanged, window, [trace, &form, timer, edit] {
            if (timer->tag() != Shown) return;
            const double cx = edit->x() + edit->width() / 2;
            const double cy = edit->y() + edit->height() / 2;
            trace->write("shown " + boxName(form, timer) + ' ' + QByteArray::number(qRound(cx)) +
                         ' ' + QByteArray::number(qRound(cy)) + ' ' +
                         form.TargetLabel(edit)->text().toUtf8());
        });
    }
}
