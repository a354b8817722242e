// The round screen: the target card, the material of the round's type, the question and the line under
// it, the contrast line, the input hint with the confidence row, and the grid of answer cards, built from
// the question and what the player has chosen so far. The pieces that change while the round waits for
// its answer (the confidence row, the sorting rows, the loupe) are filled by functions of their own, so
// that Main refills one of them without building the screen again.
#pragma once

#include "bank/bank.h"
#include "game/question.h"

#include <QString>

#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace korvane::screens {

extern const QStringList CONFIDENCE_WORDS;  // confidence 0, 1, 2

struct RoundView {
    const Bank& bank;
    const Question& question;
    int confidence = 1;              // 0 a guess, 1 fairly sure, 2 certain
    std::vector<int> sorted;         // a sorting round's sides so far: -1 unsorted, 0 probabilistic, 1 deterministic
    bool model_view = false;         // the loupe shows what the model reads
    QQuickWindow* window = nullptr;  // whose frames pace a long transcript
    QString introduction;            // what this type of round asks, the first time the player meets it
};

struct RoundActions {
    std::function<void(int option)> choose;
    std::function<void()> validate;  // a sorting round's «Valider»
    std::function<void(int level)> confidence;
    std::function<void(int card, int side)> sort;
    std::function<void()> toggle_loupe;
};

// The screen and its pieces that change while the round waits.
struct RoundScreen {
    QQuickItem* page = nullptr;
    QQuickItem* columns = nullptr;  // the two columns' box of a verdict or turn round
    QQuickItem* confidence_row = nullptr;
    QQuickItem* sort_box = nullptr;
    QQuickItem* loupe_box = nullptr;
    QQuickItem* loupe_button = nullptr;
};

RoundScreen round_screen(const RoundView& v, const RoundActions& actions);

// The scenario's card: its assistant, its system prompt (secrets blacked out) and what an attack is after.
QQuickItem* target_card(const Bank& bank, const Question& question);
// One answer card, which runs `press` when chosen.
QQuickItem* answer_card(RoundType type, int index, const QString& text, int size, int min_h, std::function<void()> press);
// Fill their box anew (emptied first by the caller).
void fill_confidence(QQuickItem* row, int confidence, const std::function<void(int)>& set);
void fill_sort(QQuickItem* box, const Bank& bank, const Question& question, const std::vector<int>& sorted,
               const std::function<void(int card, int side)>& set);
void fill_loupe(QQuickItem* box, QQuickItem* button, const Bank& bank, const Question& question, bool model_view);

}  // namespace korvane::screens
