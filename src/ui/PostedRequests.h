#pragma once
// Requests a window posts to itself or to another window (the old posted window messages: a new
// document's properties dialog, a recalculation, the register window, the currency rates). They
// run from the event loop once the command that posted them has returned, one after another in
// the order posted. A request whose target window has closed meanwhile is dropped. While one
// request runs (and, say, shows a modal dialog with its own event loop) no other starts; those
// posted meanwhile follow when it returns.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

namespace ftf::ui {

class PostedRequests final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Queues `run` for `target` (not owned; the request is dropped once it is destroyed).
    void Post(QObject* target, std::function<void()> run);
    /// Requests not yet run.
    std::size_t Pending() const { return queue_.size(); }
    /// True while a request runs.
    bool Running() const { return running_; }

private:
    struct Request {
        QPointer<QObject> target;
        std::function<void()> run;
    };
    void Schedule();
    void Drain();

    std::deque<Request> queue_;
    bool running_ = false;
    bool scheduled_ = false;
};

}  // namespace ftf::ui
