#pragma once
// Input rules the dialogs' models share.

#include <cstdint>
#include <string_view>

namespace ftf {

/// True when Windows-1251 can hold every character of the typed text (it is written into a
/// document in that code page); otherwise the reason is shown as a warning and the result is false.
bool FitsCodePageOrWarn(std::string_view text);

/// A typed whole number as the position dialog reads its fields: a text with the decimal
/// separator ("," or ".") is rounded to the nearest integer (ties to even), an empty or
/// unreadable text is 0.
std::int32_t ReadRoundedInt(std::string_view text);
/// A typed real; an empty or unreadable text is 0.
double ReadReal(std::string_view text);

}  // namespace ftf
