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
