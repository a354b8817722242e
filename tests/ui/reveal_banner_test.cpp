// The reveal's verdict word lands from twice its size: an animation of its scale down to 1 with a small
// overshoot, or the word at its size at once with reduced motion.
#include "round_support.h"

#include <QAbstractAnimation>
#include <QPropertyAnimation>

using namespace korvane;
using namespace korvane::round_test;

namespace {

struct RevealBanner : RoundTest {
    QQuickItem* word() { return first_named(main->screen, QStringLiteral("banner_word")); }
    // The running animations of the word's scale.
    QList<QPropertyAnimation*> shrinking() {
        QList<QPropertyAnimation*> out;
        for (QPropertyAnimation* a : main->findChildren<QPropertyAnimation*>())
            if (a->targetObject() == word() && a->propertyName() == "scale" && a->state() == QAbstractAnimation::Running)
                out << a;
        return out;
    }
};

TEST_F(RevealBanner, TheWordShrinksToItsSizeOrIsThereAtOnceWithReducedMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        delete main;
        main = nullptr;
        start_shipped([&](SaveData& s) { s.reduce_motion = reduced; });
        begin({audit_round(RoundType::Technique)});
        answer_wrong(*main);  // the reveal is built before the event loop turns again
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        ASSERT_NE(word(), nullptr);
        const QList<QPropertyAnimation*> running = shrinking();
        if (reduced) {
            EXPECT_TRUE(running.isEmpty());
            EXPECT_EQ(word()->scale(), 1.0);
        } else {
            ASSERT_EQ(running.size(), 1);
            EXPECT_EQ(running.first()->endValue().toDouble(), 1.0);
            EXPECT_EQ(running.first()->easingCurve().type(), QEasingCurve::OutBack);
            EXPECT_GT(word()->scale(), 1.0);
            ASSERT_TRUE(test::eventually([&] { return test::same_real(word()->scale(), 1.0); })) << word()->scale();
        }
    }
}

}  // namespace
