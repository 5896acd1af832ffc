// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"
#include "platform.h"
#include "renderer.h"
#include "uMain.h"
#include "window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    PrepareDisplayStart();
    // Before the application object, which may already set up OpenGL.
    ChooseRendererForThisMachine();
    QGuiApplication app(argc, argv);
    FinishDisplayStart();
    if (!CheckScreenDepth()) return 1;
    // The id the desktop entry, the icon and the metainfo are named by, so a
    // desktop matches the running window to its entry and icon: Wayland takes
    // the desktop file name as the window's app id, and X11 gets the
    // application name as the class of WM_CLASS.
    const QString appId = QStringLiteral("hu.quorvel.Tamblik");
    QGuiApplication::setDesktopFileName(appId);
    QGuiApplication::setApplicationName(appId);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));

    TQtClock clock;
    TfrmMain frmMain(clock);
    QQmlApplicationEngine engine;
    QQuickWindow *window = LoadMainWindow(engine, frmMain);
    if (!window) return 1;
    KeepNormalState(window);
    frmMain.FormCreate(&frmMain);
    window->show();
    return QGuiApplication::exec();
}
