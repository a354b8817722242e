// Helper of the kill test (save_kill_test.cpp): rewrites one save file as fast as it can with records
// that change at every write, until it is killed (or ten seconds pass, should nobody kill it).
//
// Write number i holds one record whose values all derive from i, so that a reader can tell a complete
// record from a mix of two: `consistent_generation` in the test recomputes them.
//
// Usage: save_kill_writer PATH FIRST — writes FIRST, FIRST+1, …; prints "ready" after the first commit.
#include "save_data/save_data.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    korvane::SaveData save;
    save.path = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = first; std::chrono::steady_clock::now() < stop; ++i) {
        // Sizes vary with i, so that the file grows and shrinks from one write to the next.
        save.reset();
        save.last_day = i;
        save.sure_total = i;
        save.sure_ok = i / 2;
        save.best_score = (i % 21) / 2.0;  // within the 0 to 10 points that loading keeps
        save.recent = QString(i % 31, QLatin1Char(i % 2 ? '1' : '0'));
        save.signals = QString(i % 61, QLatin1Char('C'));
        for (int k = 0; k < i % 40; ++k) save.history.insert(QStringLiteral("item-%1").arg(k), {k, i, i, i / 2});
        for (int k = 0; k < i % 21; ++k)
            save.confusions.push_back({QStringLiteral("item-%1").arg(k), QStringLiteral("écrit %1").arg(i)});
        if (!save.save_file()) return 1;
        if (i == first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
    return 0;
}
