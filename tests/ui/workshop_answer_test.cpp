// The workshop's answer to a wave, read at a glance as a round's reveal is: at the smallest window and
// the largest text, the verdict, the expected answer, the tally and what the example reply shows stand
// in view without scrolling, and the button that moves on covers none of it.
#include "workshop_support.h"

#include <QQuickWindow>

using namespace korvane;
using namespace korvane::test;

namespace {

QRectF scene_rect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

QQuickItem* named_under(QQuickItem* root, const QString& name) {
    QQuickItem* found = nullptr;
    walk(root, [&](QQuickItem* item) {
        if (!found && item->objectName() == name) found = item;
    });
    return found;
}

}  // namespace

struct WorkshopAnswer : WorkshopTest {};

TEST_F(WorkshopAnswer, EveryWaveOfEveryScenarioOpensInViewAtTheSmallestWindowAndLargestText) {
    window.resize(960, 600);
    ASSERT_TRUE(open(shipped_bank(), false, -2, [](SaveData& s) { s.text_size = SaveData::TEXT_SIZE_MAX; }));
    main->setSize(window.size());
    const int scenarios = workshop::scenario_count(main->bank);
    ASSERT_GE(scenarios, 1);
    int comments = 0;
    for (int n = 0; n < scenarios; ++n) {
        SCOPED_TRACE(n);
        main->_show_workshop();
        settle();
        if (ws->several()) { ASSERT_TRUE(key(n + 1)); }
        ASSERT_TRUE(key(1));  // the first clause
        for (int w = 0; w < 3; ++w) {
            SCOPED_TRACE(w);
            ASSERT_TRUE(key(1));
            ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
            settle();
            const QRectF win(0, 0, window.width(), window.height());
            QQuickItem* area = named_under(screen(), QStringLiteral("answer_scroll"));
            QQuickItem* next = named_under(screen(), QStringLiteral("answer_next"));
            ASSERT_TRUE(area && next);
            const QRectF view = scene_rect(area), button = scene_rect(next);
            EXPECT_TRUE(win.contains(view));
            EXPECT_FALSE(button.intersects(view)) << "the button lies over the answer";
            const int right = ws->bucket(ws->_wave_item());
            QQuickItem* expected = item_with_text(screen(), workshop::expected_line(w, right));
            ASSERT_TRUE(expected);
            EXPECT_LE(scene_rect(expected).bottom(), view.top() + 1);
            // What the reply shows comes before the reply, and in view.
            if (QQuickItem* comment = named_under(screen(), QStringLiteral("answer_comment"))) {
                ++comments;
                EXPECT_LE(scene_rect(comment).bottom(), view.bottom() + 1)
                    << "the comment ends " << scene_rect(comment).bottom() - view.bottom() << " px below the view";
            }
            ASSERT_TRUE(enter());
        }
    }
    EXPECT_GT(comments, 0) << "no wave of the shipped bank said what its reply shows";
}
