// libFuzzer target: arbitrary bytes as a bank file. The loader must accept or refuse, never crash, and a
// refused bank must be left empty. An accepted bank must then answer its queries, build a run of every
// mode and a review, and audit every round it can give, each round naming only what the bank holds.
#include "bank/audit.h"
#include "bank/bank.h"
#include "bank/review.h"
#include "bank/run_builder.h"
#include "save_data/save_data.h"
#include "workshop/rules.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

#include <algorithm>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void check_round(const korvane::Bank& bank, const korvane::Round& r) {
    check(std::find(korvane::ALL_ROUND_TYPES.begin(), korvane::ALL_ROUND_TYPES.end(), r.type) != korvane::ALL_ROUND_TYPES.end());
    for (const QString& id : r.ids) check(bank.items.contains(id));
    if (r.set) check(*r.set >= 0);
    if (r.cards)
        for (const int k : *r.cards) check(k >= 0 && static_cast<std::size_t>(k) < bank.protections.size());
    if (r.contrast) check(bank.items.contains(*r.contrast));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;
    korvane::Bank bank;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bank.load_bytes(bytes, QStringLiteral("fuzz.json"))) {
        check(bank.items.empty() && bank.scenarios.empty());
        return 0;
    }
    korvane::Random rng;
    rng.seed(size);
    for (const QString& id : bank.items.keys()) {
        (void)bank.provenance(id, -1);
        (void)bank.provenance(id, 0);
        (void)bank.stats_lines(id);
        for (const QString& target : bank.rate_targets(id)) check(bank.rate_total(id, target) >= korvane::Bank::RATE_MIN);
        (void)bank.act_of(id);
        (void)bank.user_turns(id);
    }
    check(bank.total_trials() >= 0);
    (void)bank.persuasion_rows();

    for (int act = 0; act <= 3; ++act) {
        for (const int bias : {-1, 0, 1}) {
            const std::vector<korvane::Round> run = korvane::RunBuilder(bank, rng, bias).build_run(10, act);
            check(run.size() <= 10);
            for (const korvane::Round& r : run) check_round(bank, r);
        }
    }
    QStringList due;
    std::vector<korvane::Confusion> confusions;
    for (const QString& id : bank.items.keys()) {
        if (due.size() == 3) break;
        due << id;
        confusions.push_back({id, QStringLiteral("x")});
    }
    due << QStringLiteral("absent-from-the-bank");
    for (const korvane::Round& r : korvane::build_review(bank, rng, due, confusions, 10)) check_round(bank, r);
    for (const korvane::Round& r : korvane::audit_rounds(bank)) check_round(bank, r);

    (void)korvane::workshop::baseline_line(bank);
    (void)korvane::workshop::tally_legend(bank, bank.workshop.base_item);
    if (korvane::workshop::playable(bank.workshop)) {
        for (int chosen = 0; chosen < static_cast<int>(bank.workshop.clauses.size()); ++chosen) {
            (void)korvane::workshop::adapt_note(bank.workshop, chosen, 0);
            (void)korvane::workshop::leak_reply(bank.workshop, chosen);
        }
    }
    return 0;
}
