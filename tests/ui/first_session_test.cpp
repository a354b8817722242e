// A newcomer's first session, from a fresh save on the shipped bank: the intro that says what to do, the
// tutorial's first page alone, the guided run with each round type introduced once, and the quick run
// after it; the first loupe round opened on what the model reads. Pictures at the smallest and a large
// window go to the gallery.
#include "gallery_support.h"
#include "menus_support.h"

#include "bank/audit.h"
#include "game/first_session.h"

#include <QSet>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int DAY = 20000;

QString shipped() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

struct FirstSession : MainTest {
    void open(const QSize& size, const std::function<void(SaveData&)>& edit = {}) {
        window.resize(size);
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            if (edit) edit(s);
        });
        ASSERT_TRUE(start(shipped(), {QStringLiteral("--today=%1").arg(DAY)}));
        main->setSize(window.size());
        polish();
    }
    void polish() {
        settle();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    }
    void shoot(const QString& name) {
        QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
        polish();
        const QImage img = window.grabWindow();
        EXPECT_FALSE(img.isNull());
        img.save(gallery_dir() + QStringLiteral("/first_%1_%2x%3.png").arg(name).arg(window.width()).arg(window.height()));
    }
    void enter() {
        ASSERT_TRUE(main->primary_action);
        const Main::Action a = main->primary_action;
        a();
        polish();
    }
    QString intro_line() {
        QQuickItem* line = named(main->screen, QStringLiteral("type_intro"));
        return line ? words(line->property("text")) : QString();
    }
};

TEST_F(FirstSession, AFreshSavePlaysTheGuidedRunThenTheQuickRun) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        open(size);
        ASSERT_EQ(main->current_screen, Screen::Intro);
        EXPECT_TRUE(named(main->screen, QStringLiteral("lead")));
        EXPECT_TRUE(named(main->screen, QStringLiteral("first")));
        EXPECT_FALSE(named(main->screen, QStringLiteral("quick")));
        EXPECT_TRUE(texts_under(main->screen).join(u'|').contains(QStringLiteral("ENTRÉE : PARTIE GUIDÉE")));
        shoot(QStringLiteral("intro"));

        // Enter: the tutorial's first page alone, which says what the exchanges and the models are.
        enter();
        ASSERT_EQ(main->current_screen, Screen::Tutorial);
        EXPECT_TRUE(shows(main->screen, QStringLiteral("COMMENT JOUER  //  1/1")));
        EXPECT_TRUE(texts_under(main->screen).join(u' ').contains(QStringLiteral("reconstitutions écrites pour le jeu")));
        EXPECT_FALSE(named(main->screen, QStringLiteral("skip")));
        shoot(QStringLiteral("tutorial"));

        enter();
        ASSERT_EQ(main->current_screen, Screen::Round);
        ASSERT_EQ(main->session.run().mode, RunMode::First);
        ASSERT_EQ(main->session.run().rounds.size(), FIRST_SESSION_TYPES.size());
        QSet<RoundType> met;
        for (std::size_t i = 0; i < main->session.run().rounds.size(); ++i) {
            ASSERT_EQ(main->current_screen, Screen::Round) << i;
            const RoundType type = main->session.question().type();
            EXPECT_EQ(main->bank.act_of(main->session.question().round.ids.front()), 1) << i;
            // Each type says what it asks the first time, and only then.
            EXPECT_EQ(intro_line(), met.contains(type) ? QString() : words(round_type_intro(type))) << i;
            met.insert(type);
            if (i == 0 || type == RoundType::Verdict) shoot(QStringLiteral("round_%1").arg(i + 1));
            main->_on_choice(0);
            polish();
            main->_on_next();
            polish();
        }
        ASSERT_EQ(main->current_screen, Screen::End);
        EXPECT_TRUE(named(main->screen, QStringLiteral("next_step")));
        shoot(QStringLiteral("end"));
        EXPECT_TRUE(main->save->guided_done);

        // Home: the quick run in its usual place, and Enter starts it.
        main->_show_intro();
        polish();
        EXPECT_TRUE(named(main->screen, QStringLiteral("quick")));
        EXPECT_FALSE(named(main->screen, QStringLiteral("lead")));
        enter();
        EXPECT_EQ(main->session.run().mode, RunMode::Quick);
        EXPECT_EQ(main->session.run().rounds.size(), static_cast<std::size_t>(Main::RUN_LENGTH));

        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(FirstSession, TheFirstLoupeRoundOpensOnWhatTheModelReads) {
    open(QSize(960, 600), [](SaveData& s) {
        s.tutorial_done = true;
        s.guided_done = true;
        for (RoundType t : ALL_ROUND_TYPES)
            if (t != RoundType::Loupe) s.types_met = with_type_met(s.types_met, t);
    });
    std::vector<Round> loupes;
    for (const Round& r : audit_rounds(main->bank))
        if (r.type == RoundType::Loupe && loupes.size() < 2) loupes.push_back(r);
    ASSERT_EQ(loupes.size(), 2u);
    main->_begin({RunMode::Quick, loupes});
    polish();
    EXPECT_TRUE(main->loupe_on);
    EXPECT_EQ(intro_line(), words(round_type_intro(RoundType::Loupe)));
    shoot(QStringLiteral("loupe"));
    SaveData stored;
    stored.path = save_file();
    ASSERT_TRUE(stored.load_file());
    EXPECT_TRUE(type_met(stored.types_met, RoundType::Loupe));

    main->_on_choice(0);
    polish();
    main->_on_next();
    polish();
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_FALSE(main->loupe_on);
    EXPECT_EQ(intro_line(), QString());
}

}  // namespace
