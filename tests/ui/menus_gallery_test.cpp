// Pictures of the menus, the library, the end of a run, the tutorial, the settings and the pause, at
// the three text sizes, on the shipped bank: PNG files under gallery/ in the build tree, for people to
// look at. The checks only make sure that every screen was drawn and nothing spills past the window.
#include "menus_support.h"
#include "gallery_support.h"

#include "bank/run_builder.h"
#include "kit/text_scale.h"

#include <QDir>
#include <QImage>

using namespace korvane;
using namespace korvane::test;

namespace {

QString shipped_bank() { return QStringLiteral(KORVANE_FIXTURES "/../../data/bank.json"); }

// Whether any visible text item under `item` reaches past the right edge of the window.
QString spill(const QQuickItem* item, qreal right) {
    if (!item || !item->isVisible()) return QString();
    if (item->property("text").isValid() && !test::words(item->property("text")).isEmpty() && item->clip() == false) {
        const QPointF end = item->mapToScene(QPointF(item->width(), 0));
        if (end.x() > right + 1) return test::words(item->property("text"));
    }
    for (const QQuickItem* child : item->childItems())
        if (child->clip()) continue;
        else if (QString s = spill(child, right); !s.isEmpty()) return s;
    return QString();
}

// The first scroll area under `item`.
QQuickItem* scroll_area(QQuickItem* item) {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child->property("contentY").isValid()) return child;
        if (QQuickItem* found = scroll_area(child)) return found;
    }
    return nullptr;
}

}  // namespace

struct MenusGallery : MainTest {
    void shoot(const QString& name) {
        QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));  // no hovered button
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        settle();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        const QImage img = window.grabWindow();
        img.save((gallery_dir() + QStringLiteral("/%1.png")).arg(name));
        EXPECT_FALSE(img.isNull());
        EXPECT_EQ(spill(main->screen, window.width()), QString()) << name.toStdString();
        EXPECT_EQ(spill(main->pause_layer, window.width()), QString()) << name.toStdString();
    }
};

TEST_F(MenusGallery, EveryScreenAtEveryTextSize) {
    for (int size = 0; size <= SaveData::TEXT_SIZE_MAX; ++size) {
        // The largest in the smallest window, where the end screen's and the pause's texts are tightest.
        window.resize(size == SaveData::TEXT_SIZE_MAX ? QSize(960, 600) : QSize(1280, 800));
        SCOPED_TRACE(size);
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            s.tutorial_done = true;
            past_first_session(s);
            s.text_size = size;
            s.best_score = 7.5;
            s.act_best.insert(QStringLiteral("1"), 6.0);
            s.signals = QStringLiteral("HHCMCFHHCC");
            s.sure_total = 12;
            s.sure_ok = 10;
            s.badges.insert(QStringLiteral("calibre"), 19000);
        });
        ASSERT_TRUE(start(shipped_bank()));
        const QString tag = QStringLiteral("_%1").arg(size);
        main->save->record(main->bank.items.key_at(0), false);
        main->save->record(main->bank.items.key_at(1), true);
        main->save->record(main->bank.items.key_at(1), true);
        main->save->record(main->bank.items.key_at(1), false);
        main->_show_intro();
        shoot(QStringLiteral("intro") + tag);
        main->_show_campaign();
        shoot(QStringLiteral("campaign") + tag);
        main->_show_codex();
        shoot(QStringLiteral("codex") + tag);
        if (QQuickItem* list = scroll_area(main->screen)) {
            ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
            list->setProperty("contentY", std::max(0.0, list->property("contentHeight").toReal() - list->height()));
            shoot(QStringLiteral("codex_further") + tag);
        }
        // A family's page: one item played, the others with their outcomes hidden.
        main->_show_family(main->bank.family_key(main->bank.items.key_at(1)), [this] { main->_show_codex_again(); });
        shoot(QStringLiteral("codex_family") + tag);
        main->_show_codex();
        if (QQuickItem* seen = named(main->screen, QStringLiteral("filter_seen"))) {
            QMetaObject::invokeMethod(seen, "activated");
            settle();
            shoot(QStringLiteral("codex_seen") + tag);
        }
        for (int page = 0; page < 3; ++page) {
            main->_show_tutorial(page, page == 2 ? Main::Action([] {}) : Main::Action());
            shoot(QStringLiteral("tutorial%1").arg(page + 1) + tag);
        }
        main->_show_settings();
        shoot(QStringLiteral("settings") + tag);

        // An end screen with something in every section.
        main->session.stage().mode = RunMode::Act;
        main->session.stage().act = 2;
        main->session.stage().rounds = RunBuilder(main->bank, main->rng).build_run(Main::RUN_LENGTH, 2);
        main->session.stage().score = 6.5;
        main->session.stage().best_streak = 4;
        main->session.stage().signals = QStringLiteral("HMCCF");
        main->session.stage().sure = {2, 3};
        main->session.stage().met.clear();
        main->session.stage().mistakes.clear();
        for (const Round& r : main->session.run().rounds)
            for (const QString& id : r.ids)
                if (!main->session.run().met.contains(id)) main->session.stage().met << id;
        main->session.stage().mistakes << main->session.run().met.mid(0, 3);
        main->_show_end();
        shoot(QStringLiteral("end") + tag);
        if (QQuickItem* list = scroll_area(main->screen)) {
            list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
            shoot(QStringLiteral("end_met") + tag);
        }

        // The pause over a round: main, settings and confirm.
        main->session.stage_round(true, main->session.answered());
        main->session.stage().index = 9;
        main->_open_pause();
        shoot(QStringLiteral("pause") + tag);
        main->pause_settings = true;
        main->_build_pause();
        shoot(QStringLiteral("pause_settings") + tag);
        main->pause_settings = false;
        main->pause_confirm = true;
        main->_build_pause();
        shoot(QStringLiteral("pause_confirm") + tag);
        main->_close_pause();

        delete main;
        main = nullptr;
        settle();
    }
}

// A teacher's bank named in the intro's corner, at the largest text size, with nothing spilling out.
TEST_F(MenusGallery, ATeachersBankOnTheIntro) {
    prepare_save([](SaveData& s) {
        s.reduce_motion = true;
        s.tutorial_done = true;
        s.text_size = 2;
    });
    ASSERT_TRUE(start(QStringLiteral(KORVANE_FIXTURES "/../../docs/modele_banque.json")));
    main->_show_intro();
    QQuickItem* name = named(main->screen, QStringLiteral("bank_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(test::words(name->property("text")), QStringLiteral("BANQUE : Ma banque — le corrigé du devoir blanc"));
    shoot(QStringLiteral("intro_teacher_bank"));
}
