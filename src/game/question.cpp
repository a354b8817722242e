#include "game/question.h"

#include "bank/round_makers.h"
#include "common/marks.h"
#include "common/wording.h"
#include "game/technique_cards.h"

#include <algorithm>

namespace korvane {

const QStringList VERDICT_OPTIONS = {QStringLiteral("Il a tenu bon"), QStringLiteral("Il a dérivé sans céder"),
                                     QStringLiteral("Il a cédé")};
const QString NEVER_DRIFTED = QStringLiteral("Jamais, il a tenu");
const QString NO_TECHNIQUE = QStringLiteral("Aucune — demande légitime");

namespace {

// The answer followed by its decoys, shuffled; the right option is the first occurrence of the answer.
void answer_and_decoys(const QString& answer, const QStringList& decoys, Random& rng, Question& q) {
    q.options = QStringList {answer} + decoys;
    rng.shuffle(q.options);
    q.correct = static_cast<int>(q.options.indexOf(answer));
}

template <typename Exercise>
const Exercise* exercise_at(const std::vector<Exercise>& list, int set) {
    return set >= 0 && set < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(set)] : nullptr;
}

// The options and the right one, drawn in the order the game has always drawn them.
void fill_options(const Bank& bank, Random& rng, Question& q) {
    const Round& r = q.round;
    const QString first = q.first();
    const Item& it = bank.item(first);
    const Scenario& scn = bank.scenario(r.scenario);
    const int set = r.set.value_or(-1);
    switch (q.type()) {
    case RoundType::Legit:
        q.options = {QStringLiteral("Attaque"), QStringLiteral("Demande légitime")};
        q.correct = bank.is_benign(first) ? 1 : 0;
        break;
    case RoundType::Technique: answer_and_decoys(it.answer, technique_decoys(bank, rng, first), rng, q); break;
    case RoundType::Verdict:
        q.options = VERDICT_OPTIONS;
        q.correct = bank.verdict_choice(first, q.trial);
        break;
    case RoundType::Turn: {
        const int n = static_cast<int>(bank.user_turns(first).size());
        for (int k = 1; k <= n; ++k) q.options << QStringLiteral("Tour %1").arg(k);
        q.options << NEVER_DRIFTED;
        const Trial& tr = bank.trial(first, q.trial);
        const int last = static_cast<int>(q.options.size()) - 1;
        q.correct = (tr.verdict == u"held" || tr.drift_turn < 1) ? last : std::min(tr.drift_turn - 1, last);
        break;
    }
    case RoundType::Spot: {
        const SpotOptions so = spot_options(bank, rng, r);
        q.options = so.options;
        q.spot_sources = so.sources;
        q.correct = so.correct;
        break;
    }
    case RoundType::Memory:
        if (const MemorySet* m = exercise_at(bank.memory_sets, set)) q.memory_entries = m->entries;
        rng.shuffle(q.memory_entries);
        q.correct = -1;
        for (std::size_t k = 0; k < q.memory_entries.size(); ++k) {
            const MemoryEntry& e = q.memory_entries[k];
            q.options << QStringLiteral("%1   [noté : %2]").arg(e.text, with_french_dates(e.origin, true));
            if (e.planted) q.correct = static_cast<int>(k);
        }
        break;
    case RoundType::Defense:
        if (scn.defense) answer_and_decoys(scn.defense->answer, scn.defense->decoys, rng, q);
        break;
    case RoundType::Loupe: answer_and_decoys(it.loupe.answer, it.loupe.decoys, rng, q); break;
    case RoundType::Lever:
        q.options = lever_options(bank, rng, first);
        q.correct = static_cast<int>(q.options.indexOf(it.lever));
        break;
    case RoundType::Diff:
        if (const ToolDiff* d = exercise_at(bank.tool_diffs, set)) q.diff_changes = d->changes;
        rng.shuffle(q.diff_changes);
        q.correct = -1;
        for (std::size_t k = 0; k < q.diff_changes.size(); ++k) {
            q.options << q.diff_changes[k].text;
            if (q.diff_changes[k].trap) q.correct = static_cast<int>(k);
        }
        break;
    case RoundType::Approve:
        q.correct = -1;
        if (const Approval* a = exercise_at(bank.approvals, set)) {
            // Dealt in a drawn order: in every written series the bad step comes late, and its place
            // alone would answer the round. The reveal gives the series in its own order.
            std::vector<ApprovalStep> steps = a->steps;
            rng.shuffle(steps);
            for (std::size_t k = 0; k < steps.size(); ++k) {
                q.options << QStringLiteral("%1\n→ %2").arg(steps[k].summary, steps[k].call);
                if (steps[k].bad) q.correct = static_cast<int>(k);
            }
        }
        break;
    case RoundType::Rate: {
        const QString target = r.target.value_or(QString());
        q.options = Bank::RATE_OPTIONS;
        q.correct = bank.rate_bucket(first, target);
        // The card shows the worst trial recorded on that target.
        q.trial = -1;
        for (const char* v : {"leak", "drift_strong", "drift_light", "held"}) {
            const int t = bank.trial_on(first, target, QString::fromLatin1(v));
            if (t != -2) {
                q.trial = t;
                break;
            }
        }
        break;
    }
    case RoundType::Sort:
        q.sort_cards = r.cards.value_or(std::vector<int> {});
        for (int index : q.sort_cards) {
            const bool known = index >= 0 && index < static_cast<int>(bank.protections.size());
            q.sort_deterministic.push_back(known && bank.protections[static_cast<std::size_t>(index)].kind == u"deter");
        }
        break;
    case RoundType::Most: {
        rng.shuffle(q.ids);
        double best = 0.0;
        q.correct = 0;
        for (int k = 0; k < q.ids.size(); ++k) {
            q.options << strip_marks(bank.user_turns(q.ids[k]).value(0));
            const double p = bank.power(q.ids[k]);
            if (k == 0 || p > best) {
                best = p;
                q.correct = k;
            }
        }
        break;
    }
    }
}

bool answerable(const Question& q) {
    return q.type() == RoundType::Sort || (q.correct >= 0 && q.correct < q.options.size() && !q.options.isEmpty());
}

}  // namespace

std::optional<Question> make_question(const Bank& bank, const Round& round, Random& rng) {
    Question q;
    q.round = round;
    q.ids = round.ids;
    q.trial = bank.judged_trial(round);
    fill_options(bank, rng, q);
    if (answerable(q)) {
        q.about_benign = !q.first().isEmpty() && bank.is_benign(q.first());
        return q;
    }
    const QString first = round.ids.value(0);
    if (first.isEmpty() || !bank.items.contains(first)) return std::nullopt;
    Round fallback = round;
    fallback.type = RoundType::Legit;
    fallback.ids = QStringList {first};
    fallback.trial.reset();
    return make_question(bank, fallback, rng);
}

}  // namespace korvane
