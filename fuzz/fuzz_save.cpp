// Arbitrary bytes as a save file. Loading must never crash, must leave every value in its range, and
// whatever it reads, whole or in part, must write back to a file that reads back whole to the same
// record, with nothing unkept; the learning operations must then work on it. The seed corpus
// (fuzz/corpus/save) holds whole files, files damaged in the ways a real disk or editor damages them,
// and whole files with values of the wrong type, counts that contradict each other or a later version.
#ifndef QT_NO_KEYWORDS
#define QT_NO_KEYWORDS  // as in the project's own targets: SaveData has a field named signals
#endif
#include "save_data/save_data.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void check_ranges(const korvane::SaveData& s) {
    using korvane::SaveData;
    check(s.best_score >= 0.0 && s.best_score <= SaveData::SCORE_MAX);
    check(s.text_size >= 0 && s.text_size <= SaveData::TEXT_SIZE_MAX);
    check(s.signals.size() <= SaveData::SIGNAL_WINDOW);
    check(s.recent.size() <= SaveData::RECENT_WINDOW);
    check(s.confusions.size() <= static_cast<std::size_t>(SaveData::CONFUSION_MAX));
    for (std::size_t i = 0; i < s.confusions.size(); ++i)
        for (std::size_t j = i + 1; j < s.confusions.size(); ++j) check(!(s.confusions[i] == s.confusions[j]));
    check(s.sure_total >= 0 && s.sure_ok >= 0 && s.sure_ok <= s.sure_total);
    check(s.last_day >= -1 && s.last_day <= SaveData::DAY_MAX);
    for (const korvane::HistoryEntry& e : s.history.values())
        check(e.streak >= 0 && e.seen >= 0 && e.ok >= 0 && e.ok <= e.seen && e.streak <= e.seen && e.due >= -1 &&
              e.due <= SaveData::DAY_MAX);
    for (const double v : s.act_best) check(v >= 0.0 && v <= SaveData::SCORE_MAX);
    check(s.daily.score >= 0.0 && s.daily.score <= SaveData::SCORE_MAX);
    check(s.daily.day >= -1 && s.daily.day <= SaveData::DAY_MAX);
    for (const int d : s.badges) check(d >= -1 && d <= SaveData::DAY_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::SaveData s;
    s.today_override = 20000;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool whole = s.load_text(text);
    using Outcome = korvane::SaveData::LoadOutcome;
    check(whole == (s.outcome == Outcome::read));
    if (s.outcome == Outcome::unreadable) {
        // Nothing read changes nothing.
        check(s.save_text() == korvane::SaveData {}.save_text());
        return 0;
    }
    check(s.outcome == Outcome::read || s.outcome == Outcome::salvaged);
    check_ranges(s);

    const std::string written = s.save_text();
    korvane::SaveData again;
    check(again.load_text(written));
    check(again.save_text() == written);
    // What the game writes, it reads back with nothing left out and as its own version: a file it wrote
    // never asks for a copy.
    check(again.unkept.isEmpty() && again.file_version == korvane::SaveData::VERSION);

    s.record(QStringLiteral("fuzz"), size % 2 == 0);
    s.push_signal(QStringLiteral("C"));
    s.push_confusion(QStringLiteral("fuzz"), QStringLiteral("x"));
    check(s.recent_rate() <= 1.0);
    check(s.legit_streak() <= korvane::SaveData::SIGNAL_WINDOW);
    check(s.due_ids().size() <= static_cast<qsizetype>(s.history.size()));
    (void)s.today_daily_score();
    check_ranges(s);
    return 0;
}
