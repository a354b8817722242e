// Korvane's program: the game in a window, or one of the windowless tools for bank authors.
//
// The command line is read first, without any application object (platform/options.h): the tools
// (`--check`, `--audit`, `--run`, `--help`, `--version`) then get a QCoreApplication of their own and
// never need a display (main/tools_entry.h, which a build without the window uses alone); the game
// checks that a display exists before Qt would abort without one.
#include "kit/ui/imports_ahead.h"
#include "kit/ui/kit.h"
#include "main/desktop_identity.h"
#include "main/main_window.h"
#include "main/refusal_screen.h"
#include "main/tools_entry.h"
#include "platform/options.h"
#include "platform/paths.h"
#include "platform/ui/renderer.h"
#include "platform/window_size.h"
#include "save_data/save_data.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using korvane::entry::say;

// While the window's application starts, a fatal message of Qt (a display named but out of reach, a
// platform plugin that cannot load) ends the program with a French message and the code 1, rather than
// an abort.
void refuse_fatal_start(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        QTextStream(stderr) << message << '\n';
        return;
    }
    QTextStream(stderr) << "Korvane n’a pas pu ouvrir sa fenêtre : " << message << '\n';
    std::fflush(stderr);
    std::_Exit(1);
}

// The Qt platform the window would open on: -platform, else QT_QPA_PLATFORM, else the default.
QString asked_platform(const korvane::Options& options) {
    const qsizetype at = options.qt_args.lastIndexOf(QStringLiteral("-platform"));
    if (at >= 0 && at + 1 < options.qt_args.size()) return options.qt_args[at + 1];
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// The exit code, its message said, when the window must not open: a refused --save= (a mistyped test
// save must not fall back on the player's real one), or no display to open it on.
std::optional<int> refused_before_window(const korvane::Options& options) {
    const korvane::SavePaths save = korvane::resolve_save_args(options.game_args(), korvane::user_data_dir());
    if (!save.rejected.isEmpty()) {
        say(save.rejected);
        return 2;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID) && !defined(Q_OS_WASM)
    if (const std::optional<QString> why = korvane::no_display_reason(
            asked_platform(options), qEnvironmentVariableIsSet("DISPLAY"), qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))) {
        say(*why);
        return 1;
    }
#endif
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const korvane::Options options = korvane::parse_options(argc, argv);
    if (const std::optional<int> code = korvane::entry::run_unless_window(options, argc, argv, korvane::Program::Game))
        return *code;

    if (const std::optional<int> code = refused_before_window(options)) return *code;

    korvane::kit::load_imports_ahead();  // while Qt starts, before the first primitive imports them

    const QtMessageHandler previous_handler = qInstallMessageHandler(refuse_fatal_start);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous_handler);
    const QString bank_path = options.bank ? *options.bank : korvane::paths::bank_path();
    // The bank is read on a worker while Qt makes the faces, the engine and the window.
    std::future<korvane::Main::BankRead> bank_read = korvane::Main::read_bank_ahead(bank_path);
    korvane::renderer::choose_and_apply();  // before the first window
    korvane::kit::register_faces();         // likewise

    QQmlEngine engine;  // outlives the window and every item made from its components
    korvane::kit::set_engine(&engine);
    korvane::kit::import_ahead();

    QQuickWindow window;
    // The start-up bench times whole processes up to the first frame: there the game prints the
    // system-wide monotonic clock the moment that frame is swapped, before anything else hears of it (the
    // work the game does after its first frame is not what the player waits for), then quits. With the
    // value "now" it ends there without tearing anything down, so that a profiler counts the start-up alone.
    if (qEnvironmentVariableIsSet("KORVANE_EXIT_AFTER_FIRST_FRAME")) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &app,
            [&app] {
                std::printf("first-frame-ns %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                       std::chrono::steady_clock::now().time_since_epoch())
                                                       .count()));
                std::fflush(stdout);
                if (qEnvironmentVariable("KORVANE_EXIT_AFTER_FIRST_FRAME") == u"now") std::_Exit(0);
                QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
            },
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    }

    korvane::present_to_desktop(&window);
    window.setTitle(QStringLiteral("Korvane"));
    window.setColor(korvane::kit::qcolor(korvane::kit::C_BLACK));
    // The design size when the screen holds it; the offscreen and minimal platforms have no real screen.
    const QString platform = QGuiApplication::platformName();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen && platform != u"offscreen" && platform != u"minimal" ? screen->availableSize() : QSize();
    const korvane::WindowSizes sizes = korvane::window_sizes(available, QSize(1280, 800), QSize(960, 600));
    window.resize(sizes.initial);
    window.setMinimumSize(sizes.minimum);

    auto* root = new korvane::Main(window.contentItem());
    root->setSize(window.size());
    QObject::connect(&window, &QWindow::widthChanged, root, [root](int w) { root->setWidth(w); });
    QObject::connect(&window, &QWindow::heightChanged, root, [root](int h) { root->setHeight(h); });
    if (!root->start_up(options.game_args(), bank_path, std::move(bank_read), korvane::Main::StartUp::FirstScreenFirst)) {
        // The loader has logged its message; the window says it too, and nothing else is built.
        if (!options.bank) {
            const QString note = korvane::paths::data_search_note();
            if (!note.isEmpty()) say(note);
        }
        return korvane::run_refusal(window, root);
    }
    root->forceActiveFocus();
    window.show();
    return app.exec();
}
