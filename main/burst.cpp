#include "main/burst.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace korvane {

Burst::Burst(QQuickItem* parent, QPointF origin, QColor color) : QQuickPaintedItem(parent), origin_(origin), color_(color) {
    setParent(parent);
    setAcceptedMouseButtons(Qt::NoButton);
    if (parent) setSize(parent->size());
    Random rng;  // seeded at random
    particles_.reserve(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        const double spread = rng.real_range(-SPREAD_DEG, SPREAD_DEG) * std::numbers::pi / 180.0;
        const double speed = rng.real_range(SPEED_MIN, SPEED_MAX);
        // Straight up is −y; the spread turns either side of it.
        particles_.push_back(
            {QPointF(std::sin(spread) * speed, -std::cos(spread) * speed), rng.real_range(SQUARE_MIN, SQUARE_MAX)});
    }
}

void Burst::start() {
    auto* run = new QPropertyAnimation(this, "t", this);
    run->setStartValue(0.0);
    run->setEndValue(LIFETIME);
    run->setDuration(static_cast<int>(LIFETIME * 1000));
    run->start(QAbstractAnimation::DeleteWhenStopped);
    QTimer::singleShot(REMOVE_AFTER, this, &QObject::deleteLater);
}

void Burst::set_t(double t) {
    t_ = t;
    update();
}

QPointF Burst::position(std::size_t i, double t) const {
    const Particle& p = particles_[i];
    return origin_ + p.velocity * t + QPointF(0, 0.5 * GRAVITY * t * t);
}

void Burst::paint(QPainter* painter) {
    if (t_ >= LIFETIME) return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const QPointF c = position(i, t_);
        const double s = particles_[i].size;
        painter->drawRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s));
    }
}

}  // namespace korvane
