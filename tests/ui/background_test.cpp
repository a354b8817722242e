// The backdrop: its fixed shapes, the parallax, the halftone, the glyph draws, the motion switch and
// the still that stands in for the layers while they stand.
#include "ui_support.h"

#include "background/ui/background.h"

#include <QTest>

using namespace korvane;
using namespace korvane::test;

struct Backdrop : WindowTest {
    Random rng;
    Background* bg = nullptr;
    Background* build(bool reduce = false) {
        kit::set_reduce_motion(reduce);
        rng.seed_text(QStringLiteral("backdrop"));
        bg = new Background(rng, root());
        bg->build();
        return bg;
    }
    void TearDown() override {
        delete bg;
        WindowTest::TearDown();
    }
};

TEST_F(Backdrop, ParallaxMovesAgainstThePointer) {
    build();
    struct Case {
        QPointF pointer;
        QPointF far;
        QPointF mid;
    };
    const Case cases[] = {
        {{640, 400}, {0, 0}, {0, 0}},
        {{0, 0}, {7, 7}, {15, 15}},
        {{1280, 800}, {-7, -7}, {-15, -15}},
        {{960, 400}, {-3.5, 0}, {-7.5, 0}},
    };
    for (const Case& c : cases) {
        bg->parallax(c.pointer, {1280, 800});
        EXPECT_NEAR(bg->far_offset().x(), c.far.x(), 1e-9);
        EXPECT_NEAR(bg->far_offset().y(), c.far.y(), 1e-9);
        EXPECT_NEAR(bg->mid_offset().x(), c.mid.x(), 1e-9);
        EXPECT_NEAR(bg->mid_offset().y(), c.mid.y(), 1e-9);
    }
    // With reduced motion the layers stay where they were.
    kit::set_reduce_motion(true);
    bg->parallax({640, 400}, {1280, 800});
    EXPECT_NEAR(bg->mid_offset().x(), -7.5, 1e-9);
}

TEST(Skyline, BlocksRoofsAndSpan) {
    const auto blocks = Background::skyline_blocks(800);
    ASSERT_EQ(blocks.size(), 14u);
    // Block 8, the tallest: 300 pixels high at its right edge, 282 at its left.
    EXPECT_DOUBLE_EQ(800 - blocks[8][2].y(), 300);
    EXPECT_DOUBLE_EQ(800 - blocks[8][1].y(), 282);
    EXPECT_DOUBLE_EQ(blocks[0][0].x(), -40);
    EXPECT_DOUBLE_EQ(blocks[13][3].x(), 1994);
    EXPECT_DOUBLE_EQ(blocks[1][0].x() - blocks[0][3].x(), 8);  // the gap
    EXPECT_DOUBLE_EQ(blocks[2][3].x() - blocks[2][0].x(), 170);
    EXPECT_DOUBLE_EQ(blocks[3][0].y(), 840);
}

TEST(Ground, GradientAndHalftone) {
    const QImage img = Background::paint_ground(810, 540);  // 10 × 10 pixels per cell
    // Top left: inside the first cell's dot (radius 0.44, full cover to 0.34), the dot's magenta at 0.16 over black.
    const QColor dot = img.pixelColor(5, 5);
    EXPECT_NEAR(dot.red(), std::lround((11 / 255.0 + (1.0 - 11 / 255.0) * 0.16) * 255), 2);
    // A cell corner at the top left is outside the dot: the gradient's black alone.
    const QColor corner = img.pixelColor(0, 0);
    EXPECT_NEAR(corner.red(), 11, 2);
    EXPECT_NEAR(corner.blue(), 26, 2);
    // Bottom right: violet, and the dots there are tiny.
    const QColor end = img.pixelColor(809, 539);
    EXPECT_NEAR(end.red(), 0x1C, 2);
    EXPECT_NEAR(end.green(), 0x2B, 2);
    EXPECT_NEAR(end.blue(), 0x4F, 2);
}

TEST_F(Backdrop, GlyphsRingsAndDriftsFromTheSharedGenerator) {
    build();
    ASSERT_EQ(bg->glyphs.size(), 14u);
    EXPECT_EQ(test::words(bg->glyphs[10]->property("text")), QStringLiteral("</>"));
    EXPECT_EQ(test::words(bg->glyphs[5]->property("text")), QStringLiteral("\"\""));
    EXPECT_EQ(bg->rings->position(), QPointF(1280 - 230, 70));
    EXPECT_EQ(bg->rings->size(), QSizeF(200, 200));

    Random again;
    again.seed_text(QStringLiteral("backdrop"));
    for (QQuickItem* g : bg->glyphs) {
        const int size = static_cast<int>(again.integer(26, 60));
        const double x = again.real_range(0, 1280);
        const double y = again.real_range(0, 800);
        again.real_range(30, 70);
        again.real_range(5, 9);
        EXPECT_EQ(g->property("font").value<QFont>().pixelSize(), size);
        EXPECT_DOUBLE_EQ(g->x(), x);
        EXPECT_NEAR(g->y(), y, 0.5);  // the drift has barely begun
        EXPECT_DOUBLE_EQ(g->opacity(), 0.1);
    }
    EXPECT_EQ(rng.next_u64(), again.next_u64());  // five draws per glyph, no more
}

TEST_F(Backdrop, MotionStopsAndResumesWhereItStood) {
    build();
    EXPECT_TRUE(bg->ticking());
    bg->frame(0.5, {640, 400}, {1280, 800});
    EXPECT_DOUBLE_EQ(bg->rings->t, 0.5);
    const Background::Drift& d = bg->drifts[0];
    EXPECT_NEAR(bg->glyphs[0]->y(), d.fy * 800 - Background::drift_rise(d, 0.5), 0.5);
    bg->set_motion(false);
    EXPECT_FALSE(bg->ticking());
    const double stood = bg->glyphs[0]->y();
    bg->frame(0.5, {640, 400}, {1280, 800});
    EXPECT_DOUBLE_EQ(bg->rings->t, 0.5);
    EXPECT_DOUBLE_EQ(bg->glyphs[0]->y(), stood);
    bg->set_motion(true);
    EXPECT_TRUE(bg->ticking());
    bg->frame(0.25, {640, 400}, {1280, 800});
    EXPECT_DOUBLE_EQ(bg->rings->t, 0.75);
    EXPECT_DOUBLE_EQ(bg->motion_time, 0.75);
}

TEST(Drift, RisesAndComesBackEasingAtBothEnds) {
    const Background::Drift d {0.5, 0.5, 40, 6};
    struct Case {
        double t, rise;
    };
    const Case cases[] = {{0, 0}, {3, 20}, {6, 40}, {9, 20}, {12, 0}, {18, 40}};
    for (const Case& c : cases) EXPECT_NEAR(Background::drift_rise(d, c.t), c.rise, 1e-9) << c.t;
    // Slow near the top and the bottom, fastest half-way.
    EXPECT_LT(Background::drift_rise(d, 0.1), 0.2);
    EXPECT_GT(Background::drift_rise(d, 3.1) - Background::drift_rise(d, 3.0), 1.0);
}

TEST_F(Backdrop, ReducedAtStartNothingMoves) {
    build(true);
    EXPECT_FALSE(bg->rings->spin);
    EXPECT_FALSE(bg->ticking());
    const double y = bg->glyphs[3]->y();
    bg->frame(1.0, {0, 0}, {1280, 800});
    EXPECT_DOUBLE_EQ(bg->rings->t, 0.0);
    EXPECT_DOUBLE_EQ(bg->glyphs[3]->y(), y);
    EXPECT_EQ(bg->far_offset(), QPointF(0, 0));
}

TEST_F(Backdrop, ParallaxStopsAtTheWindowsEdges) {
    build();
    bg->parallax({-5000, 9000}, {1280, 800});
    EXPECT_NEAR(bg->far_offset().x(), 7, 1e-9);
    EXPECT_NEAR(bg->far_offset().y(), -7, 1e-9);
    EXPECT_NEAR(bg->mid_offset().x(), 15, 1e-9);
    EXPECT_NEAR(bg->mid_offset().y(), -15, 1e-9);
}

TEST_F(Backdrop, ShapesFollowTheWindowAndTheGroundWaitsForTheSizeToSettle) {
    build();
    ASSERT_EQ(bg->ground_paints, 1);
    const double fx = bg->drifts[2].fx, fy = bg->drifts[2].fy;
    struct Case {
        QSizeF size;
    };
    const Case cases[] = {{{1920, 1080}}, {{960, 600}}, {{3840, 2160}}};
    for (const Case& c : cases) {
        bg->setSize(c.size);
        const double W = c.size.width(), H = c.size.height();
        EXPECT_EQ(bg->rings->position(), QPointF(W - 230, 70));
        EXPECT_EQ(bg->layer_far->size(), QSizeF(W + 160, H + 160));
        EXPECT_EQ(bg->layer_mid->size(), QSizeF(W + 160, H + 160));
        EXPECT_NEAR(bg->glyphs[2]->x(), fx * W, 0.5);
        EXPECT_NEAR(bg->glyphs[2]->y(), fy * H - Background::drift_rise(bg->drifts[2], bg->motion_time), 0.5);
    }
    // Three sizes in a row, one ground computed for the last once it stood still.
    EXPECT_EQ(bg->ground_paints, 1);
    ASSERT_TRUE(test::eventually([&] { return bg->ground_paints == 2; }, 2000)) << bg->ground_paints;
    // The skyline reaches past the widest window, from the ground up.
    const auto blocks = Background::skyline_blocks(2160, 3840 + Background::LAYER_MARGIN);
    EXPECT_GT(blocks.back()[3].x(), 3840 + Background::LAYER_MARGIN);
    EXPECT_DOUBLE_EQ(blocks.back()[0].y(), 2200);
}

TEST_F(Backdrop, AHiddenWindowStopsTheMotionTimer) {
    build();
    EXPECT_TRUE(bg->ticking());
    window.hide();
    EXPECT_FALSE(bg->ticking());
    window.show();
    EXPECT_TRUE(bg->ticking());
}

namespace {

// The share of pixels whose channels differ by more than `tolerance` between two pictures of one size.
double share_differing(const QImage& a, const QImage& b, int tolerance) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 1.0;
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

}  // namespace

TEST_F(Backdrop, StandingLayersGiveWayToOnePictureThatLooksTheSame) {
    build();
    bg->set_motion(false);  // the rings and glyphs stay put between the two pictures
    ASSERT_TRUE(test::eventually([&] { return bg->showing_still(); }, 2000));
    for (QQuickItem* layer : {bg->ground, bg->layer_far, bg->layer_mid}) EXPECT_FALSE(layer->isVisible());

    // The pointer moves the parallax: the layers themselves come back at once, the still once they stand.
    bg->parallax({200, 150}, {1280, 800});
    EXPECT_FALSE(bg->showing_still());
    for (QQuickItem* layer : {bg->ground, bg->layer_far, bg->layer_mid}) EXPECT_TRUE(layer->isVisible());
    const QImage layered = window.grabWindow();
    ASSERT_TRUE(test::eventually([&] { return bg->showing_still(); }, 2000));
    const QImage still = window.grabWindow();
    // The same picture, the antialiased edges within a few levels of each other.
    EXPECT_LT(share_differing(layered, still, 3), 0.002);
    EXPECT_EQ(share_differing(layered, still, 24), 0.0);
}

// A resize moves no layer against another: the still stays, stretched over the new size, until the
// pictures painted for that size come back with a still of their own.
TEST_F(Backdrop, AResizeStretchesTheStillUntilItsSizeSettles) {
    build();
    bg->set_motion(false);
    ASSERT_TRUE(test::eventually([&] { return bg->showing_still(); }, 2000));
    const int paints = bg->ground_paints;
    bg->setSize({1500, 900});
    EXPECT_TRUE(bg->showing_still());
    EXPECT_EQ(bg->still->size(), QSizeF(1500, 900));
    for (QQuickItem* layer : {bg->ground, bg->layer_far, bg->layer_mid}) EXPECT_FALSE(layer->isVisible());
    ASSERT_TRUE(test::eventually([&] { return bg->ground_paints == paints + 1; }, 2000));
    EXPECT_TRUE(bg->showing_still());
}

TEST_F(Backdrop, AStillLeftBehindByAMoveIsNotShown) {
    build();
    bg->set_motion(false);
    ASSERT_TRUE(test::eventually([&] { return bg->showing_still(); }, 2000));
    // A still is asked for when the layers stand; a move before it is back makes it stale. The pictures
    // of a new size come first, with a still of their own, so that only the moves ask for one.
    const int paints = bg->ground_paints;
    bg->setSize({1000, 700});
    ASSERT_TRUE(test::eventually([&] { return bg->ground_paints == paints + 1 && bg->showing_still(); }, 2000));
    bg->parallax({100, 100}, {1000, 700});
    QTest::qWait(Background::STAND_MS / 2);
    bg->parallax({900, 600}, {1000, 700});
    EXPECT_FALSE(bg->showing_still());
    QTest::qWait(Background::STAND_MS / 2 + 50);
    EXPECT_FALSE(bg->showing_still()) << "the first move's still came back after the second move";
    ASSERT_TRUE(test::eventually([&] { return bg->showing_still(); }, 2000));
}
