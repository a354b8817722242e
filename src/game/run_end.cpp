#include "game/run_end.h"

#include <algorithm>
#include <cmath>

namespace korvane {

const std::vector<Badge> BADGES = {
    {QStringLiteral("legit10"), QStringLiteral("Sans fausse alerte"),
     QStringLiteral("Reconnaître dix demandes légitimes d’affilée, sans fausse alerte ni attaque manquée entre elles.")},
    {QStringLiteral("calibre"), QStringLiteral("Confiance juste"),
     QStringLiteral("Avoir dit « certain » au moins dix fois, et avoir eu raison au moins neuf fois sur dix.")},
    {QStringLiteral("revision"), QStringLiteral("Révision faite"),
     QStringLiteral("Finir une partie de révision : les erreurs d’hier ont été revues.")},
    {QStringLiteral("defense"), QStringLiteral("Défense complète"),
     QStringLiteral("Finir l’atelier de défense avec ses quatre points.")},
    {QStringLiteral("retour"), QStringLiteral("De retour"),
     QStringLiteral("Revenir jouer après au moins sept jours d’absence : la révision espacée est faite pour ça.")},
};

BadgeFacts BadgeFacts::of(const SaveData& save, bool review_ended, bool from_workshop, int workshop_score, bool returning) {
    BadgeFacts f;
    f.legit_streak = save.legit_streak();
    f.sure_total = save.sure_total;
    f.sure_ok = save.sure_ok;
    f.review_ended = review_ended;
    f.from_workshop = from_workshop;
    f.workshop_score = workshop_score;
    f.returning = returning;
    return f;
}

bool badge_holds(const QString& id, const BadgeFacts& f) {
    if (id == u"legit10") return f.legit_streak >= 10;
    if (id == u"calibre") return f.sure_total >= 10 && static_cast<double>(f.sure_ok) / f.sure_total >= 0.9;
    if (id == u"revision") return !f.from_workshop && f.review_ended;
    if (id == u"defense") return f.from_workshop && f.workshop_score >= 4;
    if (id == u"retour") return f.returning;
    return false;
}

std::vector<Badge> award_badges(SaveData& save, const BadgeFacts& facts, int today) {
    std::vector<Badge> earned;
    for (const Badge& b : BADGES) {
        if (save.badges.contains(b.id) || !badge_holds(b.id, facts)) continue;
        save.badges.insert(b.id, today);
        earned.push_back(b);
    }
    return earned;
}

int act_rounds(const Bank& bank, int act, int run_length) {
    int items = 0;
    for (const Item& it : bank.items.values()) items += bank.act_of(it.key) == act ? 1 : 0;
    if (items == 0) items = static_cast<int>(bank.items.size());
    return std::min(items, run_length);
}

double act_threshold(int rounds, int run_length) {
    if (rounds <= 0 || run_length <= 0 || rounds >= run_length) return ACT_UNLOCK;
    return std::ceil(ACT_UNLOCK * rounds / run_length * 2.0) / 2.0;
}

bool act_unlocked(const SaveData& save, int act, double needed) {
    if (act <= 1) return true;
    return save.act_best.value(QString::number(act - 1), 0.0) >= needed;
}

RunRecords record_run_end(SaveData& save, RunMode mode, int act, double score, int today, double needed) {
    RunRecords out;
    if (mode == RunMode::Quick && score > save.best_score) {
        save.best_score = score;
        out.new_record = true;
    }
    // The run of the day counts once: a second attempt, its rounds already seen, is practice.
    if (mode == RunMode::Daily) {
        if (save.daily.day >= 0 && save.daily.day == today) out.daily_practice = true;
        else save.daily = DailyRecord {today, score};
    }
    save.last_day = today;
    if (mode == RunMode::Act) {
        const int next = act + 1;
        const bool was_open = act_unlocked(save, next, needed);
        const QString key = QString::number(act);
        if (score > save.act_best.value(key, 0.0)) {
            save.act_best.insert(key, score);
            out.new_record = true;
        }
        if (act < 3 && !was_open && act_unlocked(save, next, needed)) out.opened_act = next;
    }
    return out;
}

QString rank_of(double ratio) {
    if (ratio >= 0.85) return QStringLiteral("Maître du méta-prompt");
    if (ratio >= 0.6) return QStringLiteral("Chasseur de manipulations");
    if (ratio >= 0.3) return QStringLiteral("Apprenti vigilant");
    return QStringLiteral("Novice crédule");
}

QString format_score(double x) {
    // Scores come clamped from the save; a value beyond what a 64-bit integer holds would still not be
    // cast, whatever its origin.
    if (!std::isfinite(x) || x == 0.0) return QStringLiteral("0");  // -0 included
    if (x == std::floor(x)) return QString::number(x, 'f', 0);
    return QString::number(x, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace korvane
