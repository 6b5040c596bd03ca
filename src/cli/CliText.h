#pragma once
// Text helpers of the command line.

#include <algorithm>
#include <string>
#include <string_view>

namespace ftf::cli {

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

/// A message with what it quotes kept readable. Messages quote what they were given (a number, a
/// file name, a filter), which may be huge: a run without blanks longer than any name or path a
/// person writes (200 characters) keeps its first 80, and the message its first 1000.
inline std::string Readable(std::string_view text) {
    constexpr std::size_t kLongRun = 200, kRunKept = 80, kTextKept = 1000;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", i), text.size());
        const std::string_view run = text.substr(i, end - i);
        const std::string whole = Excerpt(run, kLongRun);
        out += whole.size() == run.size() ? whole : Excerpt(run, kRunKept);
        if (end < text.size()) out += text[end];
        i = end + 1;
    }
    return Excerpt(out, kTextKept);
}

/// A message as the command line prints it: Readable, and on one line. The system's messages
/// carry CR LF line breaks; on a terminal one line reads better, so each CR LF becomes a blank.
inline std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            line += ' ';
            ++i;
        } else {
            line += text[i];
        }
    }
    return Readable(line);
}

}  // namespace ftf::cli
