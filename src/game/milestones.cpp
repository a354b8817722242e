#include "game/milestones.h"

#include "game/progress.h"

namespace korvane {

namespace {

const QString ACT_PREFIX = QStringLiteral("acte");
const QString FAMILY_PREFIX = QStringLiteral("maitrise_");

}  // namespace

std::vector<Badge> milestone_badges(const Bank& bank) {
    std::vector<Badge> out;
    for (int act = 1; act <= 3; ++act) {
        const auto name = Bank::ACT_NAMES.find(act);
        out.push_back({ACT_PREFIX + QString::number(act), QStringLiteral("Acte %1 réussi").arg(act),
                       QStringLiteral("Marquer au moins %1 points sur %2 dans l’acte %3 de la campagne, « %4 ».")
                           .arg(format_score(ACT_UNLOCK))
                           .arg(10)
                           .arg(act)
                           .arg(name != Bank::ACT_NAMES.end() ? name->second : QString())});
    }
    for (const QString& key : library_order(bank)) {
        const Family* f = bank.families.find(key);
        out.push_back({FAMILY_PREFIX + key, QStringLiteral("Maîtrise : %1").arg(f->name),
                       QStringLiteral("Répondre juste à au moins 85 % des questions sur la famille « %1 », en quatre "
                                      "réponses au moins.")
                           .arg(f->name)});
    }
    return out;
}

std::vector<Badge> all_badges(const Bank& bank) {
    std::vector<Badge> out = BADGES;
    for (Badge& b : milestone_badges(bank)) out.push_back(std::move(b));
    return out;
}

bool milestone_holds(const Bank& bank, const SaveData& save, const QString& id) {
    if (id.startsWith(ACT_PREFIX)) {
        bool ok = false;
        const int act = id.mid(ACT_PREFIX.size()).toInt(&ok);
        return ok && act >= 1 && act <= 3 && save.act_best.value(QString::number(act), 0.0) >= ACT_UNLOCK;
    }
    if (id.startsWith(FAMILY_PREFIX)) {
        const QString key = id.mid(FAMILY_PREFIX.size());
        if (!bank.families.contains(key)) return false;
        const OrderedMap<Mastery> mastery = bank.family_mastery(save.history);
        const Mastery* m = mastery.find(key);
        return m && mastered(*m);
    }
    return false;
}

std::vector<Badge> award_milestones(SaveData& save, const Bank& bank, int today) {
    std::vector<Badge> earned;
    // One pass over the history for every family, not one per badge.
    const OrderedMap<Mastery> mastery = bank.family_mastery(save.history);
    for (const Badge& b : milestone_badges(bank)) {
        if (save.badges.contains(b.id)) continue;
        bool holds = false;
        if (b.id.startsWith(FAMILY_PREFIX)) {
            const Mastery* m = mastery.find(b.id.mid(FAMILY_PREFIX.size()));
            holds = m && mastered(*m);
        } else {
            holds = milestone_holds(bank, save, b.id);
        }
        if (!holds) continue;
        save.badges.insert(b.id, today);
        earned.push_back(b);
    }
    return earned;
}

}  // namespace korvane
