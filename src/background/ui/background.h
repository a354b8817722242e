// Background: the decorative backdrop behind every screen. Back to front: a diagonal gradient with a
// halftone dot field (computed into an image at half the window's resolution and scaled up), three
// translucent slanted bands (`layer_far`), a skyline of 14 blocks (`layer_mid`), spinning rings at the
// top right and 14 faint glyphs drifting up and down. The two middle layers move slightly against the
// pointer. It takes no input: pointer events pass through every layer.
//
// It is built once and laid out again for every size its parent takes: the rings and the glyphs' places
// follow the window at once; the ground, the bands and the skyline are pictures, stretched over the new
// size until it has settled and then painted again for it by a worker, so that a frame during a resize
// only draws them. Every random draw comes from the shared generator it is given.
//
// Motion is ambient and cheap: one timer moves the rings and the glyphs about fifteen times a second,
// faster only while the pointer moves the parallax layers, and stops while the window is hidden or
// minimised. With the kit's reduced-motion flag set, nothing moves and no timer runs.
//
// Whenever the ground, the bands and the skyline stand still (the size settled, the pointer at rest),
// a worker paints them together into one opaque picture, the still, which stands in for the three: a
// frame that redraws the whole window (a new screen) then copies one picture rather than blending three,
// which is most of a software renderer's work for it. While the size moves, the still is stretched as
// the layers would be, and painted again with them once it settles; as soon as the parallax moves the
// layers, the three come back and the still waits for them to stand.
#pragma once

#include "platform/random.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QTimer>

#include <array>
#include <vector>

class QPainter;

namespace korvane {

// The spinning rings: four arcs, a yellow centre and a cross hair, 200 × 200 pixels.
class Rings : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit Rings(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // Adds the frame's duration while spinning, and redraws.
    void advance(double dt);

    bool spin = true;
    double t = 0.0;
};

class Background : public QQuickItem {
    Q_OBJECT
public:
    static constexpr int GLYPH_COUNT = 14;
    static const std::array<QString, 10> GLYPHS;
    static constexpr std::array<int, 14> SKYLINE = {150, 230, 120, 280, 190, 110, 250, 170, 300, 140, 210, 180, 160, 240};
    static constexpr double FAR_FACTOR = -14.0;
    static constexpr double MID_FACTOR = -30.0;
    static constexpr double LAYER_MARGIN = 80.0;
    // The size the shapes were drawn for; bands scale their heights from it.
    static constexpr double DESIGN_HEIGHT = 800.0;
    // Ambient motion's pace, and the pace while the pointer moves the parallax layers.
    static constexpr int AMBIENT_MS = 66;
    static constexpr int POINTER_MS = 16;
    // How long the size must stay put before the ground is computed again.
    static constexpr int SETTLE_MS = 150;
    // How long the parallax layers must stand before the still is painted for them.
    static constexpr int STAND_MS = 300;

    // A glyph's drift: its rest place as fractions of the backdrop's size, how far it rises and how long
    // a rise takes (it comes down as slowly, easing in and out).
    struct Drift {
        double fx = 0, fy = 0, rise = 0, seconds = 1;
        int size = 26;
    };

    Background(Random& rng, QQuickItem* parent);
    ~Background() override;

    // Fills the parent and builds every layer for its present size. Called once. The game's window shows
    // its first screen before its backdrop: with AfterFirstFrame the layers wait, hidden, until that frame
    // is on screen, and only then is the ground computed, are the glyphs made (a font engine for each of
    // their sizes) and the layers shown. The generator's draws are made here all the same, so that the
    // draws that follow do not depend on when the backdrop appears.
    enum class Stage { Now, AfterFirstFrame };
    void build(Stage when = Stage::Now);
    // Whether every layer is made and shown.
    bool complete() const { return ground != nullptr; }
    bool built() const { return built_; }
    // Rings spin and glyphs drift when enabled; both stop where they are when not.
    void set_motion(bool enabled);
    bool moving() const { return motion_; }
    // Whether the motion timer runs now: motion on, and a window that shows the backdrop.
    bool ticking() const { return ticker_.isActive(); }

    // One step of motion: the rings' and glyphs' time, and the parallax from the pointer (window
    // coordinates). Does nothing to the motion with reduced motion or when motion is off.
    void frame(double dt, QPointF pointer, QSizeF window_size);
    // The parallax alone: p = pointer ÷ size − (0.5, 0.5), each part kept within ±0.5 (a pointer outside
    // the window moves nothing further); the far layer goes to FAR_FACTOR × p and the mid layer to
    // MID_FACTOR × p. Skipped with reduced motion or before the layers are made.
    void parallax(QPointF pointer, QSizeF window_size);

    // The bands and the skyline, each painted for a backdrop w × h from the backdrop's corner.
    static void paint_bands(QPainter* p, double w, double h);
    static void paint_skyline(QPainter* p, double w, double h);
    // The ground stretched over `pixels` (device pixels at `dpr`), the bands and the skyline painted over
    // it at their layers' offsets from rest, as one opaque picture. Touches nothing but its arguments: it
    // runs on a worker.
    static QImage paint_still(const QImage& ground, QSize pixels, double dpr, QPointF far_offset, QPointF mid_offset);
    // A layer's picture for a backdrop of `size`: `paint` over the layer, which reaches LAYER_MARGIN past
    // the backdrop on every side, in device pixels at `dpr`. Runs on a worker too.
    static QImage paint_layer(void (*paint)(QPainter*, double, double), QSizeF size, double dpr);
    // Every picture of a backdrop of `size`: the ground (computed at half resolution and stretched over
    // the whole backdrop), the two layers, and the still for the layers' offsets. Runs on a worker.
    struct Pictures {
        QImage ground, far, mid, still;
    };
    static Pictures paint_pictures(QSizeF size, double dpr, QPointF far_offset, QPointF mid_offset);

    // The skyline's quadrilaterals (x, H + 40), (x, top + 18), (x + w, top), (x + w, H + 40), for a height;
    // the fourteen blocks repeat until they reach past `width` (never fewer than fourteen).
    static std::vector<QPolygonF> skyline_blocks(double h, double width = 0);
    // Gradient and halftone at a resolution, as one opaque image.
    static QImage paint_ground(int w, int h);
    // A glyph's height above its rest place after `t` seconds of motion.
    static double drift_rise(const Drift& d, double t);

    // Where the two parallax layers stand now, from their rest position.
    QPointF far_offset() const { return layer_far ? layer_far->position() - rest() : QPointF(); }
    QPointF mid_offset() const { return layer_mid ? layer_mid->position() - rest() : QPointF(); }

    QQuickItem* ground = nullptr;
    QQuickItem* layer_far = nullptr;
    QQuickItem* layer_mid = nullptr;
    // The three above as one picture, shown instead of them while they stand (see above).
    QQuickItem* still = nullptr;
    bool showing_still() const { return still && still->isVisible(); }
    Rings* rings = nullptr;
    std::vector<QQuickItem*> glyphs;
    std::vector<Drift> drifts;
    // Seconds of motion so far: what the glyphs' drift and the rings' turn are computed from.
    double motion_time = 0.0;
    // How many times the ground has been computed (once at building, once per settled size).
    int ground_paints = 0;

private:
    void complete_layers();
    void lay_out();
    void place_glyphs();
    // Paints the pictures for the size once it has settled: for the first frame here, later on a worker.
    void on_settled();
    void show_pictures(const Pictures& p, QSizeF size);
    void show_still(const QImage& picture);
    // Paints the still for the layers as they stand, on a worker, and shows it when it comes back, unless
    // the layers moved in between.
    void make_still();
    // Shows the layers themselves, while they move.
    void show_layers();
    void on_tick();
    void follow_window();
    void update_ticking();
    static QPointF rest() { return {-LAYER_MARGIN, -LAYER_MARGIN}; }

    Random& rng_;
    bool built_ = false;
    bool motion_ = true;
    QElapsedTimer clock_;
    QTimer ticker_;
    QTimer settle_;
    QTimer stand_;
    // Counts the stills asked for and the moves that make them stale: a still that comes back from its
    // worker after a later one, or after the layers moved, is not shown.
    int still_asked_ = 0;
    // The same for the pictures of a settled size.
    int repaint_asked_ = 0;
    QElapsedTimer pointer_still_;
    QPointF last_pointer_ {-1, -1};
    QSizeF painted_size_;    // the size the ground and the layers were painted for
    QImage ground_picture_;  // the ground's picture, which the stills start from (its layer's texture shares it)
    QPointer<QQuickWindow> window_;
};

}  // namespace korvane
