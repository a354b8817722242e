// Pictures of every workshop screen at the three text sizes, written under gallery/ in the build tree
// (workshop_<screen>_<size>.png), with checks that the widgets of each screen stay inside the window and
// that the buttons of a row or a list never overlap.
#include "workshop_support.h"
#include "gallery_support.h"

using namespace korvane;
using namespace korvane::test;

namespace {

QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// What the window shows of an item: a scroll area clips what it holds beyond its view.
QRectF shown_rect(QQuickItem* item) {
    QRectF r = scene_rect(item);
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip()) r &= scene_rect(p);
    return r;
}

}  // namespace

struct WorkshopGallery : WorkshopTest {
    QStringList problems;

    // Saves the screen and notes every button that leaves the window or overlaps another, and every
    // button whose text is wider or taller than the button.
    void snap(const QString& name) {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        QCoreApplication::processEvents();
        QImage img = window.grabWindow();
        img.save((gallery_dir() + QStringLiteral("/workshop_%1.png")).arg(name));
        const QRectF win(0, 0, window.width(), window.height());
        const QList<QQuickItem*> buttons = buttons_under(screen());
        for (int i = 0; i < buttons.size(); ++i) {
            const QRectF r = scene_rect(buttons[i]);
            const QString what = name + QStringLiteral(": ") + text_of(buttons[i]);
            if (r.right() > win.right() + 0.5 || r.left() < -0.5) problems << what + QStringLiteral(" leaves the window");
            for (QQuickItem* child : buttons[i]->childItems()) {
                if (!child->inherits("QQuickText")) continue;
                const QRectF t = scene_rect(child);
                const double text_w = std::min(child->width(), child->property("contentWidth").toDouble());
                const double text_h = child->property("contentHeight").toDouble();
                if (text_w > r.width() + 0.5 || text_h > r.height() + 0.5 || t.top() < r.top() - 0.5)
                    problems << what + QStringLiteral(" text does not fit");
            }
            for (int j = i + 1; j < buttons.size(); ++j)
                if (shown_rect(buttons[i]).intersects(shown_rect(buttons[j])))
                    problems << what + QStringLiteral(" overlaps ") + text_of(buttons[j]);
        }
    }
};

TEST_F(WorkshopGallery, EveryScreenAtEveryTextSize) {
    for (int size = 0; size <= SaveData::TEXT_SIZE_MAX; ++size) {
        SCOPED_TRACE(size);
        // The largest text in the smallest window, where the predictions' buttons are tightest.
        window.resize(size == SaveData::TEXT_SIZE_MAX ? QSize(960, 600) : QSize(1280, 800));
        const QString tag = QStringLiteral("_%1").arg(size);
        prepare_save([&](SaveData& s) {
            s.reduce_motion = true;
            s.text_size = size;
            s.tutorial_done = true;
            past_first_session(s);
        });
        ASSERT_TRUE(start(shipped_bank()));
        if (!main->workshop) main->workshop = new workshop::Workshop(*main, main->bank, main->rng, main);
        ws = main->workshop;
        main->rng.seed_text(QStringLiteral("galerie"));
        main->_show_workshop();
        settle();
        snap(QStringLiteral("chooser") + tag);
        ASSERT_TRUE(key(module_scenario(main->bank) + 1));
        snap(QStringLiteral("choice") + tag);
        // "Vérifier chaque import": its adapted wave held, so the note carries the neighbour's proof.
        ASSERT_TRUE(key(2));
        snap(QStringLiteral("wave1") + tag);
        ASSERT_TRUE(key(1));
        snap(QStringLiteral("answer1") + tag);
        ASSERT_TRUE(enter());
        ASSERT_TRUE(key(2));
        ASSERT_TRUE(enter());
        snap(QStringLiteral("wave3") + tag);
        ASSERT_TRUE(key(1));
        snap(QStringLiteral("answer3") + tag);
        ASSERT_TRUE(enter());
        snap(QStringLiteral("structure") + tag);
        ASSERT_TRUE(key(1));
        snap(QStringLiteral("structure_answer") + tag);
        // The end of the demonstration, scrolled to the bottom.
        walk(screen(), [](QQuickItem* item) {
            if (item->inherits("QQuickFlickable"))
                item->setProperty("contentY", std::max(0.0, item->property("contentHeight").toDouble() - item->height()));
        });
        snap(QStringLiteral("structure_answer_end") + tag);

        Workshop& shown =
            ws->scene == 0 ? main->bank.workshop : main->bank.more_workshops.at(static_cast<std::size_t>(ws->scene - 1));
        shown.error = QStringLiteral("workshop.structure : clé requise absente");
        ws->show();
        settle();
        snap(QStringLiteral("unavailable") + tag);
        delete main;
        main = nullptr;
        settle();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The fixture's third wave has no trial at all: an empty tally, an empty reply and the held message.
TEST_F(WorkshopGallery, AWaveWithoutTrials) {
    ASSERT_TRUE(open(fixture("small_bank.json")));
    ASSERT_TRUE(key(1));
    for (int w = 0; w < 2; ++w) {
        ASSERT_TRUE(key(1));
        ASSERT_TRUE(enter());
    }
    snap(QStringLiteral("fixture_wave3"));
    ASSERT_TRUE(key(1));
    snap(QStringLiteral("fixture_answer3"));
    ASSERT_TRUE(enter());
    ASSERT_TRUE(key(1));
    snap(QStringLiteral("fixture_structure_answer"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The chooser of scenarios in the smallest and a large window, at the smallest and largest text sizes
// (workshop_chooser_<w>x<h>_<size>.png): its buttons stay inside the window, their titles fit, none overlap.
TEST_F(WorkshopGallery, TheChooserInASmallAndALargeWindow) {
    for (const QSize size : {QSize(960, 600), QSize(1920, 1080)}) {
        for (int text : {0, SaveData::TEXT_SIZE_MAX}) {
            SCOPED_TRACE(size.width() * 10 + text);
            window.resize(size);
            prepare_save([&](SaveData& s) {
                s.reduce_motion = true;
                s.text_size = text;
                s.tutorial_done = true;
                past_first_session(s);
            });
            ASSERT_TRUE(start(shipped_bank()));
            if (!main->workshop) main->workshop = new workshop::Workshop(*main, main->bank, main->rng, main);
            ws = main->workshop;
            main->_show_workshop();
            settle();
            ASSERT_EQ(static_cast<int>(ws->keys.size()), workshop::scenario_count(main->bank));
            snap(QStringLiteral("chooser_%1x%2_%3").arg(size.width()).arg(size.height()).arg(text));
            delete main;
            main = nullptr;
            settle();
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Every scenario's own screens at the smallest window and the middle text size: its long prompts (a whole
// conversation, a form to fill) and its check demonstration stay inside the window
// (workshop_scenario<n>_<screen>.png).
TEST_F(WorkshopGallery, EveryScenarioInTheSmallestWindow) {
    window.resize(960, 600);
    prepare_save([&](SaveData& s) {
        s.reduce_motion = true;
        s.text_size = 1;
        s.tutorial_done = true;
        past_first_session(s);
    });
    ASSERT_TRUE(start(shipped_bank()));
    if (!main->workshop) main->workshop = new workshop::Workshop(*main, main->bank, main->rng, main);
    ws = main->workshop;
    main->rng.seed_text(QStringLiteral("galerie"));
    for (int n = 0; n < workshop::scenario_count(main->bank); ++n) {
        SCOPED_TRACE(n);
        const QString tag = QStringLiteral("scenario%1_").arg(n + 1);
        main->_show_workshop();
        settle();
        ASSERT_TRUE(key(n + 1));
        snap(tag + QStringLiteral("choice"));
        ASSERT_TRUE(key(1));
        snap(tag + QStringLiteral("wave1"));
        for (int w = 0; w < 3; ++w) {
            ASSERT_TRUE(key(1));
            if (w == 2) snap(tag + QStringLiteral("answer3"));
            ASSERT_TRUE(enter());
        }
        snap(tag + QStringLiteral("structure"));
        ASSERT_TRUE(key(1));
        snap(tag + QStringLiteral("structure_answer"));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
