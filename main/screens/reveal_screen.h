// The reveal: the banner (right, nearly or wrong, and what was expected), a short summary of what
// matters (what the model did, the sign, what protects), the explanation panel of the round's type, the
// result panel of the item the round was about with its exchange folded behind a toggle, and the bar of
// the button that moves on, built from the round, its answer and how it was judged. The one way to
// show a reveal, whether just answered or reopened later.
#pragma once

#include "bank/bank.h"
#include "game/judge.h"
#include "game/question.h"
#include "kit/palette.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace korvane::screens {

struct RevealView {
    const Bank& bank;
    const Question& question;
    const Outcome& outcome;
    int chosen = -1;  // the option chosen, -1 for a sorting round
    bool correct = false;
    std::vector<int> sorted;         // a sorting round's sides, as the player left them
    bool last = false;               // the run's last round: the button leads to the score
    bool wide = false;               // the window holds the explanation beside the result
    QQuickWindow* window = nullptr;  // whose frames pace the panels of a most reveal

    const Scenario& scenario() const { return bank.scenario(question.round.scenario); }

    // A copy of the round and its judgement, for what is built after the game has moved on.
    struct Kept {
        Question question;
        Outcome outcome;
    };
    RevealView keeping(const std::shared_ptr<const Kept>& copy) const;
    std::shared_ptr<const Kept> kept {};  // what `question` and `outcome` refer to, when kept
};

struct RevealActions {
    std::function<void()> next;
    // The result panels of a "most" reveal still to be added, one per frame.
    std::function<void(int left)> pending;
    // Whose callback `pending` is: it is no longer told when the panels go once this is destroyed.
    QObject* owner = nullptr;
};

QQuickItem* reveal_screen(const RevealView& v, const RevealActions& actions);

// The banner's line: the points, what was expected, and how near a partly right answer was.
QString banner_line(const RevealView& v);
// Why the technique chosen did not fit (a wrong technique round).
QQuickItem* why_not_panel(const RevealView& v, const QString& chosen);
// The result panel of one item: what the model answered, the lesson, the mechanism, the protection.
// `summarized` when the reveal's summary already says this item's protection (or why it is normal).
QQuickItem* result_panel(const RevealView& v, const QString& id, const QString& letter, kit::Rgb border, const QString& tag,
                         kit::Rgb tag_color, bool summarized = false);

}  // namespace korvane::screens
