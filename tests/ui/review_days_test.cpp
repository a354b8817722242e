// A backlog of reviews as a window shows it: the intro that leads with the review and says what waits for
// the next days, a review of the daily size, its end saying when the items come back, and the daily size
// chosen in the settings. Pictures at the smallest and a large window go to the gallery.
#include "gallery_support.h"
#include "menus_support.h"

#include "game/review_days.h"

#include <functional>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int DAY = 20000;

QString shipped() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

struct ReviewBacklog : MainTest {
    // Twenty-six items missed over the last two days, unless `fill` writes another history.
    void open(const QSize& size, const std::function<void(OrderedMap<HistoryEntry>&, const Bank&)>& fill = {}) {
        window.resize(size);
        prepare_save([](SaveData& s) {
            s.reduce_motion = true;
            s.tutorial_done = true;
            past_first_session(s);
        });
        ASSERT_TRUE(start(shipped(), {QStringLiteral("--today=%1").arg(DAY)}));
        main->setSize(window.size());
        if (fill) {
            fill(main->save->history, main->bank);
        } else {
            int k = 0;
            for (const Item& it : main->bank.items.values()) {
                if (k == 26) break;
                main->save->history.insert(it.key, HistoryEntry {0, DAY - (k < 13 ? 1 : 0), 1, 0});
                ++k;
            }
        }
        main->_show_intro();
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
        img.save(gallery_dir() + QStringLiteral("/review_%1_%2x%3.png").arg(name).arg(window.width()).arg(window.height()));
    }
};

TEST_F(ReviewBacklog, ADaysReviewThenWhatComesBackWhen) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        open(size);
        EXPECT_TRUE(shows(main->screen, QStringLiteral("RÉVISION (26)  ▶")));
        EXPECT_TRUE(shows(main->screen, QStringLiteral("ENTRÉE : RÉVISION  //  26 ENTRÉES À REVOIR : 10 AUJOURD’HUI, LES "
                                                       "AUTRES LES JOURS SUIVANTS")));
        shoot(QStringLiteral("intro"));

        ASSERT_TRUE(main->primary_action);
        const Main::Action enter_review = main->primary_action;
        enter_review();
        polish();
        ASSERT_EQ(main->session.run().mode, RunMode::Review);
        EXPECT_EQ(main->session.run().rounds.size(), static_cast<std::size_t>(SaveData::REVIEW_DAILY));
        play_to_end(main, [](int) { return true; });
        polish();
        const QStringList said = texts_under(main->screen);
        EXPECT_TRUE(said.contains(QStringLiteral("Retour des entrées revues : 10 dans 3 jours.")));
        EXPECT_TRUE(
            said.contains(QStringLiteral("16 entrées restent à revoir : à 10 manches par révision, il faut au moins 2 "
                                         "révisions, les plus anciennes d’abord.")));
        EXPECT_TRUE(said.join(u'|').contains(QStringLiteral("revient dans 3 jours")));
        shoot(QStringLiteral("end"));

        // The daily size, chosen in the settings and kept in the save.
        main->_show_settings();
        polish();
        EXPECT_TRUE(shows(main->screen, QStringLiteral("RÉVISION : 10 PAR JOUR")));
        shoot(QStringLiteral("settings"));
        QQuickItem* daily = named(main->screen, QStringLiteral("review_daily"));
        ASSERT_TRUE(daily);
        click(window, daily);
        polish();
        EXPECT_EQ(main->save->review_daily, 15);
        EXPECT_TRUE(shows(main->screen, QStringLiteral("RÉVISION : 15 PAR JOUR")));
        SaveData stored;
        stored.path = save_file();
        ASSERT_TRUE(stored.load_file());
        EXPECT_EQ(stored.review_daily, 15);

        delete main;
        main = nullptr;
        settle();
    }
}

// Seven misses booked for tomorrow and one item due after its three weeks: the review lets the known item
// go and says so, then a quick run's misses find tomorrow's review loaded, and the end of the run says
// that they stay out of it.
TEST_F(ReviewBacklog, KnownItemsLeaveAndALoadedReviewTakesNoNewMiss) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        QString known;
        open(size, [&known](OrderedMap<HistoryEntry>& history, const Bank& bank) {
            for (const Item& it : bank.items.values()) {
                if (history.size() < 7) history.insert(it.key, HistoryEntry {0, DAY + 1, 1, 0});
                else if (known.isEmpty() && !it.hidden) known = it.key;
            }
            history.insert(known, HistoryEntry {3, DAY, 3, 3});
        });
        ASSERT_FALSE(known.isEmpty());
        EXPECT_TRUE(shows(main->screen, QStringLiteral("RÉVISION (1)  ▶")));
        main->primary_action();
        polish();
        ASSERT_EQ(main->session.run().mode, korvane::RunMode::Review);
        play_to_end(main, [](int) { return true; });
        polish();
        EXPECT_FALSE(main->save->history.find(known)->in_review);
        QStringList said = texts_under(main->screen);
        EXPECT_TRUE(said.contains(QStringLiteral("Entrées revues : 1 acquise, qui ne revient plus.")))
            << said.join(u'|').toStdString();
        EXPECT_TRUE(said.join(u'|').contains(QStringLiteral("acquise, ne revient plus en révision")));
        shoot(QStringLiteral("known_end"));

        main->_start_run();
        polish();
        ASSERT_EQ(main->session.run().mode, korvane::RunMode::Quick);
        play_to_end(main, [](int) { return false; });
        polish();
        int left_out = 0;
        for (const QString& id : main->session.run().mistakes)
            if (const HistoryEntry* e = main->save->history.find(id)) left_out += !e->in_review;
        ASSERT_GT(left_out, 0);
        QQuickItem* line = named(main->screen, QStringLiteral("left_out"));
        ASSERT_TRUE(line);
        said = texts_under(main->screen);
        EXPECT_TRUE(said.contains(left_out_line(main->session.run().mistakes, main->save->history)));
        EXPECT_TRUE(left_out_line(main->session.run().mistakes, main->save->history)
                        .startsWith(QStringLiteral("La révision de demain est déjà chargée : %1 ").arg(left_out)));
        shoot(QStringLiteral("left_out_end"));

        delete main;
        main = nullptr;
        settle();
    }
}

}  // namespace
