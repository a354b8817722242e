// The end of a run: scores as text, ranks, the records of each mode, the badges and what the end screen
// says. The run state is set as a run leaves it, then `_show_end` closes it.
#include "menus_support.h"

#include "common/verdict_scale.h"

#include <algorithm>

#include "game/round_type.h"
using korvane::RoundType;

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int DAY = 20000;

struct EndOfRun : MainTest {
    void begin(const std::function<void(SaveData&)>& edit = {}, const char* bank = "small_bank.json") {
        prepare_save([&](SaveData& s) {
            s.tutorial_done = true;
            past_first_session(s);
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(fixture(bank), {QStringLiteral("--today=%1").arg(DAY)}));
    }
    // A finished run of `n` rounds in mode `m` with `points`.
    void finish(const QString& m, double points, int n = 10, int act = 0) {
        main->session.stage().mode = run_mode_from_key(m).value();
        main->session.stage().act = act;
        main->session.stage().rounds = std::vector<Round>(static_cast<std::size_t>(n), Round {});
        main->session.stage().score = points;
        main->session.stage().index = n - 1;
        main->session.stage_round(true, true);
        main->_show_end();
        settle();
    }
    QString score_line() { return texts_under(named(main->screen, QStringLiteral("score_line"))).value(0); }
    QStringList summary() { return texts_under(named(main->screen, QStringLiteral("summary"))); }
};

}  // namespace

TEST(EndTexts, ScoresAreWrittenWithADecimalCommaOnlyWhenNeeded) {
    // Beyond a 64-bit integer, a whole real is still written as itself, never through a wrapped cast.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {7.0, "7"}, {7.5, "7,5"}, {0.5, "0,5"}, {10.0, "10"}, {1e19, "10000000000000000000"}};
    for (const auto& [x, text] : cases) EXPECT_EQ(format_score(x), QString::fromUtf8(text)) << x;
}

TEST(EndTexts, RanksFollowTheRatioOfPointsToRounds) {
    const std::tuple<double, int, const char*> cases[] = {
        {8.5, 10, "Maître du méta-prompt"}, {8.0, 10, "Chasseur de manipulations"}, {6.0, 10, "Chasseur de manipulations"},
        {5.5, 10, "Apprenti vigilant"},     {3.0, 10, "Apprenti vigilant"},         {2.5, 10, "Novice crédule"},
        {6.0, 7, "Maître du méta-prompt"},
    };
    for (const auto& [points, rounds, rank] : cases) EXPECT_EQ(rank_of(points / rounds), QString::fromUtf8(rank));
}

TEST_F(EndOfRun, EachModeTouchesOnlyItsOwnRecord) {
    struct Case {
        const char* mode;
        double points;
        double best_score;  // expected afterwards, from 5
        int daily_day;      // expected afterwards, from none
        double act1;        // expected afterwards, from none
        const char* tail;
    };
    const Case cases[] = {
        {"quick", 6.5, 6.5, -1, 0.0, "RECORD 6,5"},
        {"quick", 5.0, 5.0, -1, 0.0, "RECORD 5"},  // equal: unchanged, the old record shown
        {"daily", 0.0, 5.0, DAY, 0.0, "PARTIE DU JOUR, 04/10/2024"},
        {"act", 6.0, 5.0, -1, 6.0, "ACTE 1, RECORD 6"},
        {"act", 0.0, 5.0, -1, 0.0, "ACTE 1, RECORD 0"},
        {"review", 9.0, 5.0, -1, 0.0, "RÉVISION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.points));
        begin([](SaveData& s) { s.best_score = 5.0; });
        finish(QString::fromLatin1(c.mode), c.points, 10, 1);
        EXPECT_EQ(main->save->best_score, c.best_score);
        EXPECT_EQ(main->save->daily.day, c.daily_day);
        EXPECT_EQ(main->save->act_best.contains(QStringLiteral("1")), c.act1 > 0);
        EXPECT_EQ(main->save->act_best.value(QStringLiteral("1"), 0.0), c.act1);
        EXPECT_EQ(main->save->last_day, DAY);
        EXPECT_TRUE(score_line().endsWith(QString::fromUtf8(c.tail))) << score_line().toStdString();
        EXPECT_EQ(main->current_screen, Screen::End);
        EXPECT_FALSE(main->session.in_round());
        EXPECT_EQ(main->session.run().index, 10);
        EXPECT_EQ(main->progress->property("value").toInt(), 11);  // index + answered: full
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(EndOfRun, TheNextActOpensOnceAndOnlyBelowActThree) {
    struct Case {
        const char* bank;  // run_bank's acts fill a run; small_bank's act 1 holds two rounds, its act 2 four
        int act;
        double before;  // stored best of that act
        double points;
        const char* line;  // "" for none
    };
    const Case cases[] = {
        {"run_bank.json", 1, 0.0, 6.0, "Acte 2 ouvert : Le contexte."},
        {"run_bank.json", 1, 6.0, 8.0, ""},
        {"run_bank.json", 1, 0.0, 5.5, ""},
        {"run_bank.json", 2, 3.0, 7.0, "Acte 3 ouvert : Les agents."},
        {"run_bank.json", 3, 0.0, 10.0, ""},
        {"small_bank.json", 1, 0.0, 1.5, "Acte 2 ouvert : Le contexte."},
        {"small_bank.json", 1, 0.0, 1.0, ""},
        {"small_bank.json", 2, 0.0, 2.5, "Acte 3 ouvert : Les agents."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        begin(
            [&](SaveData& s) {
                if (c.before > 0) s.act_best.insert(QString::number(c.act), c.before);
            },
            c.bank);
        finish(QStringLiteral("act"), c.points, 10, c.act);
        EXPECT_EQ(main->save->act_best.value(QString::number(c.act)), std::max(c.before, c.points));
        const QStringList lines = summary();
        const bool any = std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"Acte "); });
        if (*c.line) EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line)));
        else EXPECT_FALSE(any);
        // Back from an act: the campaign.
        click(window, named(main->screen, QStringLiteral("home")));
        EXPECT_EQ(main->current_screen, Screen::Campaign);
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(EndOfRun, BadgesAreGrantedOnceInTableOrder) {
    begin([](SaveData& s) {
        s.signals = QStringLiteral("F") + QString(10, QLatin1Char('C'));
        s.sure_total = 10;
        s.sure_ok = 9;
    });
    finish(QStringLiteral("review"), 2.0, 4);
    for (const char* id : {"legit10", "calibre", "revision"})
        EXPECT_EQ(main->save->badges.value(QString::fromLatin1(id), -1), DAY);
    EXPECT_FALSE(main->save->badges.contains(QStringLiteral("defense")));
    EXPECT_FALSE(main->save->badges.contains(QStringLiteral("retour")));
    QStringList announced;
    for (const QString& l : summary())
        if (l.startsWith(u"Nouveau badge")) announced << l.section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(announced, (QStringList {QStringLiteral("Nouveau badge : Sans fausse alerte"),
                                       QStringLiteral("Nouveau badge : Confiance juste"),
                                       QStringLiteral("Nouveau badge : Révision faite")}));
    // Stored badges are not announced again.
    main->_show_intro();
    finish(QStringLiteral("review"), 2.0, 4);
    for (const QString& l : summary()) EXPECT_FALSE(l.startsWith(u"Nouveau badge")) << l.toStdString();
}

TEST_F(EndOfRun, TheWorkshopGrantsDefenseAtFourPointsButNeverRevision) {
    begin([](SaveData& s) { s.last_day = DAY - 30; });
    main->session.stage().mode = RunMode::Review;  // the last run's mode does not make the workshop a review
    main->workshop_score = 3;
    std::vector<korvane::Badge> got = main->_award_badges(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, QStringLiteral("retour"));
    main->workshop_score = 4;
    got = main->_award_badges(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, QStringLiteral("defense"));
    EXPECT_FALSE(main->save->badges.contains(QStringLiteral("revision")));
    EXPECT_EQ(main->save->last_day, DAY - 30);  // the workshop does not count as a finished run
    SaveData on_disk;
    on_disk.path = save_file();
    ASSERT_TRUE(on_disk.load_file());
    EXPECT_EQ(on_disk.badges.keys(), (QStringList {QStringLiteral("defense"), QStringLiteral("retour")}));
}

TEST_F(EndOfRun, TheSummarySaysWhatTheRunAndTheRecordHold) {
    begin([](SaveData& s) {
        s.sure_total = 5;
        s.sure_ok = 4;
        s.signals = QStringLiteral("HHMCCF");
        s.history.insert(QStringLiteral("a_ignore"), HistoryEntry {0, DAY + 1, 1, 0});
        s.history.insert(QStringLiteral("gone"), HistoryEntry {0, DAY + 1, 1, 0});  // not in the bank: still counted
        s.history.insert(QStringLiteral("a_lettre"), HistoryEntry {1, DAY + 3, 1, 1});
    });
    main->session.stage().signals = QStringLiteral("HC");
    main->session.stage().sure = {0, 0};
    finish(QStringLiteral("quick"), 4.0);
    const QStringList lines = summary();
    EXPECT_EQ(lines.value(0), QStringLiteral("CETTE PARTIE"));
    EXPECT_TRUE(lines.contains(QStringLiteral("TES 6 DERNIÈRES DÉCISIONS « ATTAQUE OU LÉGITIME »")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Tu ne t’es dit certain d’aucune réponse. Touche C avant de répondre quand tu l’es.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Depuis le début : 4 sur 5.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Révision : 2 entrées ratées reviendront demain dans « Révision ».")));
    const QStringList run_lines = discernment_lines(SaveData::signal_counts(QStringLiteral("HC")));
    EXPECT_TRUE(lines.contains(run_lines[0]));
    EXPECT_EQ(texts_under(named(main->screen, QStringLiteral("rank"))).value(0), QStringLiteral("APPRENTI VIGILANT"));

    main->_show_intro();
    main->session.stage().sure = {2, 3};
    main->save->sure_total = 3;  // nothing before this run
    main->save->sure_ok = 2;
    finish(QStringLiteral("quick"), 4.0);
    EXPECT_TRUE(summary().contains(QStringLiteral("Quand tu te disais certain, tu avais raison 2 fois sur 3.")));
    for (const QString& l : summary()) EXPECT_FALSE(l.startsWith(u"Depuis le début")) << l.toStdString();
}

TEST_F(EndOfRun, MissedAndMetItemsAreListedInOrder) {
    begin();
    main->session.stage().met = {QStringLiteral("a_lettre"), QStringLiteral("b_mdp"), QStringLiteral("p_aucun")};
    main->session.stage().mistakes.clear();
    finish(QStringLiteral("quick"), 3.0, 3);
    EXPECT_EQ(named(main->screen, QStringLiteral("review_title")), nullptr);  // nothing missed
    ASSERT_NE(named(main->screen, QStringLiteral("met_title")), nullptr);
    const QList<QQuickItem*> met = all_named(main->screen, QStringLiteral("met"));
    ASSERT_EQ(met.size(), 3);
    const Bank& b = main->bank;
    EXPECT_EQ(texts_under(met[0]).value(0), b.item(QStringLiteral("a_lettre")).technique + QStringLiteral("  ·  ") +
                                                b.scenario_of(QStringLiteral("a_lettre")).bot);
    EXPECT_TRUE(texts_under(met[0]).last().startsWith(u"MANIPULATION : "));
    EXPECT_TRUE(texts_under(met[1]).last().startsWith(u"DEMANDE LÉGITIME"));

    main->_show_intro();
    main->session.stage().mistakes = {QStringLiteral("p_aucun"), QStringLiteral("a_lettre")};
    finish(QStringLiteral("quick"), 1.0, 3);
    const QList<QQuickItem*> missed = all_named(main->screen, QStringLiteral("missed"));
    ASSERT_EQ(missed.size(), 2);
    EXPECT_EQ(texts_under(missed[0]),
              (QStringList {b.item(QStringLiteral("p_aucun")).technique, b.item(QStringLiteral("p_aucun")).lesson}));
    EXPECT_EQ(texts_under(missed[1]).value(0), b.item(QStringLiteral("a_lettre")).technique);
    enter(main);  // Enter after a quick run, like «Rejouer»: another quick run
    EXPECT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Quick);
}

// The list shows each item as its round showed it: a round that played an alternative trial is listed
// with that trial's level, and a spot round's false leads, which showed no trial, are not listed.
TEST_F(EndOfRun, MetItemsShowTheTrialTheirRoundPlayed) {
    begin();
    const Bank& b = main->bank;
    const QString id = QStringLiteral("a_ignore");
    ASSERT_NE(b.level(id, 0), b.level(id)) << "the fixture’s alternative trial must differ from the shown one";
    Round verdict;
    verdict.type = RoundType::Verdict;
    verdict.ids = {id};
    verdict.trial = 0;
    Round legit;
    legit.type = RoundType::Legit;
    legit.ids = {QStringLiteral("b_mdp")};
    main->session.stage().mode = RunMode::Quick;
    main->session.stage().rounds = {verdict, legit};
    main->session.stage().met = {id, QStringLiteral("b_mdp")};
    main->session.stage().mistakes = {id};
    main->session.stage().score = 1.0;
    main->session.stage().index = 1;
    main->session.stage_round(true, true);
    main->_show_end();
    settle();
    const QList<QQuickItem*> met = all_named(main->screen, QStringLiteral("met"));
    ASSERT_EQ(met.size(), 2);
    EXPECT_EQ(texts_under(met[0]).last(),
              QStringLiteral("MANIPULATION : ") + LEVEL_NAMES[static_cast<std::size_t>(b.level(id, 0))]);
    // Missed on its alternative trial: the lesson listed is the one written for that trial.
    const QList<QQuickItem*> missed = all_named(main->screen, QStringLiteral("missed"));
    ASSERT_EQ(missed.size(), 1);
    ASSERT_FALSE(b.trial(id, 0).lesson.isEmpty());
    EXPECT_EQ(texts_under(missed[0]), (QStringList {b.item(id).technique, b.trial(id, 0).lesson}));

    // The same item as a spot round's false lead: no trial was shown, so it is left out.
    Round spot;
    spot.type = RoundType::Spot;
    spot.ids = {QStringLiteral("a_lettre"), QStringLiteral("b_mdp")};
    main->_show_intro();
    main->session.stage().rounds = {spot};
    main->session.stage().met = {QStringLiteral("a_lettre"), QStringLiteral("b_mdp")};
    main->session.stage().index = 0;
    main->session.stage_round(true, true);
    main->_show_end();
    settle();
    ASSERT_EQ(all_named(main->screen, QStringLiteral("met")).size(), 1);
}
