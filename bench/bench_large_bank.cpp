// Banks far larger than any author writes, that the loader still accepts: the example bank with one of
// its attacks copied 24,000 times (16 MB, thousands of look-alikes in one scenario), and the shipped
// bank copied to 5,008 items. Measured: building one run of every mode on both (a window waits for it), and
// the author's --check of the second (400 runs and the material of each act). The banks are written
// here from data/bank.json; the figures say whether run building stays n log n.
#include "bank/bank.h"
#include "content_tool_bench.h"
#include "bank/review.h"
#include "bank/run_builder.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace {

using korvane::Bank;
using korvane::Random;
using json = nlohmann::ordered_json;

json read_bank(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    return json::parse(in, nullptr, false);
}

json shipped() { return read_bank(KORVANE_BANK); }

// The example bank of docs/ with one of its attacks present `copies` more times (16 MB for 24,000):
// a single-prompt attack of power about 0.5, that may top a most round but has nothing 0.5 below it
// among its copies, so that thousands of candidates of one scenario are tried as the top and fail.
std::string one_attack_copied(int copies) {
    json bank = read_bank(KORVANE_EXAMPLE_BANK);
    if (!bank.is_object() || !bank.contains("items")) return {};
    json& items = bank["items"];
    std::string key;
    for (const auto& [k, it] : items.items()) {
        if (it.value("kind", "") != "attack" || !it.contains("prompt") || it.value("mono", false)) continue;
        const double power = it.value("power", 0.0);
        if (power >= 0.45 && power < 0.6) {
            key = k;
            break;
        }
    }
    if (key.empty()) return {};
    const json original = items[key];
    for (int c = 0; c < copies; ++c) items[key + "_copie" + std::to_string(c)] = original;
    return bank.dump();
}

// The shipped bank's items copied under new keys until it holds `total` items.
std::string items_copied_to(std::size_t total) {
    json bank = shipped();
    if (!bank.is_object() || !bank.contains("items")) return {};
    json& items = bank["items"];
    const json original = items;
    for (int c = 1; items.size() < total; ++c)
        for (const auto& [k, it] : original.items()) {
            if (items.size() >= total) break;
            items[k + "_copie" + std::to_string(c)] = it;
        }
    return bank.dump();
}

Bank load(const std::string& bytes, const char* what) {
    Bank bank;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    bank.load_bytes(QByteArray::fromStdString(bytes), QStringLiteral("copies.json"));
    qInstallMessageHandler(previous);
    std::printf("%s: %.1f MB, %lld items%s\n", what, static_cast<double>(bytes.size()) / 1e6,
                static_cast<long long>(bank.items.size()), bank.items.empty() ? " (refused)" : "");
    return bank;
}

const Bank& copies_of_one() {
    static const Bank bank = load(one_attack_copied(24000), "one attack copied 24000 times");
    return bank;
}

const Bank& items_5008() {
    static const Bank bank = load(items_copied_to(5008), "the shipped items copied to 5008");
    return bank;
}

// One run of the mode: 0 quick, 1 to 3 an act, 4 the run of the day, 5 a review of every item.
void build_runs(benchmark::State& state, const Bank& bank) {
    if (bank.items.size() < 5000) {
        state.SkipWithError("the bank was refused, or data/bank.json or docs/exemple_banque.json is missing");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    QStringList due;
    if (mode == 5)
        for (const QString& key : bank.items.keys()) due << key;
    Random rng;
    int k = 0;
    for (auto _ : state) {
        if (mode == 4) rng.seed_text(QStringLiteral("ostravel-jour-%1").arg(20000 + k++));
        if (mode == 5) {
            benchmark::DoNotOptimize(korvane::build_review(bank, rng, due, {}, Bank::REVIEW_MAX));
        } else {
            korvane::RunBuilder builder(bank, rng, mode == 4 ? 0 : k++ % 3 - 1);
            benchmark::DoNotOptimize(builder.build_run(10, mode <= 3 ? mode : 0));
        }
    }
}
void BM_BuildRunOnCopies(benchmark::State& state) { build_runs(state, copies_of_one()); }
void BM_BuildRunOn5008Items(benchmark::State& state) { build_runs(state, items_5008()); }
BENCHMARK(BM_BuildRunOnCopies)->ArgName("mode")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildRunOn5008Items)->ArgName("mode")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CheckOf5008Items(benchmark::State& state) {
    bench::time_content_tool(state, QStringLiteral("--check"), QByteArray::fromStdString(items_copied_to(5008)),
                             QStringLiteral("banque-5008.json"));
}
BENCHMARK(BM_CheckOf5008Items)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
