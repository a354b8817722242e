// Building the menus, the library, the end of a run, the tutorial, the settings and the pause on the
// shipped bank: each screen's `_show_*` call alone (widgets made and handed to the shell), then the same
// with its layout and first frame.
#include "bench_ui_app.h"
#include "main/main_window.h"
#include "main/screens/library_screen.h"

#include "bank/run_builder.h"

#include <QEventLoop>
#include <QQuickItem>
#include <QTimer>

#include <functional>
#include <memory>

using namespace korvane;

namespace {

struct Game {
    QQuickWindow window;
    Main* main = nullptr;
    Game() {
        window.resize(1280, 800);
        main = new Main(window.contentItem());
        main->setSize(window.size());
        ok = main->start_up({QStringLiteral("--save=test_bench_menus/save.cfg")},
                            QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"));
        if (!ok) return;
        main->set_reduce_motion(true);  // no entrance animation: the screen is built and shown at once
        main->save->tutorial_done = true;
        // A played history, so that the library's mastery, the end screen's lists and the review count
        // have something to show.
        for (std::size_t i = 0; i < main->bank.items.size(); i += 3) main->save->record(main->bank.items.key_at(i), i % 2 == 0);
        window.show();
        bench::wait_frame(window);
    }
    bool ok = false;
};

// A run as it stands on its last reveal: ten rounds, some missed, every item met.
void end_of_run(Main& m) {
    m.session.stage().mode = RunMode::Quick;
    m.session.stage().rounds = RunBuilder(m.bank, m.rng).build_run(Main::RUN_LENGTH);
    m.session.stage().met.clear();
    for (const Round& r : m.session.run().rounds)
        for (const QString& id : r.ids)
            if (!m.session.run().met.contains(id)) m.session.stage().met << id;
    m.session.stage().mistakes = m.session.run().met.mid(0, 3);
    m.session.stage().score = 6.5;
    m.session.stage().signals = QStringLiteral("HHMCFC");
    m.session.stage().index = 9;
    m.session.stage_round(true, true);
}

void run(benchmark::State& state, const std::function<void(Main&)>& prepare, const std::function<void(Main&)>& show, bool frame) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("the bank was refused");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare) prepare(*g.main);
        state.ResumeTiming();
        show(*g.main);
        if (frame) bench::wait_frame(g.window);
        state.PauseTiming();
        if (g.main->paused) g.main->_close_pause();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void in_a_round(Main& m) {
    m.session.stage().rounds = std::vector<Round>(10, Round {});
    m.session.stage().index = 4;
    m.session.stage_round(true, m.session.answered());
}

struct Screen {
    const char* name;
    std::function<void(Main&)> prepare;
    std::function<void(Main&)> show;
    bool own_frames = false;  // `show` waits for its frames itself: no second measure with one more frame
};

const Screen SCREENS[] = {
    {"Intro", {}, [](Main& m) { m._show_intro(); }},
    {"Campaign", {}, [](Main& m) { m._show_campaign(); }},
    {"Library", {}, [](Main& m) { m._show_codex(); }},
    // The library's page of its family with the most items, opened from the index.
    {"LibraryFamily",
     {},
     [](Main& m) {
         m._show_codex();
         m._show_family(QStringLiteral("17"), [&m] { m._show_codex_again(); });
     }},
    {"End", end_of_run, [](Main& m) { m._show_end(); }},
    {"Tutorial2", {}, [](Main& m) { m._show_tutorial(1, {}); }},
    {"Settings", {}, [](Main& m) { m._show_settings(); }},
    {"Pause", in_a_round, [](Main& m) { m._open_pause(); }},
    {"PauseSettings", in_a_round,
     [](Main& m) {
         m._open_pause();
         m.pause_settings = true;
         m._build_pause();
     }},
};

// Every family card of the shipped bank, built into a column outside the window (no frame drawn): the
// work that the library spreads over the turns of the event loop after its first cards.
void all_family_cards(benchmark::State& state) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("the bank was refused");
        return;
    }
    Main& m = *g.main;
    const Shelf shelf(m.bank, {}, 0);
    for (auto _ : state) {
        QQuickItem* col = kit::column(nullptr, 12);
        for (const QString& k : m.bank.families.keys()) screens::family_card(m.bank, shelf, k, Mastery {}, SHELF_ALL, col);
        state.PauseTiming();
        delete col;
        state.ResumeTiming();
    }
    state.counters["families"] = static_cast<double>(m.bank.families.size());
}
BENCHMARK(all_family_cards)->Name("BM_AllFamilyCardsOffWindow")->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const Screen& s : SCREENS) {
        benchmark::RegisterBenchmark((std::string("BM_Build") + s.name).c_str(), [s](benchmark::State& st) {
            run(st, s.prepare, s.show, false);
        })->Unit(benchmark::kMillisecond);
        if (s.own_frames) continue;
        benchmark::RegisterBenchmark((std::string("BM_BuildAndFrame") + s.name).c_str(), [s](benchmark::State& st) {
            run(st, s.prepare, s.show, true);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
