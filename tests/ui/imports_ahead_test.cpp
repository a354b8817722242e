// The QML modules' libraries loaded ahead (kit/ui/imports_ahead.h) register their modules as they load,
// so that the kit's imports then open no plugin of their own: what makes loading them ahead worth it.
#include "ui_support.h"

#include "kit/ui/imports_ahead.h"
#include "kit/ui/kit.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Whether a file whose name holds `part` is mapped into this process.
bool mapped(const char* part) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}

}  // namespace

TEST(ImportsAhead, TheKitsImportsOpenNoPluginOnceTheirLibrariesAreLoaded) {
#if !defined(Q_OS_LINUX)
    GTEST_SKIP() << "loaded ahead on Linux only";
#endif
    if (mapped("QuickLayouts") || mapped("QmlWorkerScript"))
        GTEST_SKIP() << "an earlier test of this process has imported the modules already";
    ASSERT_TRUE(korvane::kit::load_libraries(korvane::kit::import_libraries()));
    for (const QString& library : korvane::kit::import_libraries())
        EXPECT_TRUE(mapped(library.toLatin1().constData())) << library.toStdString();

    QQmlComponent c(korvane::kit::engine());
    c.setData("import QtQuick\nimport QtQuick.Layouts\nColumnLayout { Text { text: \"a\" } }", QUrl());
    const std::unique_ptr<QObject> made(c.create());
    ASSERT_TRUE(made) << c.errorString().toStdString();
    EXPECT_FALSE(mapped("qquicklayoutsplugin"));
    EXPECT_FALSE(mapped("workerscriptplugin"));
}

// The modules imported on Qt's loader thread while primitives are made on the main thread: the primitives
// come out whole, and the file that imports them ahead loads without an error.
TEST(ImportsAhead, PrimitivesMadeWhileTheLoaderThreadImportsComeOutWhole) {
    QQmlEngine* engine = korvane::kit::engine();
    ASSERT_NE(engine, nullptr);
    korvane::kit::import_ahead();
    QQuickItem root;
    QQuickItem* column = korvane::kit::column(&root, 4);
    ASSERT_NE(column, nullptr);
    EXPECT_NE(korvane::kit::label(QStringLiteral("Bonjour"), 17, korvane::kit::C_WHITE, false, column), nullptr);
    EXPECT_NE(korvane::kit::title(QStringLiteral("Titre"), 30, korvane::kit::C_WHITE, korvane::kit::C_MAGENTA, false, column),
              nullptr);

    QQmlComponent* ahead = nullptr;
    for (QQmlComponent* c : engine->findChildren<QQmlComponent*>())
        if (c->url().fileName() == u"ImportsAhead.qml") ahead = c;
    ASSERT_NE(ahead, nullptr);
    ASSERT_TRUE(korvane::test::eventually([&] { return !ahead->isLoading(); }, 5000));
    EXPECT_TRUE(ahead->isReady()) << ahead->errorString().toStdString();
    delete column;
}
