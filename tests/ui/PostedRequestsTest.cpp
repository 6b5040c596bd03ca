// Posted requests run from the event loop in the order posted, never inside another request
// (also not inside the modal dialog one of them shows), and not for a window that has closed.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "common/ScriptedPrompter.h"
#include "ui/PostedRequests.h"

namespace ftf {
namespace {

class PostedRequestsTest : public ::testing::Test {
protected:
    // Runs before each test body; the queue, target and log are already constructed by then, and
    // each test gets a fresh set.
    void SetUp() override { test::EnsureApplication(); }
    ui::PostedRequests requests;
    QObject target;
    std::vector<std::string> log;
};

// Nothing runs during Post, as the empty log shows. The request posted from inside "first" joins
// the queue behind "second", which was already waiting. So one processEvents call logs first,
// second, then "posted by first", and afterwards nothing is pending.
TEST_F(PostedRequestsTest, RunFromTheEventLoopInOrder) {
    requests.Post(&target, [this] {
        log.push_back("first");
        requests.Post(&target, [this] { log.push_back("posted by first"); });
    });
    requests.Post(&target, [this] { log.push_back("second"); });
    EXPECT_TRUE(log.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "posted by first"}));
    EXPECT_EQ(requests.Pending(), 0u);
}

// The inner event loop spins events for 20 ms while the first request is still running. The
// request posted before that loop must still wait until the outer request returns, so "posted
// inside" comes after "dialog closed" rather than between the two.
TEST_F(PostedRequestsTest, NoRequestStartsInsideTheDialogOfAnother) {
    requests.Post(&target, [this] {
        log.push_back("dialog opens");
        requests.Post(&target, [this] { log.push_back("posted inside"); });
        QEventLoop dialog;  // what a modal dialog runs
        QTimer::singleShot(20, &dialog, &QEventLoop::quit);
        dialog.exec();
        log.push_back("dialog closed");
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog opens", "dialog closed", "posted inside"}));
}

// The window object is destroyed before the event loop runs. Its request is dropped, while the
// request for the still-living target runs, so the log holds only "open window".
TEST_F(PostedRequestsTest, ARequestToAClosedWindowIsDropped) {
    auto window = std::make_unique<QObject>();
    requests.Post(window.get(), [this] { log.push_back("closed window"); });
    requests.Post(&target, [this] { log.push_back("open window"); });
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"open window"}));
}

// The exception thrown by the first request does not stop the queue. Its message reaches the
// prompter as exactly one error text, and the following request still logs "next".
TEST_F(PostedRequestsTest, AFailingRequestIsShownAndTheNextOneStillRuns) {
    ScriptedPrompter prompter;
    ScopedPrompter guard(prompter);
    requests.Post(&target, [] { throw std::runtime_error("Ошибка открытия файла"); });
    requests.Post(&target, [this] { log.push_back("next"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error), std::vector<std::string>{"Ошибка открытия файла"});
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
}

}  // namespace
}  // namespace ftf
