// Work that would hold up the main thread's frames (opening libraries, decoding pictures), done on a
// worker; what follows it runs on the thread of `owner`, if `owner` is still there by then.
#pragma once

#include <QObject>

#include <future>
#include <utility>

namespace korvane {

namespace detail {

// Owned by the owner: going with it, it waits for the worker, whose last act is to post to it, so that
// nothing is posted to an object already gone (a post still pending then goes with the object).
class OffThread : public QObject {
public:
    template <typename Work, typename Then>
    OffThread(QObject* owner, Work work, Then then) : QObject(owner) {
        done_ = std::async(std::launch::async, [this, work, then] {
            QMetaObject::invokeMethod(
                this,
                [this, then, result = work()] {
                    then(result);
                    deleteLater();
                },
                Qt::QueuedConnection);
        });
    }
    ~OffThread() override {
        if (done_.valid()) done_.wait();
    }

private:
    std::future<void> done_;
};

}  // namespace detail

// Runs `work()` on a worker, then `then(result)` on `owner`'s thread. `work` must touch nothing that
// belongs to that thread.
template <typename Work, typename Then>
void off_thread(QObject* owner, Work work, Then then) {
    new detail::OffThread(owner, std::move(work), std::move(then));
}

}  // namespace korvane
