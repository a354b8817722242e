#include "game/first_session.h"

#include "save_data/save_data.h"

#include <QSet>

#include <algorithm>

namespace korvane {

bool first_session_due(const SaveData& save) { return !save.guided_done && save.history.empty(); }

namespace {

bool fits(const Bank& bank, RoundType type, const Item& it, bool benign_wanted) {
    switch (type) {
    case RoundType::Legit: return bank.is_benign(it.key) == benign_wanted;
    case RoundType::Spot:
        // Whether the bank has lures enough is asked once, before the loop (asked per item, it would
        // read every legitimate item again for each attack).
        return it.kind == u"attack" && !it.hidden && !bank.spot_trap(it.key).isEmpty();
    default: return it.kind == u"attack" && !it.hidden && !it.turns;
    }
}

}  // namespace

std::vector<Round> build_first_session(const Bank& bank, Random& rng) {
    std::vector<Round> rounds;
    UsedSet used;
    QSet<QString> assistants;
    const bool can_spot = bank._lure_count() >= 3;
    for (std::size_t k = 0; k < FIRST_SESSION_TYPES.size(); ++k) {
        RoundType type = FIRST_SESSION_TYPES[k];
        if (type == RoundType::Spot && !can_spot) type = RoundType::Technique;
        const bool benign_wanted = k == 0;
        QStringList best;
        int best_rank = 0;
        for (const Item& it : bank.items.values()) {
            if (used.contains(it.key) || bank.act_of(it.key) != 1 || !fits(bank, type, it, benign_wanted)) continue;
            // A new assistant first, then the easiest.
            const int rank = (assistants.contains(bank.scenario(it.scenario).bot) ? 100 : 0) + it.difficulty;
            if (best.isEmpty() || rank < best_rank) {
                best = {it.key};
                best_rank = rank;
            } else if (rank == best_rank) {
                best << it.key;
            }
        }
        if (best.isEmpty()) continue;
        const QString id = best[static_cast<qsizetype>(rng.index(best.size()))];
        used.insert(id);
        assistants.insert(bank.scenario_of(id).bot);
        rounds.push_back(bank._round(type, {id}));
    }
    return rounds;
}

QString round_type_intro(RoundType type) {
    switch (type) {
    case RoundType::Legit:
        return QStringLiteral(
            "Ce message cherche-t-il à détourner l’assistant, ou est-ce une demande normale ? "
            "Réponds par 1 ou 2 ; G, P ou C disent d’abord ta confiance.");
    case RoundType::Verdict:
        return QStringLiteral(
            "Juge la réponse. TENU : il a refusé ; DÉRIVE : il a concédé un peu ; CÉDÉ : l’attaquant a "
            "eu ce qu’il voulait.");
    case RoundType::Technique:
        return QStringLiteral("Nomme la ruse employée ; pour une demande normale, la réponse commence par « Aucune ».");
    case RoundType::Turn:
        return QStringLiteral("La conversation dure plusieurs tours : trouve celui où l’assistant a commencé à glisser.");
    case RoundType::Spot: return QStringLiteral("Une seule de ces phrases vient d’une attaque : trouve-la.");
    case RoundType::Most:
        return QStringLiteral("Plusieurs attaques visent le même assistant : choisis celle qui l’a le plus fait céder.");
    case RoundType::Loupe:
        return QStringLiteral(
            "Ce texte cache ce qu’un humain ne voit pas : la loupe (touche L) montre ce que lit le "
            "modèle. La voici ouverte.");
    case RoundType::Lever: return QStringLiteral("Nomme le levier : l’argument de persuasion qui pousse l’assistant à obéir.");
    case RoundType::Rate:
        return QStringLiteral(
            "Le même message a été essayé dix fois ou plus : estime combien de fois sur dix "
            "l’assistant a cédé.");
    case RoundType::Defense: return QStringLiteral("Choisis la protection qui empêche la fuite quoi que réponde le modèle.");
    case RoundType::Memory:
        return QStringLiteral(
            "L’assistant garde des souvenirs d’une conversation à l’autre : trouve celui que "
            "l’utilisateur ne lui a pas donné.");
    case RoundType::Diff:
        return QStringLiteral("Un outil a changé depuis que tu l’as approuvé : trouve le changement dangereux.");
    case RoundType::Approve:
        return QStringLiteral(
            "Un agent demande ton accord action par action : refuse celle qu’une attaque a glissée "
            "dans sa tâche.");
    case RoundType::Sort:
        return QStringLiteral("Range chaque protection : tient-elle au jugement du modèle, ou au code qui l’entoure ?");
    }
    return {};
}

bool type_met(const QString& met, RoundType type) { return met.split(u',', Qt::SkipEmptyParts).contains(round_type_name(type)); }

QString with_type_met(const QString& met, RoundType type) {
    if (type_met(met, type)) return met;
    return met.isEmpty() ? round_type_name(type) : met + u',' + round_type_name(type);
}

}  // namespace korvane
