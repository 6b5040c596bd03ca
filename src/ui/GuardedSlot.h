#pragma once
// Every entry point of a window (a slot, an event handler, a posted request) runs through
// Guarded: an exception that leaves a Qt slot ends the process, so it is caught here and its text
// shown through the Prompter. The controllers keep their documents as they were on a failure
// (they restore from their backups); the window only redraws afterwards.
//
//   connect(action, &QAction::triggered, this, GuardedSlot([this] { controller_.Save(); }));
//   void closeEvent(QCloseEvent* e) override { Guarded([&] { ... }); }

#include <exception>
#include <type_traits>
#include <utility>

namespace ftf::ui {

/// Shows the text of a caught exception; never throws.
void ShowCaught(const char* what) noexcept;

/// Runs `f`; true when it returned normally, false when it threw (the message was shown).
template <class F>
bool Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        ShowCaught(e.what());
    } catch (...) {
        ShowCaught(nullptr);
    }
    return false;
}

/// A slot for connect(): runs `f` guarded. The signal's arguments are passed on when `f` takes
/// them, else dropped.
template <class F>
auto GuardedSlot(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        Guarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

}  // namespace ftf::ui
