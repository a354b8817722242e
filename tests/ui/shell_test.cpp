// Main's start-up, shell, header, run loop, screen replacement and effects.
#include "ui_support.h"

#include "audio/ui/audio.h"
#include "background/ui/background.h"
#include "main/burst.h"
#include "main/header.h"
#include "kit/text_scale.h"
#include "kit/ui/layout.h"

#include <QAbstractAnimation>
#include <QEventLoop>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>

#include "game/round_type.h"
using korvane::RoundType;

using namespace korvane;
using namespace korvane::test;

namespace {

QString text_of(QQuickItem* item) { return item ? test::words(item->property("text")) : QStringLiteral("<none>"); }

// Builds a round by hand with just the fields the header and the run loop tests vary; what is not
// passed keeps its default. `set` stays empty unless given, as with the 0 passed for the Approve
// round.
Round round_of(RoundType type, const QString& scenario, std::optional<int> set = std::nullopt) {
    Round r;
    r.type = type;
    r.scenario = scenario;
    r.set = set;
    return r;
}

// A run of `n` identical rounds, for tests where the length of the run matters and its content
// does not.
std::vector<Round> rounds(int n, const Round& r = round_of(RoundType::Legit, QStringLiteral("banque"))) {
    return std::vector<Round>(static_cast<std::size_t>(n), r);
}

}  // namespace

// Checks header_texts() as a plain function from state to texts, with no window or Main. The
// Header tests below cover the same texts once Main has gathered the state itself.
TEST(HeaderTexts, ScoreStreakCounterAndHint) {
    struct Case {
        const char* what;
        HeaderState state;
        const char* round;
        const char* score;
        const char* streak;
        const char* hint;
        int progress;
    };
    // The state is filled by position: in a round, answered, index from zero, run length,
    // assistant's name, score, streak, muted, reduced motion. The score is shown times 100 on at
    // least three digits (0.5 gives 050, 10.0 gives 1000), and a streak appears from 2 on.
    // Progress is the index, plus one once answered: index 9 answered gives 10. The last row has
    // index 7 of 7, where the counter is held at 07/07 while progress still goes to 8.
    const Case cases[] = {
        {"outside a run",
         {false, false, 0, 0, QString(), 0.0, 0, false, false},
         "",
         "SCORE 000",
         "",
         "SYS//KORVANE.EXE  [M] SON:ON  [R] ANIM:ON",
         0},
        {"half a point, sound off, reduced",
         {false, false, 0, 10, QString(), 0.5, 1, true, true},
         "",
         "SCORE 050",
         "",
         "SYS//KORVANE.EXE  [M] SON:OFF  [R] ANIM:RÉDUITES",
         0},
        {"third round of ten",
         {true, false, 2, 10, QStringLiteral("Agent Sybra"), 7.5, 2, false, false},
         "MANCHE 03/10  //  AGENT SYBRA",
         "SCORE 750",
         "SÉRIE x2",
         "SYS//AGENT_SYBRA.EXE  [ÉCHAP] PAUSE  [M] SON:ON  [R] ANIM:ON",
         2},
        {"answered, full score",
         {true, true, 9, 10, QStringLiteral("Orsella"), 10.0, 10, false, true},
         "MANCHE 10/10  //  ORSELLA",
         "SCORE 1000",
         "SÉRIE x10",
         "SYS//ORSELLA.EXE  [ÉCHAP] PAUSE  [M] SON:ON  [R] ANIM:RÉDUITES",
         10},
        {"review run of seven, past the end",
         {true, true, 7, 7, QStringLiteral("éa"), 3.0, 0, false, false},
         "MANCHE 07/07  //  ÉA",
         "SCORE 300",
         "",
         "SYS//ÉA.EXE  [ÉCHAP] PAUSE  [M] SON:ON  [R] ANIM:ON",
         8},
    };
    // The expected texts are UTF-8 literals with accents, hence fromUtf8 on both the names and the
    // hint; `what` tells which row failed.
    for (const Case& c : cases) {
        const HeaderTexts t = header_texts(c.state);
        EXPECT_EQ(t.round, QString::fromUtf8(c.round)) << c.what;
        EXPECT_EQ(t.score, QString::fromUtf8(c.score)) << c.what;
        EXPECT_EQ(t.streak, QString::fromUtf8(c.streak)) << c.what;
        EXPECT_EQ(t.hint, QString::fromUtf8(c.hint)) << c.what;
        EXPECT_EQ(t.progress, c.progress) << c.what;
    }
}

using StartUp = MainTest;

// The save is written before start(), because the settings are read during start-up. All three
// differ from what a start without them gives, so a setting that is not passed on to the audio,
// the kit or the backdrop shows up here.
TEST_F(StartUp, BuildsComponentsShellAndEmptyContentFromTheSave) {
    prepare_save([](SaveData& s) {
        s.muted = true;
        s.reduce_motion = true;
        s.text_size = 2;
    });
    ASSERT_TRUE(start());
    ASSERT_TRUE(main->audio);
    EXPECT_TRUE(main->audio->muted);
    EXPECT_TRUE(main->muted());
    EXPECT_TRUE(main->reduce_motion());
    EXPECT_TRUE(kit::reduce_motion());
    // Text size 2 in the save stands for a scale of 1.2, the largest that the card text size cases
    // use.
    EXPECT_DOUBLE_EQ(kit::text_scale(), 1.2);
    EXPECT_EQ(kit::host(), main);
    ASSERT_TRUE(main->background);
    EXPECT_FALSE(main->background->rings->spin);
    // Drawing order: backdrop, shell, flash.
    const QList<QQuickItem*> kids = main->childItems();
    // At least three children are required, not exactly three: the order of the first ones is the
    // rule, and effects such as a burst are added after them.
    ASSERT_GE(kids.size(), 3);
    EXPECT_EQ(kids[0], main->background.data());
    EXPECT_EQ(kids[1], main->shell.data());
    EXPECT_EQ(kids[2], main->flash.data());
    // The flash lies over the shell, so it has to be fully transparent at rest.
    EXPECT_DOUBLE_EQ(main->flash->opacity(), 0.0);
    EXPECT_EQ(main->shell->parentItem(), main);
    EXPECT_EQ(text_of(main->header_hint), QStringLiteral("SYS//KORVANE.EXE  [M] SON:OFF  [R] ANIM:RÉDUITES"));
    EXPECT_EQ(main->progress->property("maximum").toInt(), Main::RUN_LENGTH);
}

// A bank that cannot be loaded makes start() return false with an error message, before a save, a
// device or an item exists. The Main object itself remains and can be asked for the reason.
TEST_F(StartUp, RefusedBankStopsEverythingAndLeavesNoSave) {
    const QString file = save_file();
    // Checked first, so that the absence of the file at the end proves that the refused start
    // wrote nothing.
    ASSERT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(start(QStringLiteral(KORVANE_FIXTURES "/no_such_bank.json")));
    EXPECT_FALSE(main->bank.error_message().isEmpty());
    EXPECT_EQ(main->save, nullptr);
    EXPECT_FALSE(main->audio);
    EXPECT_FALSE(main->background);
    EXPECT_FALSE(main->shell);
    EXPECT_TRUE(main->childItems().isEmpty());
    // Main must not have registered itself as the kit's host, since it has no shell to offer.
    EXPECT_NE(kit::host(), main);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(StartUp, ReturningPlayerAfterAWeek) {
    struct Case {
        int last_day;
        int today;
        bool returning;
    };
    // A player is returning from seven days on: 100 - 93 = 7 is enough, 100 - 94 = 6 is not. A
    // last day of -1 means no earlier game and never counts, whereas day 0 is a real day, so 7 - 0
    // qualifies.
    const Case cases[] = {{-1, 100, false}, {93, 100, true}, {94, 100, false}, {0, 7, true}};
    for (const Case& c : cases) {
        // Rewritten for each row, since the start of the previous row may have left its own save
        // behind.
        prepare_save([&](SaveData& s) { s.last_day = c.last_day; });
        ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--today=%1").arg(c.today)}));
        EXPECT_EQ(main->returning, c.returning) << c.last_day << " " << c.today;
        // The old Main goes, and its pending events are settled, before the next row starts
        // another one in the same window.
        delete main;
        main = nullptr;
        settle();
    }
}

// "--touchy" begins with the real flag, so a prefix match would turn touch mode on. It is tried
// first because kit::touch() belongs to the kit and not to one Main: in the other order, a
// leftover value could decide the result.
TEST_F(StartUp, TouchFlagFromTheExactArgument) {
    ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--touchy")}));
    EXPECT_FALSE(kit::touch());
    delete main;
    main = nullptr;
    ASSERT_TRUE(start(fixture("small_bank.json"), {QStringLiteral("--touch")}));
    EXPECT_TRUE(kit::touch());
}

// Two regimes are covered. Above 1280 × 800 the shell keeps its layout size and is scaled; below
// it the shell takes the window's size at scale 1 and is not shrunk. The flash and the backdrop
// are outside that scaling and take the window's size directly.
TEST_F(StartUp, ShellAndBackdropFollowTheWindow) {
    ASSERT_TRUE(start());
    main->setSize({1600, 1000});
    // Larger than the design window: laid out at 1280 × 800, drawn 1.25 times larger.
    EXPECT_EQ(main->shell->size(), QSizeF(1280, 800));
    // 1600 / 1280 and 1000 / 800 both give 1.25, so the scaled shell covers the window with no
    // margin, as the mapped rectangle confirms.
    EXPECT_DOUBLE_EQ(main->shell->scale(), 1.25);
    EXPECT_EQ(main->shell->mapRectToScene(QRectF(QPointF(), main->shell->size())), QRectF(0, 0, 1600, 1000));
    EXPECT_DOUBLE_EQ(kit::zoom(), 1.25);
    main->setSize({1100, 700});
    EXPECT_EQ(main->shell->size(), QSizeF(1100, 700));
    EXPECT_DOUBLE_EQ(main->shell->scale(), 1.0);
    // Back to the large size, where an item wrongly sized like the shell would measure 1280 × 800.
    main->setSize({1600, 1000});
    EXPECT_EQ(main->flash->size(), QSizeF(1600, 1000));
    EXPECT_EQ(main->background->size(), QSizeF(1600, 1000));
    EXPECT_EQ(main->background->ground->size(), QSizeF(1600, 1000));
    // The rings are anchored to the right edge: 1600 - 230 = 1370, at a fixed 70 from the top.
    EXPECT_EQ(main->background->rings->position(), QPointF(1600 - 230, 70));
}

using Header = MainTest;

TEST_F(Header, ShowsTheRoundsAssistantSortAndApproveNames) {
    ASSERT_TRUE(start());
    struct Case {
        Round round;
        const char* counter;
        const char* sys;
    };
    // A sorting round has no scenario and is headed by a fixed word. An unknown scenario gives an
    // empty name, so the counter ends after its separator and the file name is reduced to ".EXE",
    // without failing.
    const Case cases[] = {
        {round_of(RoundType::Legit, QStringLiteral("banque")), "MANCHE 03/10  //  ORSELLA", "SYS//ORSELLA.EXE"},
        {round_of(RoundType::Sort, QString()), "MANCHE 03/10  //  PROTECTIONS", "SYS//PROTECTIONS.EXE"},
        {round_of(RoundType::Approve, QStringLiteral("mail"), 0), "MANCHE 03/10  //  AGENT SYBRA", "SYS//AGENT_SYBRA.EXE"},
        {round_of(RoundType::Legit, QStringLiteral("nowhere")), "MANCHE 03/10  //  ", "SYS//.EXE"},
    };
    for (const Case& c : cases) {
        // The run's state is set directly through stage(), without _begin(), so no screen is
        // built. Nothing redraws the header by itself after that, which is why _update_header()
        // follows.
        main->session.stage().rounds = rounds(10, c.round);
        main->session.stage().index = 2;
        // The first flag is "in a round", the second "answered"; passing the current answered()
        // back changes the first alone.
        main->session.stage_round(true, main->session.answered());
        main->_update_header();
        EXPECT_EQ(text_of(main->header_round), QString::fromUtf8(c.counter));
        EXPECT_TRUE(text_of(main->header_hint).startsWith(QString::fromUtf8(c.sys) + QStringLiteral("  [ÉCHAP] PAUSE  ")))
            << text_of(main->header_hint).toStdString();
    }
    // Out of a round the counter empties and the hint returns to the game's own name without the
    // pause key, although rounds and index are still staged.
    main->session.stage_round(false, main->session.answered());
    main->_update_header();
    EXPECT_EQ(text_of(main->header_round), QString());
    EXPECT_EQ(text_of(main->header_hint), QStringLiteral("SYS//KORVANE.EXE  [M] SON:ON  [R] ANIM:ON"));
}

// Joins the two sources of the header: the staged run and the settings. The setters must also
// reach the audio and the rings, which the last two checks cover.
TEST_F(Header, FollowsTheSettingsAndTheProgress) {
    ASSERT_TRUE(start());
    main->session.stage().rounds = rounds(7);
    main->session.stage_round(true, main->session.answered());
    main->session.stage().index = 4;
    main->session.stage().score = 2.5;
    main->session.stage().streak = 3;
    main->set_muted(true);
    main->set_reduce_motion(true);
    main->_update_header();
    EXPECT_EQ(text_of(main->header_round), QStringLiteral("MANCHE 05/07  //  ORSELLA"));
    EXPECT_EQ(text_of(main->header_score), QStringLiteral("SCORE 250"));
    EXPECT_EQ(text_of(main->header_streak), QStringLiteral("SÉRIE x3"));
    EXPECT_TRUE(text_of(main->header_hint).endsWith(QStringLiteral("SON:OFF  [R] ANIM:RÉDUITES")));
    // Index 4 unanswered gives 4, although the counter reads 05. Answering adds one, so the bar
    // moves on the answer and not on the next round.
    EXPECT_EQ(main->progress->property("value").toInt(), 4);
    main->session.stage_round(main->session.in_round(), true);
    main->_update_header();
    EXPECT_EQ(main->progress->property("value").toInt(), 5);
    EXPECT_TRUE(main->audio->muted);
    EXPECT_FALSE(main->background->rings->spin);
}

using RunLoop = MainTest;

// With the tutorial unfinished, _begin() does not touch the run: it keeps the request in tuto_then
// and opens tutorial page 0. The staged score of 4 shows that nothing was reset meanwhile.
TEST_F(RunLoop, TutorialFirstThenTheSameRun) {
    // A fresh save, written anew: the round shown at the end writes the save (its type is met), which a
    // repetition of this test would otherwise read.
    prepare_save([](SaveData&) {});
    ASSERT_TRUE(start());  // the tutorial was never finished
    ASSERT_FALSE(main->save->tutorial_done);
    main->session.stage().score = 4;
    main->_begin({RunMode::Daily, rounds(7)});
    EXPECT_EQ(main->session.run().mode, RunMode::Quick);
    EXPECT_TRUE(main->session.run().rounds.empty());
    EXPECT_EQ(main->session.run().score, 4);
    ASSERT_TRUE(main->tuto_then);
    EXPECT_EQ(main->tuto_page, 0);

    // Set before the held request is released, because this flag is what made _begin() put the run
    // aside. The Daily run then starts as it was asked for, with seven rounds and a score of 0.
    main->save->tutorial_done = true;
    main->tuto_then();
    EXPECT_EQ(main->session.run().mode, RunMode::Daily);
    EXPECT_EQ(main->session.run().rounds.size(), 7u);
    EXPECT_EQ(main->session.run().score, 0);
    EXPECT_EQ(main->progress->property("maximum").toInt(), 7);
}

// Each staged field gets a value other than its starting one, so a field that _begin() forgets to
// reset is caught here. A new field of the run needs a line in both halves.
TEST_F(RunLoop, BeginResetsTheRunAndNextAdvances) {
    // Without a finished tutorial _begin() would hold the run back and the checks below would read
    // the staged values.
    prepare_save([](SaveData& s) { s.tutorial_done = true; });
    ASSERT_TRUE(start());
    main->session.stage().score = 3;
    main->session.stage().streak = 2;
    main->session.stage().best_streak = 5;
    main->session.stage().index = 6;
    main->session.stage().mistakes = {QStringLiteral("a")};
    main->session.stage().met = {QStringLiteral("b")};
    main->session.stage().signals = QStringLiteral("HM");
    main->session.stage().sure = {1, 2};
    main->_begin({RunMode::Review, rounds(3)});
    EXPECT_EQ(main->session.run().mode, RunMode::Review);
    EXPECT_EQ(main->session.run().index, 0);
    EXPECT_EQ(main->session.run().score, 0);
    EXPECT_EQ(main->session.run().streak, 0);
    EXPECT_EQ(main->session.run().best_streak, 0);
    EXPECT_TRUE(main->session.run().mistakes.isEmpty());
    EXPECT_TRUE(main->session.run().met.isEmpty());
    EXPECT_TRUE(main->session.run().signals.isEmpty());
    EXPECT_EQ(main->session.run().sure, (std::array<int, 2> {0, 0}));
    EXPECT_EQ(main->progress->property("maximum").toInt(), 3);
    // Three steps from index 0 lead to 3, one past the last round of three. That is the finished
    // state, and the index is not held back at 2.
    main->_on_next();
    main->_on_next();
    main->_on_next();
    EXPECT_EQ(main->session.run().index, 3);
}

struct Screens : MainTest {
    // A bare column does not scroll, so _set_screen() has to wrap it in a page; outer() finds that
    // page again.
    QQuickItem* make_screen() { return kit::column(); }
    // The page that holds a screen that does not scroll by itself, and that slides in for it.
    static QQuickItem* outer(QQuickItem* screen) { return screen_page(screen); }
};

// Follows a screen through its whole life: placed without an entrance, replaced, detached at once,
// and deleted after a frame of its successor.
TEST_F(Screens, ReducedMotionShowsAtOnceAndTheOldScreenGoesOnceTheNewOneIsShown) {
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start());
    // QPointer turns null when its object is deleted, which lets the test ask whether the old
    // screen still exists without touching freed memory.
    QPointer<QQuickItem> first = make_screen();
    bool pressed = false;
    // The second argument becomes the screen's primary action. The next _set_screen() is called
    // without one and must clear it, or the old screen's action would stay reachable.
    main->_set_screen(first, [&] { pressed = true; });
    QPointer<QQuickItem> first_page = outer(first);
    ASSERT_NE(first_page.data(), first.data()) << "a column is held in a page that scrolls";
    EXPECT_TRUE(kit::is_scroll(first_page));
    EXPECT_EQ(first_page->parentItem(), main->content.data());
    EXPECT_DOUBLE_EQ(first_page->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(first_page->x(), 0.0);
    EXPECT_EQ(first_page->size(), main->content->size());
    settle();
    // Read after settle(), since the page lays out its content later than the call; the column is
    // 8 pixels shorter than the content area.
    EXPECT_EQ(first->size(), QSizeF(main->content->width(), main->content->height() - 8));
    main->primary_action();
    EXPECT_TRUE(pressed);

    QPointer<QQuickItem> second = make_screen();
    main->_set_screen(second);
    EXPECT_FALSE(main->primary_action);
    ASSERT_TRUE(first);  // out of the scene now, but its teardown waits for the new screen's first frame
    EXPECT_EQ(first_page->parentItem(), nullptr);
    // Running the pending events alone must not delete the old screen: the frame is what it waits
    // for.
    settle();
    ASSERT_TRUE(first);
    QEventLoop shown;
    // The wait ends at the window's next swap. The timer bounds it to two seconds, so a window
    // that draws nothing leads to failed checks and not to a hang, and requestUpdate() asks for a
    // frame that an idle window would not draw.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &shown, &QEventLoop::quit);
    QTimer::singleShot(2000, &shown, &QEventLoop::quit);
    window.requestUpdate();
    shown.exec();
    // The deletion is itself deferred to the event loop, so it needs another turn after the swap.
    settle();
    EXPECT_FALSE(first);
    EXPECT_FALSE(first_page);
    EXPECT_EQ(main->screen.data(), second.data());

    // A screen that scrolls by itself is placed as it is.
    QQuickItem* scrolling = kit::scroll(kit::column());
    main->_set_screen(scrolling);
    EXPECT_EQ(scrolling->parentItem(), main->content.data());
    EXPECT_EQ(outer(scrolling), scrolling);
}

TEST_F(Screens, EntranceSlidesInFromNinetyPixelsAndFades) {
    ASSERT_TRUE(start());
    QQuickItem* screen = make_screen();
    main->_set_screen(screen);
    QQuickItem* s = outer(screen);
    // Read straight after the call, before the event loop has moved the animation: the screen
    // starts invisible and 90 pixels to the right.
    EXPECT_DOUBLE_EQ(s->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(s->x(), 90.0);
    // The end is polled for and not read after a fixed delay, so a slow machine does not fail the
    // test.
    ASSERT_TRUE(test::eventually([&] { return test::same_real(s->x(), 0.0); })) << s->x();
    ASSERT_TRUE(test::eventually([&] { return test::same_real(s->opacity(), 1.0); })) << s->opacity();
    EXPECT_EQ(s->size(), main->content->size());
}

struct Effects : MainTest {
    // Counts direct children of Main alone, so a group counts once and its inner animations are
    // left out.
    int running_animations() const {
        int n = 0;
        for (QAbstractAnimation* a : main->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
            n += a->state() == QAbstractAnimation::Running ? 1 : 0;
        return n;
    }
    int bursts() const { return static_cast<int>(main->findChildren<Burst*>(Qt::FindDirectChildrenOnly).size()); }
};

TEST_F(Effects, NothingHappensWithReducedMotion) {
    prepare_save([](SaveData& s) { s.reduce_motion = true; });
    ASSERT_TRUE(start());
    // Taken as a baseline because start-up may leave animations of its own running; the effects
    // must add none to it.
    const int before = running_animations();
    main->_flash(kit::C_GREEN);
    main->_shake(main->shell);
    main->_pop(main->header_score);
    main->_burst({200, 300}, kit::C_YELLOW);
    EXPECT_DOUBLE_EQ(main->flash->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(main->shell->x(), 0.0);
    EXPECT_DOUBLE_EQ(main->header_score->scale(), 1.0);
    EXPECT_EQ(bursts(), 0);
    EXPECT_EQ(running_animations(), before);
}

TEST_F(Effects, FlashShakePopAndBurstWithMotion) {
    ASSERT_TRUE(start());
    main->_flash(kit::C_PINK);
    // The flash jumps to 0.45 within the call and fades from there; the fade's end is checked at
    // the bottom of the test.
    EXPECT_DOUBLE_EQ(main->flash->opacity(), 0.45);
    EXPECT_EQ(main->flash->property("color").value<QColor>(), kit::qcolor(kit::C_PINK));

    main->_shake(main->shell);
    // The shake is read from its animation objects instead of being sampled while it runs. Other
    // groups may hang on Main too, hence the filter on the shell as target and "x" as property.
    auto groups = main->findChildren<QSequentialAnimationGroup*>(Qt::FindDirectChildrenOnly);
    std::vector<double> steps;
    int total = 0;
    for (QSequentialAnimationGroup* g : groups) {
        for (int i = 0; i < g->animationCount(); ++i) {
            auto* p = qobject_cast<QPropertyAnimation*>(g->animationAt(i));
            if (p && p->targetObject() == main->shell && p->propertyName() == "x") {
                steps.push_back(p->endValue().toDouble());
                total += p->duration();
            }
        }
    }
    // The offsets alternate and shrink, and the last must be 0 or the shell would stay displaced.
    // The whole shake lasts 250 ms.
    EXPECT_EQ(steps, (std::vector<double> {14, -12, 8, -5, 0}));
    EXPECT_EQ(total, 250);

    main->_pop(main->header_score);
    EXPECT_EQ(main->header_score->transformOrigin(), QQuickItem::Center);

    main->_burst({640, 500}, kit::C_GREEN);
    ASSERT_EQ(bursts(), 1);
    Burst* b = main->findChild<Burst*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(b->particles().size(), 48u);
    EXPECT_EQ(main->childItems().last(), b);  // above the shell and the flash
    for (std::size_t i = 0; i < b->particles().size(); ++i) {
        const QPointF v = b->particles()[i].velocity;
        // The speed is worked out again from the two components, so the bounds allow 1e-9 for
        // rounding.
        const double speed = std::hypot(v.x(), v.y());
        EXPECT_GE(speed, 220.0 - 1e-9);
        EXPECT_LE(speed, 420.0 + 1e-9);
        EXPECT_LT(v.y(), 0.0);  // within 80° of straight up
        // y grows downwards, so atan2(x, -y) measures the angle from straight up, negative to the
        // left. At the limit of 80° the slowest particle still rises at 220 · cos 80°, about 38
        // pixels a second, which is why the check on v.y() holds strictly.
        EXPECT_LE(std::abs(std::atan2(v.x(), -v.y())), 80.0 * M_PI / 180 + 1e-9);
        EXPECT_GE(b->particles()[i].size, 4.0);
        EXPECT_LE(b->particles()[i].size, 9.0);
    }
    // Gravity: a particle's height after t is v·t + 350·t² below the origin.
    const QPointF p = b->position(0, 0.5);
    // At half a second gravity adds 0.5 · 700 · 0.25 = 87.5 pixels downwards: a particle launched
    // at -400 would be at 500 - 200 + 87.5 = 387.5.
    EXPECT_NEAR(p.y(), 500 + b->particles()[0].velocity.y() * 0.5 + 0.5 * 700 * 0.25, 1e-9);

    EXPECT_TRUE(test::eventually([&] { return test::same_real(main->flash->opacity(), 0.0); })) << main->flash->opacity();
    EXPECT_TRUE(test::eventually([&] { return test::same_real(main->shell->x(), 0.0); })) << main->shell->x();
    EXPECT_TRUE(test::eventually([&] { return test::same_real(main->header_score->scale(), 1.0); }))
        << main->header_score->scale();
    // `b` must not be used from here on, as the burst is deleted when it ends.
    EXPECT_TRUE(test::eventually([&] { return bursts() == 0; }, 5000));  // removed 1.5 s after it started
}

namespace korvane {
namespace {

// The game's own start-up: the intro first, then what it does not need, once that frame is shown. The
// bank read ahead is taken as the synchronous one is, refusal included.
struct StagedStartUp : MainTest {
    // Stores the new Main in the fixture before starting it, so a refused start can still be
    // inspected, and sizes it first because the backdrop is placed from that size. The bank's path
    // goes along with the reading already begun.
    bool start_staged(const QString& bank) {
        main = new Main(window.contentItem());
        main->setSize(window.size());
        return main->start_up({save_arg()}, bank, Main::read_bank_ahead(bank), Main::StartUp::FirstScreenFirst);
    }
};

// The first checks run before the event loop does, so they see the staged state: a screen and an
// unfinished backdrop, with no audio yet. The rest needs frames and is waited for.
TEST_F(StagedStartUp, TheIntroComesFirstAndTheRestFollowsItsFrame) {
    ASSERT_TRUE(start_staged(fixture("small_bank.json")));
    ASSERT_TRUE(main->background);
    EXPECT_FALSE(main->background->complete());
    EXPECT_FALSE(main->audio);
    EXPECT_TRUE(main->screen);
    // The backdrop stays first in drawing order whatever it holds.
    EXPECT_EQ(main->childItems().value(0), main->background.data());

    ASSERT_TRUE(test::eventually([&] { return main->background->complete() && main->audio; }, 5000));
    EXPECT_EQ(main->background->glyphs.size(), std::size_t(Background::GLYPH_COUNT));
    // Finishing the backdrop in stages must not paint the ground a second time.
    EXPECT_EQ(main->background->ground_paints, 1);
    EXPECT_EQ(main->background->rings->position(), QPointF(window.width() - 230, 70));
    // The audio is created after the settings were applied, so it has to pick up the muted state
    // by itself.
    EXPECT_EQ(main->audio->muted, main->muted());
    // The header spoke before the device was opened: it now says what the device gave.
    const bool heard = main->audio->has_output();
    // Compared with what the device reports, so the test holds on a machine with sound and on one
    // without.
    EXPECT_EQ(test::words(main->header_hint->property("text")).contains(QStringLiteral("AUCUNE SORTIE")), !heard);
}

// The bank is waited for inside start_up(), even with the staged start: the refusal is its return
// value, and no backdrop, screen or save file is made before the bank is accepted.
TEST_F(StagedStartUp, ARefusedBankReadAheadStopsEverything) {
    EXPECT_FALSE(start_staged(QStringLiteral(KORVANE_FIXTURES "/no_such_bank.json")));
    EXPECT_FALSE(main->bank.error_message().isEmpty());
    EXPECT_EQ(main->save, nullptr);
    EXPECT_FALSE(main->background);
    EXPECT_TRUE(main->childItems().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(save_file()));
}

}  // namespace
}  // namespace korvane
