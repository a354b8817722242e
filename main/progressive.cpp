#include "main/progressive.h"

namespace korvane {

ProgressiveBuild::ProgressiveBuild(QObject* owner, std::vector<std::function<void()>> steps, std::size_t done,
                                   std::function<void(int)> left, std::function<bool()> wanted)
    : QObject(owner), steps_(std::move(steps)), done_(done), left_(std::move(left)), wanted_(std::move(wanted)) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ProgressiveBuild::next);
    timer_.start();
}

void ProgressiveBuild::resume() {
    if (done_ < steps_.size() && !timer_.isActive()) timer_.start();
}

void ProgressiveBuild::next() {
    if (wanted_ && !wanted_()) {
        timer_.stop();
        return;
    }
    if (done_ < steps_.size()) steps_[done_++]();
    const int rest = static_cast<int>(steps_.size() - done_);
    if (left_) left_(rest);
    if (rest == 0) {
        timer_.stop();
        deleteLater();
    }
}

void ProgressiveBuild::finish() {
    wanted_ = nullptr;
    while (done_ < steps_.size()) next();
}

ProgressiveBuild* build_progressively(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                                      std::function<void(int)> left, std::function<bool()> wanted) {
    std::size_t done = 0;
    for (; done < steps.size() && done < now; ++done) steps[done]();
    if (left) left(static_cast<int>(steps.size() - done));
    if (done >= steps.size() || !owner) return nullptr;
    return new ProgressiveBuild(owner, std::move(steps), done, std::move(left), std::move(wanted));
}

}  // namespace korvane
