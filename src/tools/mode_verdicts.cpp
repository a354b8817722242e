#include "tools/mode_verdicts.h"

#include "common/wording.h"
#include "game/run_end.h"

#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

QString rounds(int n) { return counted(n, QStringLiteral("manche"), QStringLiteral("manches")); }

}  // namespace

std::vector<ModeVerdict> mode_verdicts(const Bank& bank, const std::vector<FallbackSummary>& plans) {
    std::vector<ModeVerdict> out;
    const int run_length = 10;
    const FallbackSummary general = plans.empty() ? FallbackSummary {} : plans[0];
    for (const char* mode : {"partie rapide", "partie du jour"}) {
        ModeVerdict v {QString::fromUtf8(mode), true, {}};
        if (general.short_runs > 0) {
            v.playable = false;
            v.why = QStringLiteral("une partie compte au plus %1 au lieu de %2 : ajoutez des éléments")
                        .arg(rounds(general.longest))
                        .arg(run_length);
        }
        out.push_back(v);
    }
    // An act opens the next once a run of it reached its threshold, one point a round at best.
    for (int act = 1; act <= 3 && act < static_cast<int>(plans.size()); ++act) {
        const FallbackSummary& f = plans[static_cast<std::size_t>(act)];
        ModeVerdict v {QStringLiteral("acte %1").arg(act), true, {}};
        // Only whether the act has items of its own: the rest of its summary costs a pass over the bank.
        const bool has_items = std::any_of(bank.items.values().begin(), bank.items.values().end(),
                                           [&](const Item& it) { return bank.act_of(it.key) == act; });
        const double needed = act_threshold(act_rounds(bank, act, run_length), run_length);
        const QString points = format_score(needed) + (needed < 2.0 ? QStringLiteral(" point") : QStringLiteral(" points"));
        if (act < 3 && f.longest < needed) {
            v.playable = false;
            v.why = QStringLiteral(
                        "une partie compte au plus %1, or il faut %2 pour ouvrir l’acte %3 : il ne s’ouvrira "
                        "jamais ; donnez à cet acte au moins %4 éléments (dont la famille a \"act\": %5)")
                        .arg(rounds(f.longest))
                        .arg(points)
                        .arg(act + 1)
                        .arg(run_length)
                        .arg(act);
        } else if (f.short_runs > 0) {
            v.playable = false;
            v.why = QStringLiteral("une partie compte au plus %1 au lieu de %2").arg(rounds(f.longest)).arg(run_length);
            if (act < 3) v.why += QStringLiteral(" ; l’acte %1 s’ouvre donc à %2").arg(act + 1).arg(points);
        }
        if (!has_items)
            v.why += (v.why.isEmpty() ? QString() : QStringLiteral(" ; ")) +
                     QStringLiteral("aucun élément : l’acte puise dans toute la banque");
        out.push_back(v);
    }
    {
        // A review brings back what the player answered: any item can come back.
        ModeVerdict v {QStringLiteral("révision"), true, {}};
        out.push_back(v);
    }
    {
        ModeVerdict v {QStringLiteral("atelier de défense"), true, {}};
        if (!bank.workshop.present) {
            v.playable = false;
            v.why = QStringLiteral("pas de section workshop : le jeu dit que l’atelier n’est pas disponible");
        } else if (!bank.workshop.error.isEmpty()) {
            v.playable = false;
            v.why = QStringLiteral("ne s’ouvrira pas : ") + bank.workshop.error;
        }
        for (const Workshop& more : bank.more_workshops)
            if (v.playable && !more.error.isEmpty()) {
                v.playable = false;
                v.why = QStringLiteral("un scénario ne s’ouvrira pas : ") + more.error;
            }
        out.push_back(v);
    }
    {
        ModeVerdict v {QStringLiteral("bibliothèque"), true, {}};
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
