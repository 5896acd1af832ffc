// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderer.h"

#include <QHash>
#include <QTest>

#include <utility>

// The renderer's choice, from a made-up environment and device list.
class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<QStringList>("nodes");       // render nodes present
        QTest::addColumn<QStringList>("openable");    // those of them that open
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("probed"); // whether the nodes were looked at

        const QStringList none;
        const QStringList gpu{"/dev/dri/renderD128"};
        QTest::newRow("no render node") << none << none << none << true << true;
        QTest::newRow("a node that opens") << none << gpu << gpu << false << true;
        QTest::newRow("a node that does not open") << none << gpu << none << true << true;
        QTest::newRow("the second of two opens")
            << none << QStringList{"/dev/dri/renderD128", "/dev/dri/renderD129"}
            << QStringList{"/dev/dri/renderD129"} << false << true;
        // Whatever the user set wins, with a GPU or without.
        QTest::newRow("QT_QUICK_BACKEND=software, GPU")
            << QStringList{"QT_QUICK_BACKEND=software"} << gpu << gpu << false << false;
        QTest::newRow("QT_QUICK_BACKEND=rhi, no GPU")
            << QStringList{"QT_QUICK_BACKEND=rhi"} << none << none << false << false;
        QTest::newRow("QMLSCENE_DEVICE")
            << QStringList{"QMLSCENE_DEVICE=softwarecontext"} << none << none << false << false;
        QTest::newRow("QSG_RHI_BACKEND=opengl")
            << QStringList{"QSG_RHI_BACKEND=opengl"} << none << none << false << false;
        QTest::newRow("LIBGL_ALWAYS_SOFTWARE")
            << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << none << none << false << false;
        QTest::newRow("GALLIUM_DRIVER")
            << QStringList{"GALLIUM_DRIVER=llvmpipe"} << none << none << false << false;
        QTest::newRow("QT_XCB_GL_INTEGRATION")
            << QStringList{"QT_XCB_GL_INTEGRATION=xcb_egl"} << none << none << false << false;
        QTest::newRow("eglfs platform")
            << QStringList{"QT_QPA_PLATFORM=eglfs"} << none << none << false << false;
        // A platform that says nothing about drawing leaves it to the nodes.
        QTest::newRow("xcb platform")
            << QStringList{"QT_QPA_PLATFORM=xcb"} << none << none << true << true;
        QTest::newRow("wayland platform, GPU")
            << QStringList{"QT_QPA_PLATFORM=wayland"} << gpu << gpu << false << true;
        // Set but empty is unset, as Qt reads it.
        QTest::newRow("empty QT_QUICK_BACKEND")
            << QStringList{"QT_QUICK_BACKEND="} << none << none << true << true;
        QTest::newRow("unrelated variables")
            << QStringList{"DISPLAY=:0", "QT_SCALE_FACTOR=2"} << none << none << true << true;
    }

    void choice()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, openable);
        QFETCH(bool, software);
        QFETCH(bool, probed);
        QHash<QByteArray, QByteArray> vars;
        for (const QString &v : std::as_const(environment)) {
            const qsizetype eq = v.indexOf('=');
            vars.insert(v.left(eq).toUtf8(), v.mid(eq + 1).toUtf8());
        }
        int listed = 0;
        const TRenderer choice =
            ChooseRenderer([&](const char *name) { return vars.value(name); },
                           [&] {
                               ++listed;
                               return nodes;
                           },
                           [&](const QString &node) { return openable.contains(node); });
        QCOMPARE(choice, software ? TRenderer::Software : TRenderer::QtDefault);
        // The devices are looked at only when the user left the choice open.
        QCOMPARE(listed, probed ? 1 : 0);
    }
};

QTEST_APPLESS_MAIN(TestRenderer)
#include "tst_renderer.moc"
