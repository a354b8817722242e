// The floor for the game's start-up: a Qt Quick window of the same size with nothing in it, which prints
// the monotonic clock as its first frame is swapped and quits, as the game does. `bench_startup` starts it
// and the game side by side.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;  // the game makes one too: a fair floor includes it
    QQuickWindow window;
    window.resize(1280, 800);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [&app] {
            std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                            std::chrono::steady_clock::now().time_since_epoch())
                                                                            .count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    window.show();
    return app.exec();
}
