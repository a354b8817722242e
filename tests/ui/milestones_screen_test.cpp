// Milestones on screen: an act opened and the badges earned get a plate of their own at the end of a
// run, the summary still saying how each was earned, and the library counts the milestones beside the
// five badges.
#include "menus_support.h"

#include <algorithm>

using namespace korvane;
using namespace korvane::test;

namespace {

// The day handed to Main through --today, so a badge earned during a test is dated exactly DAY and
// seeded dates can sit before or after it.
constexpr int DAY = 20000;

struct Milestones : MainTest {
    // The edit runs after the defaults, so a test can override them. An ASSERT that fails in here
    // returns from this helper only, and the calling test goes on.
    void begin(const std::function<void(SaveData&)>& edit = {}) {
        prepare_save([&](SaveData& s) {
            s.tutorial_done = true;
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--today=%1").arg(DAY)}));
    }
    // Reaches the end screen without playing: the run is written straight into the session as ten
    // blank rounds with the wanted score. Index 9 is the last of the ten, counted from 0.
    void finish_act(int act, double points) {
        main->session.stage().mode = RunMode::Act;
        main->session.stage().act = act;
        main->session.stage().rounds = std::vector<Round>(10, Round {});
        main->session.stage().score = points;
        main->session.stage().index = 9;
        main->session.stage_round(true, true);
        main->_show_end();
        settle();
    }
};

}  // namespace

// Each case gets its own save and its own Main. From a best of 0, 6.5 points in act 1 show the
// plate and 1.0 does not; with 6.0 already recorded, even a better 9.0 stays silent.
TEST_F(Milestones, AnOpenedActAndItsBadgeAreAMomentOfTheirOwn) {
    struct Case {
        const char* what;
        int act;
        double before, points;
        QStringList plate;  // empty: no plate
    };
    const Case cases[] = {
        {"the first run to reach the score", 1, 0.0, 6.5, {QStringLiteral("Acte 2 ouvert !  +  1 nouveau badge")}},
        {"below it", 1, 0.0, 1.0, {}},  // under any act's threshold, a short act's included
        {"once earned, never again", 1, 6.0, 9.0, {}},
        {"the last act opens nothing: its badge alone", 3, 0.0, 6.0, {QStringLiteral("Nouveau badge : Acte 3 réussi")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin([&](SaveData& s) {
            // A best above zero means the act was passed earlier, so its badge is seeded along
            // with the score.
            if (c.before > 0) {
                s.act_best.insert(QString::number(c.act), c.before);
                s.badges.insert(QStringLiteral("acte%1").arg(c.act), DAY - 5);
            }
        });
        finish_act(c.act, c.points);
        QQuickItem* plate = named(main->screen, QStringLiteral("milestone"));
        if (c.plate.isEmpty()) {
            EXPECT_EQ(plate, nullptr);
        } else {
            ASSERT_NE(plate, nullptr);
            QStringList expected;
            for (const QString& t : c.plate) expected << t.toUpper();  // titles are upper-cased
            EXPECT_EQ(texts_under(plate), expected);
            // The default of -1 keeps a missing badge from passing for one earned today.
            EXPECT_EQ(main->save->badges.value(QStringLiteral("acte%1").arg(c.act), -1), DAY);
            const QStringList summary = texts_under(named(main->screen, QStringLiteral("summary")));
            // The trailing space makes the match require more text after the badge's name: how it
            // was earned.
            const QString said = QStringLiteral("Nouveau badge : Acte %1 réussi. ").arg(c.act);
            EXPECT_TRUE(std::any_of(summary.begin(), summary.end(), [&](const QString& l) { return l.startsWith(said); }));
        }
        // The next case starts another Main, so this one goes first; the pointer is cleared
        // because the fixture still holds it after the last case.
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(Milestones, ManyAtOnceShareOneLine) {
    // In the smallest window at a large text, beside a new record: the way on stays in the window, where
    // the page scrolls to it when the text makes the screen taller.
    window.resize(960, 600);
    // Three badges are due here but not yet recorded, so they fall at the same end as the act's
    // own: 3 + 1 = 4 on the plate.
    begin([](SaveData& s) {
        s.text_size = 2;
        s.signals = QStringLiteral("F") + QString(10, QLatin1Char('C'));
        s.sure_total = 10;
        s.sure_ok = 10;
        s.history.insert(QStringLiteral("a_ignore"), {4, DAY + 60, 4, 4});
    });
    finish_act(1, 7.0);
    // The act opened, four badges: legit10, calibre, acte1, maitrise_1.
    QQuickItem* plate = named(main->screen, QStringLiteral("milestone"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(texts_under(plate), QStringList {QStringLiteral("ACTE 2 OUVERT !  +  4 NOUVEAUX BADGES")});
    EXPECT_TRUE(main->save->badges.contains(QStringLiteral("maitrise_1")));
    ASSERT_NE(named(main->screen, QStringLiteral("new_record")), nullptr);
    // Positions are read below, so the layout has to be settled first.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    for (const char* name : {"again", "progress"}) {
        QQuickItem* b = named(main->screen, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        scroll_into_view(b);
        EXPECT_GE(b->mapRectToScene(QRectF(0, 0, b->width(), b->height())).top(), 0.0) << name;
        // The window is 600 high; the extra pixel leaves room for rounding.
        EXPECT_LE(b->mapRectToScene(QRectF(0, 0, b->width(), b->height())).bottom(), 601.0) << name;
    }
    window.resize(1280, 800);
}

TEST_F(Milestones, TheLibraryCountsThemBesideTheFiveBadges) {
    // One badge of each kind, so a count that mixed them would show: the five badges would read
    // 3/5 instead of 1/5.
    begin([](SaveData& s) {
        s.badges.insert(QStringLiteral("calibre"), 100);
        s.badges.insert(QStringLiteral("acte1"), 100);
        s.badges.insert(QStringLiteral("maitrise_9"), 100);
    });
    main->_show_codex();
    settle();
    EXPECT_EQ(texts_under(named(main->screen, QStringLiteral("badges"))).value(0), QStringLiteral("BADGES 1/5 :"));
    QQuickItem* acts = named(main->screen, QStringLiteral("milestones_acts"));
    QQuickItem* families = named(main->screen, QStringLiteral("milestones_families"));
    ASSERT_NE(acts, nullptr);
    ASSERT_NE(families, nullptr);
    EXPECT_EQ(texts_under(acts), QStringList {QStringLiteral("✓ ACTES RÉUSSIS 1/3")});
    EXPECT_EQ(texts_under(families), QStringList {QStringLiteral("✓ FAMILLES MAÎTRISÉES 1/5")});
    // The caption gives only the count; the names of the families earned are in the accessible
    // name.
    const QString said = families->property("accessibleName").toString();
    EXPECT_TRUE(said.contains(QStringLiteral("Obtenus : Maîtrise : Extraction par indices."))) << said.toStdString();
    EXPECT_TRUE(acts->activeFocusOnTab());
}
