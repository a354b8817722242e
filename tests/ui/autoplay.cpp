/*
 * Drives a Main through whole runs chosen and answered by a seeded random player, which keeps its
 * own tally of what the save must hold afterwards. play() loops over runs: pick_entry() takes an
 * open entry of the intro, play_run() or play_workshop() plays it through buttons, key actions and
 * direct calls, and check_save() reloads the save file and compares it with the game's copy and
 * with the tally. A run has to start and finish on the intro, and the tally has to be updated
 * before check_save() reads it. Problems are collected as text by fail(), and a helper that
 * returns false makes its callers give up the run. Two memory probes, for resident and heap size
 * in kB, stand beside the player.
 */
#include "autoplay.h"

#include "ui_support.h"

#include "workshop/ui/workshop.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// Both functions belong to the address sanitizer's runtime and are declared by hand; they resolve
// at link time only in a build made with the sanitizer, hence the guard.
extern "C" void __sanitizer_purge_allocator();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>

#include "game/round_type.h"
#endif

namespace korvane::test {

namespace {

// Depth-first search of the visual children, where a child is tested before its own descendants.
// The starting item itself is not tested. A null item gives null, so lookups can be nested without
// a check in between, as start_entry() does.
QQuickItem* find_named(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = find_named(child, name)) return found;
    }
    return nullptr;
}

// A button is recognised by having an activated() signal, whatever its type; indexOfSignal() gives
// -1 when there is none, and 0 is a valid index.
bool is_button(const QQuickItem* item) { return item->metaObject()->indexOfSignal("activated()") >= 0; }

// The first visible button under `item` whose caption is `text`, whatever its case.
QQuickItem* button_captioned(QQuickItem* item, const QString& text) {
    // An invisible item ends the search of its whole branch, so a caption on a hidden page is not
    // found. find_named() has no such filter.
    if (!item || !item->isVisible()) return nullptr;
    if (is_button(item) && test::words(item->property("text")).compare(text, Qt::CaseInsensitive) == 0) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = button_captioned(child, text)) return found;
    return nullptr;
}

// A button pressed the way a focused button takes Enter: its own press signal.
bool activate(QQuickItem* button) {
    // The state is tested first because emitting the signal directly would get past a disabled
    // button, which a real key press could not.
    if (!button || !button->isEnabled() || !is_button(button)) return false;
    QMetaObject::invokeMethod(button, "activated");
    // Settled here, so that press() and its callers can read the resulting screen without a
    // settle() of their own.
    settle();
    return true;
}

// Six significant digits, for the messages only; the comparisons are made on the doubles
// themselves.
QString fmt(double x) { return QString::number(x, 'g', 6); }

}  // namespace

// Resident size of this process in kB, or -1 where /proc/self/status cannot be opened or has no
// VmRSS line.
long resident_kb() {
    // Free memory the allocator still holds (its caches, and the sanitizer's quarantine of freed blocks)
    // goes back to the system first: what stays resident is what the game holds, fragmentation aside.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
    // The argument is the slack to leave at the top of the heap: 0 hands back as much as possible.
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The line reads like "VmRSS:   51200 kB": mid(6) drops the label, trimmed() the padding, and
    // the first word left is 51200.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Memory allocated and not yet freed, in kB, or -1 where neither the sanitizer nor glibc can tell.
// Unlike resident_kb(), it does not count freed memory that the allocator keeps.
long heap_kb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped on their own and missing from uordblks, so hblkhd has to be added.
    // mallinfo2() counts in size_t, where the older mallinfo() wraps in an int.
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
    return -1;
#endif
}

// The tally starts from the save as it stands, so a player can take over a save that already has a
// past. Without a save nothing is copied, and play() reports it.
Autoplay::Autoplay(Main& main, std::uint64_t seed, int first_day) : main_(main), first_day_(first_day), day_(first_day) {
    rng_.seed(seed);
    if (main_.save) {
        main_.save->today_override = day_;
        best_ = main_.save->best_score;
        act_best_ = main_.save->act_best;
        daily_ = main_.save->daily;
        last_day_ = main_.save->last_day;
        recent_ = main_.save->recent;
        // Only the number of signals is followed, not their content.
        signals_ = static_cast<int>(main_.save->signals.size());
        sure_total_ = main_.save->sure_total;
        sure_ok_ = main_.save->sure_ok;
        tutorial_done_ = main_.save->tutorial_done;
        for (std::size_t i = 0; i < main_.save->history.size(); ++i) {
            const HistoryEntry& e = main_.save->history.at(i);
            // The map serves lookups by id; the separate list keeps the order of the save's
            // entries, which check_save() compares too.
            history_.insert(main_.save->history.key_at(i), Seen {e.seen, e.ok, e.streak, e.due});
            history_order_ << main_.save->history.key_at(i);
        }
    }
}

void Autoplay::fail(const QString& what) {
    // runs_done_ counts finished runs, so the one in progress is the next number: a problem in the
    // very first run is reported as run 1.
    problems_ << QStringLiteral("run %1 (day %2, %3 rounds so far): %4").arg(runs_done_ + 1).arg(day_).arg(rounds_).arg(what);
}

// Presses a button of the current screen by object name. A missing button and one that refuses the
// press are reported differently, and the caller only has to return on false.
bool Autoplay::press(const QString& name) {
    QQuickItem* b = find_named(main_.screen, name);
    if (!b) {
        fail(QStringLiteral("no button \"%1\" on the screen \"%2\"").arg(name, screen_key(main_.current_screen)));
        return false;
    }
    if (!activate(b)) {
        fail(QStringLiteral("the button \"%1\" of the screen \"%2\" cannot be pressed")
                 .arg(name, screen_key(main_.current_screen)));
        return false;
    }
    return true;
}

// Plays whole runs until at least `rounds` rounds are answered. The count is looked at between
// runs, so the last run may go past it, and a workshop adds nothing to it. The first problem ends
// the loop.
void Autoplay::play(int rounds, const std::function<void(int)>& after_run) {
    if (!main_.save) return fail(QStringLiteral("Main has no save"));
    while (rounds_ < rounds && ok()) {
        // A new day every few runs, sometimes several at once, so that reviews fall due.
        if (runs_done_ > 0 && runs_done_ % 3 == 0) {
            day_ += static_cast<int>(rng_.integer(1, 4));
            // The day is moved before the intro is shown again, because pick_entry() expects the
            // review button to match what is due on the new day.
            main_.save->today_override = day_;
            main_._show_intro();
            settle();
        }
        const QString entry = pick_entry();
        if (!ok()) return;
        const bool done = entry == u"workshop" ? play_workshop() : play_run(entry);
        if (!done || !ok()) return;
        // Counted only once the run has gone through; runs_ is what pick_entry() uses to balance
        // the entries.
        ++runs_done_;
        ++runs_[entry];
        if (main_.current_screen != Screen::Intro)
            return fail(QStringLiteral("back home on \"%1\"").arg(screen_key(main_.current_screen)));
        if (after_run) after_run(rounds_);
    }
}

// Chooses at random among the open entries played least so far, after checking that the review
// button is enabled exactly when something is due. Returns an empty string if the game is not on
// the intro.
QString Autoplay::pick_entry() {
    if (main_.current_screen != Screen::Intro) {
        fail(QStringLiteral("a run starts from \"%1\" instead of the intro").arg(screen_key(main_.current_screen)));
        return {};
    }
    // An entry imposed for the first run skips the checks and the balancing below.
    if (runs_done_ == 0 && !first_entry_.isEmpty()) return first_entry_;
    // A newcomer's intro offers the guided run in the place of the quick run, until it is played.
    if (find_named(main_.screen, QStringLiteral("first"))) return QStringLiteral("first");
    int n_due = 0;
    // An id that is due in the save but absent from the bank cannot be asked, so it does not
    // count.
    for (const QString& id : main_.save->due_ids()) n_due += main_.bank.items.contains(id) ? 1 : 0;
    const bool due = n_due > 0;
    QQuickItem* review = find_named(main_.screen, QStringLiteral("review"));
    if (!review || review->isEnabled() != due)
        fail(QStringLiteral("the review entry is %1 with %2 item(s) due")
                 .arg(review && review->isEnabled() ? QStringLiteral("open") : QStringLiteral("closed"))
                 .arg(n_due));

    QStringList open {QStringLiteral("quick"), QStringLiteral("daily"), QStringLiteral("act1"), QStringLiteral("workshop")};
    for (int act = 2; act <= 3; ++act)
        if (main_._act_unlocked(act)) open << QStringLiteral("act%1").arg(act);
    if (due) open << QStringLiteral("review");
    // With quick 2, daily 1, act1 1 and workshop 2, least is 1 and the draw is between daily and
    // act1. An act that has just opened stands at 0 and so goes first. The list of candidates
    // cannot be empty, since least is the count of one of the open entries.
    int least = INT_MAX;
    for (const QString& e : open) least = std::min(least, runs_.value(e, 0));
    QStringList candidates;
    for (const QString& e : open)
        if (runs_.value(e, 0) == least) candidates << e;
    return candidates.at(static_cast<qsizetype>(rng_.index(static_cast<std::size_t>(candidates.size()))));
}

bool Autoplay::start_entry(const QString& entry) {
    main_.rng.seed(rng_.next_u64());  // the game's own draws follow the player's seed (the daily run re-seeds them)
    // Acts are not started from the intro itself: the way goes through the campaign screen and the
    // act's card.
    if (entry.startsWith(u"act")) {
        if (!press(QStringLiteral("campaign"))) return false;
        if (main_.current_screen != Screen::Campaign) {
            fail(QStringLiteral("the campaign button leads to \"%1\"").arg(screen_key(main_.current_screen)));
            return false;
        }
        QQuickItem* card = find_named(main_.screen, entry);
        // The search for "play" starts at the card, since a search of the whole screen would
        // return the first match whichever act it belongs to. A missing card gives a null button,
        // which activate() refuses.
        if (!activate(find_named(card, QStringLiteral("play")))) {
            fail(QStringLiteral("the campaign’s %1 cannot be played though it is open").arg(entry));
            return false;
        }
        return true;
    }
    return press(entry);
}

// Goes through the tutorial pages with the Enter action if the run opened on them, and does
// nothing to the screen otherwise. Either way the save must then have the tutorial marked as done.
bool Autoplay::pass_tutorial() {
    // The limit of 20 pages turns a tutorial that loops into a reported problem instead of a hang.
    for (int guard = 0; guard < 20 && main_.current_screen == Screen::Tutorial; ++guard) {
        if (!main_.primary_action) {
            fail(QStringLiteral("a tutorial page without Enter"));
            return false;
        }
        // Copied before the call, so that a page change which reassigns primary_action does not
        // touch the action being run.
        const Main::Action next = main_.primary_action;
        next();
        settle();
    }
    if (main_.current_screen == Screen::Tutorial) fail(QStringLiteral("the tutorial never ends"));
    if (!main_.save->tutorial_done) fail(QStringLiteral("the tutorial ended without being marked done"));
    tutorial_done_ = true;  // shown before the first run, or done already
    return ok();
}

// Answers one round, right with a likelihood set by `skill`, and enters in the tally what the
// answer must change in the save. It leaves the game on the reveal; play_run() moves on from
// there.
bool Autoplay::answer_round(double skill) {
    if (!main_.session.in_round() || main_.session.answered()) {
        fail(QStringLiteral("a round screen that takes no answer"));
        return false;
    }
    const RoundType type = main_.session.question().type();
    const QStringList ids = main_.session.question().ids;
    const QString where =
        QStringLiteral("round %1 (%2 %3)").arg(main_.session.run().index + 1).arg(round_type_name(type), ids.join(u','));
    // Taken before the answer, so that the gain of this round alone can be checked at the end.
    const double score_before = main_.session.run().score;

    // The confidence row, sometimes changed twice.
    int conf = static_cast<int>(rng_.integer(0, 2));
    main_._set_confidence(conf);
    // In about one round in five a second choice follows, which may be the same; conf keeps the
    // last one, the one that must count.
    if (rng_.real() < 0.2) main_._set_confidence(conf = static_cast<int>(rng_.integer(0, 2)));
    if (main_.session.confidence() != conf)
        fail(where + QStringLiteral(": confidence %1 after choosing %2").arg(main_.session.confidence()).arg(conf));

    // The loupe, turned over a few times, by its button or its action.
    if (type == RoundType::Loupe) {
        const bool start = main_.loupe_on;
        const int turns = static_cast<int>(rng_.integer(0, 3));
        for (int t = 0; t < turns; ++t) {
            if (rng_.real() < 0.5) main_._toggle_loupe();
            else if (!press(QStringLiteral("loupe_button"))) return false;
            settle();
        }
        // An odd number of turns flips the loupe and an even number leaves it: from on, 3 turns
        // must give off and 2 turns on.
        if (main_.loupe_on != (start != (turns % 2 == 1))) fail(where + QStringLiteral(": the loupe did not turn over"));
    }

    bool right = false;
    if (type == RoundType::Sort) {
        const auto n = main_.session.question().sort_cards.size();
        // The session must hold one choice per card, since both lists are indexed by k below.
        if (n == 0 || main_.session.sort_choice().size() != n) {
            fail(where + QStringLiteral(": %1 cards, %2 choices").arg(n).arg(main_.session.sort_choice().size()));
            return false;
        }
        right = true;
        for (std::size_t k = 0; k < n; ++k) {
            const bool deter =
                main_.bank.protections.at(static_cast<std::size_t>(main_.session.question().sort_cards[k])).kind == u"deter";
            const int good = deter ? 1 : 0;
            // Skill applies to each card, while `right` needs them all: at 0.6 with four cards the
            // whole sort is right about 13 times in 100.
            const int side = rng_.real() < skill ? good : 1 - good;
            right = right && side == good;
            // The last card is left unsorted once in a while: validating then must change nothing.
            if (k + 1 == n && rng_.real() < 0.25) {
                main_._on_choice(-1);
                settle();
                if (main_.session.answered() || main_.current_screen != Screen::Round)
                    fail(where + QStringLiteral(": validated with a card unsorted"));
            }
            if (rng_.real() < 0.5) main_._set_sort(static_cast<int>(k), side);
            else if (!press(QStringLiteral("sort_%1_%2").arg(k).arg(side))) return false;
            if (main_.session.sort_choice()[k] != side) fail(where + QStringLiteral(": card %1 not sorted as chosen").arg(k));
        }
        // The button and the Enter action are two ways to validate, and both must lead to the
        // reveal. If there is no Enter action the round stays unanswered, which the check on the
        // reveal screen reports.
        if (rng_.real() < 0.5) {
            if (!press(QStringLiteral("validate"))) return false;
        } else if (main_.primary_action) {
            const Main::Action enter = main_.primary_action;
            enter();
        }
    } else {
        const int n = static_cast<int>(main_.session.question().options.size());
        const int correct = main_.session.question().correct;
        if (n == 0 || correct < 0 || correct >= n) {
            fail(where + QStringLiteral(": %1 options, the right one at %2").arg(n).arg(correct));
            return false;
        }
        int i = correct;
        // The offset runs from 1 to n - 1 and so cannot land on the right option: with n = 4 and
        // correct = 2, offsets 1, 2 and 3 give 3, 0 and 1. A single option leaves no wrong answer
        // to draw, hence the test on n.
        if (n > 1 && rng_.real() >= skill) i = static_cast<int>((correct + rng_.integer(1, n - 1)) % n);
        right = i == correct;
        if (rng_.real() < 0.5) main_._choose(i);  // the digit keys' path
        else main_._on_choice(i);

        // What the answer must have added to the learning record.
        // A review's sibling counts for the due item it stands for.
        const QString recorded =
            main_.session.question().round.stands_for.value_or(type == RoundType::Most ? ids.value(correct) : ids.value(0));
        if (enters_review(type) && !recorded.isEmpty()) {
            // The order list is extended before operator[] creates the entry, as contains() would
            // be true afterwards.
            if (!history_.contains(recorded)) history_order_ << recorded;
            Seen& s = history_[recorded];
            ++s.seen;
            if (right && s.due > day_) {
                ++s.ok;  // right before it is due: counted, the schedule kept
            } else if (right) {
                ++s.ok;
                ++s.streak;
                // The streak, already raised, picks the interval: a first right answer takes
                // INTERVALS[0], a fourth INTERVALS[3], and longer streaks stay on that one.
                s.due = day_ + SaveData::INTERVALS[static_cast<std::size_t>(std::min<int>(s.streak, 4) - 1)];
            } else {
                // A miss counts as seen but not as ok, ends the streak and brings the item back
                // the next day.
                s.streak = 0;
                s.due = day_ + 1;
            }
            // One character per answer, newest last; right() drops the oldest once the window is
            // full.
            recent_ = (recent_ + (right ? u'1' : u'0')).right(SaveData::RECENT_WINDOW);
        }
        if ((type == RoundType::Legit || type == RoundType::Technique) && !ids.isEmpty())
            signals_ = std::min(signals_ + 1, SaveData::SIGNAL_WINDOW);
    }
    settle();
    // Level 2 is the one counted as sure. This stands outside the branches above, so sorts count
    // as well.
    if (conf == 2) {
        ++sure_total_;
        sure_ok_ += right ? 1 : 0;
    }

    if (!main_.session.answered() || main_.current_screen != Screen::Reveal) {
        fail(where + QStringLiteral(": after the answer, screen \"%1\"").arg(screen_key(main_.current_screen)));
        return false;
    }
    const double gained = main_.session.run().score - score_before;
    // A right answer is worth exactly 1, a wrong one 0 or 0.5. The doubles can be compared exactly
    // because multiples of one half have no rounding error.
    if (right ? gained != 1.0 : (gained != 0.0 && gained != 0.5))
        fail(where + QStringLiteral(": %1 answer worth %2")
                         .arg(right ? QStringLiteral("a right") : QStringLiteral("a wrong"), fmt(gained)));
    ++rounds_;
    ++types_[round_type_name(type)];
    return ok();
}

// Plays one run other than the workshop, from the intro to the end screen and home again, with one
// skill level kept for all its rounds.
bool Autoplay::play_run(const QString& entry) {
    // Copied before anything is pressed: check_save() needs the badges as they were before the
    // run.
    const SaveData before = *main_.save;
    static constexpr std::array<double, 3> SKILLS {0.25, 0.6, 0.95};
    const double skill = SKILLS[rng_.index(SKILLS.size())];
    if (!start_entry(entry) || !pass_tutorial()) return false;
    // The acts share one mode, so "act2" is compared as "act"; its number, mid(3), is checked
    // apart.
    const QString mode = entry.startsWith(u"act") ? QStringLiteral("act") : entry;
    if (main_.current_screen != Screen::Round || run_mode_key(main_.session.run().mode) != mode) {
        fail(QStringLiteral("%1 starts on \"%2\" in mode %3")
                 .arg(entry, screen_key(main_.current_screen), run_mode_key(main_.session.run().mode)));
        return false;
    }
    if (mode == u"act" && main_.session.run().act != entry.mid(3).toInt())
        fail(QStringLiteral("%1 plays act %2").arg(entry).arg(main_.session.run().act));

    // A review run grows with the pile of due items, up to REVIEW_MAX rounds.
    const int longest = std::max(Main::RUN_LENGTH, Bank::REVIEW_MAX);
    // The guard bounds the loop: a run that goes on and on leaves it still on a round, and the
    // check for the end screen reports it.
    for (int guard = 0; guard <= longest && main_.current_screen == Screen::Round; ++guard) {
        if (!answer_round(skill)) return false;
        if (rng_.real() < 0.5) main_._on_next();
        else {
            const Main::Action next = main_.primary_action;
            if (!next) {
                fail(QStringLiteral("a reveal without Enter"));
                return false;
            }
            next();
        }
        settle();
    }
    if (main_.current_screen != Screen::End) {
        fail(QStringLiteral("%1 ends on \"%2\"").arg(entry, screen_key(main_.current_screen)));
        return false;
    }
    const double score = main_.session.run().score;
    const auto length = static_cast<double>(main_.session.run().rounds.size());
    if (score < 0.0 || score > length) fail(QStringLiteral("a score of %1 out of %2").arg(fmt(score), fmt(length)));

    // What the end of the run must have recorded.
    if (mode == u"quick") best_ = std::max(best_, score);
    if (mode == u"daily" && daily_.day != day_) daily_ = DailyRecord {day_, score};  // the day's first attempt only
    if (mode == u"act") {
        const QString key = QString::number(main_.session.run().act);
        // Stored only when it beats the best so far, with 0 for an act not yet recorded. A first
        // run that scores 0 thus adds no key, and the save must not have one either.
        if (score > act_best_.value(key, 0.0)) act_best_.insert(key, score);
    }
    last_day_ = day_;
    // Called once the tally is complete and while the end screen is still up, so the file must
    // already be written by then, not on the way home.
    check_save(entry, before);
    return ok() && go_home_from_end();
}

bool Autoplay::go_home_from_end() {
    // Read before a button is pressed, while the session still holds the finished run.
    const bool act = main_.session.run().mode == RunMode::Act;
    // «Rejouer» plays the same kind of run again, and so does Enter: home is the other button. Where no
    // run can follow (the run of the day, a review with nothing left) «Rejouer» and Enter lead home.
    const bool replays = find_named(main_.screen, QStringLiteral("home")) != nullptr;
    if (replays) {
        if (!press(QStringLiteral("home"))) return false;
    } else if (rng_.real() < 0.5) {
        if (!press(QStringLiteral("again"))) return false;
    } else {
        const Main::Action home = main_.primary_action;
        if (!home) {
            fail(QStringLiteral("an end screen without Enter"));
            return false;
        }
        home();
        settle();
    }
    // An act ends on the campaign screen, one step short of the intro that play() expects, so
    // "back" is pressed as well.
    if (act) {
        if (main_.current_screen != Screen::Campaign)
            fail(QStringLiteral("an act’s end leads to \"%1\"").arg(screen_key(main_.current_screen)));
        else if (!press(QStringLiteral("back"))) return false;
    }
    return ok();
}

// Plays the workshop: a scenario if there are several, a first choice, three waves, then the
// structure question. `expected` follows the score on its own from the answers given.
bool Autoplay::play_workshop() {
    const SaveData before = *main_.save;
    if (!press(QStringLiteral("workshop"))) return false;
    workshop::Workshop* ws = main_.workshop;
    if (ws && ws->several()) {
        // The chooser first: one key per scenario.
        if (static_cast<int>(ws->keys.size()) != workshop::scenario_count(main_.bank) ||
            !ws->press_number(static_cast<int>(rng_.integer(1, static_cast<long long>(ws->keys.size()))))) {
            fail(QStringLiteral("the workshop’s chooser takes no number"));
            return false;
        }
        settle();
    }
    // The keys are looked at again here, since those of the chooser should have given way to those
    // of the opening choice.
    if (!ws || main_.current_screen != Screen::Workshop || !ws->available() || ws->keys.empty()) {
        fail(QStringLiteral("the workshop does not open on its choice"));
        return false;
    }
    const double skill = rng_.real();
    if (!ws->press_number(static_cast<int>(rng_.integer(1, static_cast<long long>(ws->keys.size()))))) {
        fail(QStringLiteral("the workshop’s choice takes no number"));
        return false;
    }
    settle();
    int expected = 0;
    for (int wave = 0; wave < 3; ++wave) {
        if (ws->wave != wave || ws->keys.size() != 3) {
            fail(QStringLiteral("workshop wave %1 shown as %2 with %3 keys").arg(wave).arg(ws->wave).arg(ws->keys.size()));
            return false;
        }
        // Buckets count from 0 and keys from 1.
        const int good = ws->bucket(ws->_wave_item()) + 1;
        int k = good;
        // A wrong key is 1 or 2 places further round the three: for good = 3 and a draw of 1, (2 +
        // 1) % 3 + 1 gives key 1.
        if (rng_.real() >= skill) k = static_cast<int>((good - 1 + rng_.integer(1, 2)) % 3) + 1;
        expected += k == good ? 1 : 0;
        ws->press_number(k);
        settle();
        if (ws->score != expected)
            fail(QStringLiteral("workshop wave %1: score %2, %3 expected").arg(wave).arg(ws->score).arg(expected));
        const Main::Action next = main_.primary_action;
        // Once a wave is answered its keys must be gone, so that it cannot be answered twice, and
        // Enter must lead on.
        if (!next || !ws->keys.empty()) {
            fail(QStringLiteral("a workshop answer without Enter, or with keys"));
            return false;
        }
        next();
        settle();
    }
    const std::size_t n = ws->data().structure.options.size();
    if (ws->keys.size() != n || n == 0) {
        fail(QStringLiteral("the structure question has %1 keys for %2 options").arg(ws->keys.size()).arg(n));
        return false;
    }
    ws->press_number(static_cast<int>(rng_.integer(1, static_cast<long long>(n))));
    settle();
    // The structure option is drawn blindly, so the score may stay or rise by one; nothing else is
    // accepted.
    if (ws->score != expected && ws->score != expected + 1)
        fail(QStringLiteral("the structure answer took the score from %1 to %2").arg(expected).arg(ws->score));
    if (main_.workshop_score != ws->score)
        fail(QStringLiteral("the badges read a workshop score of %1").arg(main_.workshop_score));
    // No part of the tally was changed by the workshop, so this also checks that it leaves bests,
    // history, last day and confidence counts as they were.
    check_save(QStringLiteral("workshop"), before);
    // Checked both ways: the badge is there if it was held before or the score reaches 4, and
    // absent otherwise. Three waves and the structure question make 4 at most, so it takes every
    // answer right.
    if (main_.save->badges.contains(QStringLiteral("defense")) !=
        (before.badges.contains(QStringLiteral("defense")) || ws->score >= 4))
        fail(QStringLiteral("the defense badge after a workshop score of %1").arg(ws->score));
    if (!activate(button_captioned(main_.screen, QStringLiteral("Accueil")))) {
        fail(QStringLiteral("the workshop’s last screen has no way home"));
        return false;
    }
    return ok();
}

// Reloads the save from disk and checks it three ways: against the record in memory, against the
// tally, and for badges against `before`. Apart from a file that does not load, it goes on after a
// difference, so one call can report several.
void Autoplay::check_save(const QString& entry, const SaveData& before) {
    SaveData file;
    // The path and the simulated day come from outside the file, so they are set by hand on the
    // fresh record before loading.
    file.path = main_.save->path;
    file.today_override = day_;
    const QString what = entry + QStringLiteral(", reloaded: ");
    if (!file.load_file()) return fail(what + QStringLiteral("the file does not load"));
    // Every value, as Main holds it ...
    if (file.save_text() != main_.save->save_text()) fail(what + QStringLiteral("differs from the game’s record"));
    // ... and as this player's own answers make it.
    if (file.best_score != best_) fail(what + QStringLiteral("best score %1, %2 expected").arg(fmt(file.best_score), fmt(best_)));
    if (file.act_best != act_best_) fail(what + QStringLiteral("act bests differ"));
    if (file.daily != daily_)
        fail(what + QStringLiteral("daily %1 on day %2, %3 on day %4 expected")
                        .arg(fmt(file.daily.score))
                        .arg(file.daily.day)
                        .arg(fmt(daily_.score))
                        .arg(daily_.day));
    if (file.last_day != last_day_) fail(what + QStringLiteral("last day %1, %2 expected").arg(file.last_day).arg(last_day_));
    if (file.recent != recent_) fail(what + QStringLiteral("recent \"%1\", \"%2\" expected").arg(file.recent, recent_));
    if (file.signals.size() != signals_)
        fail(what + QStringLiteral("%1 signals, %2 expected").arg(file.signals.size()).arg(signals_));
    if (file.sure_total != sure_total_ || file.sure_ok != sure_ok_)
        fail(what +
             QStringLiteral("sure %1/%2, %3/%4 expected").arg(file.sure_ok).arg(file.sure_total).arg(sure_ok_).arg(sure_total_));
    // The workshop does not go through the tutorial: after a workshop played first it is still to do.
    if (file.tutorial_done != tutorial_done_)
        fail(what + QStringLiteral("tutorial marked done: %1, %2 expected")
                        .arg(file.tutorial_done ? QStringLiteral("yes") : QStringLiteral("no"),
                             tutorial_done_ ? QStringLiteral("yes") : QStringLiteral("no")));

    if (file.history.size() != static_cast<std::size_t>(history_order_.size()))
        fail(what + QStringLiteral("%1 history entries, %2 expected").arg(file.history.size()).arg(history_order_.size()));
    // A difference in size is reported just above; the loop then stays within the shorter of the
    // two lists, to name the entries that differ as well.
    for (std::size_t i = 0; i < file.history.size() && i < static_cast<std::size_t>(history_order_.size()); ++i) {
        const QString& key = file.history.key_at(i);
        const HistoryEntry& e = file.history.at(i);
        // An unknown key gives a default Seen here, but the order test comes first and reports it,
        // so those values are not compared.
        const Seen s = history_.value(key);
        if (key != history_order_.at(static_cast<qsizetype>(i)))
            fail(what + QStringLiteral("history entry %1 is %2").arg(i).arg(key));
        else if (e.seen != s.seen || e.ok != s.ok || e.streak != s.streak || e.due != s.due)
            fail(what + QStringLiteral("history of %1: seen %2 ok %3 streak %4 due %5; %6 %7 %8 %9 expected")
                            .arg(key)
                            .arg(e.seen)
                            .arg(e.ok)
                            .arg(e.streak)
                            .arg(e.due)
                            .arg(s.seen)
                            .arg(s.ok)
                            .arg(s.streak)
                            .arg(s.due));
    }

    // Badges are kept with their day; new ones are dated today; those whose rule holds are there.
    for (auto it = before.badges.cbegin(); it != before.badges.cend(); ++it)
        if (file.badges.value(it.key(), -1) != it.value()) fail(what + QStringLiteral("badge %1 lost or redated").arg(it.key()));
    // A badge that was not in `before` must carry the simulated day of this run.
    for (auto it = file.badges.cbegin(); it != file.badges.cend(); ++it)
        if (!before.badges.contains(it.key()) && it.value() != day_)
            fail(what + QStringLiteral("new badge %1 dated %2").arg(it.key()).arg(it.value()));
    // At least 10 sure answers with nine in ten right: 9 of 10 qualifies, 10 of 12 does not. The
    // test on the total comes first and keeps the division away from zero.
    const bool calibrated = sure_total_ >= 10 && static_cast<double>(sure_ok_) / sure_total_ >= 0.9;
    if (entry != u"workshop" && calibrated && !file.badges.contains(QStringLiteral("calibre")))
        fail(what + QStringLiteral("no calibre badge at %1/%2 sure").arg(sure_ok_).arg(sure_total_));
    // Like the calibre test, this works one way only: the badge must be there when its rule holds,
    // but one held without the rule is not reported, as a badge stays after a streak is broken.
    if (entry != u"workshop" && file.legit_streak() >= 10 && !file.badges.contains(QStringLiteral("legit10")))
        fail(what + QStringLiteral("no legit10 badge after %1 legitimate requests recognised").arg(file.legit_streak()));
    if (entry == u"review" && !file.badges.contains(QStringLiteral("revision"))) fail(what + QStringLiteral("no revision badge"));
}

}  // namespace korvane::test
