#include "main/progressive.h"

#include <QTimer>

namespace korvane {

void build_progressively(QObject* owner, std::vector<std::function<void()>> steps, std::size_t now,
                         std::function<void(int)> left) {
    std::size_t done = 0;
    for (; done < steps.size() && done < now; ++done) steps[done]();
    const auto remaining = [&steps](std::size_t d) { return static_cast<int>(steps.size() - d); };
    if (left) left(remaining(done));
    if (done >= steps.size() || !owner) return;
    auto* timer = new QTimer(owner);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, owner,
                     [timer, steps = std::move(steps), done, left = std::move(left)]() mutable {
                         if (done < steps.size()) steps[done++]();
                         const int rest = static_cast<int>(steps.size() - done);
                         if (left) left(rest);
                         if (rest == 0) timer->deleteLater();
                     });
    timer->start();
}

}  // namespace korvane
