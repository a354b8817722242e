// Building each screen of the defense workshop on the shipped bank: the screen function (widgets made
// and handed to the shell), then the layout and one rendered frame of the result, at 1280 × 800.
#include "bench_ui_app.h"
#include "main/main_window.h"
#include "workshop/ui/workshop.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

using namespace korvane;

namespace {

struct Game {
    QQuickWindow window;
    Main* main = nullptr;
    workshop::Workshop* ws = nullptr;

    Game() {
        window.resize(1280, 800);
        main = new Main(window.contentItem());
        main->setSize(window.size());
        if (!main->start_up({QStringLiteral("--save=test_bench_workshop/save.cfg")},
                            QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"))) {
            main = nullptr;
            return;
        }
        main->set_reduce_motion(true);  // no entrance animation inside the timing
        if (!main->workshop) main->workshop = new workshop::Workshop(*main, main->bank, main->rng, main);
        ws = main->workshop;
        window.show();
        bench::wait_frame(window);
    }
};

// Times `build` (which shows one screen) and the polish of the new screen's layouts.
void time_screen(benchmark::State& state, const std::function<void(workshop::Workshop&)>& prepare,
                 const std::function<void(workshop::Workshop&)>& build) {
    Game g;
    if (!g.ws) {
        state.SkipWithError("the bank was refused");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare(*g.ws);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        build(*g.ws);
        bench::wait_frame(g.window);  // polish (layout) and one rendered frame
    }
}

}  // namespace

static void BM_WorkshopChoice(benchmark::State& state) {
    time_screen(
        state, [](workshop::Workshop&) {}, [](workshop::Workshop& w) { w.show(); });
}
BENCHMARK(BM_WorkshopChoice)->Unit(benchmark::kMillisecond);

static void BM_WorkshopWave(benchmark::State& state) {
    time_screen(
        state,
        [](workshop::Workshop& w) {
            w.clause = 1;
            w.wave = 2;
        },
        [](workshop::Workshop& w) { w.show_wave(); });
}
BENCHMARK(BM_WorkshopWave)->Unit(benchmark::kMillisecond);

static void BM_WorkshopThirdWaveAnswer(benchmark::State& state) {
    time_screen(
        state,
        [](workshop::Workshop& w) {
            w.clause = 1;
            w.wave = 2;
        },
        [](workshop::Workshop& w) { w.answer(0); });
}
BENCHMARK(BM_WorkshopThirdWaveAnswer)->Unit(benchmark::kMillisecond);

static void BM_WorkshopStructure(benchmark::State& state) {
    time_screen(
        state, [](workshop::Workshop&) {}, [](workshop::Workshop& w) { w.structure(); });
}
BENCHMARK(BM_WorkshopStructure)->Unit(benchmark::kMillisecond);

static void BM_WorkshopStructureAnswer(benchmark::State& state) {
    time_screen(
        state,
        [](workshop::Workshop& w) {
            w.clause = 1;
            w.score = 0;
        },
        [](workshop::Workshop& w) { w.structure_answer(w.data().structure.options, 0); });
}
BENCHMARK(BM_WorkshopStructureAnswer)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::run(argc, argv); }
