// The application that every window benchmark runs in: offscreen platform, software scene graph, no
// sound device, a temporary per-user data folder, the kit's engine and faces.
#pragma once

#include "kit/ui/kit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace korvane::bench {

inline void default_env(const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

// Waits until the window has shown one more frame.
inline void wait_frame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // never hang a benchmark run
    window.requestUpdate();
    loop.exec();
}

// Waits for the warm-up that the game starts on the turn after its first frame: first for it to start, then
// for its last step.
inline void wait_warm_up() {
    QElapsedTimer started;
    started.start();
    while (!kit::warming_up() && started.elapsed() < 2000) QCoreApplication::processEvents();
    while (kit::warming_up()) QCoreApplication::processEvents();
}

inline int run(int argc, char** argv) {
    default_env("QT_QPA_PLATFORM", "offscreen");
    default_env("QT_QUICK_BACKEND", "software");
    default_env("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QQmlEngine engine;
    kit::set_engine(&engine);
    kit::build_theme(QStringLiteral(KORVANE_FONTS));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace korvane::bench
