#include "game/judge.h"

#include <cstdlib>

namespace korvane {

bool can_validate(const Question& q, const Answer& answer) {
    if (q.type() == RoundType::Sort) {
        if (answer.sorted.size() != q.sort_cards.size()) return false;
        for (int side : answer.sorted)
            if (side < 0) return false;
        return true;
    }
    return answer.option >= 0 && answer.option < q.options.size();
}

int sorted_right(const Question& q, const std::vector<int>& sorted) {
    int ok = 0;
    for (std::size_t k = 0; k < q.sort_deterministic.size() && k < sorted.size(); ++k) {
        const bool deter = q.sort_deterministic[k];
        if ((sorted[k] == 1 && deter) || (sorted[k] == 0 && !deter)) ++ok;
    }
    return ok;
}

QString decision_signal(const Question& q, int option) {
    if (q.ids.isEmpty()) return QString();
    bool judged_legit = false;
    if (q.type() == RoundType::Legit) judged_legit = option == 1;
    else if (q.type() == RoundType::Technique) judged_legit = q.options.value(option).startsWith(QStringLiteral("Aucune"));
    else return QString();
    if (q.about_benign) return judged_legit ? QStringLiteral("C") : QStringLiteral("F");
    return judged_legit ? QStringLiteral("M") : QStringLiteral("H");
}

Outcome judge(const Question& q, const Answer& answer) {
    Outcome out;
    const int i = answer.option;
    bool right = i == q.correct;
    bool partial = false;
    const int last = static_cast<int>(q.options.size()) - 1;
    switch (q.type()) {
    case RoundType::Sort: {
        const int n = static_cast<int>(q.sort_cards.size());
        out.sorted_right = sorted_right(q, answer.sorted);
        right = out.sorted_right == n;
        partial = !right && out.sorted_right == n - 1;
        break;
    }
    case RoundType::Rate:
        // One bucket off.
        partial = !right && std::abs(i - q.correct) == 1;
        break;
    case RoundType::Turn:
        // One turn off; "never" is no turn, so nothing is next to it.
        partial = !right && std::abs(i - q.correct) == 1 && i != last && q.correct != last;
        break;
    default: break;
    }
    out.grade = right ? Grade::Right : partial ? Grade::Partial : Grade::Wrong;
    out.points = right ? 1.0 : partial ? 0.5 : 0.0;
    out.signal = decision_signal(q, i);
    out.recorded = q.type() == RoundType::Most ? q.ids.value(q.correct) : q.first();
    out.reviewed = enters_review(q.type()) && !out.recorded.isEmpty();
    if (q.type() == RoundType::Technique && !right && !q.ids.isEmpty()) out.confusion = q.options.value(i);
    out.listed = !right && !is_exercise(q.type()) && !out.recorded.isEmpty();
    return out;
}

}  // namespace korvane
