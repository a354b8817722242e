#include "background/ui/background.h"

#include "kit/palette.h"
#include "kit/ui/kit.h"
#include "platform/ui/off_thread.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {

using namespace kit;

namespace {

// A picture handed to the scene graph as it is, without a copy of its own, and drawn over the whole item:
// the ground, the bands, the skyline and the still. While the item's size runs ahead of its picture (a window being
// resized), the picture is stretched, smoothly, until the next one comes; drawn at its own size, it is
// drawn pixel for pixel.
class PictureLayer : public QQuickItem {
public:
    explicit PictureLayer(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }
    void set_image(QImage image) {
        image_ = std::move(image);
        changed_ = true;
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = static_cast<QSGImageNode*>(old);
        if (image_.isNull() && !node) return nullptr;
        if (!node) {
            node = window()->createImageNode();
            node->setOwnsTexture(true);
        }
        if (changed_ && !image_.isNull()) {
            node->setTexture(window()->createTextureFromImage(image_));
            changed_ = false;
            image_ = QImage();  // the texture holds it now
        }
        node->setRect(boundingRect());
        const QSizeF pixels = size() * window()->effectiveDevicePixelRatio();
        const QSize texture = node->texture() ? node->texture()->textureSize() : QSize();
        const bool stretched =
            std::abs(texture.width() - pixels.width()) >= 1 || std::abs(texture.height() - pixels.height()) >= 1;
        node->setFiltering(stretched ? QSGTexture::Linear : QSGTexture::Nearest);
        return node;
    }

private:
    QImage image_;
    bool changed_ = false;
};

double smoothstep(double x) { return x * x * (3.0 - 2.0 * x); }

// The ground stretched over `pixels` (device pixels at `dpr`), as an opaque picture.
QImage stretched_ground(const QImage& ground, QSize pixels, double dpr) {
    QImage img(pixels.expandedTo({1, 1}), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), img.deviceIndependentSize()), ground);
    }
    return img;
}

}  // namespace

const std::array<QString, 10> Background::GLYPHS = {
    QStringLiteral("</>"),  QStringLiteral("{ }"), QStringLiteral("###"), QStringLiteral("[ ]"),  QStringLiteral("=>"),
    QStringLiteral("\"\""), QStringLiteral("::"),  QStringLiteral("&&"),  QStringLiteral("0x2A"), QStringLiteral("//"),
};

// ---- Rings --------------------------------------------------------------------------------------------

Rings::Rings(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setSize({200, 200});
}

void Rings::advance(double dt) {
    if (!spin) return;
    t += dt;
    update();
}

void Rings::paint(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2, height() / 2);
    for (int i = 0; i < 4; ++i) {
        const double radius = 28 + 24 * i;
        const double direction = i % 2 == 0 ? 1.0 : -1.0;
        const double a = t * (0.6 + 0.25 * i) * direction;
        QPolygonF arc;
        constexpr int POINTS = 48;
        for (int k = 0; k < POINTS; ++k) {
            const double angle = a + 0.72 * 2 * std::numbers::pi * k / (POINTS - 1);
            arc << c + QPointF(std::cos(angle), std::sin(angle)) * radius;
        }
        p->setPen(QPen(qcolor(i % 2 == 0 ? C_CYAN : C_MAGENTA, 0.45), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p->drawPolyline(arc);
    }
    p->setPen(Qt::NoPen);
    p->setBrush(qcolor(C_YELLOW, 0.9));
    p->drawEllipse(c, 5, 5);
    p->setPen(QPen(qcolor(C_CYAN, 0.25), 1));
    p->drawLine(c - QPointF(70, 0), c + QPointF(70, 0));
    p->drawLine(c - QPointF(0, 70), c + QPointF(0, 70));
}

// ---- Background ---------------------------------------------------------------------------------------

Background::Background(Random& rng, QQuickItem* parent) : QQuickItem(parent), rng_(rng) {
    setParent(parent);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

Background::~Background() {
    // QQuickItem's destructor leaves the window and says so through windowChanged, after the members of
    // this class are gone: the frame hook must not run then.
    disconnect(this, &QQuickItem::windowChanged, this, nullptr);
}

QImage Background::paint_ground(int w, int h) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    const int W = img.width(), H = img.height();
    const double r0 = C_BLACK.r / 255.0, g0 = C_BLACK.g / 255.0, b0 = C_BLACK.b / 255.0;
    const double r1 = C_VIOLET.r / 255.0, g1 = C_VIOLET.g / 255.0, b1 = C_VIOLET.b / 255.0;
    constexpr double DOT_R = 1.0, DOT_G = 0.3, DOT_B = 0.43;
    // What depends on the column alone, computed once per column rather than once per pixel.
    std::vector<double> col_t(static_cast<std::size_t>(W)), col_dx2(static_cast<std::size_t>(W)),
        col_s(static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x) {
        const double u = (x + 0.5) / W;
        const double fx = 81.0 * u - std::floor(81.0 * u);
        col_t[static_cast<std::size_t>(x)] = 0.6 * (u - 0.2);
        col_dx2[static_cast<std::size_t>(x)] = (fx - 0.5) * (fx - 0.5);
        col_s[static_cast<std::size_t>(x)] = 0.25 * u;
    }
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = (y + 0.5) / H;
        const double fy = 54.0 * v - std::floor(54.0 * v);
        const double dy2 = (fy - 0.5) * (fy - 0.5);
        for (int x = 0; x < W; ++x) {
            const auto i = static_cast<std::size_t>(x);
            // The gradient from (0.2, 0) to (0.8, 1): the point's projection onto that line.
            const double t = std::clamp((col_t[i] + v) / 1.36, 0.0, 1.0);
            double r = r0 + (r1 - r0) * t, g = g0 + (g1 - g0) * t, b = b0 + (b1 - b0) * t;
            // Halftone: 81 × 54 cells, dots largest at the top left, a smooth edge 0.1 wide inside the
            // radius. The square root is only needed on that edge.
            const double s = std::clamp(1.0 - 0.9 * v - col_s[i], 0.0, 1.0);
            const double radius = 0.03 + 0.41 * s;
            const double d2 = col_dx2[i] + dy2;
            double m = 0.0;
            if (d2 < radius * radius) {
                const double inner = radius - 0.1;
                m = inner > 0 && d2 <= inner * inner ? 1.0 : smoothstep(std::clamp((radius - std::sqrt(d2)) / 0.1, 0.0, 1.0));
            }
            const double a = 0.16 * m;
            r += (DOT_R - r) * a;
            g += (DOT_G - g) * a;
            b += (DOT_B - b) * a;
            line[x] = qRgb(static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
                           static_cast<int>(std::lround(b * 255)));
        }
    }
    return img;
}

void Background::paint_bands(QPainter* p, double w, double h) {
    // The bands were drawn for a window DESIGN_HEIGHT tall: their heights scale with the window's.
    const double k = h / DESIGN_HEIGHT;
    p->setPen(Qt::NoPen);
    p->setBrush(qcolor(C_MAGENTA, 0.14));
    p->drawPolygon(QPolygonF({{-60, 120 * k}, {w + 60, -40 * k}, {w + 60, 70 * k}, {-60, 230 * k}}));
    p->setBrush(qcolor(C_CYAN, 0.1));
    p->drawPolygon(QPolygonF({{-60, 460 * k}, {w + 60, 250 * k}, {w + 60, 300 * k}, {-60, 510 * k}}));
    p->setBrush(qcolor(C_YELLOW, 0.1));
    p->drawPolygon(QPolygonF({{0.6 * w, h + 40}, {0.74 * w, h + 40}, {0.95 * w, 140 * k}, {0.81 * w, 140 * k}}));
}

void Background::paint_skyline(QPainter* p, double w, double h) {
    const QColor body = qcolor(darken(C_BLACK, 0.3), 0.92);
    const std::vector<QPolygonF> blocks = skyline_blocks(h, w + LAYER_MARGIN);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        p->setPen(Qt::NoPen);
        p->setBrush(body);
        p->drawPolygon(blocks[i]);
        p->setPen(QPen(qcolor(i % 2 == 0 ? C_MAGENTA : C_CYAN), 3, Qt::SolidLine, Qt::FlatCap));
        p->drawLine(blocks[i][1], blocks[i][2]);
    }
}

QImage Background::paint_still(const QImage& ground, QSize pixels, double dpr, QPointF far_offset, QPointF mid_offset) {
    QImage img = stretched_ground(ground, pixels, dpr);
    const double W = img.width() / dpr, H = img.height() / dpr;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Each layer's painter starts at the layer's item, LAYER_MARGIN beyond the window's corner, and is
    // shifted back by as much: its shapes stand at the layer's offset from rest, which the scene graph
    // rounds to whole device pixels when it draws the layer.
    for (const auto& [offset, paint] : {std::pair {far_offset, &paint_bands}, std::pair {mid_offset, &paint_skyline}}) {
        p.save();
        p.translate(std::round(offset.x() * dpr) / dpr, std::round(offset.y() * dpr) / dpr);
        paint(&p, W, H);
        p.restore();
    }
    return img;
}

std::vector<QPolygonF> Background::skyline_blocks(double h, double width) {
    std::vector<QPolygonF> blocks;
    double x = -40;
    for (int i = 0; i < static_cast<int>(SKYLINE.size()) || x <= width; ++i) {
        const int k = i % static_cast<int>(SKYLINE.size());
        const double w = 110 + 30 * (k % 3);
        const double top = h - SKYLINE[static_cast<std::size_t>(k)];
        blocks.push_back(QPolygonF({{x, h + 40}, {x, top + 18}, {x + w, top}, {x + w, h + 40}}));
        x += w + 8;
    }
    return blocks;
}

double Background::drift_rise(const Drift& d, double t) {
    // Up in `seconds`, down in as many, easing in and out at both ends: one cosine does both halves.
    return d.rise * (1.0 - std::cos(std::numbers::pi * t / d.seconds)) / 2.0;
}

void Background::build(Stage when) {
    if (built_) return;
    QQuickItem* area = parentItem();
    if (area) kit::fill(this, area);
    const double W = width(), H = height();
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        const int size = static_cast<int>(rng_.integer(26, 60));
        const double x = rng_.real_range(0, W);
        const double y = rng_.real_range(0, H);
        const double rise = rng_.real_range(30, 70);
        const double duration = rng_.real_range(5, 9);
        drifts.push_back({W > 0 ? x / W : 0.0, H > 0 ? y / H : 0.0, rise, duration, size});
    }
    built_ = true;
    if (when == Stage::Now || !window()) {
        complete_layers();
    } else {
        connect(
            window(), &QQuickWindow::frameSwapped, this, [this] { QTimer::singleShot(0, this, &Background::complete_layers); },
            Qt::SingleShotConnection);
    }
    connect(this, &QQuickItem::widthChanged, this, &Background::lay_out);
    connect(this, &QQuickItem::heightChanged, this, &Background::lay_out);

    settle_.setSingleShot(true);
    settle_.setInterval(SETTLE_MS);
    connect(&settle_, &QTimer::timeout, this, &Background::on_settled);
    stand_.setSingleShot(true);
    stand_.setInterval(STAND_MS);
    connect(&stand_, &QTimer::timeout, this, &Background::make_still);
    ticker_.setTimerType(Qt::CoarseTimer);
    ticker_.setInterval(AMBIENT_MS);
    connect(&ticker_, &QTimer::timeout, this, &Background::on_tick);
    follow_window();
    connect(this, &QQuickItem::windowChanged, this, &Background::follow_window);
    set_motion(!kit::reduce_motion());
}

void Background::complete_layers() {
    if (ground) return;
    ground = new PictureLayer(this);
    ground->setParent(this);
    kit::fill(ground, this);

    // Shapes reach past the window's edges, and a parallax offset must never uncover a cut edge: each
    // layer's item reaches LAYER_MARGIN beyond the window on every side, its pictures painted as far.
    layer_far = new PictureLayer(this);
    layer_far->setParent(this);
    layer_far->setPosition(rest());
    layer_mid = new PictureLayer(this);
    layer_mid->setParent(this);
    layer_mid->setPosition(rest());

    still = new PictureLayer(this);
    still->setParent(this);
    kit::fill(still, this);
    kit::decorative(still);
    still->setVisible(false);

    rings = new Rings(this);
    rings->setParent(this);
    rings->spin = motion_;

    for (std::size_t i = 0; i < drifts.size(); ++i) {
        QQuickItem* g = kit::mono(GLYPHS[i % GLYPHS.size()], drifts[i].size, i % 2 == 0 ? C_CYAN : C_MAGENTA, false, this);
        kit::decorative(g);
        g->setOpacity(0.1);
        glyphs.push_back(g);
    }
    lay_out();
    on_settled();
}

void Background::lay_out() {
    if (!built_ || !ground) return;
    const double W = width(), H = height();
    const QSizeF layer(W + 2 * LAYER_MARGIN, H + 2 * LAYER_MARGIN);
    // The pictures of the last settled size are stretched over the new one until it settles: the still,
    // when it is showing, as one picture, since the layers stand while only the size moves; otherwise the
    // layers themselves.
    layer_far->setSize(layer);
    layer_mid->setSize(layer);
    rings->setPosition({W - 230, 70});
    place_glyphs();
    if (ground_paints > 0) settle_.start();
}

void Background::place_glyphs() {
    const double W = width(), H = height();
    for (std::size_t i = 0; i < glyphs.size() && i < drifts.size(); ++i) {
        const Drift& d = drifts[i];
        // Whole pixels: a glyph that has not moved by one is left alone, and nothing is redrawn for it.
        const QPointF at(d.fx * W, d.fy * H - drift_rise(d, motion_time));
        if (std::abs(glyphs[i]->x() - at.x()) >= 0.5 || std::abs(glyphs[i]->y() - at.y()) >= 0.5) glyphs[i]->setPosition(at);
    }
}

QImage Background::paint_layer(void (*paint)(QPainter*, double, double), QSizeF size, double dpr) {
    const QSize pixels(static_cast<int>(std::ceil((size.width() + 2 * LAYER_MARGIN) * dpr)),
                       static_cast<int>(std::ceil((size.height() + 2 * LAYER_MARGIN) * dpr)));
    QImage img(pixels.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(LAYER_MARGIN, LAYER_MARGIN);
    paint(&p, size.width(), size.height());
    return img;
}

Background::Pictures Background::paint_pictures(QSizeF size, double dpr, QPointF far_offset, QPointF mid_offset) {
    Pictures out;
    // Computed at half resolution, since the colours change slowly and scaling smooths the dots, then
    // stretched here once: the frames copy it pixel for pixel.
    const QImage half =
        paint_ground(static_cast<int>(std::ceil(size.width() / 2)), static_cast<int>(std::ceil(size.height() / 2)));
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)), static_cast<int>(std::ceil(size.height() * dpr)));
    out.ground = stretched_ground(half, pixels, dpr);
    out.far = paint_layer(&paint_bands, size, dpr);
    out.mid = paint_layer(&paint_skyline, size, dpr);
    out.still = paint_still(out.ground, pixels, dpr, far_offset, mid_offset);
    return out;
}

void Background::show_pictures(const Pictures& p, QSizeF size) {
    ground_picture_ = p.ground;
    static_cast<PictureLayer*>(ground)->set_image(p.ground);
    static_cast<PictureLayer*>(layer_far)->set_image(p.far);
    static_cast<PictureLayer*>(layer_mid)->set_image(p.mid);
    painted_size_ = size;
    ++ground_paints;
}

void Background::on_settled() {
    if (!ground || width() < 1 || height() < 1) return;
    const QSizeF size = this->size();
    if (size == painted_size_) {
        make_still();
        return;
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (ground_paints == 0) {
        // The first pictures, for the backdrop's first frame: painted here.
        show_pictures(paint_pictures(size, dpr, far_offset(), mid_offset()), size);
        make_still();
        return;
    }
    // A settled new size: a worker paints the ground, the layers and the still for it, while the frames
    // go on with the last pictures stretched. A size or a move that comes before they are back makes the
    // still stale, a new size the whole lot.
    const int repaint = ++repaint_asked_;
    const int asked = ++still_asked_;
    off_thread(
        this, [size, dpr, far = far_offset(), mid = mid_offset()] { return paint_pictures(size, dpr, far, mid); },
        [this, repaint, asked, size](const Pictures& p) {
            if (repaint != repaint_asked_ || size != this->size()) return;
            show_pictures(p, size);
            if (asked == still_asked_) show_still(p.still);
        });
}

void Background::make_still() {
    if (!ground || width() < 1 || height() < 1) return;
    const int asked = ++still_asked_;
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * dpr)), static_cast<int>(std::ceil(height() * dpr)));
    off_thread(
        this,
        [ground = ground_picture_, pixels, dpr, far = far_offset(), mid = mid_offset()] {
            return paint_still(ground, pixels, dpr, far, mid);
        },
        [this, asked](const QImage& picture) {
            if (asked == still_asked_) show_still(picture);
        });
}

void Background::show_still(const QImage& picture) {
    static_cast<PictureLayer*>(still)->set_image(picture);
    still->setVisible(true);
    for (QQuickItem* layer : {ground, layer_far, layer_mid}) layer->setVisible(false);
}

void Background::show_layers() {
    ++still_asked_;
    if (!showing_still()) return;
    for (QQuickItem* layer : {ground, layer_far, layer_mid}) layer->setVisible(true);
    still->setVisible(false);
}

void Background::follow_window() {
    if (window_) disconnect(window_, nullptr, this, nullptr);
    window_ = window();
    if (window_) connect(window_, &QWindow::visibilityChanged, this, &Background::update_ticking);
    update_ticking();
}

void Background::update_ticking() {
    const bool shown = window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized;
    if (built_ && motion_ && shown) {
        if (!ticker_.isActive()) {
            clock_.restart();
            ticker_.start();
        }
    } else {
        ticker_.stop();
    }
}

void Background::set_motion(bool enabled) {
    motion_ = enabled;
    if (rings) rings->spin = enabled;
    clock_.restart();
    update_ticking();
}

void Background::parallax(QPointF pointer, QSizeF window_size) {
    if (!layer_far || kit::reduce_motion() || window_size.isEmpty()) return;
    const QPointF p(std::clamp(pointer.x() / window_size.width() - 0.5, -0.5, 0.5),
                    std::clamp(pointer.y() / window_size.height() - 0.5, -0.5, 0.5));
    const QPointF far = rest() + p * FAR_FACTOR, mid = rest() + p * MID_FACTOR;
    if (far == layer_far->position() && mid == layer_mid->position()) return;
    show_layers();
    layer_far->setPosition(far);
    layer_mid->setPosition(mid);
    stand_.start();
}

void Background::frame(double dt, QPointF pointer, QSizeF window_size) {
    if (motion_ && !kit::reduce_motion()) {
        motion_time += dt;
        if (rings) rings->advance(dt);
        place_glyphs();
    }
    parallax(pointer, window_size);
}

void Background::on_tick() {
    const double dt = std::min(clock_.restart() / 1000.0, 0.25);
    if (!window_) return;
    const QPointF pointer = window_->mapFromGlobal(QCursor::pos());
    // While the pointer moves, the parallax follows it frame by frame; still, the motion slows down.
    if (pointer != last_pointer_) {
        last_pointer_ = pointer;
        pointer_still_.restart();
        if (ticker_.interval() != POINTER_MS) ticker_.setInterval(POINTER_MS);
    } else if (ticker_.interval() != AMBIENT_MS && (!pointer_still_.isValid() || pointer_still_.elapsed() > 300)) {
        ticker_.setInterval(AMBIENT_MS);
    }
    frame(dt, pointer, window_->size());
}

}  // namespace korvane
