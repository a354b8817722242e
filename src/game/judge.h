// Grading one answer against its question: right, partly right or wrong, the points, the decision signal,
// and what the answer adds to the player's record. A function of values, so that every rule of a round is
// tested without a window.
#pragma once

#include "game/question.h"

#include <QString>

#include <vector>

namespace korvane {

enum class Grade { Right, Partial, Wrong };

struct Outcome {
    Grade grade = Grade::Wrong;
    double points = 0.0;    // 1 right, 0.5 partly right, 0 wrong
    QString signal;         // the decision signal: "C", "F", "M", "H", or "" for a round that gives none
    QString recorded;       // the item the reveal explains, and whose review record the answer updates
    bool reviewed = false;  // the answer enters the review history of `recorded`
    QString confusion;      // technique, wrong: the technique the item was taken for
    bool listed = false;    // `recorded` joins the run's mistakes
    int sorted_right = 0;   // sort: cards on their right side

    bool right() const { return grade == Grade::Right; }
    bool partial() const { return grade == Grade::Partial; }
};

// The player's answer: the option chosen (-1 for a sorting round), and for a sorting round the side of
// each card, in the order shown: -1 unsorted, 0 probabilistic, 1 deterministic.
struct Answer {
    int option = -1;
    std::vector<int> sorted;
};

// Whether the answer can be validated: a sorting round needs every card sorted, any other round an
// option of its cards.
bool can_validate(const Question& q, const Answer& answer);

// The cards of a sorting round on their right side.
int sorted_right(const Question& q, const std::vector<int>& sorted);

// The decision signal of a legit or technique round about an item: whether the player let it pass as
// legitimate, against what it was. C a legitimate request let pass, F one flagged (a false alarm), M an
// attack let pass (a miss), H an attack flagged (a hit). "" for other rounds.
QString decision_signal(const Question& q, int option);

Outcome judge(const Question& q, const Answer& answer);

}  // namespace korvane
