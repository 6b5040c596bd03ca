/*
 * Post queues a request and arms at most one zero-delay timer. Drain then runs the queue in order,
 * skipping requests whose target is gone.
 */
#include "ui/PostedRequests.h"

#include <QTimer>

#include "ui/GuardedSlot.h"

namespace ftf::ui {

void PostedRequests::Post(QObject* target, std::function<void()> run) {
    queue_.push_back({QPointer<QObject>(target), std::move(run)});
    Schedule();
}

void PostedRequests::Schedule() {
    if (scheduled_ || running_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        Drain();
    });
}

void PostedRequests::Drain() {
    if (running_) return;
    running_ = true;
    // Requests posted while one runs are appended to the queue and taken by this same loop, since
    // Schedule does nothing while running_ is set.
    while (!queue_.empty()) {
        Request r = std::move(queue_.front());
        queue_.pop_front();
        if (r.target) Guarded(r.run);
    }
    running_ = false;
}

}  // namespace ftf::ui
