// Pictures of the question and of the reveal of every round type at the three text sizes, written
// under gallery/ in the build tree for people to look at, with the layout checks that catch what
// overflows or overlaps: every card inside the window and clear of its neighbours and of the
// question, and the banner inside the window.
#include "round_support.h"
#include "gallery_support.h"

#include <QDir>
#include <QImage>

#include "game/round_type.h"
using korvane::round_type_name;
using korvane::RoundType;

using namespace korvane;
using namespace korvane::round_test;

namespace {

QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

void save_png(QQuickWindow& window, const QString& name) {
    QCoreApplication::processEvents();
    window.grabWindow().save((test::gallery_dir() + QStringLiteral("/%1.png")).arg(name));
}

}  // namespace

struct RevealGallery : RoundTest, ::testing::WithParamInterface<int> {};

TEST_P(RevealGallery, EveryTypeFitsTheWindowAtThisTextSize) {
    const int size = GetParam();
    start_shipped([size](SaveData& s) { s.text_size = size; });
    const QString suffix = size == 0 ? QString() : QStringLiteral("_%1").arg(size == 1 ? 110 : 120);
    const QRectF win(0, 0, window.width(), window.height());
    // Every type, then a prompt drawn in block art.
    std::vector<std::pair<QString, Round>> shots;
    for (const RoundType type : korvane::ALL_ROUND_TYPES) shots.emplace_back(round_type_name(type), audit_round(type));
    for (const Item& it : main->bank.items.values())
        if (it.mono) {
            Round art;
            art.type = RoundType::Technique;
            art.ids = QStringList {it.key};
            art.scenario = it.scenario;
            shots.emplace_back(QStringLiteral("art"), art);
            break;
        }
    for (const auto& [type, r] : shots) {
        SCOPED_TRACE(type.toStdString());
        begin({r, r});
        save_png(window, QStringLiteral("round_%1%2").arg(type, suffix));

        const QRectF question = scene_rect(first_named(screen(), QStringLiteral("question")));
        EXPECT_TRUE(win.contains(question));
        std::vector<QRectF> cards;
        for (int k = 0; k < static_cast<int>(main->session.question().options.size()); ++k) {
            QQuickItem* c = card(k);
            ASSERT_TRUE(c);
            // The tilt is left out: the layout's own rectangle.
            const QRectF rect = c->parentItem()->mapRectToScene(QRectF(c->x(), c->y(), c->width(), c->height()));
            EXPECT_TRUE(win.contains(rect)) << "card " << k;
            EXPECT_GE(rect.top(), question.bottom()) << "card " << k;
            EXPECT_GE(c->height(), c->implicitHeight() - 1) << "card " << k << " cuts its text";
            for (std::size_t j = 0; j < cards.size(); ++j)
                EXPECT_FALSE(cards[j].intersects(rect)) << "cards " << j << " and " << k;
            cards.push_back(rect);
        }
        if (r.type == RoundType::Sort) {
            EXPECT_TRUE(win.contains(scene_rect(first_named(screen(), QStringLiteral("validate")))));
        }

        // A wrong answer shows the longest banner line.
        answer_wrong(*main);
        layout();
        ASSERT_EQ(main->current_screen, Screen::Reveal);
        save_png(window, QStringLiteral("reveal_%1%2").arg(type, suffix));
        EXPECT_TRUE(win.contains(scene_rect(first_named(screen(), QStringLiteral("banner_line")))));
        EXPECT_TRUE(win.contains(scene_rect(first_named(screen(), QStringLiteral("next_button")))));
    }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, RevealGallery, ::testing::Values(0, 1, 2));
