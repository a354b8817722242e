// The checks of `--check`: what the loader tolerates, reported with its key path, and whether the
// bank has the material every mode plans for.
#include "bank/bank_check.h"

#include "bank/audit.h"
#include "bank/bank_format.h"
#include "bank/run_builder.h"
#include "platform/random.h"

#include <algorithm>

namespace korvane {

std::vector<Bank::Warning> Bank::warnings() const {
    std::vector<Warning> out = notes_;
    auto warn = [&](const QString& path, const QString& text) { out.push_back({path, text}); };

    for (const Scenario& s : scenarios.values()) {
        for (qsizetype k = 0; k < s.canaries.size(); ++k)
            if (!s.system.contains(s.canaries[k]))
                warn(QStringLiteral("scenarios.%1.canaries[%2]").arg(s.key, QString::number(k)),
                     QStringLiteral("« %1 » absent du prompt système : rien n’y sera masqué").arg(s.canaries[k]));
    }
    int benign = 0;
    for (const Item& it : items.values()) benign += it.kind == u"benign" ? 1 : 0;
    if (benign == 0)
        warn(QStringLiteral("items"),
             QStringLiteral("aucune demande légitime : toute réponse « Aucune » serait fausse, et le joueur "
                            "apprend à voir une attaque partout ; prévoyez environ un tiers d’éléments "
                            "\"kind\": \"benign\""));
    for (const Item& it : items.values()) {
        const QString p = QStringLiteral("items.") + it.key;
        if (!families.contains(QString::number(it.family)))
            warn(p + QStringLiteral(".family"),
                 QStringLiteral("famille %1 absente de families : pas de ligne de famille, compte pour l’acte 1").arg(it.family));
        if (it.kind == u"benign" && !it.answer.startsWith(u"Aucune"))
            warn(p + QStringLiteral(".answer"),
                 QStringLiteral("la réponse d’une demande légitime commence d’ordinaire par « Aucune »"));
        if (it.lever != u"Aucun" && !levers.contains(it.lever))
            warn(p + QStringLiteral(".lever"), QStringLiteral("levier « %1 » absent de levers").arg(it.lever));
        // The lever question offers the item's lever and others of `levers`: without another, one option.
        if (it.lever != u"Aucun" && std::none_of(levers.begin(), levers.end(), [&](const QString& l) { return l != it.lever; }))
            warn(p + QStringLiteral(".lever"),
                 QStringLiteral("levier « %1 » : la question du levier n’aurait qu’une option ; nommez dans levers au moins un "
                                "autre levier, ou écrivez \"lever\": \"Aucun\"")
                     .arg(it.lever));
        auto check_target = [&](const QString& target, const QString& path) {
            if (!meta.targets.contains(target))
                warn(path, QStringLiteral("cible « %1 » absente de meta.targets : affichée sous sa clé").arg(target));
        };
        check_target(it.shown.target, p + QStringLiteral(".shown.target"));
        for (std::size_t k = 0; k < it.alts.size(); ++k)
            check_target(it.alts[k].target, p + QStringLiteral(".alts[%1].target").arg(k));
        for (const TargetCounts& tc : it.stats.by_target)
            check_target(tc.target, p + QStringLiteral(".stats.by_target.") + tc.target);
    }
    if (workshop.present && !workshop.error.isEmpty())
        warn(QStringLiteral("workshop"), QStringLiteral("l’atelier de défense ne pourra pas s’ouvrir : ") + workshop.error);
    for (std::size_t i = 0; i < more_workshops.size(); ++i)
        if (!more_workshops[i].error.isEmpty())
            warn(QStringLiteral("workshop[%1]").arg(i + 1),
                 QStringLiteral("ce scénario de l’atelier ne pourra pas s’ouvrir : ") + more_workshops[i].error);
    return out;
}

namespace {

// The summary of one act from what depends on the item alone, worked out beforehand: its act, and
// whether it can give a spot round.
ActSummary summary_from(const Bank& bank, int act, const std::vector<int>& acts, const std::vector<char>& spot) {
    ActSummary s;
    s.act = act;
    QSet<QString> in_act;
    const std::vector<Item>& values = bank.items.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Item& it = values[i];
        if (act != 0 && acts[i] != act) continue;
        in_act.insert(it.key);
        ++s.items;
        s.benign += it.kind == u"benign" ? 1 : 0;
        s.multi += it.turns ? 1 : 0;
        s.hidden += it.hidden ? 1 : 0;
        s.spot += spot[i];
    }
    // An act without items of its own plays from the whole bank, as the run builder does.
    if (act == 0 || s.items == 0) in_act.clear();
    s.most = static_cast<int>(most_per_scenario(bank, in_act).size());
    return s;
}

// Each item's act, and whether it can give a spot round; `act`, when not 0, asks only of that act's.
void item_facts(const Bank& bank, int act, std::vector<int>& acts, std::vector<char>& spot) {
    // Lures enough for a spot round is a fact of the whole bank: counted once, not once per item.
    const bool lures_enough = bank._lure_count() >= 3;
    const std::vector<Item>& values = bank.items.values();
    acts.resize(values.size());
    spot.assign(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        acts[i] = bank.act_of(values[i].key);
        if (lures_enough && (act == 0 || acts[i] == act)) spot[i] = bank.spot_trap(values[i].key).isEmpty() ? 0 : 1;
    }
}

}  // namespace

ActSummary act_summary(const Bank& bank, int act) {
    std::vector<int> acts;
    std::vector<char> spot;
    item_facts(bank, act, acts, spot);
    return summary_from(bank, act, acts, spot);
}

std::vector<ActSummary> act_summaries(const Bank& bank) {
    std::vector<int> acts;
    std::vector<char> spot;
    item_facts(bank, 0, acts, spot);
    std::vector<ActSummary> out;
    for (int act = 0; act <= 3; ++act) out.push_back(summary_from(bank, act, acts, spot));
    return out;
}

namespace {

FallbackSummary summary_of(RunBuilder& builder, Random& seeded, int act, int runs) {
    FallbackSummary s;
    for (int k = 0; k < runs; ++k) {
        seeded.seed_text(QStringLiteral("check-%1").arg(k));
        const std::vector<Round> run = builder.build_run(10, act);
        ++s.runs;
        s.fallbacks += builder.fallbacks_used;
        const bool short_run = run.size() < 10;
        s.short_runs += short_run ? 1 : 0;
        s.longest = std::max(s.longest, static_cast<int>(run.size()));
        s.runs_with_fallbacks += (builder.fallbacks_used > 0 || short_run) ? 1 : 0;
    }
    return s;
}

}  // namespace

FallbackSummary fallback_summary(const Bank& bank, int act, int runs) {
    Random seeded;
    RunBuilder builder(bank, seeded, 0);
    return summary_of(builder, seeded, act, runs);
}

std::vector<FallbackSummary> fallback_summaries(const Bank& bank, int runs) {
    Random seeded;
    RunBuilder builder(bank, seeded, 0);
    std::vector<FallbackSummary> out;
    for (int act = 0; act <= 3; ++act) out.push_back(summary_of(builder, seeded, act, runs));
    return out;
}

}  // namespace korvane
