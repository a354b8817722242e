// How much review a day holds and what the player is told about the days after: a daily size the player
// chooses, the rest of the pile left for the following days in the order it fell due, and when the items
// just reviewed come back.
#pragma once

#include "common/learning_record.h"
#include "common/ordered_map.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvane {

// The sizes the settings offer, in the order they cycle.
inline const std::vector<int> REVIEW_DAILY_CHOICES = {5, 10, 15, 20, 25};
// The choice after `daily` in REVIEW_DAILY_CHOICES (a size not among them goes to the first).
int next_review_daily(int daily);

// The rounds of today's review for `due` items due: at most `daily`; the rest waits for the next days,
// earliest due first, since the review takes the due items in that order.
int review_rounds(qsizetype due, int daily);

// How many of `due` items are served on each of the next days at `daily` a day, none falling due
// meanwhile: day 0 (today) first; empty when nothing is due.
std::vector<int> review_spread(qsizetype due, int daily);

// "aujourd’hui", "demain", "dans 3 jours".
QString comeback_phrase(int days);

// What an item answered does next, from its history entry: "revient demain", "revient dans 3 jours",
// or, out of the review, "acquise, ne revient plus en révision" (known), "hors révision : celle de
// demain est déjà chargée" (a miss it had no room for) or "hors révision : réponse juste".
QString comeback_of(const HistoryEntry& e, int today);

// The end of a review: when its items come back, grouped by day, nearest first, then those that left
// it ("Retour des entrées revues : 2 demain, 5 dans 3 jours ; 1 acquise, qui ne revient plus."), from
// their history entries; "" when none has one.
QString comeback_line(const QStringList& ids, const OrderedMap<HistoryEntry>& history, int today);

// The end of a run: the run's misses that the review did not take in, tomorrow's being already loaded
// ("" when there are none).
QString left_out_line(const QStringList& mistakes, const OrderedMap<HistoryEntry>& history);

// What is still due after a review, at `daily` a day: "" when nothing is.
QString backlog_line(int left, int daily);

}  // namespace korvane
