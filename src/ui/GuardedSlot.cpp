#include "ui/GuardedSlot.h"

#include <cstdio>
#include <string>

#include "common/Prompter.h"

namespace ftf::ui {

void ShowCaught(const char* what) noexcept {
    const std::string text = what && *what ? what : "Внутренняя ошибка программы";
    try {
        ShowError(text);
    } catch (...) {
        // The message box itself failed: standard error is all that is left.
        std::fprintf(stderr, "fentorn: %s\n", text.c_str());
    }
}

}  // namespace ftf::ui
