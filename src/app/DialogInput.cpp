/*
 * Input helpers for the dialogs: a code-page check that warns instead of throwing, and number
 * readers that turn bad text into 0.
 */
#include "app/DialogInput.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "common/Cp1251.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"

namespace ftf {

bool FitsCodePageOrWarn(std::string_view text) {
    try {
        ToCp1251(text);
        return true;
    } catch (const std::exception& e) {
        ShowWarning(e.what());
        return false;
    }
}

double ReadReal(std::string_view text) {
    const std::optional<double> v = ParseReal(text);
    // Infinities and NaN also become 0.
    return v && std::isfinite(*v) ? *v : 0.0;
}

std::int32_t ReadRoundedInt(std::string_view text) {
    const double v = std::nearbyint(ReadReal(text));  // the default rounding: ties to even
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // Clamping before the cast keeps out-of-range values defined. Example: 3e9 becomes 2147483647,
    // and 2.5 rounds to 2.
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

}  // namespace ftf
