// The QML modules' libraries loaded ahead (kit/ui/imports_ahead.h) register their modules as they load,
// so that the kit's imports then open no plugin of their own: what makes loading them ahead worth it.
#include "kit/ui/imports_ahead.h"
#include "kit/ui/kit.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>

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
    for (const QString& library : korvane::kit::import_libraries()) EXPECT_TRUE(mapped(library.toLatin1().constData())) << library.toStdString();

    QQmlComponent c(korvane::kit::engine());
    c.setData("import QtQuick\nimport QtQuick.Layouts\nColumnLayout { Text { text: \"a\" } }", QUrl());
    const std::unique_ptr<QObject> made(c.create());
    ASSERT_TRUE(made) << c.errorString().toStdString();
    EXPECT_FALSE(mapped("qquicklayoutsplugin"));
    EXPECT_FALSE(mapped("workerscriptplugin"));
}
