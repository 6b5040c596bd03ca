/*
 * Reads and edits INI text while keeping every line as it was written. IniDocument splits text
 * into lines with their own breaks, classifies each one as blank, comment, section header, key or
 * malformed, and indexes the first section and first key of each name without regard to case.
 * IniFile loads a document from its path, either as cp1251 or as bytes with an optional UTF-8
 * byte-order mark, and answers typed reads from that loaded copy. Every write re-reads the file,
 * changes the fresh document and writes it back through WriteFileSafely, but only when something
 * changed. The helpers parse and format numbers; real numbers are written with a decimal comma.
 */
#include "settings/IniFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/SafeFile.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;

// Only space, tab and CR count as blanks. A CR stays in the text of a last line that has no LF
// after it, so trimming has to drop it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Quote(std::string_view s) { return "«" + std::string(s) + "»"; }

// Classifies one line and links a key line to its section: `current` is the header line of the
// section the line falls in (-1 when none) and moves on at a header.
void ClassifyLine(IniDocument::Line& line, int index, int& current) {
    using Kind = IniDocument::LineKind;
    // Name, value and section are reset first, so an edited line that is classified again keeps
    // nothing from its old kind.
    std::string_view t = Trim(line.text);
    line.name.clear();
    line.value.clear();
    line.section = -1;
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == ';' || t.front() == '#') {
        line.kind = Kind::Comment;
    } else if (t.front() == '[') {
        // rfind takes the last ']', so "[a]b]" names section "a]b" and "[ab] x" names "ab";
        // anything after that bracket is ignored.
        std::size_t close = t.rfind(']');
        std::string_view name = close == std::string_view::npos ? std::string_view()
                                                                : Trim(t.substr(1, close - 1));
        if (name.empty()) {
            // "[" or "[ ]" is malformed with section -1. Keys, SetValue and EraseSection treat
            // such a line as the end of the section above it, and key lines below it are not
            // indexed.
            line.kind = Kind::Malformed;
            current = -1;  // a broken header closes the section above it
        } else {
            line.kind = Kind::Section;
            line.name = std::string(name);
            current = index;
        }
    } else {
        std::size_t eq = t.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
        // A line with no '=', or with only blanks before it such as "=x", is malformed but stays
        // in its section, so SetValue places new keys after it.
        if (key.empty()) {
            line.kind = Kind::Malformed;
            line.section = current;
        } else {
            line.kind = Kind::Key;
            line.name = std::string(key);
            // The value is everything after the first '=', trimmed: "a = b=c " gives name "a" and
            // value "b=c".
            line.value = std::string(Trim(t.substr(eq + 1)));
            line.section = current;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IniDocument

IniDocument IniDocument::Parse(std::string_view text, std::string_view newLine) {
    IniDocument doc;
    // This default is kept only when the text has no line break at all.
    doc.newLine_ = std::string(newLine);
    bool breakSeen = false;
    std::size_t pos = 0;
    // Empty text gives no lines, and text ending in a break gives no empty last line.
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        Line line;
        if (nl == std::string_view::npos) {
            line.text = std::string(text.substr(pos));
            pos = text.size();
        } else {
            std::size_t end = nl;
            // A CR just before the LF goes into eol with it, so CRLF, LF and a final line without
            // a break all come back byte for byte from Text().
            if (end > pos && text[end - 1] == '\r') --end;
            line.text = std::string(text.substr(pos, end - pos));
            line.eol = std::string(text.substr(end, nl + 1 - end));
            pos = nl + 1;
            if (!breakSeen) {
                doc.newLine_ = line.eol;  // new lines copy the file's own break
                breakSeen = true;
            }
        }
        doc.lines_.push_back(std::move(line));
    }
    doc.Reindex();
    return doc;
}

// An unedited document reproduces its input exactly, because each line keeps its own text and
// break.
std::string IniDocument::Text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> out;
    out.reserve(firstSections_.size());
    // Order of first appearance; a section repeated further down is listed once.
    for (int i : firstSections_) out.push_back(lines_[static_cast<std::size_t>(i)].name);
    return out;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> out;
    int s = FindSection(section);
    if (s < 0) return out;
    // A section without key lines has no keyAt_ entry.
    auto keys = keyAt_.find(s);
    if (keys == keyAt_.end()) return out;
    // Walks the section's lines to keep file order. A key repeated in the section is listed only
    // at its first line, the line the index holds, so the at() lookup always finds it.
    for (std::size_t i = s + 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Section || (line.kind == LineKind::Malformed && line.section < 0)) break;
        if (line.kind == LineKind::Key && keys->second.at(UpperCase(line.name)) == static_cast<int>(i))
            out.push_back(line.name);
    }
    return out;
}

bool IniDocument::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    int s = FindSection(section);
    if (s < 0) return std::nullopt;
    int k = FindKey(s, key);
    if (k < 0) return std::nullopt;
    // The trimmed text after '=', with any quotes still in place; ReadString removes them.
    return lines_[k].value;
}

int IniDocument::FindSection(std::string_view section) const {
    // Names are trimmed and upper-cased before lookup, so " main " finds [MAIN].
    auto it = sectionAt_.find(UpperCase(Trim(section)));
    return it == sectionAt_.end() ? -1 : it->second;
}

int IniDocument::FindKey(int sectionLine, std::string_view key) const {
    auto keys = keyAt_.find(sectionLine);
    if (keys == keyAt_.end()) return -1;
    auto it = keys->second.find(UpperCase(Trim(key)));
    return it == keys->second.end() ? -1 : it->second;
}

std::string IniDocument::NewLine() const { return newLine_; }

// Rebuilds all three indexes from scratch; inserts and erases need this because they shift the
// line numbers the indexes hold.
void IniDocument::Reindex() {
    firstSections_.clear();
    sectionAt_.clear();
    keyAt_.clear();
    int current = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ClassifyLine(lines_[i], static_cast<int>(i), current);
        IndexLine(static_cast<int>(i));
    }
}

void IniDocument::IndexLine(int at) {
    const Line& line = lines_[static_cast<std::size_t>(at)];
    // Names compare as SameTextNoCase does: equal once upper-cased in the code page's sense.
    if (line.kind == LineKind::Section) {
        // Only the first header of a name is indexed. Keys under a later header with the same name
        // point at a line no lookup reaches, so they stay invisible.
        if (sectionAt_.emplace(UpperCase(line.name), at).second) firstSections_.push_back(at);
    } else if (line.kind == LineKind::Key && line.section >= 0) {
        // emplace keeps the first line of a key name within its section, and later duplicates are
        // ignored by lookups.
        keyAt_[line.section].emplace(UpperCase(line.name), at);
    }
}

void IniDocument::Append(Line line, int section) {
    lines_.push_back(std::move(line));
    const int at = static_cast<int>(lines_.size() - 1);
    // Classifies and indexes only the new last line, with `section` as the current section; no
    // earlier index moves, so a full Reindex is not needed.
    ClassifyLine(lines_.back(), at, section);
    IndexLine(at);
}

bool IniDocument::AddSection(std::string_view section) {
    if (FindSection(section) >= 0) return false;
    // The old last line gets a break first; otherwise the header would be joined to it in Text().
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = NewLine();
    Line header;
    header.text = "[" + std::string(Trim(section)) + "]";
    header.eol = NewLine();
    Append(std::move(header), -1);  // nothing above a new last line changes
    return true;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // AddSection does nothing when the section exists; after it FindSection always succeeds, so s
    // is never -1.
    AddSection(section);
    int s = FindSection(section);
    int k = FindKey(s, key);
    if (k >= 0) {
        Line& line = lines_[k];
        // An unchanged value returns false, so Modify does not rewrite the file.
        if (line.value == value) return false;
        // Keep the key's own spelling and the blanks around "=": only the value changes.
        std::size_t eq = line.text.find('=');
        // A Key line always holds '=', so eq is valid. Example: "Size = 10" set to "12" keeps
        // "Size = " and becomes "Size = 12".
        std::size_t start = eq + 1;
        while (start < line.text.size() && (line.text[start] == ' ' || line.text[start] == '\t')) ++start;
        line.text = line.text.substr(0, start) + std::string(value);
        int current = line.section;  // the same key in the same place: only this line changes
        ClassifyLine(line, k, current);
        return true;
    }
    // After the section's last key line (comments that follow it introduce what comes next).
    std::size_t at = s;
    // Example: with [A] at 0, key x at 1, a comment at 2 and [B] at 3, the new key goes in at 2
    // and the comment moves down to 3.
    for (std::size_t i = s + 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Section || (line.kind == LineKind::Malformed && line.section < 0)) break;
        if (line.kind == LineKind::Key || line.kind == LineKind::Malformed) at = i;
    }
    // The line the new key follows may be a last line without a break; it gets one so the two
    // lines stay apart.
    if (lines_[at].eol.empty()) lines_[at].eol = NewLine();
    Line line;
    line.text = std::string(Trim(key)) + "=" + std::string(value);
    line.eol = NewLine();
    if (at + 1 == lines_.size()) {
        Append(std::move(line), s);  // the common case of a new key in the last section
    } else {
        // An insert in the middle shifts every later line number, so the indexes are rebuilt.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(line));
        Reindex();
    }
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    int s = FindSection(section);
    if (s < 0) return false;
    int k = FindKey(s, key);
    if (k < 0) return false;
    // Only the indexed first line of the key goes; a later line with the same key in that section
    // becomes the one found after Reindex.
    lines_.erase(lines_.begin() + k);
    Reindex();
    return true;
}

bool IniDocument::EraseSection(std::string_view section) {
    int s = FindSection(section);
    if (s < 0) return false;
    // The header and every line down to the next header or broken header are removed, comments
    // included. A later header with the same name then becomes the indexed one.
    std::size_t end = s + 1;
    while (end < lines_.size()) {
        const Line& line = lines_[end];
        if (line.kind == LineKind::Section || (line.kind == LineKind::Malformed && line.section < 0)) break;
        ++end;
    }
    lines_.erase(lines_.begin() + s, lines_.begin() + end);
    Reindex();
    return true;
}

// ---------------------------------------------------------------------------------------------
// IniFile

IniFile::IniFile(std::string path, IniEncoding encoding) : path_(std::move(path)), encoding_(encoding) {}

bool IniFile::ReadText(std::string& text, std::string& error) const {
    text.clear();
    std::error_code ec;
    fs::file_status st = fs::status(path_, ec);
    // A missing file counts as success with empty text, so Load gives an empty document and the
    // first write creates the file.
    if (ec || !fs::exists(st)) {
        // A path below a regular file names no file either; writing it will say why.
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            error = "Ошибка чтения файла «" + path_ + "»\r\n(" + ErrnoText(ec.value()) + ")";
            return false;
        }
        return true;
    }
    try {
        text = ReadWholeFile(path_);
    } catch (const FtfError& e) {
        error = e.what();
        return false;
    }
    return true;
}

namespace {
// The UTF-8 byte-order mark.
const char kBom[] = "\xEF\xBB\xBF";

IniDocument ParseBytes(const std::string& bytes, IniEncoding encoding, bool& bom) {
    // cp1251 bytes go through FromCp1251 before parsing and never report a mark; the other
    // encoding parses the bytes as they are. The default break for new lines is CRLF for cp1251
    // and LF otherwise.
    if (encoding == IniEncoding::Cp1251) {
        bom = false;
        return IniDocument::Parse(FromCp1251(bytes), "\r\n");
    }
    std::string_view text = bytes;
    bom = text.substr(0, 3) == kBom;
    if (bom) text.remove_prefix(3);
    return IniDocument::Parse(text, "\n");
}
}  // namespace

bool IniFile::Load() {
    std::string bytes;
    error_.clear();
    // A read failure returns false with error_ set and keeps the previous doc_ and exists_.
    if (!ReadText(bytes, error_)) return false;
    std::error_code ec;
    // exists_ reads false when the check itself fails.
    exists_ = fs::exists(path_, ec);
    bool bom = false;
    doc_ = ParseBytes(bytes, encoding_, bom);
    return true;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return doc_.Value(section, key).has_value();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<std::string> v = doc_.Value(section, key);
    if (!v) return std::string(def);
    const std::string& s = *v;
    // A matching quote or apostrophe at both ends is removed once: 'x' gives x, while 'x" is kept
    // whole.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    std::optional<std::string> v = doc_.Value(section, key);
    if (!v) return def;
    // The quote-stripped text is parsed, so "12" in quotes reads 12; text that does not parse,
    // such as 12a, gives def.
    return ParseIniInteger(ReadString(section, key, "")).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any nonzero integer is true; text that is not an integer, such as yes, gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

float IniFile::ReadFloat(std::string_view section, std::string_view key, float def) const {
    if (!doc_.Value(section, key)) return def;
    return ParseIniReal(ReadString(section, key, "")).value_or(def);
}

template <class Change>
void IniFile::Modify(Change change) {
    // Works on a fresh read of the file rather than doc_, so entries written elsewhere since Load
    // survive. A read failure throws FtfError and leaves doc_ as it was.
    std::string bytes, error;
    if (!ReadText(bytes, error)) throw FtfError(error);
    bool bom = false;
    IniDocument doc = ParseBytes(bytes, encoding_, bom);
    if (change(doc)) {
        std::string text = doc.Text();
        std::string out = encoding_ == IniEncoding::Cp1251 ? ToCp1251(text).bytes
                                                           : (bom ? std::string(kBom) : std::string()) + text;
        WriteFileSafely(path_, out);
        exists_ = true;
    }
    // doc_ takes the fresh document even when the change reported nothing.
    doc_ = std::move(doc);
}

namespace {
void CheckValue(const IniFile& file, std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw FtfError("Значение ключа " + Quote(key) + " для файла " + file.FileName() +
                       " содержит перевод строки");
    if (file.Encoding() == IniEncoding::Cp1251) ToCp1251(value);  // refuses what cp1251 cannot hold
}
}  // namespace

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Names and value are all checked before Modify, so a refused write neither reads nor writes
    // the file.
    CheckIniName(section, true);
    CheckIniName(key, false);
    CheckValue(*this, key, value);
    if (encoding_ == IniEncoding::Cp1251) {
        // Section and key are held to the same cp1251 check as the value.
        ToCp1251(section);
        ToCp1251(key);
    }
    Modify([&](IniDocument& doc) { return doc.SetValue(section, key, value); });
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    // Decimal text, which ParseIniInteger reads back.
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, float value) {
    // The comma form from FormatIniReal, which ParseIniReal accepts.
    WriteString(section, key, FormatIniReal(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Modify([&](IniDocument& doc) { return doc.DeleteKey(section, key); });
}

void IniFile::EraseSection(std::string_view section) {
    Modify([&](IniDocument& doc) { return doc.EraseSection(section); });
}

// ---------------------------------------------------------------------------------------------
// Helpers

void CheckIniName(std::string_view name, bool isSection) {
    std::string_view t = Trim(name);
    const char* what = isSection ? "Недопустимое имя раздела " : "Недопустимое имя ключа ";
    bool bad = t.empty() || name.find_first_of("\r\n") != std::string_view::npos;
    // A key may not contain '=' or start with '[', ';' or '#', because the line would then parse
    // as another key, a header or a comment. Section names are checked only for emptiness and line
    // breaks.
    if (!isSection && !bad)
        bad = t.find('=') != std::string_view::npos || t.front() == '[' || t.front() == ';' || t.front() == '#';
    if (bad) throw FtfError(what + Quote(name));
}

std::optional<float> ParseIniReal(std::string_view text) {
    std::string s(Trim(text));
    // from_chars takes no leading '+', so it is dropped here; a '-' stays.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty()) return std::nullopt;
    std::size_t separators = 0;
    for (char& c : s) {
        // Comma and dot both count as the decimal point: "3,25" gives 3.25, while "1.000,5" has
        // two separators and gives nullopt.
        if (c == ',' || c == '.') {
            c = '.';
            ++separators;
        } else if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return std::nullopt;  // also keeps "inf", "nan" and hex forms out
        }
    }
    if (separators > 1) return std::nullopt;
    float value = 0;
    // General format also takes exponents such as "1e3"; a value out of float range reports an
    // error and gives nullopt.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatIniReal(float value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars gives the shortest form that reads back: 0.1f becomes "0,1", and 1e20f becomes
    // "1e+20", which ParseIniReal also accepts.
    std::string s(buf, ec == std::errc() ? ptr : buf);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // The prefix needs a digit after it: "0x" alone stays decimal and fails at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    // from_chars for an unsigned type takes no sign, so "--1" fails; anything past 64 bits fails
    // as out of range.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    std::int64_t r;
    if (base == 16) {
        // Hexadecimal spells the 32 bits: $FFFFFFFF is -1, as the old reader took it.
        if (v > 0xFFFFFFFFull) return std::nullopt;
        r = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    } else {
        // 2147483648 is let through so that "-2147483648" reaches INT32_MIN; the positive form is
        // dropped by the range check below.
        if (v > 2147483648ull) return std::nullopt;
        r = static_cast<std::int64_t>(v);
    }
    // Hexadecimal is negated after being read as 32 bits: "-$1" gives -1, and "-$80000000" gives
    // 2147483648, which is out of range.
    if (negative) r = -r;
    if (r < INT32_MIN || r > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace ftf
