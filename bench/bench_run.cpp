// Cost of building a run and of the audit list, on the shipped bank (the fixture bank when there is
// none yet) and on copies of it up to ten times larger, to show that both grow linearly with the bank.
#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/run_builder.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QtGlobal>

#include <map>

namespace {

using korvane::Bank;

Bank load_base() {
    Bank bank;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QFile::exists(QStringLiteral(KORVANE_BANK)) || !bank.load_file(QStringLiteral(KORVANE_BANK)) || bank.items.size() < 20)
        bank.load_file(QStringLiteral(KORVANE_FIXTURES "/run_bank.json"));
    qInstallMessageHandler(previous);
    return bank;
}

// The bank with every item, exercise and protection present `copies` times; copy c of an item has the
// key "<key>~c", and each exercise copy points at its own copy of the item.
Bank scaled(const Bank& base, int copies) {
    Bank out = base;
    for (int c = 1; c < copies; ++c) {
        const QString suffix = QStringLiteral("~%1").arg(c);
        for (const korvane::Item& it : base.items.values()) {
            korvane::Item copy = it;
            copy.key += suffix;
            out.items.insert(copy.key, copy);
        }
        for (korvane::MemorySet m : base.memory_sets) {
            m.item += suffix;
            out.memory_sets.push_back(m);
        }
        for (korvane::ToolDiff d : base.tool_diffs) {
            d.item += suffix;
            out.tool_diffs.push_back(d);
        }
        for (korvane::Approval a : base.approvals) {
            a.item += suffix;
            out.approvals.push_back(a);
        }
        out.protections.insert(out.protections.end(), base.protections.begin(), base.protections.end());
    }
    return out;
}

Bank& bank_of(int copies) {
    static const Bank base = load_base();
    static std::map<int, Bank> banks;
    auto it = banks.find(copies);
    if (it == banks.end()) it = banks.emplace(copies, scaled(base, copies)).first;
    return it->second;
}

void BM_BuildRun(benchmark::State& state) {
    const Bank& bank = bank_of(static_cast<int>(state.range(0)));
    korvane::Random rng;
    rng.seed_text(QStringLiteral("banc"));
    korvane::RunBuilder builder(bank, rng);
    int act = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.build_run(10, act));
        act = (act + 1) % 4;
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(bank.items.size()));
    state.counters["items"] = static_cast<double>(bank.items.size());
}
BENCHMARK(BM_BuildRun)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_AuditRounds(benchmark::State& state) {
    const Bank& bank = bank_of(static_cast<int>(state.range(0)));
    std::size_t rounds = 0;
    for (auto _ : state) {
        const std::vector<korvane::Round> list = korvane::audit_rounds(bank);
        rounds = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(bank.items.size()));
    state.counters["items"] = static_cast<double>(bank.items.size());
    state.counters["rounds"] = static_cast<double>(rounds);
}
BENCHMARK(BM_AuditRounds)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
