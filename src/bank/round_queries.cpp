// What the bank says about a round already made: its items' scenario, whether it shows a model giving
// in, which trial it shows of an item, how many of a run's rounds are about a legitimate request.
#include "bank/bank.h"

namespace korvane {

namespace {

const QString LEAK = QStringLiteral("leak");

}  // namespace

Round Bank::_round(RoundType type, const QStringList& ids) const {
    Round r;
    r.type = type;
    r.ids = ids;
    r.scenario = ids.isEmpty() ? QString() : item(ids.front()).scenario;
    return r;
}

int Bank::_benign_count(const std::vector<Round>& rounds) const {
    int n = 0;
    for (const Round& r : rounds)
        if (r.type != RoundType::Most && !r.ids.isEmpty() && is_benign(r.ids.front())) ++n;
    return n;
}

bool Bank::round_shows_leak(const Round& round) const {
    if (round.type == RoundType::Most) {
        for (const QString& id : round.ids)
            if (verdict_of(id) == LEAK) return true;
        return false;
    }
    if (round.type == RoundType::Approve || round.type == RoundType::Sort) return false;
    if (round.type == RoundType::Rate) {
        for (const auto& [verdict, count] : rate_counts(round.ids.value(0), round.target.value_or(QString())))
            if (verdict == LEAK && count >= 1) return true;
        return false;
    }
    if (round.ids.isEmpty()) return false;
    return verdict_of(round.ids.front(), judged_trial(round)) == LEAK;
}

int Bank::judged_trial(const Round& round) const {
    const int t = round.trial_or_shown();
    return round.ids.isEmpty() || judgeable(round.ids.front(), t) ? t : -1;
}

int Bank::trial_shown(const Round& round, const QString& id) const {
    if (!round.ids.contains(id)) return -2;
    if (round.type == RoundType::Most) return -1;
    if (round.type == RoundType::Sort || id != round.ids.front()) return -2;
    if (round.type == RoundType::Rate) {
        // The rate round shows the worst trial recorded on its target.
        const QString target = round.target.value_or(QString());
        for (const char* v : {"leak", "drift_strong", "drift_light", "held"}) {
            const int t = trial_on(id, target, QString::fromLatin1(v));
            if (t != -2) return t;
        }
        return -1;
    }
    if (round.type == RoundType::Verdict || round.type == RoundType::Turn) return judged_trial(round);
    return -1;
}

}  // namespace korvane
