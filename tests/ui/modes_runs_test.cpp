// Whole runs of every mode, started from the intro screen's buttons and played round after round
// through Main's answer, on the fixture bank of runs.
#include "menus_support.h"

#include "bank/review.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int DAY = 20000;

struct ModesRun : MainTest {
    // A player who finished the tutorial, with a still window and a fixed day.
    void begin(const std::function<void(SaveData&)>& edit = {}) {
        prepare_save([&](SaveData& s) {
            s.tutorial_done = true;
            past_first_session(s);
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(fixture("run_bank.json"), {QStringLiteral("--today=%1").arg(DAY)}));
        ASSERT_EQ(main->current_screen, Screen::Intro);
    }
    QQuickItem* button_of(const char* name) { return named(main->screen, QString::fromLatin1(name)); }
    SaveData reload() const {
        SaveData s;
        s.path = save_file();
        EXPECT_TRUE(s.load_file());
        return s;
    }
};

}  // namespace

TEST_F(ModesRun, StartUpEndsOnTheIntroScreen) {
    begin();
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_FALSE(main->session.in_round());
    EXPECT_TRUE(shows(main->screen, QStringLiteral("KORVANE")));
}

TEST_F(ModesRun, QuickRunRaisesTheRecordOnlyWhenBeaten) {
    begin([](SaveData& s) { s.best_score = 3.0; });
    click(window, button_of("quick"));
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Quick);
    EXPECT_EQ(main->session.run().rounds.size(), 10u);
    play_to_end(main, [](int k) { return k < 8; });
    const double first = main->session.run().score;
    EXPECT_GE(first, 8.0);
    EXPECT_EQ(main->save->best_score, first);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("SCORE %1/10  //  MEILLEURE SÉRIE x%2  //  RECORD %1")
                                        .arg(format_score(first))
                                        .arg(main->session.run().best_streak)));
    EXPECT_EQ(reload().best_score, first);
    EXPECT_EQ(reload().last_day, DAY);

    // Home, whose record line shows the new record; a worse run leaves it.
    click(window, named(main->screen, QStringLiteral("home")));
    ASSERT_EQ(main->current_screen, Screen::Intro);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("RECORD : %1 / 10").arg(format_score(first))));
    enter(main);  // Enter on the intro screen: a quick run
    ASSERT_EQ(main->current_screen, Screen::Round);
    play_to_end(main, [](int) { return false; });
    EXPECT_LT(main->session.run().score, first);
    EXPECT_EQ(main->save->best_score, first);
    EXPECT_TRUE(main->save->daily.day < 0);       // a quick run never touches the day's score
    EXPECT_TRUE(main->save->act_best.isEmpty());  // nor the acts
}

// Its rounds known from the first attempt, a second one the same day is practice: its score is not kept,
// and the end screen says so.
TEST_F(ModesRun, TheRunOfTheDayRecordsItsFirstAttemptOnly) {
    begin();
    click(window, button_of("daily"));
    play_to_end(main, [](int) { return false; });
    const double low = main->session.run().score;
    EXPECT_EQ(main->save->daily, (DailyRecord {DAY, low}));
    EXPECT_TRUE(shows(main->screen, QStringLiteral("SCORE %1/10  //  MEILLEURE SÉRIE x%2  //  PARTIE DU JOUR, 04/10/2024")
                                        .arg(format_score(low))
                                        .arg(main->session.run().best_streak)));
    enter(main);
    ASSERT_EQ(main->current_screen, Screen::Intro);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("PARTIE DU JOUR : %1/10").arg(format_score(low))));

    click(window, button_of("daily"));  // still starts the day's run
    play_to_end(main, [](int) { return true; });
    const double high = main->session.run().score;
    EXPECT_GT(high, low);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("SCORE %1/10  //  MEILLEURE SÉRIE x%2  //  PARTIE DU JOUR, 04/10/2024, "
                                                   "ENTRAÎNEMENT : SEUL LE PREMIER ESSAI DU JOUR COMPTE")
                                        .arg(format_score(high))
                                        .arg(main->session.run().best_streak)));
    EXPECT_EQ(reload().daily, (DailyRecord {DAY, low}));
    EXPECT_EQ(main->save->best_score, 0.0);
}

TEST_F(ModesRun, CampaignActsOpenOneAfterTheOther) {
    begin();
    click(window, button_of("campaign"));
    ASSERT_EQ(main->current_screen, Screen::Campaign);
    EXPECT_FALSE(named(named(main->screen, QStringLiteral("act2")), QStringLiteral("play"))->isEnabled());

    // Act 1 with six points out of ten: act 2 opens, and the end screen says so.
    click(window, named(named(main->screen, QStringLiteral("act1")), QStringLiteral("play")));
    ASSERT_EQ(main->session.run().mode, RunMode::Act);
    EXPECT_EQ(main->session.run().act, 1);
    // A spot round's false leads follow its item in `ids`: they come from the act too, unless the act
    // has too few left, as this small bank may, when they are borrowed from the rest of the bank.
    for (const Round& r : main->session.run().rounds)
        for (const QString& id : r.type == RoundType::Spot ? r.ids.mid(0, 1) : r.ids)
            EXPECT_EQ(main->bank.act_of(id), 1) << id.toStdString();
    int right = 0;
    play_to_end(main, [&](int) { return right++ < 6; });
    ASSERT_GE(main->session.run().score, 6.0);
    EXPECT_EQ(main->save->act_best.value(QStringLiteral("1")), main->session.run().score);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("Acte 2 ouvert : Le contexte.")));
    EXPECT_TRUE(shows(main->screen, QStringLiteral("SCORE %1/10  //  MEILLEURE SÉRIE x%2  //  ACTE 1, RECORD %1")
                                        .arg(format_score(main->session.run().score))
                                        .arg(main->session.run().best_streak)));

    // Back from an act run: the campaign, where act 2 now plays.
    click(window, named(main->screen, QStringLiteral("home")));
    ASSERT_EQ(main->current_screen, Screen::Campaign);
    QQuickItem* act2 = named(named(main->screen, QStringLiteral("act2")), QStringLiteral("play"));
    EXPECT_TRUE(act2->isEnabled());
    click(window, act2);
    EXPECT_EQ(main->session.run().act, 2);
    play_to_end(main, [](int) { return false; });
    EXPECT_FALSE(shows(main->screen, QStringLiteral("Acte 3 ouvert : Les agents.")));
    enter(main);  // Enter, like «Rejouer», plays the same act again
    EXPECT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Act);
    EXPECT_EQ(main->session.run().act, 2);
    EXPECT_EQ(main->save->best_score, 0.0);  // acts never touch the quick record
    EXPECT_EQ(main->save->daily.day, -1);
}

TEST_F(ModesRun, ReviewComesBackTheDayAfterAMissAndEarnsItsBadge) {
    begin();
    click(window, button_of("quick"));
    play_to_end(main, [](int k) { return k % 2 == 0; });
    ASSERT_FALSE(main->session.run().mistakes.isEmpty());
    // Some entry was missed today: it comes back tomorrow, and the end screen says how many.
    int tomorrow = 0;
    for (const HistoryEntry& e : main->save->history.values()) tomorrow += e.due == DAY + 1;
    ASSERT_GT(tomorrow, 0);
    EXPECT_TRUE(shows(
        main->screen,
        (tomorrow == 1 ? QStringLiteral("Révision : 1 entrée ratée reviendra demain dans « Révision ».")
                       : QStringLiteral("Révision : %1 entrées ratées reviendront demain dans « Révision ».").arg(tomorrow))));
    click(window, named(main->screen, QStringLiteral("home")));
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_FALSE(button_of("review")->isEnabled());  // nothing due today yet
    main->_start_review();                           // and nothing starts
    EXPECT_EQ(main->current_screen, Screen::Intro);

    // Next day: the missed entries are due.
    main->save->today_override = DAY + 1;
    main->_show_intro();
    const int due = static_cast<int>(main->save->due_ids().size());
    ASSERT_GE(due, tomorrow);
    QQuickItem* review = button_of("review");
    EXPECT_TRUE(review->isEnabled());
    // A day with items due leads with the review: its entry comes first and Enter starts it.
    EXPECT_TRUE(shows(main->screen, QStringLiteral("RÉVISION (%1)  ▶").arg(due)));
    EXPECT_TRUE(shows(main->screen, QStringLiteral("ENTRÉE : RÉVISION  //  %1 %2 À REVOIR AUJOURD’HUI")
                                        .arg(due)
                                        .arg(due == 1 ? QStringLiteral("ENTRÉE") : QStringLiteral("ENTRÉES"))));
    click(window, review);
    ASSERT_EQ(main->session.run().mode, RunMode::Review);
    EXPECT_LE(main->session.run().rounds.size(), 10u);
    // The due items in their order, as the review builder gives them (its round types, its siblings and
    // the items of its contrast rounds are drawn), each contrast round right after the item it was
    // confused about; a sibling's answer counts for the due item it stands for.
    const QStringList due_now = main->save->due_ids();
    qsizetype at = 0;
    QString last_own;
    QStringList reviewed;
    for (const Round& r : main->session.run().rounds) {
        if (r.contrast) {
            EXPECT_EQ(*r.contrast, last_own);
            continue;
        }
        last_own = r.stands_for.value_or(r.ids.value(0));
        reviewed << last_own;
        at = due_now.indexOf(last_own, at);
        EXPECT_GE(at, 0) << last_own.toStdString() << " out of the due order";
    }
    play_to_end(main, [](int) { return true; });
    for (const QString& id : reviewed)
        EXPECT_GT(main->save->history.find(id)->due, DAY + 1) << id.toStdString() << " is still due after a right answer";
    EXPECT_TRUE(main->save->badges.contains(QStringLiteral("revision")));
    EXPECT_EQ(main->save->badges.value(QStringLiteral("revision")), DAY + 1);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("Nouveau badge : Révision faite. Finir une partie de révision : les erreurs "
                                                   "d’hier ont été revues.")));
    EXPECT_TRUE(texts_under(named(main->screen, QStringLiteral("score_line"))).join(QString()).endsWith(u"RÉVISION"));
    EXPECT_TRUE(reload().badges.contains(QStringLiteral("revision")));
}

TEST_F(ModesRun, AReturningPlayerEarnsTheBadgeAtTheFirstEndOnly) {
    struct Case {
        int away;
        bool returning;
    };
    for (const Case c : {Case {6, false}, Case {7, true}}) {
        SCOPED_TRACE(c.away);
        begin([&](SaveData& s) { s.last_day = DAY - c.away; });
        EXPECT_EQ(main->returning, c.returning);
        click(window, button_of("quick"));
        play_to_end(main, [](int) { return false; });
        EXPECT_EQ(main->save->badges.contains(QStringLiteral("retour")), c.returning);
        EXPECT_EQ(shows(main->screen, QStringLiteral("Nouveau badge : De retour. Revenir jouer après au moins sept jours "
                                                     "d’absence : la révision espacée est faite pour ça.")),
                  c.returning);
        EXPECT_EQ(main->save->last_day, DAY);
        // A second run of the same session does not announce it again.
        click(window, named(main->screen, QStringLiteral("home")));
        click(window, button_of("quick"));
        play_to_end(main, [](int) { return false; });
        EXPECT_FALSE(shows(main->screen, QStringLiteral("Nouveau badge : De retour. Revenir jouer après au moins sept jours "
                                                        "d’absence : la révision espacée est faite pour ça.")));
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(ModesRun, AFirstTimePlayerSeesTheTutorialThenTheSameRun) {
    begin([](SaveData& s) { s.tutorial_done = false; });
    click(window, button_of("daily"));
    ASSERT_EQ(main->current_screen, Screen::Tutorial);
    EXPECT_EQ(main->session.run().mode, RunMode::Quick);  // the run has not started
    enter(main);
    enter(main);
    ASSERT_EQ(main->tuto_page, 2);
    EXPECT_TRUE(shows(main->screen, QStringLiteral("C’EST PARTI  ▶")));
    enter(main);
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Daily);
    EXPECT_TRUE(reload().tutorial_done);
    main->save->today_override = DAY;
    const std::vector<Round> shown = main->session.run().rounds;
    main->_show_intro();
    main->_start_daily();
    EXPECT_EQ(main->session.run().rounds, shown);  // the tutorial kept the day's rounds
}

TEST_F(ModesRun, LeavingTheTutorialDropsTheWaitingRun) {
    begin([](SaveData& s) { s.tutorial_done = false; });
    click(window, button_of("quick"));
    ASSERT_EQ(main->current_screen, Screen::Tutorial);
    main->_show_intro();  // what back does from the tutorial
    EXPECT_FALSE(main->save->tutorial_done);
    click(window, button_of("quick"));
    ASSERT_EQ(main->current_screen, Screen::Tutorial);
    click(window, named(main->screen, QStringLiteral("skip")));  // "Passer" on page 1 starts the run
    EXPECT_EQ(main->current_screen, Screen::Round);
    EXPECT_TRUE(main->save->tutorial_done);
}
