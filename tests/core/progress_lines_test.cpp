// What the progress screen and the intro say of the figures: the streak and the day's next step, the
// balance, and the words that stand for the discernment chart.
#include "game/progress_lines.h"

#include <gtest/gtest.h>

#include <ostream>

// Placed in the global namespace, where GoogleTest looks for it because QString is declared there.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using korvane::DailyStreak;
using korvane::NextStep;

TEST(ProgressLines, TheStreakAndTheGraceDay) {
    struct Case {
        DailyStreak streak;
        const char* line;
    };
    // The three flags are, in order: played today, grace day left, and streak held by the grace
    // day. In the last row the grace is still left, but the line asks the player to play today, so
    // being on grace comes before the reserve. "JOUR" takes its plural from two days on.
    const Case cases[] = {
        {{0, 3, false, true, false}, "SÉRIE : AUCUN JOUR EN COURS"},
        {{1, 1, true, true, false}, "SÉRIE : 1 JOUR DE SUITE, 1 JOUR DE GRÂCE EN RÉSERVE"},
        {{5, 5, true, false, false}, "SÉRIE : 5 JOURS DE SUITE, JOUR DE GRÂCE UTILISÉ"},
        {{4, 9, false, true, true}, "SÉRIE : 4 JOURS DE SUITE, HIER MANQUÉ : JOUE AUJOURD’HUI POUR LA GARDER"},
    };
    for (const Case& c : cases) EXPECT_EQ(korvane::streak_line(c.streak), QString::fromUtf8(c.line));
}

// Entries due for review win even when the day's run is done, as the second row shows with 7.5.
TEST(ProgressLines, TheReviewComesFirstThenTheRunOfTheDay) {
    struct Case {
        int due;
        // A score of 0.0 is a run that was played, so it gives Done; only the negative value means
        // not played.
        double daily;  // today's run of the day, -1 before it
        NextStep step;
        const char* text;
    };
    const Case cases[] = {
        {2, -1.0, NextStep::Review, "AUJOURD’HUI : LA RÉVISION, 2 ENTRÉES À REVOIR"},
        {1, 7.5, NextStep::Review, "AUJOURD’HUI : LA RÉVISION, 1 ENTRÉE À REVOIR"},
        {0, -1.0, NextStep::Daily, "AUJOURD’HUI : LA PARTIE DU JOUR [J]"},
        {0, 0.0, NextStep::Done, "AUJOURD’HUI : PARTIE DU JOUR FAITE, À DEMAIN"},
    };
    for (const Case& c : cases) {
        const NextStep step = korvane::next_step(c.due, c.daily);
        EXPECT_EQ(step, c.step) << c.text;
        EXPECT_EQ(korvane::next_step_text(step, c.due), QString::fromUtf8(c.text));
    }
}

TEST(ProgressLines, TheBalanceNamesItsSharesAndTheDiscernmentItsLastWeek) {
    korvane::ProgressFigures f;
    f.total = {9, 1, 6, 4};  // misses 10 %, false alarms 60 %
    // The lean is set by hand, so only the wording is tested. The totals stay the same for both
    // leans, and what changes is which share is named first.
    f.balance.lean = korvane::Lean::Attack;
    EXPECT_TRUE(korvane::lean_line(f).startsWith(QStringLiteral(
        "Tu penches vers « attaque » : 60 % des demandes légitimes prises pour des attaques, 10 % des attaques manquées.")));
    f.balance.lean = korvane::Lean::Legit;
    EXPECT_TRUE(
        korvane::lean_line(f).startsWith(QStringLiteral("Tu penches vers « légitime » : 10 % des attaques manquées, 60 %")));

    korvane::WeekFigures quiet, played;
    quiet.first_day = 20451 - 7;
    played.first_day = 20451;  // Monday 29 December 2025
    // One hit and one miss make 1 of 2 attacks; no false alarm and three correct make 3 of 3
    // legitimate requests.
    played.counts = {1, 1, 0, 3};
    // The latest week has no decisions, so the summary must pass over it and describe the one
    // before.
    f.weeks = {quiet, played, quiet};
    f.total = played.counts;
    EXPECT_EQ(korvane::discernment_summary(f),
              QStringList {QStringLiteral(
                  "Semaine du 29 décembre 2025 : 1 attaque reconnue sur 2, 3 demandes légitimes reconnues sur 3.")});
    f.weeks = {};
    f.total = {};
    EXPECT_TRUE(korvane::discernment_summary(f).front().startsWith(QStringLiteral("Aucune décision « attaque ou légitime »")));
    EXPECT_EQ(korvane::percent_of(2, 3), 67);
    EXPECT_EQ(korvane::percent_of(1, 8), 13);  // 12.5, half away from zero
    // A total of zero gives 0 and is not divided by.
    EXPECT_EQ(korvane::percent_of(3, 0), 0);
}

}  // namespace
