// A simulated learner on the shipped bank: 180 days of one quick run and one review run a day, each
// answer right with a fixed probability. It prints, for each accuracy, how many items are due each
// morning over the last 90 days (median and maximum), the review's mean length and the share of its
// rounds that showed a sibling of the due item: the figures that say whether the review keeps up with a
// regular player or lets the pile grow. Both runs are built as the game builds them: the quick run with
// the player's record (fresh material, bank/run_order.h), the review at the default daily size, with
// siblings; an answer to a sibling counts for the due item alone, as in the game. The time measured is that of the whole
// simulation.
#include "bank/bank.h"
#include "shipped_bank.h"
#include "bank/review.h"
#include "bank/run_builder.h"
#include "bank/run_order.h"
#include "save_data/save_data.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/round_type.h"
using korvane::RoundType;

namespace {

using korvane::Bank;
using korvane::Random;
using korvane::Round;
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

void play(const Bank& bank, SaveData& save, Random& player, double accuracy, const std::vector<Round>& rounds) {
    for (const Round& r : rounds) {
        const bool right = player.real() < accuracy;
        const QString id = recorded_item(bank, r);
        if (korvane::enters_review(r.type) && !id.isEmpty()) save.record(r.stands_for.value_or(id), right);
        if (r.type == RoundType::Technique && !right) {
            const QStringList& decoys = bank.item(id).decoys;
            if (!decoys.isEmpty()) save.push_confusion(r.stands_for.value_or(id), decoys[static_cast<qsizetype>(player.index(decoys.size()))]);
        }
    }
}

struct Pile {
    int median = 0;
    int max = 0;
    double review_length = 0;  // rounds of a review, over the days that had one
    double sibling_share = 0;  // of the review rounds, those about a sibling
};

Pile simulate(const Bank& bank, double accuracy, std::uint64_t seed) {
    Random game;
    game.seed(seed);
    Random player;
    player.seed(seed ^ 0x9e3779b97f4a7c15ULL);
    SaveData save;
    std::vector<int> mornings;
    int reviews = 0;
    int review_rounds = 0;
    int sibling_rounds = 0;
    for (int d = 0; d < DAYS; ++d) {
        save.today_override = FIRST_DAY + d;
        mornings.push_back(due_in_bank(bank, save));
        const int bias = korvane::bias_from_rate(save.recent_rate());
        play(bank, save, player, accuracy,
             korvane::build_arranged_run(bank, game, {RUN_LENGTH, 0, bias, 3, &save.history, save.today()}));
        const QStringList due = save.due_ids();
        const std::vector<Round> review = korvane::build_review(bank, game, due, save.confusions, save.review_daily, &save.history);
        if (!review.empty()) {
            ++reviews;
            review_rounds += static_cast<int>(review.size());
            for (const Round& r : review) sibling_rounds += r.stands_for.has_value();
        }
        play(bank, save, player, accuracy, review);
    }
    std::vector<int> last(mornings.end() - LAST, mornings.end());
    std::sort(last.begin(), last.end());
    Pile pile {last[last.size() / 2], last.back()};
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
    state.counters["due_median"] = pile.median;
    state.counters["due_max"] = pile.max;
    state.counters["review_length"] = pile.review_length;
    state.counters["sibling_share"] = pile.sibling_share;
    std::printf("accuracy %.1f: items due each morning over the last %d of %d days: median %d, max %d; review %.1f rounds on "
                "average, %.0f %% of them siblings\n",
                accuracy, LAST, DAYS, pile.median, pile.max, pile.review_length, 100.0 * pile.sibling_share);
}

}  // namespace

BENCHMARK(BM_Learner)->Arg(50)->Arg(70)->Arg(90)->Iterations(1)->Unit(benchmark::kMillisecond);
