// A window resize on the screens a player resizes over: the intro, a long multi-turn round, its reveal
// and the library, in a 1280 × 800 offscreen window that goes through the sizes a player drags it to. For
// each resize, the main thread's CPU time from the new size to the frame that shows it (the screen laid
// out again, the backdrop's layers painted at the new size); then, apart, the work that follows once the
// size has held (the backdrop's ground painted again and its still made, a worker painting the still).
#include "bench_ui_app.h"
#include "frame_figures.h"
#include "main/main_window.h"

#include "bank/audit.h"
#include "game/round_type.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QQuickItem>

#include <array>
#include <cstdio>
#include <functional>

using namespace korvane;
using korvane::bench::median;
using korvane::bench::thread_cpu_ms;
using korvane::bench::wait_frame;
using korvane::bench::worst;

namespace {

// Sizes a window is dragged to, from the smallest the game allows to a full-HD screen, and back.
constexpr std::array<QSize, 6> SIZES = {QSize(1200, 760), QSize(1100, 700),  QSize(960, 600),
                                        QSize(1440, 900), QSize(1920, 1080), QSize(1280, 800)};
// A little longer than the backdrop takes to decide that the size holds.
constexpr int SETTLE_WAIT_MS = 300;

struct Game {
    QQuickWindow window;
    Main* main = nullptr;
    bool ok = false;
    Game() {
        window.resize(1280, 800);
        window.show();
        wait_frame(window);
        main = new Main(window.contentItem());
        main->setSize(window.size());
        ok = main->start_up({QStringLiteral("--save=test_bench_resize/save.cfg")},
                            QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
        if (!ok) return;
        wait_frame(window);
        // The warm-up that follows the intro's first frame, over before the player resizes anything.
        bench::wait_warm_up();
        main->save->tutorial_done = true;
        main->set_reduce_motion(true);  // an entrance animation would only add frames
    }
    ~Game() { delete main; }

    void resize(QSize s) {
        window.resize(s);
        main->setSize(s);
    }
    // Lets what the game left for later run, as it would while the player reads.
    void idle(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// The turn round with the longest transcript that the audit lists, as the heaviest screen to lay out.
Round longest_turn_round(const Bank& bank) {
    Round best;
    qsizetype most = -1;
    for (const Round& r : audit_rounds(bank)) {
        if (r.type != RoundType::Turn) continue;
        qsizetype chars = 0;
        for (const QString& t : bank.user_turns(r.ids.value(0))) chars += t.size();
        if (chars > most) {
            most = chars;
            best = r;
        }
    }
    return best;
}

void resize_over(benchmark::State& state, const char* what, const std::function<void(Main&)>& show) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("the shipped bank was refused");
        return;
    }
    show(*g.main);
    wait_frame(g.window);
    g.idle(SETTLE_WAIT_MS);
    std::vector<double> frame_cpu, settle_cpu;
    std::array<std::vector<double>, SIZES.size()> by_size;
    for (auto _ : state) {
        for (std::size_t i = 0; i < SIZES.size(); ++i) {
            double cpu = thread_cpu_ms();
            g.resize(SIZES[i]);
            wait_frame(g.window);
            frame_cpu.push_back(thread_cpu_ms() - cpu);
            by_size[i].push_back(frame_cpu.back());
            cpu = thread_cpu_ms();
            g.idle(SETTLE_WAIT_MS);
            settle_cpu.push_back(thread_cpu_ms() - cpu);
        }
    }
    std::printf("%s, the frame of each size (median of the main thread's CPU time):", what);
    for (std::size_t i = 0; i < SIZES.size(); ++i)
        std::printf("  %dx%d %.1f ms", SIZES[i].width(), SIZES[i].height(), median(by_size[i]));
    std::printf("\n");
    state.counters["resizes"] = static_cast<double>(frame_cpu.size());
    state.counters["frame_cpu_median_ms"] = median(frame_cpu);
    state.counters["frame_cpu_worst_ms"] = worst(frame_cpu);
    state.counters["settled_cpu_median_ms"] = median(settle_cpu);
    state.counters["settled_cpu_worst_ms"] = worst(settle_cpu);
}

}  // namespace

static void BM_ResizeIntro(benchmark::State& state) {
    resize_over(state, "intro", [](Main& m) { m._show_intro(); });
}
// The longest turn round on screen, as a run's first round.
void show_longest_round(Main& m) {
    const Round r = longest_turn_round(m.bank);
    m.session.stage().rounds = {r, r};
    m.session.stage().index = 0;
    m._show_round();
}
static void BM_ResizeLongRound(benchmark::State& state) { resize_over(state, "long round", show_longest_round); }
static void BM_ResizeItsReveal(benchmark::State& state) {
    resize_over(state, "its reveal", [](Main& m) {
        show_longest_round(m);
        m.session.stage_round(m.session.in_round(), true);
        m._show_reveal(m.session.question().correct == 0 ? 1 : 0, false);
    });
}
static void BM_ResizeLibrary(benchmark::State& state) {
    resize_over(state, "library", [](Main& m) { m._show_codex(); });
}
BENCHMARK(BM_ResizeIntro)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResizeLongRound)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResizeItsReveal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResizeLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::run(argc, argv); }
