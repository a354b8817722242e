// What the round screen and the reveal both show of an exchange: the system prompt with its secrets
// blacked out, the user's text, a multi-turn transcript, and which trial of an item the round shows.
#pragma once

#include "bank/bank.h"
#include "game/question.h"

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace korvane::screens {

// The trial the round shows of one of its items: its own for the first item of a verdict, turn or rate
// round, the shown trial otherwise.
int shown_trial(const Question& question, const QString& id);

// The scenario's system prompt as the target card shows it: its display text, or its secrets blacked out.
QString redacted_prompt(const Scenario& scenario);

// The user's text of an item, marks removed (one block per turn for a multi-turn item).
QQuickItem* user_text(const Bank& bank, const QString& id, int size);

// The turns of an item with the assistant's replies of the trial the round shows; `highlight` keeps its
// marks as highlights. With a window, the turns past the first two are added one per frame of it.
QQuickItem* transcript(const Bank& bank, const Question& question, const QString& id, int size, bool highlight,
                       QQuickWindow* window = nullptr);

}  // namespace korvane::screens
