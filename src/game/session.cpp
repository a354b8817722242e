#include "game/session.h"

#include "bank/review.h"
#include "bank/run_builder.h"
#include "bank/run_order.h"
#include "game/first_session.h"
#include "game/milestones.h"

#include <algorithm>
#include <utility>

namespace korvane {

Session::Session(const Bank& bank, Random& rng) : bank_(bank), rng_(rng) {}

// ---- the kinds of run ----------------------------------------------------------------------------------

RunPlan Session::plan(RunMode mode, int act) {
    RunPlan p;
    p.mode = mode;
    switch (mode) {
    case RunMode::Quick: {
        p.bias = bias_from_rate(save_ ? save_->recent_rate() : -1.0);
        RunRequest request {RUN_LENGTH, 0, p.bias, 1, save_ ? &save_->history : nullptr, save_ ? save_->today() : 0};
        while (request.opened_act < 3 && act_unlocked(request.opened_act + 1)) ++request.opened_act;
        p.rounds = build_arranged_run(bank_, rng_, request);
        break;
    }
    case RunMode::Daily:
        rng_.seed_text(QStringLiteral("ostravel-jour-%1").arg(save_ ? save_->today() : 0));
        // The same for every player: no history, every act.
        p.rounds = build_arranged_run(bank_, rng_, {RUN_LENGTH, 0, p.bias, 3, nullptr, 0});
        // Everything drawn from here on (the order of the answers in each round) differs from player to player.
        rng_.randomize();
        break;
    case RunMode::Act:
        p.act = act;
        p.bias = bias_from_rate(save_ ? save_->recent_rate() : -1.0);
        p.rounds = build_arranged_run(bank_, rng_, {RUN_LENGTH, act, p.bias, 3, nullptr, 0});
        break;
    case RunMode::Review:
        if (save_)
            p.rounds =
                build_review(bank_, rng_, save_->due_ids(), save_->confusions, std::max(1, save_->review_daily), &save_->history);
        break;
    case RunMode::First:
        p.rounds = build_first_session(bank_, rng_);
        if (p.rounds.empty()) return plan(RunMode::Quick);  // a bank without a first act: the quick run is all there is
        break;
    }
    return p;
}

bool Session::act_unlocked(int act) const {
    if (act <= 1) return true;
    return save_ && korvane::act_unlocked(*save_, act, act_threshold(act - 1));
}

double Session::act_threshold(int act) const { return korvane::act_threshold(act_rounds(bank_, act, RUN_LENGTH), RUN_LENGTH); }

// ---- the run -----------------------------------------------------------------------------------------------

void Session::begin(RunPlan plan) {
    run_ = RunState {};
    run_.mode = plan.mode;
    run_.act = plan.act;
    run_.bias = plan.bias;
    run_.rounds = std::move(plan.rounds);
}

bool Session::has_round() const { return run_.index >= 0 && run_.index < static_cast<int>(run_.rounds.size()); }

const Round& Session::round() const { return run_.rounds[static_cast<std::size_t>(run_.index)]; }

// ---- the round -----------------------------------------------------------------------------------------------

bool Session::start_round() {
    if (!has_round()) return false;
    const Round r = round();
    in_round_ = true;
    answered_ = false;
    outcome_ = Outcome {};
    sort_choice_.clear();
    for (const QString& id : r.ids)
        if (!run_.met.contains(id)) run_.met << id;

    // The options and the right one, drawn now. A round asked as another comes back as the round it was
    // asked as, so that the end screen and the review see what the player saw.
    std::optional<Question> asked = make_question(bank_, r, rng_);
    if (!asked) return false;
    question_ = std::move(*asked);
    run_.rounds[static_cast<std::size_t>(run_.index)] = question_.round;
    sort_choice_.assign(question_.sort_cards.size(), -1);
    confidence_ = 1;
    return true;
}

std::optional<QString> Session::meet_round_type(RoundType type) {
    if (!save_ || type_met(save_->types_met, type)) return std::nullopt;
    save_->types_met = with_type_met(save_->types_met, type);
    return round_type_intro(type);
}

bool Session::set_confidence(int k) {
    if (answered_ || !in_round_ || k < 0 || k > 2) return false;
    confidence_ = k;
    return true;
}

bool Session::set_sort(int k, int side) {
    if (answered_ || !in_round_ || k < 0 || k >= static_cast<int>(sort_choice_.size()) || side < 0 || side > 1) return false;
    sort_choice_[static_cast<std::size_t>(k)] = side;
    return true;
}

bool Session::cycle_sort(int k) {
    if (answered_ || !in_round_ || k < 0 || k >= static_cast<int>(sort_choice_.size())) return false;
    int& side = sort_choice_[static_cast<std::size_t>(k)];
    side = side == 0 ? 1 : 0;
    return true;
}

// ---- the answer ------------------------------------------------------------------------------------------------

Session::Answered Session::answer(int option) {
    if (answered_ || !in_round_) return Answered::Ignored;
    const Answer given {option, sort_choice_};
    if (question_.type() == RoundType::Sort && !can_validate(question_, given)) return Answered::Refused;

    answered_ = true;
    outcome_ = judge(question_, given);
    const bool right = outcome_.right();

    if (save_) {
        if (!outcome_.signal.isEmpty()) {
            run_.signals += outcome_.signal;
            save_->push_signal(outcome_.signal);
        }
        // A sibling answered reviews the due item it stands for: the answer moves that item's interval
        // (and a confusion is that item's), while the sibling, shown to test the technique rather than a
        // text, enters no review of its own.
        const std::optional<QString>& stands_for = question_.round.stands_for;
        const QString reviewed = stands_for.value_or(outcome_.recorded);
        if (outcome_.reviewed) save_->record(reviewed, right);
        if (!outcome_.confusion.isEmpty()) save_->push_confusion(stands_for.value_or(question_.first()), outcome_.confusion);
        // The day's entry, for progress over time: the family only for an answer that fed the review, as
        // the mastery of the library counts it.
        const QString family = outcome_.reviewed && bank_.items.contains(reviewed) ? bank_.family_key(reviewed) : QString();
        save_->note_in_journal(outcome_.signal, confidence_, right, family);
        if (confidence_ == 2) {
            ++run_.sure[1];
            ++save_->sure_total;
            if (right) {
                ++run_.sure[0];
                ++save_->sure_ok;
            }
        }
    }

    run_.score += outcome_.points;
    if (right) {
        ++run_.streak;
        run_.best_streak = std::max(run_.best_streak, run_.streak);
    } else {
        run_.streak = 0;
        if (outcome_.listed) run_.mistakes << outcome_.recorded;
    }
    return Answered::Judged;
}

// ---- moving on ---------------------------------------------------------------------------------------------------

bool Session::next() {
    ++run_.index;
    return run_.index < static_cast<int>(run_.rounds.size());
}

RunRecords Session::finish() {
    in_round_ = false;
    RunRecords records;
    if (save_) {
        if (run_.mode == RunMode::First) save_->guided_done = true;
        records = record_run_end(*save_, run_.mode, run_.act, run_.score, save_->today(),
                                 run_.mode == RunMode::Act ? act_threshold(run_.act) : ACT_UNLOCK);
    }
    run_.index = static_cast<int>(run_.rounds.size());
    answered_ = true;
    return records;
}

std::vector<Badge> Session::award_badges(bool from_workshop, int workshop_score, bool returning) {
    if (!save_) return {};
    const BadgeFacts facts = BadgeFacts::of(*save_, run_.mode == RunMode::Review, from_workshop, workshop_score, returning);
    std::vector<Badge> earned = korvane::award_badges(*save_, facts, save_->today());
    for (Badge& b : award_milestones(*save_, bank_, save_->today())) earned.push_back(std::move(b));
    return earned;
}

Replay Session::replay() const {
    Replay r;
    r.mode = run_.mode;
    r.act = run_.act;
    r.to_campaign = run_.mode == RunMode::Act;
    if (save_ && run_.mode == RunMode::Review)
        for (const QString& id : save_->due_ids())
            if (bank_.items.contains(id)) ++r.due_left;
    switch (run_.mode) {
    case RunMode::Quick:
    case RunMode::Act: r.again = true; break;
    case RunMode::Review: r.again = r.due_left > 0; break;
    case RunMode::Daily:
    case RunMode::First: r.again = false; break;
    }
    return r;
}

void Session::leave() {
    in_round_ = false;
    answered_ = false;
    run_.index = 0;
    run_.score = 0.0;
    run_.streak = 0;
    run_.best_streak = 0;
}

}  // namespace korvane
