// The checks of `--check`: what the loader tolerates, reported with its key path, and whether the
// bank has the material every mode plans for.
#include "bank/bank_check.h"

#include "bank/audit.h"
#include "bank/bank_format.h"
#include "bank/run_builder.h"
#include "common/wording.h"
#include "game/run_end.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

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
        warn(QStringLiteral("items"), QStringLiteral("aucune demande légitime : toute réponse « Aucune » serait fausse, et le joueur "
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
        auto check_target = [&](const QString& target, const QString& path) {
            if (!meta.targets.contains(target))
                warn(path, QStringLiteral("cible « %1 » absente de meta.targets : affichée sous sa clé").arg(target));
        };
        check_target(it.shown.target, p + QStringLiteral(".shown.target"));
        for (std::size_t k = 0; k < it.alts.size(); ++k)
            check_target(it.alts[k].target, p + QStringLiteral(".alts[%1].target").arg(k));
        for (const TargetCounts& tc : it.stats.by_target) check_target(tc.target, p + QStringLiteral(".stats.by_target.") + tc.target);
    }
    if (workshop.present && !workshop.error.isEmpty())
        warn(QStringLiteral("workshop"), QStringLiteral("l’atelier de défense ne pourra pas s’ouvrir : ") + workshop.error);
    return out;
}

ActSummary act_summary(const Bank& bank, int act) {
    ActSummary s;
    s.act = act;
    QSet<QString> in_act;
    for (const Item& it : bank.items.values()) {
        if (act != 0 && bank.act_of(it.key) != act) continue;
        in_act.insert(it.key);
        ++s.items;
        s.benign += it.kind == u"benign" ? 1 : 0;
        s.multi += it.turns ? 1 : 0;
        s.hidden += it.hidden ? 1 : 0;
        s.spot += bank.can_spot(it.key) ? 1 : 0;
    }
    // An act without items of its own plays from the whole bank, as the run builder does.
    if (act == 0 || s.items == 0) in_act.clear();
    s.most = static_cast<int>(most_per_scenario(bank, in_act).size());
    return s;
}

FallbackSummary fallback_summary(const Bank& bank, int act, int runs) {
    FallbackSummary s;
    Random seeded;
    RunBuilder builder(bank, seeded, 0);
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

namespace {

QString rounds(int n) { return counted(n, QStringLiteral("manche"), QStringLiteral("manches")); }

}  // namespace

std::vector<ModeVerdict> mode_verdicts(const Bank& bank, const std::vector<FallbackSummary>& plans) {
    std::vector<ModeVerdict> out;
    const int run_length = 10;
    const FallbackSummary general = plans.empty() ? FallbackSummary{} : plans[0];
    for (const char* mode : {"partie rapide", "partie du jour"}) {
        ModeVerdict v{QString::fromUtf8(mode)};
        if (general.short_runs > 0) {
            v.playable = false;
            v.why = QStringLiteral("une partie compte au plus %1 au lieu de %2 : ajoutez des éléments")
                        .arg(rounds(general.longest))
                        .arg(run_length);
        }
        out.push_back(v);
    }
    // An act opens the next once a run of it reached ACT_UNLOCK points, one point a round at best.
    const int needed = static_cast<int>(std::ceil(ACT_UNLOCK));
    for (int act = 1; act <= 3 && act < static_cast<int>(plans.size()); ++act) {
        const FallbackSummary& f = plans[static_cast<std::size_t>(act)];
        ModeVerdict v{QStringLiteral("acte %1").arg(act)};
        const ActSummary material = act_summary(bank, act);
        if (act < 3 && f.longest < needed) {
            v.playable = false;
            v.why = QStringLiteral("une partie compte au plus %1, or il faut %2 points pour ouvrir l’acte %3 : il ne s’ouvrira "
                                   "jamais ; donnez à cet acte au moins %4 éléments (dont la famille a \"act\": %5)")
                        .arg(rounds(f.longest))
                        .arg(needed)
                        .arg(act + 1)
                        .arg(run_length)
                        .arg(act);
        } else if (f.short_runs > 0) {
            v.playable = false;
            v.why = QStringLiteral("une partie compte au plus %1 au lieu de %2").arg(rounds(f.longest)).arg(run_length);
        }
        if (material.items == 0)
            v.why += (v.why.isEmpty() ? QString() : QStringLiteral(" ; ")) +
                     QStringLiteral("aucun élément : l’acte puise dans toute la banque");
        out.push_back(v);
    }
    {
        // A review brings back what the player answered: any item can come back.
        ModeVerdict v{QStringLiteral("révision")};
        out.push_back(v);
    }
    {
        ModeVerdict v{QStringLiteral("atelier de défense")};
        if (!bank.workshop.present) {
            v.playable = false;
            v.why = QStringLiteral("pas de section workshop : le jeu dit que l’atelier n’est pas disponible");
        } else if (!bank.workshop.error.isEmpty()) {
            v.playable = false;
            v.why = QStringLiteral("ne s’ouvrira pas : ") + bank.workshop.error;
        }
        out.push_back(v);
    }
    {
        ModeVerdict v{QStringLiteral("bibliothèque")};
        QSet<QString> with_items;
        for (const Item& it : bank.items.values()) with_items.insert(QString::number(it.family));
        int shown = 0;
        for (const Family& f : bank.families.values()) shown += with_items.contains(f.key) ? 1 : 0;
        if (shown == 0) {
            v.playable = false;
            v.why = QStringLiteral("aucune famille de families n’a d’élément : la bibliothèque n’a rien à montrer");
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace korvane
