// The round screen and the reveal of every round that the audit lists on the shipped bank, each built
// in a 1280 × 800 offscreen window: the time of the building call alone and the time until its first
// frame is drawn (layout and rendering included), as worst and median over all the rounds, with the worst
// of the main thread's CPU time for the building call beside its wall time: on a shared machine a wall
// time can include the time the thread waited for a core. After each frame the game's leftover work (the
// previous screen's teardown) runs as it would while the player reads, and is reported apart.
#include "bench_ui_app.h"
#include "frame_figures.h"
#include "main/main_window.h"

#include "bank/audit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <map>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using namespace korvane;
using korvane::bench::median;
using korvane::bench::p99;
using korvane::bench::thread_cpu_ms;
using korvane::bench::worst;

namespace {

struct Figures {
    std::vector<double> build_ms, frame_ms;
    std::vector<double> build_cpu_ms;  // the main thread's own time: what the call costs, without preemption
    // The same from the call to its first frame on screen (the software scene graph renders on the main
    // thread): the work of a screen switch, whatever else the machine is doing.
    std::vector<double> frame_cpu_ms;
    // What follows the first frame while the player reads: the previous screen's teardown above all.
    std::vector<double> after_cpu_ms;
};

void report(benchmark::State& state, const char* name, const Figures& f) {
    state.counters[std::string(name) + "_worst_ms"] = worst(f.build_ms);
    state.counters[std::string(name) + "_median_ms"] = median(f.build_ms);
    state.counters[std::string(name) + "_cpu_worst_ms"] = worst(f.build_cpu_ms);
    state.counters[std::string(name) + "_frame_worst_ms"] = worst(f.frame_ms);
    state.counters[std::string(name) + "_frame_median_ms"] = median(f.frame_ms);
    state.counters[std::string(name) + "_frame_cpu_worst_ms"] = worst(f.frame_cpu_ms);
    state.counters[std::string(name) + "_frame_cpu_median_ms"] = median(f.frame_cpu_ms);
    state.counters[std::string(name) + "_frame_cpu_p99_ms"] = p99(f.frame_cpu_ms);
    state.counters[std::string(name) + "_after_cpu_worst_ms"] = worst(f.after_cpu_ms);
}

// The moment the player spends reading a screen once it is shown: what the game left for after the frame
// (the previous screen's teardown) runs then, timed apart from the switch.
double after_the_frame() {
    const double cpu = thread_cpu_ms();
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return thread_cpu_ms() - cpu;
}

}  // namespace

static void BM_EveryAuditedRoundAndItsReveal(benchmark::State& state) {
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    bench::wait_frame(window);
    auto* main = new Main(window.contentItem());
    main->setSize(window.size());
    if (!main->start_up({QStringLiteral("--save=test_bench_round/save.cfg")},
                        QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"))) {
        state.SkipWithError("the shipped bank was refused");
        return;
    }
    // The intro's frame, after which the game compiles the rest of the kit while the player reads it.
    bench::wait_frame(window);
    QElapsedTimer reading;
    reading.start();
    while (reading.elapsed() < 300 || kit::warming_up()) QCoreApplication::processEvents();
    main->save->tutorial_done = true;
    main->set_reduce_motion(true);  // the entrance animation would only delay the frame
    std::vector<Round> rounds = audit_rounds(main->bank);
    // KORVANE_BENCH_ROUND=<type>:<item> (or its beginning) repeats the rounds it names, to look at it under a profiler.
    const QString only = qEnvironmentVariable("KORVANE_BENCH_ROUND");
    if (!only.isEmpty()) {
        std::vector<Round> picked;
        for (const Round& r : rounds)
            if ((round_type_name(r.type) + QLatin1Char(':') + r.ids.value(0)).startsWith(only))
                for (int k = 0; k < 20; ++k) picked.push_back(r);
        rounds = picked;
    }

    Figures start, reveal;
    std::vector<QString> ids;
    std::map<QString, Figures> by_type_start, by_type_reveal;
    for (auto _ : state) {
        for (const Round& r : rounds) {
            main->session.stage().rounds = {r, r};
            main->session.stage().index = 0;
            QElapsedTimer t;
            t.start();
            double cpu = thread_cpu_ms();
            main->_show_round();
            start.build_ms.push_back(t.nsecsElapsed() / 1e6);
            start.build_cpu_ms.push_back(thread_cpu_ms() - cpu);
            bench::wait_frame(window);
            start.frame_ms.push_back(t.nsecsElapsed() / 1e6);
            start.frame_cpu_ms.push_back(thread_cpu_ms() - cpu);
            start.after_cpu_ms.push_back(after_the_frame());
            by_type_start[round_type_name(r.type)].build_ms.push_back(start.build_ms.back());

            main->session.stage_round(main->session.in_round(), true);
            const int chosen =
                main->session.question().type() == RoundType::Sort ? -1 : (main->session.question().correct == 0 ? 1 : 0);
            t.restart();
            cpu = thread_cpu_ms();
            main->_show_reveal(chosen, false);
            reveal.build_ms.push_back(t.nsecsElapsed() / 1e6);
            reveal.build_cpu_ms.push_back(thread_cpu_ms() - cpu);
            bench::wait_frame(window);
            reveal.frame_ms.push_back(t.nsecsElapsed() / 1e6);
            reveal.frame_cpu_ms.push_back(thread_cpu_ms() - cpu);
            reveal.after_cpu_ms.push_back(after_the_frame());
            by_type_reveal[round_type_name(r.type)].build_ms.push_back(reveal.build_ms.back());
            ids.push_back(QStringLiteral("%1 %2 (#%3)").arg(round_type_name(r.type), r.ids.value(0)).arg(ids.size()));
        }
    }
    // Where the time goes, type by type (building calls only).
    std::printf("%-10s %6s %14s %14s\n", "type", "rounds", "start med/max", "reveal med/max");
    for (const auto& [type, f] : by_type_start) {
        const Figures& rv = by_type_reveal[type];
        std::printf("%-10s %6zu %6.1f/%6.1f  %6.1f/%6.1f\n", type.toUtf8().constData(), f.build_ms.size(), median(f.build_ms),
                    worst(f.build_ms), median(rv.build_ms), worst(rv.build_ms));
    }
    for (const auto* f : {&start, &reveal}) {
        std::vector<std::size_t> order(f->build_ms.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The switch with its first frame, in the main thread's time: what the target is about.
        std::sort(order.begin(), order.end(),
                  [f](std::size_t a, std::size_t b) { return f->frame_cpu_ms[a] > f->frame_cpu_ms[b]; });
        std::printf("%s with its frame, slowest (main thread's CPU time):", f == &start ? "start" : "reveal");
        for (std::size_t i = 0; i < std::min<std::size_t>(10, order.size()); ++i)
            std::printf("  %s %.1f ms", ids[order[i]].toUtf8().constData(), f->frame_cpu_ms[order[i]]);
        std::printf("\n");
    }
    state.counters["rounds"] = static_cast<double>(rounds.size());
    report(state, "start_round", start);
    report(state, "show_reveal", reveal);
    delete main;
}
BENCHMARK(BM_EveryAuditedRoundAndItsReveal)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return bench::run(argc, argv); }
