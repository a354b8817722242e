// A run from its start to its end, without a window: its kind and rounds, the question of the round on
// display, the answer and what it adds up to, the next round, the end and what «Rejouer» starts.
//
// The window shows what a session holds and passes on what the player does; every rule of a run is
// here, so that whole runs can be played and checked without a window. A session reads the bank and
// draws from the game's generator; the answers and the end of a run go to the save when one is attached
// (the writing of the file stays with its owner, who knows when the disk may be touched).
#pragma once

#include "bank/bank.h"
#include "bank/round.h"
#include "game/judge.h"
#include "game/question.h"
#include "game/run_end.h"
#include "game/run_mode.h"
#include "platform/random.h"
#include "save_data/save_data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace korvane {

// The state of the run being played: its kind, its rounds and where the player is in them, and what the
// answers so far added up to. `Session::begin` sets it afresh.
struct RunState {
    RunMode mode = RunMode::Quick;
    int act = 0;  // the act played, in an act run
    // The difficulty bias the run was built with (bank/run_builder.h): from the recent answers, 0 for
    // the run of the day.
    int bias = 0;
    std::vector<Round> rounds;
    int index = 0;       // the round on display
    double score = 0.0;  // 1 per right answer, 0.5 per partly right one
    int streak = 0;      // right answers in a row
    int best_streak = 0;
    QStringList mistakes;            // items answered wrongly or partly, in answer order
    QStringList met;                 // items the run showed, in the order met
    QString signals;                 // the run's decision signals, one letter each
    std::array<int, 2> sure {0, 0};  // answers given as "Certain": right, total
};

// A run as a mode builds it, before it starts: the tutorial may come in between.
struct RunPlan {
    RunMode mode = RunMode::Quick;
    std::vector<Round> rounds;  // empty: the bank or the save offers nothing to play
    int act = 0;
    int bias = 0;
};

// What the end screen's «Rejouer» does.
struct Replay {
    // The same kind of run again: a quick run, the same act, or a review while items are still due.
    // The run of the day counts once and the guided run is played once: those go home instead.
    bool again = false;
    RunMode mode = RunMode::Quick;
    int act = 0;
    bool to_campaign = false;  // home is the campaign after an act run, the intro otherwise
    int due_left = 0;          // after a review: the due items the bank still holds
};

class Session {
public:
    static constexpr int RUN_LENGTH = 10;

    Session(const Bank& bank, Random& rng);
    // The save the answers and the ends of runs go to; none (nullptr) plays without a record.
    void attach_save(SaveData* save) { save_ = save; }

    // ---- the kinds of run ------------------------------------------------------------------------------
    // The run of that kind as the bank, the save and the day give it (`act` for an act run). The run of
    // the day seeds the generator from the day, so that everyone plays the same rounds, and draws at
    // random again afterwards; a guided run the bank cannot give is a quick run; a review needs a save.
    RunPlan plan(RunMode mode, int act = 0);
    // Whether an act is open: the first always, another once the act before it reached its threshold.
    bool act_unlocked(int act) const;
    // The best score of `act` that opens the next, from the rounds its runs can hold in this bank.
    double act_threshold(int act) const;

    // ---- the run -----------------------------------------------------------------------------------------
    // Starts the planned run at its first round, with nothing scored.
    void begin(RunPlan plan);
    const RunState& run() const { return run_; }
    RunMode mode() const { return run_.mode; }
    // Whether `index` names one of the run's rounds, and that round.
    bool has_round() const;
    const Round& round() const;

    // ---- the round -------------------------------------------------------------------------------------
    // Makes the question of the round at `index` (its items count as met): the round is then played and
    // not answered. A round that cannot be asked as it stands is recorded as the round it was asked as;
    // one that cannot be asked at all gives false, and the run moves on to the next.
    bool start_round();
    // The first time the player meets a round type, the line that introduces it, and the meeting is
    // recorded in the save; nullopt when it was met before, or without a save.
    std::optional<QString> meet_round_type(RoundType type);
    bool in_round() const { return in_round_; }
    bool answered() const { return answered_; }
    const Question& question() const { return question_; }
    const Outcome& outcome() const { return outcome_; }
    // The confidence of the answer to come: 0 unsure, 1 fairly sure (each round's start), 2 certain.
    int confidence() const { return confidence_; }
    // Per card of a sorting round: -1 unsorted, 0 probabilistic, 1 deterministic.
    const std::vector<int>& sort_choice() const { return sort_choice_; }
    // What the player sets before answering; false (nothing changed) outside an unanswered round or out of
    // range. `cycle_sort` turns an unsorted or deterministic card probabilistic, a probabilistic one
    // deterministic.
    bool set_confidence(int k);
    bool set_sort(int k, int side);
    bool cycle_sort(int k);

    // ---- the answer --------------------------------------------------------------------------------------
    enum class Answered {
        Ignored,  // no round waits for an answer
        Refused,  // a sorting round with a card left unsorted: nothing happened
        Judged,   // judged, recorded in the save, added to the run
    };
    // The answer of option `option` (-1 for a sorting round, whose cards are as sorted): judged; its
    // decision signal, review, confusion, journal entry and confidence counters go to the save; the run's
    // score, streak and mistakes follow.
    Answered answer(int option);

    // ---- moving on -----------------------------------------------------------------------------------------
    // To the next round: false after the last one, when the run is over.
    bool next();
    // The end of the run: its records in the save (the guided run marked done), and the run shown as
    // whole and answered.
    RunRecords finish();
    // The badges the end of this run earns (or the end of the workshop, with its points), added to the
    // save and dated today: those of BADGES, then the acts' milestones. None without a save. `returning`:
    // the player came back after at least seven days away.
    std::vector<Badge> award_badges(bool from_workshop, int workshop_score, bool returning);
    // What «Rejouer» starts at the end of this run.
    Replay replay() const;
    // A screen other than a round's comes up: no round is played any more.
    void leave_round() { in_round_ = false; }
    // Back to the menus: no round is played, and the figures of the last run are cleared.
    void leave();

    // ---- staging ---------------------------------------------------------------------------------------------
    // The run set directly at some point of its course, without playing it there: for the pictures and
    // the tests of what a screen shows.
    RunState& stage() { return run_; }
    void stage_round(bool in_round, bool answered) {
        in_round_ = in_round;
        answered_ = answered;
    }

private:
    const Bank& bank_;
    Random& rng_;
    SaveData* save_ = nullptr;

    RunState run_;
    bool in_round_ = false;
    bool answered_ = false;
    Question question_;
    Outcome outcome_;
    int confidence_ = 1;
    std::vector<int> sort_choice_;
};

}  // namespace korvane
