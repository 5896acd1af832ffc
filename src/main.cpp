#include "clock.h"
#include "uMain.h"
#include "window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The id the desktop entry, the icon and the metainfo are named by, so a
    // desktop matches the running window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.quorvel.Tamblik"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icon.svg")));

    TQtClock clock;
    TfrmMain frmMain(clock);
    QQmlApplicationEngine engine;
    QQuickWindow *window = LoadMainWindow(engine, frmMain);
    if (!window) return 1;
    frmMain.FormCreate(&frmMain);
    window->show();
    return QGuiApplication::exec();
}
