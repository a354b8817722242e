// Building a screen of 300 kit widgets (created, laid out and drawn once), and the backdrop's work
// on each frame at 1280 × 800: its update alone, and the update with the whole window rendered.
#include "bench_ui_app.h"
#include "background/ui/background.h"
#include "common/verdict_scale.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>

#include <memory>

using namespace korvane;
using namespace korvane::kit;

namespace {

// 300 widgets in the proportions of a busy screen: labels, mono lines, chips, buttons, toggles, meters.
QQuickItem* busy_screen(QQuickItem* parent) {
    QQuickItem* page = scroll(nullptr, 80, parent);
    QQuickItem* col = column(page, 6);
    for (int i = 0; i < 50; ++i) {
        QQuickItem* r = row(col, 8);
        label(QStringLiteral("Ligne %1 : une explication en français, assez longue pour passer à la ligne.").arg(i), 17, C_WHITE,
              true, col);
        mono(QStringLiteral("SYS//TRACE %1").arg(i), 13, C_CYAN, false, r);
        chip(QStringLiteral("TAG %1").arg(i), C_YELLOW, C_BLACK, 14, r);
        toggle(QStringLiteral("Option"), i % 2 == 0, r);
        if (i % 2 == 0) button(QStringLiteral("Choisir  [%1]").arg(i % 9 + 1), C_YELLOW, r);
        else meter(i % 4, QStringLiteral("MANIPULATION : "), r);
    }
    return page;
}

struct Window {
    QQuickWindow window;
    Window() {
        window.resize(1280, 800);
        window.show();
        bench::wait_frame(window);
    }
};

}  // namespace

static void BM_Screen300Widgets(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        QQuickItem* screen = busy_screen(w.window.contentItem());
        fill(screen, w.window.contentItem());
        bench::wait_frame(w.window);  // polish (layout) and one rendered frame
        state.PauseTiming();
        delete screen;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Screen300Widgets)->Unit(benchmark::kMillisecond);

// The same screen, built only: what the screen functions themselves cost, before layout and drawing.
static void BM_Screen300WidgetsBuildOnly(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        QQuickItem* screen = busy_screen(w.window.contentItem());
        state.PauseTiming();
        delete screen;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Screen300WidgetsBuildOnly)->Unit(benchmark::kMillisecond);

// One factory at a time, a hundred widgets per iteration: where a screen's build time goes.
static void BM_Factory(benchmark::State& state) {
    Window w;
    const int which = static_cast<int>(state.range(0));
    static const char* const names[] = {"label", "mono", "title", "chip", "button", "toggle", "meter", "row", "panel"};
    state.SetLabel(names[which]);
    for (auto _ : state) {
        auto* page = new QQuickItem(w.window.contentItem());
        QQuickItem* col = column(page, 0);
        for (int i = 0; i < 100; ++i) {
            switch (which) {
            case 0: label(QStringLiteral("Une explication en français, assez longue."), 17, C_WHITE, true, col); break;
            case 1: mono(QStringLiteral("SYS//TRACE"), 13, C_CYAN, false, col); break;
            case 2: title(QStringLiteral("Un titre"), 30, C_WHITE, C_MAGENTA, false, col); break;
            case 3: chip(QStringLiteral("TAG"), C_YELLOW, C_BLACK, 14, col); break;
            case 4: button(QStringLiteral("Choisir"), C_YELLOW, col); break;
            case 5: toggle(QStringLiteral("Option"), i % 2 == 0, col); break;
            case 6: meter(i % 4, QStringLiteral("MANIPULATION : "), col); break;
            case 7: row(col, 4); break;
            default: panel(style(C_PANEL, C_CYAN, 3, 0, 12, true), col); break;
            }
        }
        state.PauseTiming();
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["us_per_widget"] =
        benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Factory)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

static void BM_BackdropBuild(benchmark::State& state) {
    Window w;
    Random rng;
    for (auto _ : state) {
        auto* bg = new Background(rng, w.window.contentItem());
        bg->build();
        state.PauseTiming();
        delete bg;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BackdropBuild)->Unit(benchmark::kMillisecond);

// Build and first frame of the backdrop alone in a fresh window: its share of the game's first frame.
static void BM_BackdropFirstFrame(benchmark::State& state) {
    Random rng;
    for (auto _ : state) {
        auto window = std::make_unique<QQuickWindow>();
        window->resize(1280, 800);
        auto* area = new QQuickItem(window->contentItem());  // sized before the window shows, as Main is
        area->setSize(window->size());
        auto* bg = new Background(rng, area);
        bg->build();
        window->show();
        bench::wait_frame(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BackdropFirstFrame)->Unit(benchmark::kMillisecond);

// The per-frame update (rings' time, parallax from a moving pointer) and the rings' repaint, which is
// the only layer redrawn on a frame.
static void BM_BackdropFrameUpdate(benchmark::State& state) {
    Window w;
    Random rng;
    auto* bg = new Background(rng, w.window.contentItem());
    bg->build();
    QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
    double x = 0;
    for (auto _ : state) {
        x = x > 1280 ? 0 : x + 7;
        bg->frame(1.0 / 60, {x, 400}, {1280, 800});
        target.fill(Qt::transparent);
        QPainter p(&target);
        bg->rings->paint(&p);
    }
    delete bg;
}
BENCHMARK(BM_BackdropFrameUpdate)->Unit(benchmark::kMicrosecond);

// A whole frame of the window with the backdrop alone, rendered by the software scene graph.
static void BM_BackdropRenderedFrame(benchmark::State& state) {
    Window w;
    Random rng;
    auto* bg = new Background(rng, w.window.contentItem());
    bg->build();
    double x = 0;
    for (auto _ : state) {
        x = x > 1280 ? 0 : x + 7;
        bg->frame(1.0 / 60, {x, 400}, {1280, 800});
        bench::wait_frame(w.window);
    }
    delete bg;
}
BENCHMARK(BM_BackdropRenderedFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::run(argc, argv); }
