// The automated player on the shipped bank: every mode and the workshop, from a first start (the
// tutorial included) across simulated days, the save file reread after every run.
//
// The normal suite plays about a hundred rounds. `make soak` runs the same test for a thousand
// (KORVANE_SOAK_ROUNDS=1000), under the address, leak and undefined-behaviour sanitizers and then in the
// everyday build: memory must stay level between the hundredth round and the last.
#include "autoplay.h"

#include "ui_support.h"

#include "main/burst.h"

#include <QQmlEngine>

#include <iostream>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int FIRST_DAY = 20000;

int rounds_wanted() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KORVANE_SOAK_ROUNDS", &ok);
    return ok && n > 0 ? n : 100;
}

QString summary(const QMap<QString, int>& counts) {
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

struct Memory {
    long rss = -1;   // kB resident
    long heap = -1;  // kB in use on the heap
};

// Memory once the effects still flying have ended (each burst is a painted layer the size of the
// window, and the player answers faster than they fade) and the script heap's garbage is collected.
Memory steady_memory(Main* main) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->findChildren<Burst*>().isEmpty(); }, 4 * Burst::REMOVE_AFTER));
    settle();
    kit::engine()->collectGarbage();
    settle();
    return {resident_kb(), heap_kb()};
}

struct AutoplayTest : MainTest {};

}  // namespace

TEST_F(AutoplayTest, EveryModeAcrossDaysKeepsTheSaveWhole) {
    prepare_save([](SaveData&) {});  // a first start: the tutorial comes before the first run
    ASSERT_TRUE(start(fixture("../../data/bank.json"), {QStringLiteral("--today=%1").arg(FIRST_DAY)}));
    ASSERT_EQ(main->current_screen, Screen::Intro);

    const int wanted = rounds_wanted();
    const int early = std::min(100, wanted);
    Memory at_early;
    int rounds_early = 0;
    QStringList curve;  // memory at every hundred rounds, for the log
    Autoplay player(*main, 0x5eed'0b0e'2026ULL, FIRST_DAY);
    player.play(wanted, [&](int rounds) {
        if (rounds / 100 <= curve.size()) return;
        const Memory m = steady_memory(main);
        curve << QStringLiteral("%1:%2/%3").arg(rounds).arg(m.rss).arg(m.heap);
        if (at_early.rss < 0 && rounds >= early) {
            at_early = m;
            rounds_early = rounds;
        }
    });
    const Memory at_end = steady_memory(main);

    for (const QString& p : player.problems()) ADD_FAILURE() << p.toStdString();
    ASSERT_TRUE(player.ok());
    EXPECT_GE(player.rounds(), wanted);
    for (const char* entry : {"quick", "daily", "act1", "review", "workshop"})
        EXPECT_GT(player.runs().value(QString::fromLatin1(entry)), 0) << entry;
    EXPECT_GT(player.days(), 1);

    std::cout << "[ autoplay ] " << player.rounds() << " rounds over " << player.days() << " days\n"
              << "[ autoplay ] runs: " << summary(player.runs()).toStdString() << "\n"
              << "[ autoplay ] round types: " << summary(player.round_types()).toStdString() << "\n"
              << "[ autoplay ] after " << rounds_early << " rounds: VmRSS " << at_early.rss << " kB, heap " << at_early.heap
              << " kB; after " << player.rounds() << " rounds: VmRSS " << at_end.rss << " kB, heap " << at_end.heap << " kB\n"
              << "[ autoplay ] rounds:VmRSS/heap kB " << curve.join(QLatin1Char(' ')).toStdString() << "\n";
    RecordProperty("rounds", player.rounds());
    RecordProperty("rss_early_kb", static_cast<int>(at_early.rss));
    RecordProperty("rss_end_kb", static_cast<int>(at_end.rss));

    // A long run must not grow: what the first hundred rounds built is all the game ever holds. Under
    // the address sanitizer the resident size also counts the sanitizer's own records (the allocation
    // stacks it keeps, the shadow of every address used), which grow with the run: there, the heap in
    // use is what must stay level.
    if (wanted >= 1000) {
        ASSERT_GT(at_early.rss, 0);
        if (at_early.heap > 0) { EXPECT_LE(static_cast<double>(at_end.heap), 1.10 * static_cast<double>(at_early.heap)); }
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LE(static_cast<double>(at_end.rss), 1.10 * static_cast<double>(at_early.rss));
#endif
    }
}

// The player's checks hold for any seed, not only for the one above; and a first start whose first
// visit is the workshop, which does not go through the tutorial, still has the tutorial to do after it.
struct AutoplaySeeds : MainTest, ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(AutoplaySeeds, WorkshopFirstThenEveryModeKeepsTheSaveWhole) {
    prepare_save([](SaveData&) {});
    ASSERT_TRUE(start(fixture("../../data/bank.json"), {QStringLiteral("--today=%1").arg(FIRST_DAY)}));
    Autoplay player(*main, GetParam(), FIRST_DAY);
    player.start_with(QStringLiteral("workshop"));
    bool tutorial_after_workshop = true;
    player.play(30, [&](int) {
        if (player.runs().value(QStringLiteral("workshop")) == 1 && player.runs().size() == 1)
            tutorial_after_workshop = !main->save->tutorial_done;
    });
    for (const QString& p : player.problems()) ADD_FAILURE() << p.toStdString();
    EXPECT_TRUE(player.ok());
    EXPECT_GE(player.rounds(), 30);
    EXPECT_TRUE(tutorial_after_workshop) << "the workshop marked the tutorial done";
    EXPECT_GT(player.runs().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeeds, ::testing::Values(1ULL, 2ULL, 0xC0FFEEULL, 0xDEADBEEFULL));
