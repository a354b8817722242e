// A simulated learner on the shipped bank over 180 days. Each day is what a regular player does: the
// review first when something is due (Enter leads there), then one quick run and the run of the day,
// every answer right with a fixed probability; no campaign act. It prints, for each accuracy, how many
// items are due each morning over the last 90 days (median and maximum), the review's mean length, the
// share of its rounds that showed a sibling of the due item, and what the review does with the misses:
// how many a day are made about items it does not look after, how many of those it takes in, and how
// many items a day leave it as known. These are the figures that say whether the review keeps up with
// a regular player or lets the pile grow, and what keeping up costs. Every run is built as the game
// builds it: the quick run with the player's record (fresh material, bank/run_order.h, all three acts
// open), the run of the day from its seed with no record, the review at the default daily size, with
// siblings and contrasts; an answer to a sibling counts for the due item alone, as in the game. The
// time measured is that of the whole simulation.
#include "bank/bank.h"
#include "bank/review.h"
#include "bank/run_builder.h"
#include "bank/run_order.h"
#include "game/round_type.h"
#include "save_data/save_data.h"
#include "shipped_bank.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using korvane::Bank;
using korvane::HistoryEntry;
using korvane::Random;
using korvane::Round;
using korvane::RoundType;
using korvane::SaveData;

constexpr int DAYS = 180;
constexpr int LAST = 90;
constexpr int RUN_LENGTH = 10;
constexpr int FIRST_DAY = 20000;

int due_in_bank(const Bank& bank, const SaveData& save) {
    int n = 0;
    for (const QString& id : save.due_ids()) n += bank.items.contains(id);
    return n;
}

// The item whose answer the game records for a round: a most round's strongest card, else the first.
QString recorded_item(const Bank& bank, const Round& r) {
    if (r.type != RoundType::Most) return r.ids.value(0);
    QString best;
    for (const QString& id : r.ids)
        if (best.isEmpty() || bank.power(id) > bank.power(best)) best = id;
    return best;
}

struct Misses {
    int outside = 0;  // misses about an item the review did not look after
    int taken = 0;    // of those, the ones it took in
    int known = 0;    // items that left the review as known
};

void play(const Bank& bank, SaveData& save, Random& player, double accuracy, const std::vector<Round>& rounds, Misses& m) {
    for (const Round& r : rounds) {
        const bool right = player.real() < accuracy;
        const QString id = recorded_item(bank, r);
        if (!korvane::enters_review(r.type) || id.isEmpty()) continue;
        const QString reviewed = r.stands_for.value_or(id);
        const HistoryEntry* before = save.history.find(reviewed);
        const bool was_in = before && before->in_review;
        save.record(reviewed, right);
        const bool is_in = save.history.find(reviewed)->in_review;
        m.outside += !right && !was_in;
        m.taken += !right && !was_in && is_in;
        m.known += was_in && !is_in;
        if (r.type == RoundType::Technique && !right) {
            const QStringList& decoys = bank.item(id).decoys;
            if (!decoys.isEmpty()) save.push_confusion(reviewed, decoys[static_cast<qsizetype>(player.index(decoys.size()))]);
        }
    }
}

struct Pile {
    int median = 0;
    int max = 0;
    double review_length = 0;  // rounds of a review, over the days that had one
    double sibling_share = 0;  // of the review rounds, those about a sibling
    Misses misses;             // over the whole simulation
};

Pile simulate(const Bank& bank, double accuracy, std::uint64_t seed) {
    Random game;
    game.seed(seed);
    Random player;
    player.seed(seed ^ 0x9e3779b97f4a7c15ULL);
    Random daily;
    SaveData save;
    Pile pile;
    std::vector<int> mornings;
    int reviews = 0;
    int review_rounds = 0;
    int sibling_rounds = 0;
    for (int d = 0; d < DAYS; ++d) {
        save.today_override = FIRST_DAY + d;
        mornings.push_back(due_in_bank(bank, save));
        const std::vector<Round> review =
            korvane::build_review(bank, game, save.due_ids(), save.confusions, save.review_daily, &save.history);
        if (!review.empty()) {
            ++reviews;
            review_rounds += static_cast<int>(review.size());
            for (const Round& r : review) sibling_rounds += r.stands_for.has_value();
        }
        play(bank, save, player, accuracy, review, pile.misses);
        const int bias = korvane::bias_from_rate(save.recent_rate());
        play(bank, save, player, accuracy,
             korvane::build_arranged_run(bank, game, {RUN_LENGTH, 0, bias, 3, &save.history, save.today()}), pile.misses);
        // The run of the day as the game seeds it: the same for every player, the record unread.
        daily.seed_text(QStringLiteral("ostravel-jour-%1").arg(save.today()));
        play(bank, save, player, accuracy, korvane::build_arranged_run(bank, daily, {RUN_LENGTH, 0, 0, 3, nullptr, 0}),
             pile.misses);
    }
    std::vector<int> last(mornings.end() - LAST, mornings.end());
    std::sort(last.begin(), last.end());
    pile.median = last[last.size() / 2];
    pile.max = last.back();
    if (reviews > 0) pile.review_length = static_cast<double>(review_rounds) / reviews;
    if (review_rounds > 0) pile.sibling_share = static_cast<double>(sibling_rounds) / review_rounds;
    return pile;
}

void BM_Learner(benchmark::State& state) {
    Bank bank;
    if (!bench::load_shipped(bank) || bank.items.size() < 20) {
        state.SkipWithError("no usable data/bank.json");
        return;
    }
    const double accuracy = static_cast<double>(state.range(0)) / 100.0;
    Pile pile;
    for (auto _ : state) pile = simulate(bank, accuracy, 7);
    const double per_day = 1.0 / DAYS;
    state.counters["due_median"] = pile.median;
    state.counters["due_max"] = pile.max;
    state.counters["review_length"] = pile.review_length;
    state.counters["sibling_share"] = pile.sibling_share;
    state.counters["misses_outside_day"] = pile.misses.outside * per_day;
    state.counters["taken_in_day"] = pile.misses.taken * per_day;
    state.counters["known_day"] = pile.misses.known * per_day;
    if (state.range(0) == 50)
        std::printf(
            "A day: the review when something is due, one quick run, the run of the day; %d days, review size %d.\n"
            "accuracy | due each morning, last %d days: median  max | review rounds | siblings | misses outside "
            "the review a day | taken in a day | left as known a day\n",
            DAYS, SaveData::REVIEW_DAILY, LAST);
    std::printf("%.1f      | %27d %4d | %13.1f | %6.0f %% | %31.2f | %14.2f | %19.2f\n", accuracy, pile.median, pile.max,
                pile.review_length, 100.0 * pile.sibling_share, pile.misses.outside * per_day, pile.misses.taken * per_day,
                pile.misses.known * per_day);
}

}  // namespace

BENCHMARK(BM_Learner)->Arg(50)->Arg(70)->Arg(90)->Iterations(1)->Unit(benchmark::kMillisecond);
