#include "game/review_days.h"

#include "common/wording.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace korvane {

int next_review_daily(int daily) {
    const auto it = std::find(REVIEW_DAILY_CHOICES.begin(), REVIEW_DAILY_CHOICES.end(), daily);
    if (it == REVIEW_DAILY_CHOICES.end() || it + 1 == REVIEW_DAILY_CHOICES.end()) return REVIEW_DAILY_CHOICES.front();
    return *(it + 1);
}

int review_rounds(qsizetype due, int daily) { return static_cast<int>(std::clamp<qsizetype>(due, 0, std::max(1, daily))); }

std::vector<int> review_spread(qsizetype due, int daily) {
    std::vector<int> days;
    for (qsizetype left = due; left > 0; left -= review_rounds(left, daily)) days.push_back(review_rounds(left, daily));
    return days;
}

QString comeback_phrase(int days) {
    if (days <= 0) return QStringLiteral("aujourd’hui");
    if (days == 1) return QStringLiteral("demain");
    return QStringLiteral("dans %1 jours").arg(days);
}

namespace {

// An item out of the review whose last answer was a miss: one the review had no room for.
bool left_out(const HistoryEntry& e) { return !e.in_review && e.streak == 0; }

}  // namespace

QString comeback_of(const HistoryEntry& e, int today) {
    if (e.in_review) return QStringLiteral("revient ") + comeback_phrase(e.due - today);
    if (e.streak >= MASTERED_STREAK) return QStringLiteral("acquise, ne revient plus en révision");
    if (left_out(e)) return QStringLiteral("hors révision : celle de demain est déjà chargée");
    return QStringLiteral("hors révision : réponse juste");
}

QString comeback_line(const QStringList& ids, const OrderedMap<HistoryEntry>& history, int today) {
    std::map<int, int> by_day;
    int known = 0;
    int outside = 0;
    QSet<QString> counted_ids;
    for (const QString& id : ids) {
        const HistoryEntry* e = history.find(id);
        if (!e || counted_ids.contains(id)) continue;
        counted_ids.insert(id);
        if (e->in_review) ++by_day[e->due - today];
        else if (e->streak >= MASTERED_STREAK) ++known;
        else ++outside;
    }
    QStringList parts;
    for (const auto& [days, n] : by_day) parts << QStringLiteral("%1 %2").arg(n).arg(comeback_phrase(days));
    QStringList gone;
    if (known > 0)
        gone << counted(known, QStringLiteral("acquise, qui ne revient plus"),
                        QStringLiteral("acquises, qui ne reviennent plus"));
    if (outside > 0) gone << QStringLiteral("%1 hors révision").arg(outside);
    if (parts.isEmpty() && gone.isEmpty()) return {};
    const QString rest = gone.join(QStringLiteral(" ; "));
    if (parts.isEmpty()) return QStringLiteral("Entrées revues : %1.").arg(rest);
    return QStringLiteral("Retour des entrées revues : %1%2.")
        .arg(parts.join(QStringLiteral(", ")), rest.isEmpty() ? QString() : QStringLiteral(" ; ") + rest);
}

QString left_out_line(const QStringList& mistakes, const OrderedMap<HistoryEntry>& history) {
    QSet<QString> ids;
    for (const QString& id : mistakes)
        if (const HistoryEntry* e = history.find(id); e && left_out(*e)) ids.insert(id);
    const int n = static_cast<int>(ids.size());
    if (n == 0) return {};
    return QStringLiteral("La révision de demain est déjà chargée : %1, les parties rapides %2.")
        .arg(counted(n, QStringLiteral("erreur n’y entre pas"), QStringLiteral("erreurs n’y entrent pas")),
             n == 1 ? QStringLiteral("la ramèneront") : QStringLiteral("les ramèneront"));
}

QString backlog_line(int left, int daily) {
    if (left <= 0) return {};
    const int reviews = static_cast<int>(review_spread(left, daily).size());
    const QString still = counted(left, QStringLiteral("entrée reste à revoir"), QStringLiteral("entrées restent à revoir"));
    if (reviews <= 1)
        return QStringLiteral("%1 : la prochaine révision %2.")
            .arg(still, left == 1 ? QStringLiteral("la prend") : QStringLiteral("les prend"));
    // Contrast rounds share the daily size, so the count of reviews is a least.
    return QStringLiteral("%1 : à %2 manches par révision, il faut au moins %3 révisions, les plus anciennes d’abord.")
        .arg(still)
        .arg(daily)
        .arg(reviews);
}

}  // namespace korvane
