#pragma once
// Widgets in the tests: one QApplication for the process (offscreen, as CTest sets it) and a
// child window whose kind, state and commands the test sets, logging what it is asked to do.

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/DocumentWindow.h"

namespace ftf::test {

/// Creates the process's QApplication on first use; it lives until the process ends.
inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class FakeChild final : public ui::DocumentWindow {
public:
    FakeChild(ChildKind kind, std::string name, std::vector<std::string>& log)
        : kind_(kind), name_(std::move(name)), log_(log) {
        setWindowTitle(QString::fromStdString(name_));
    }

    ChildKind kind_;
    std::string name_;
    std::vector<std::string>& log_;
    std::set<ChildCommand> enabled;
    std::array<std::string, 4> panels{};
    bool saved = true;
    bool refuseClose = false;
    std::function<void(ChildCommand)> onRun;  ///< runs inside RunCommand (may throw)
    int pending = 0;                          ///< requests of its controller not yet handled
    QMenu* menu = nullptr;                    ///< its own menu for the main menu bar

    ChildKind Kind() const override { return kind_; }
    bool IsSavedDocument() const override { return saved; }
    bool SaveDocument() override {
        log_.push_back(name_ + " save");
        return true;
    }
    void Activated() override { log_.push_back(name_ + " activated"); }
    bool CommandEnabled(ChildCommand c) const override { return enabled.count(c) > 0; }
    void RunCommand(ChildCommand c) override {
        log_.push_back(name_ + " run " + std::to_string(static_cast<int>(c)));
        if (onRun) onRun(c);
    }
    std::array<std::string, 4> StatusPanels() const override { return panels; }
    QMenu* ChildMenu() const override { return menu; }
    bool HasPendingRequests() const override { return pending > 0; }
    void HandlePendingRequests() override {
        log_.push_back(name_ + " requests " + std::to_string(pending));
        pending = 0;
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        log_.push_back(name_ + (refuseClose ? " refuses" : " closes"));
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

}  // namespace ftf::test
