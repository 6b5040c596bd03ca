#pragma once
// Text helpers of the command line.

#include <string>
#include <string_view>

namespace ftf::cli {

/// Messages of the system carry CR LF line breaks; on a terminal one line reads better, so each
/// CR LF becomes a blank.
inline std::string OneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// An input quoted in a message: at most `maxChars` characters (UTF-8 sequences kept whole),
/// followed by "…" when cut, so that a huge value does not bury the message.
inline std::string Excerpt(std::string_view text, std::size_t maxChars = 80) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
        if (chars++ == maxChars) return std::string(text.substr(0, i)) + "…";
    }
    return std::string(text);
}

}  // namespace ftf::cli
