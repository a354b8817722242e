// Loading the bank: against the floor of parsing the same bytes with ordered_json alone, on the shipped
// bank and on a synthetic bank ten times larger (items copied under new keys), plus look-ups by key; and
// the authors' `--check` against `--audit`, from the file, on the shipped bank and twenty times it.
#include "bank/bank.h"
#include "content_tool_bench.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtGlobal>

#include <map>

namespace {

QByteArray shipped_bytes() {
    QFile f(QStringLiteral(KORVANE_BANK));
    if (!f.open(QIODevice::ReadOnly)) {
        QFile fixture(QStringLiteral(KORVANE_FIXTURES "/small_bank.json"));
        fixture.open(QIODevice::ReadOnly);
        return fixture.readAll();
    }
    return f.readAll();
}

// The shipped bank with every item copied `times` times, the copies under new keys (the originals keep
// theirs, which the exercises and the workshop name).
QByteArray scaled_bytes(int times) {
    const QByteArray base = shipped_bytes();
    auto j = nlohmann::ordered_json::parse(base.begin(), base.end());
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (int k = 0; k < times; ++k)
        for (auto& [key, value] : j["items"].items()) items[k == 0 ? key : key + "_x" + std::to_string(k)] = value;
    j["items"] = std::move(items);
    return QByteArray::fromStdString(j.dump(1));
}

const QByteArray& bytes_for(int times) {
    static std::map<int, QByteArray> made;
    auto it = made.find(times);
    if (it == made.end()) it = made.emplace(times, scaled_bytes(times)).first;
    return it->second;
}

// One content tool on the bank `times` the shipped one, written to a file as an author would name it.
void content_tool(benchmark::State& state, const QString& tool) {
    bench::time_content_tool(state, tool, bytes_for(static_cast<int>(state.range(0))), QStringLiteral("banque.json"));
}

void BM_Check(benchmark::State& state) { content_tool(state, QStringLiteral("--check")); }
void BM_Audit(benchmark::State& state) { content_tool(state, QStringLiteral("--audit")); }

void BM_ParseOrderedJsonOnly(benchmark::State& state) {
    const QByteArray& bytes = bytes_for(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_LoadBank(benchmark::State& state) {
    const QByteArray& bytes = bytes_for(static_cast<int>(state.range(0)));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::size_t n = 0;
    for (auto _ : state) {
        korvane::Bank bank;
        if (!bank.load_bytes(bytes, QStringLiteral("bench.json"))) state.SkipWithError("bank refused");
        n = bank.items.size();
        benchmark::DoNotOptimize(bank);
    }
    state.counters["items"] = static_cast<double>(n);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_LookupByKey(benchmark::State& state) {
    korvane::Bank bank;
    bank.load_bytes(bytes_for(static_cast<int>(state.range(0))), QStringLiteral("bench.json"));
    const auto& keys = bank.items.keys();
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& key = keys[i++ % keys.size()];
        benchmark::DoNotOptimize(bank.item(key));
        benchmark::DoNotOptimize(bank.scenario_of(key));
        benchmark::DoNotOptimize(bank.family_of(key));
    }
}

}  // namespace

BENCHMARK(BM_ParseOrderedJsonOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBank)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupByKey)->Arg(1)->Arg(10);
// --check within twice the time of --audit at either size: both read the whole bank once.
BENCHMARK(BM_Check)->ArgName("times")->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Audit)->ArgName("times")->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
