// The progress screen: reached from the intro (its button and the P key) and from the end of a run,
// played with the keyboard (the period, a family's page and back), its words for what the charts draw,
// the daily streak and next step on the intro, and the gallery's pictures at the smallest and a full-HD
// window at each text size.
#include "input_support.h"
#include "menus_support.h"
#include "gallery_support.h"

#include "game/progress.h"

#include <QImage>

using namespace korvane;
using namespace korvane::test;

namespace {

QString shipped_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

// Six weeks of a player who flagged too much at first and less later, with every level of confidence.
void fill_journal(SaveData& s, int today) {
    for (int back = 41; back >= 0; --back) {
        if (back % 3 == 1) continue;
        JournalDay d;
        const bool early = back > 20;
        d.signals = {4, early ? 0 : 1, early ? 3 : 1, early ? 1 : 4};
        d.confidence = {Tally {1, 2}, Tally {2, 3}, Tally {3, 3}};
        d.families.insert(QStringLiteral("9"), Tally {1, 2});
        s.journal[today - back] = d;
    }
}

}  // namespace

struct ProgressScreen : InputTest {};

TEST_F(ProgressScreen, OpensFromTheIntroByButtonAndByKeyAndGoesBack) {
    begin();
    click(window, on_screen("progress"));
    ASSERT_EQ(main->current_screen, Screen::Progress);
    key(Qt::Key_Escape);
    ASSERT_EQ(main->current_screen, Screen::Intro);
    key(Qt::Key_P);
    ASSERT_EQ(main->current_screen, Screen::Progress);
    EXPECT_EQ(screen_key(main->current_screen), QStringLiteral("progress"));
    enter(main);  // its primary action leads home
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(ProgressScreen, PlayedWithTheKeyboardAlone) {
    begin([](SaveData& s) { fill_journal(s, DAY); });
    key(Qt::Key_P);
    ASSERT_EQ(main->current_screen, Screen::Progress);
    // The other period, with Tab and Enter: the screen is built anew over the last thirty days.
    tab_to(on_screen("span_recent"));
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Progress);
    EXPECT_EQ(main->progress_span, ProgressSpan::LastThirtyDays);
    EXPECT_TRUE(on_screen("span_recent")->property("checked").toBool());
    // The first family to work on opens its page, and Escape comes back to the progress.
    QQuickItem* work = on_screen("work_0");
    ASSERT_NE(work, nullptr);
    tab_to(work);
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Family);
    key(Qt::Key_Escape);
    ASSERT_EQ(main->current_screen, Screen::Progress);
    EXPECT_EQ(main->progress_span, ProgressSpan::LastThirtyDays) << "the period chosen stays";
    key(Qt::Key_Escape);
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(ProgressScreen, EachChartIsFollowedByItsWords) {
    begin([](SaveData& s) { fill_journal(s, DAY); });
    key(Qt::Key_P);
    ASSERT_EQ(main->current_screen, Screen::Progress);
    ASSERT_NE(on_screen("discernment_chart"), nullptr);
    ASSERT_NE(on_screen("balance_chart"), nullptr);
    // The early weeks leaned to « attaque » (false alarms 3 of 4), the later ones are level: closer.
    const QStringList lean = texts_under(on_screen("lean"));
    ASSERT_FALSE(lean.isEmpty());
    EXPECT_TRUE(lean.front().startsWith(QStringLiteral("Tu penches vers « attaque »"))) << lean.front().toStdString();
    EXPECT_TRUE(shows(on_screen("trend"),
                      QStringLiteral("Tendance : ta dernière semaine est plus proche de l’équilibre que les précédentes.")));
    EXPECT_TRUE(shows(on_screen("calibrated"),
                      QStringLiteral("Ta confiance suit tes résultats : plus tu te dis sûr, plus tu as raison.")));
    // The charts themselves say nothing to a screen reader: their words do.
    EXPECT_TRUE(on_screen("discernment_chart")->property("kitDecorative").toBool());
}

TEST_F(ProgressScreen, TheEndOfARunLeadsThere) {
    begin();
    begin_card_rounds(1);
    answer(main, true);
    enter(main);
    ASSERT_EQ(main->current_screen, Screen::End);
    click(window, on_screen("progress"));
    EXPECT_EQ(main->current_screen, Screen::Progress);
    // The answer just given is in today's entry of the journal, and so on the screen.
    ASSERT_EQ(main->save->journal.count(DAY), 1u);
    EXPECT_EQ(main->save->journal.at(DAY).confidence[1].seen, 1);
}

TEST_F(ProgressScreen, TheIntroShowsTheStreakAndTheDaysNextStep) {
    struct Case {
        const char* what;
        std::function<void(SaveData&)> save;
        const char* streak;
        const char* next;
    };
    const auto played = [](std::vector<int> backs) {
        return [backs](SaveData& s) {
            for (int b : backs) s.journal[DAY - b] = JournalDay {};
        };
    };
    const Case cases[] = {
        {"a new player", [](SaveData&) {}, "SÉRIE : AUCUN JOUR EN COURS", "AUJOURD’HUI : LA PARTIE DU JOUR [J]"},
        {"three days, yesterday missed", played(std::vector<int> {4, 3, 2}),
         "SÉRIE : 3 JOURS DE SUITE, HIER MANQUÉ : JOUE AUJOURD’HUI POUR LA GARDER", "AUJOURD’HUI : LA PARTIE DU JOUR [J]"},
        {"something to review",
         [](SaveData& s) {
             s.journal[DAY - 1] = JournalDay {};
             s.history.insert(QStringLiteral("a1_ignore"), {0, DAY, 1, 0});
         },
         "SÉRIE : 1 JOUR DE SUITE, 1 JOUR DE GRÂCE EN RÉSERVE", "AUJOURD’HUI : LA RÉVISION, 1 ENTRÉE À REVOIR"},
        {"the run of the day done",
         [](SaveData& s) {
             s.journal[DAY] = JournalDay {};
             s.daily = {DAY, 6.0};
         },
         "SÉRIE : 1 JOUR DE SUITE, 1 JOUR DE GRÂCE EN RÉSERVE", "AUJOURD’HUI : PARTIE DU JOUR FAITE, À DEMAIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.save);
        EXPECT_EQ(texts_under(on_screen("streak")), QStringList {QString::fromUtf8(c.streak)});
        EXPECT_EQ(texts_under(on_screen("next_step")), QStringList {QString::fromUtf8(c.next)});
        delete main;
        main = nullptr;
        settle();
    }
}

TEST_F(ProgressScreen, TheIntroMakesRoomForTheHabitWhenTheWindowShrinks) {
    begin([](SaveData& s) { s.text_size = 2; });
    window.resize(960, 600);
    main->setSize(window.size());
    layout();
    for (const char* name : {"streak", "hint", "progress"}) {
        QQuickItem* item = on_screen(name);
        ASSERT_NE(item, nullptr) << name;
        // Within reach: the intro's page scrolls to what a large text pushes below the window.
        scroll_into_view(item);
        EXPECT_GE(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).top(), 0.0) << name;
        EXPECT_LE(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).bottom(), 601.0) << name;
    }
    window.resize(1280, 800);
}

struct ProgressGallery : MainTest {};

TEST_F(ProgressGallery, AtTheSmallestAndAFullHdWindowAtEachTextSize) {
    const QSize sizes[] = {{960, 600}, {1920, 1080}};
    for (const QSize size : sizes) {
        window.resize(size);
        for (int text = 0; text < 3; ++text) {
            SCOPED_TRACE(QStringLiteral("%1x%2 text %3").arg(size.width()).arg(size.height()).arg(text).toStdString());
            prepare_save([&](SaveData& s) {
                s.reduce_motion = true;
                s.tutorial_done = true;
                s.text_size = text;
                s.today_override = -1;
            });
            ASSERT_TRUE(start(shipped_bank(), {QStringLiteral("--today=%1").arg(InputTest::DAY)}));
            fill_journal(*main->save, InputTest::DAY);
            for (int k = 0; k < 12; ++k) main->save->record(main->bank.items.key_at(static_cast<std::size_t>(k)), k % 3 != 0);
            const QString tag = QStringLiteral("_%1x%2_%3").arg(size.width()).arg(size.height()).arg(text);
            for (const ProgressSpan span : {ProgressSpan::All, ProgressSpan::LastThirtyDays}) {
                main->progress_span = span;
                main->_show_progress();
                settle();
                ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
                ASSERT_EQ(main->current_screen, Screen::Progress);
                // Every control of the screen within the window's width.
                for (const char* name : {"span_all", "span_recent", "back"}) {
                    QQuickItem* item = named(main->screen, QString::fromLatin1(name));
                    ASSERT_NE(item, nullptr) << name;
                    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                    EXPECT_LE(r.right(), size.width() + 1) << name;
                    EXPECT_LE(r.bottom(), size.height() + 1) << name;
                }
                const QImage img = window.grabWindow();
                EXPECT_FALSE(img.isNull());
                img.save(
                    gallery_dir() +
                    QStringLiteral("/progress%1%2.png").arg(span == ProgressSpan::All ? QString() : QStringLiteral("_30"), tag));
                if (QQuickItem* area = named(main->screen, QStringLiteral("progress_scroll"))) {
                    area->setProperty("contentY", std::max(0.0, area->property("contentHeight").toReal() - area->height()));
                    settle();
                    window.grabWindow().save(gallery_dir() +
                                             QStringLiteral("/progress_end%1%2.png")
                                                 .arg(span == ProgressSpan::All ? QString() : QStringLiteral("_30"), tag));
                }
            }
            main->_show_family(main->bank.families.key_at(0));
            settle();
            ASSERT_EQ(main->current_screen, Screen::Family);
            window.grabWindow().save(gallery_dir() + QStringLiteral("/progress_family%1.png").arg(tag));
            main->_show_intro();
            settle();
            window.grabWindow().save(gallery_dir() + QStringLiteral("/progress_intro%1.png").arg(tag));
            delete main;
            main = nullptr;
            settle();
        }
    }
    window.resize(1280, 800);
}
