#include "window.h"

#include "access.h"
#include "uMain.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(GameRulesPlugin)
Q_IMPORT_QML_PLUGIN(GameUiPlugin)

QQuickWindow *LoadMainWindow(QQmlApplicationEngine &engine, TfrmMain &form)
{
    InstallAccessibility();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("form"), QVariant::fromValue(&form)}});
    engine.load(QUrl(QStringLiteral("qrc:/GameUi/qml/uMain.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
}
