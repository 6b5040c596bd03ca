/*
 * Implements the per-user registry store over a UTF-8 INI document: key paths become section names
 * such as "\A\B", and each value is one line whose text carries its type (a quoted string, an
 * "int:" decimal or "hex:" bytes). IniRegistry keeps the parsed document in doc_ and a list of
 * pending changes. Each write is applied to doc_ at once, so reads see it, and is also recorded in
 * pending_. Flush takes a file lock, re-reads and validates the file, replays pending_ on that
 * fresh copy, writes it safely and then makes the merged result the new doc_. CurrentRegistry
 * returns an installed store, or else opens the user's file store on first use.
 */
#include "settings/RegistryStore.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/SafeFile.h"
#include "common/FileLock.h"
#include "settings/IniFile.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;

// Wraps a name in guillemets for error messages.
std::string Quote(std::string_view s) { return "«" + std::string(s) + "»"; }

// ---- key paths ------------------------------------------------------------------------------

std::vector<std::string> SplitKey(std::string_view key) {
    // Drops one leading and one trailing backslash, then splits at the rest. "\A\B\" gives
    // {"A","B"}, while "", "\" and "\\" give no parts, which means the root. An empty inner
    // component such as "A\\B" throws, as does a component with a blank at either end, a tab or a
    // line break.
    CheckUtf8(key, "Имя ключа реестра");
    std::vector<std::string> parts;
    std::string_view rest = key;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    if (rest.empty()) return parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t sep = rest.find('\\', pos);
        std::string_view part = rest.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);
        if (part.empty() || part.front() == ' ' || part.back() == ' ' ||
            part.find_first_of("\r\n\t") != std::string_view::npos)
            throw FtfError("Недопустимое имя ключа реестра " + Quote(key));
        parts.emplace_back(part);
        if (sep == std::string_view::npos) break;
        pos = sep + 1;
    }
    return parts;
}

// Rebuilds a path from the first `count` parts, each with a leading backslash: {"A","B"} with
// count 1 gives "\A", and count 0 gives "\" for the root.
std::string JoinKey(const std::vector<std::string>& parts, std::size_t count) {
    if (count == 0) return "\\";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += "\\" + parts[i];
    return out;
}

// Canonical section name for a key: "A\B\" and "\A\B" both give "\A\B", so differently written
// paths reach the same section. Letter case is kept as given, because the INI lookups ignore it.
std::string SectionOf(std::string_view key) {
    std::vector<std::string> parts = SplitKey(key);
    return JoinKey(parts, parts.size());
}

// True when `prefix` names `whole` or one of its ancestors, compared component by component
// without regard to case; an empty prefix matches every path.
bool StartsWith(const std::vector<std::string>& whole, const std::vector<std::string>& prefix) {
    if (whole.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!SameTextNoCase(whole[i], prefix[i])) return false;
    return true;
}

// These are the rules the INI reader needs to read the line back under the same name: an "=" would
// split the name, a leading "[", ";" or "#" would make a header or a comment, and outer blanks
// would be trimmed away.
void CheckValueName(std::string_view name) {
    CheckUtf8(name, "Имя значения реестра");
    bool bad = name.empty() || name.find_first_of("=\r\n") != std::string_view::npos ||
               name.front() == '[' || name.front() == ';' || name.front() == '#' ||
               name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t';
    if (bad) throw FtfError("Недопустимое имя значения реестра " + Quote(name));
}

// ---- typed values ---------------------------------------------------------------------------

enum class ValueType { String, Integer, Binary };

// Only the field that matches `type` is filled: `text` holds a string's characters or a binary
// value's bytes, and `number` holds the integer.
struct Decoded {
    ValueType type;
    std::string text;  // String: the text; Binary: the bytes
    std::int32_t number = 0;
};

const char kHex[] = "0123456789abcdef";

// Accepts either letter case, although the encoders write lower case only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Backslash, quote, CR, LF and tab get named escapes, and other bytes below 0x20 and 0x7F become
// \xNN. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable. a"b becomes "a\"b". The
// escapes keep the value on one line and let DecodeValue find the closing quote.
std::string EncodeString(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string EncodeInteger(std::int32_t v) { return "int:" + std::to_string(v); }

// The bytes {0x02, 0xFF} give "hex:02ff"; no bytes give "hex:".
std::string EncodeBinary(std::string_view bytes) {
    std::string out = "hex:";
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// The reason in `why` when the text is no value of ours.
std::optional<Decoded> DecodeValue(std::string_view v, std::string& why) {
    // The leading characters choose the type: a quote means a string, "int:" an integer and "hex:"
    // binary. Anything else fails with its reason in `why`.
    Decoded d{};
    if (!v.empty() && v.front() == '"') {
        d.type = ValueType::String;
        std::size_t i = 1;
        // Stops at the first unescaped quote; an escape consumes the backslash and the character
        // after it, so an escaped quote does not end the string.
        for (; i < v.size(); ++i) {
            char c = v[i];
            if (c == '"') break;
            if (c != '\\') {
                d.text += c;
                continue;
            }
            // A backslash as the last character leaves i at v.size(), and the end check below
            // rejects that.
            if (++i >= v.size()) break;
            switch (v[i]) {
            case '\\': d.text += '\\'; break;
            case '"': d.text += '"'; break;
            case 'n': d.text += '\n'; break;
            case 'r': d.text += '\r'; break;
            case 't': d.text += '\t'; break;
            case 'x': {
                // "\x1f" adds byte 0x1F and moves i past both digits; fewer than two hex digits
                // fail.
                int hi = i + 1 < v.size() ? HexDigit(v[i + 1]) : -1;
                int lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    why = "неверная последовательность \\x";
                    return std::nullopt;
                }
                d.text += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                why = std::string("неизвестная последовательность \\") + v[i];
                return std::nullopt;
            }
        }
        // The loop must have stopped on a quote at the very last character. For "ab" in quotes
        // (size 4) it stops at i == 3 == size-1. An unclosed "ab ends with i == 3 against size-1
        // == 2, and text after the closing quote also fails.
        if (i != v.size() - 1 || v.size() < 2) {
            why = "строка не закрыта кавычкой или после неё есть текст";
            return std::nullopt;
        }
        return d;
    }
    if (v.substr(0, 4) == "int:") {
        d.type = ValueType::Integer;
        std::string_view n = v.substr(4);
        // from_chars must consume the whole rest as a signed 32-bit decimal. An empty text, a "+"
        // sign, trailing text or a number outside the int32 range all fail.
        auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), d.number);
        if (n.empty() || ec != std::errc() || ptr != n.data() + n.size()) {
            why = "неверное целое число";
            return std::nullopt;
        }
        return d;
    }
    if (v.substr(0, 4) == "hex:") {
        d.type = ValueType::Binary;
        std::string_view h = v.substr(4);
        // An odd count cannot pair digits into bytes; "hex:" with nothing after it is a valid
        // empty value.
        if (h.size() % 2 != 0) {
            why = "нечётное число шестнадцатеричных цифр";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < h.size(); i += 2) {
            int hi = HexDigit(h[i]), lo = HexDigit(h[i + 1]);
            if (hi < 0 || lo < 0) {
                why = "неверная шестнадцатеричная цифра";
                return std::nullopt;
            }
            d.text += static_cast<char>(hi * 16 + lo);
        }
        return d;
    }
    why = "неизвестный тип значения";
    return std::nullopt;
}

// The line of the first byte that is no UTF-8; 0 when the text is valid.
std::size_t LineOfInvalidUtf8(std::string_view s) {
    // Counts the line breaks before the first invalid byte, so a bad byte on the third line gives
    // 3, the same 1-based numbering Fail reports.
    const std::size_t bad = FindInvalidUtf8(s);
    if (bad == std::string_view::npos) return 0;
    return 1 + static_cast<std::size_t>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
}

// The key paths of a file in upper case, for the checks that a key or a value name occurs once.
std::string Folded(std::string_view s) { return UpperCase(s); }

// ---- the store ------------------------------------------------------------------------------

// One change made through the store, replayed on the file as it is on disk when flushing.
struct Change {
    // Create adds the section and its parents, Write also sets `name` to `encoded`, and Delete
    // removes the name's line. `section` is stored after SectionOf has normalised it.
    enum Kind { Create, Write, Delete } kind;
    std::string section;  // normalised key path
    std::string name;
    std::string encoded;
};

// With an empty path it acts as the memory store. doc_ is what reads see; pending_ holds, in call
// order, the changes made since the last Flush.
class IniRegistry final : public RegistryStore {
public:
    // The file is read and validated at once, so a damaged file throws from the constructor and is
    // never overwritten. A missing file reads as empty.
    explicit IniRegistry(std::string path) : path_(std::move(path)) {
        if (!path_.empty()) doc_ = ReadFile();
    }
    ~IniRegistry() override {
        if (!pending_.empty()) {
            try {
                Flush();
            } catch (...) {
                // Nothing can be reported this late; Flush is the place to see errors.
            }
        }
    }

    // The root always exists. Otherwise a key exists when its own section does or when any section
    // lies below it: with only "[\A\B\C]" in the file, "\A" and "\A\B" exist too.
    bool KeyExists(const std::string& key) const override {
        std::vector<std::string> parts = SplitKey(key);
        if (parts.empty()) return true;
        // Every key written here has its own section; only a file written by hand may name a key
        // through its subkeys alone.
        if (doc_.SectionExists(JoinKey(parts, parts.size()))) return true;
        for (const std::string& section : doc_.Sections())
            if (StartsWith(SplitKey(section), parts)) return true;
        return false;
    }

    void CreateKey(const std::string& key) override {
        Record({Change::Create, SectionOf(key), {}, {}});
    }

    // Takes the component just below `key` from every deeper section, once per name regardless of
    // case, keeping the spelling met first. Under "\A", the sections "\A\X", "\A\x\Y" and "\A\Z"
    // give {"X","Z"}. Apply adds parents before children, so section order is creation order.
    std::vector<std::string> SubKeys(const std::string& key) const override {
        std::vector<std::string> parts = SplitKey(key);
        std::vector<std::string> out;
        std::unordered_set<std::string> seen;
        for (const std::string& section : doc_.Sections()) {
            std::vector<std::string> sp = SplitKey(section);
            if (sp.size() <= parts.size() || !StartsWith(sp, parts)) continue;
            const std::string& child = sp[parts.size()];
            if (seen.insert(Folded(child)).second) out.push_back(child);
        }
        return out;
    }

    // Looks only for the raw line; the stored value's type is not checked.
    bool ValueExists(const std::string& key, const std::string& name) const override {
        return doc_.Value(SectionOf(key), name).has_value();
    }

    std::optional<std::string> ReadString(const std::string& key, const std::string& name) const override {
        std::optional<Decoded> d = Read(key, name, ValueType::String);
        if (!d) return std::nullopt;
        return d->text;
    }
    std::optional<std::int32_t> ReadInteger(const std::string& key, const std::string& name) const override {
        std::optional<Decoded> d = Read(key, name, ValueType::Integer);
        if (!d) return std::nullopt;
        return d->number;
    }
    std::optional<std::string> ReadBinary(const std::string& key, const std::string& name) const override {
        std::optional<Decoded> d = Read(key, name, ValueType::Binary);
        if (!d) return std::nullopt;
        return d->text;
    }

    // The name and UTF-8 checks run before Record, so a refused write leaves both doc_ and
    // pending_ unchanged.
    void WriteString(const std::string& key, const std::string& name, const std::string& value) override {
        CheckRegistryString(name, value);
        WriteEncoded(key, name, EncodeString(value));
    }
    void WriteInteger(const std::string& key, const std::string& name, std::int32_t value) override {
        WriteEncoded(key, name, EncodeInteger(value));
    }
    void WriteBinary(const std::string& key, const std::string& name, const std::string& bytes) override {
        WriteEncoded(key, name, EncodeBinary(bytes));
    }
    void DeleteValue(const std::string& key, const std::string& name) override {
        CheckValueName(name);
        Record({Change::Delete, SectionOf(key), name, {}});
    }

    void Flush() override {
        // A memory store only drops the record, because its doc_ already holds every change.
        if (path_.empty()) {
            pending_.clear();
            return;
        }
        // With no pending change the file is never touched, so a session that only reads leaves it
        // as it was.
        if (pending_.empty()) return;
        std::error_code ec;
        fs::path dir = fs::path(path_).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
        if (ec) throw FtfError("Ошибка записи файла " + path_ + "\r\n(" + ErrnoText(ec.value()) + ")");
        // Read, merge and write under one lock, so that a process flushing at the same moment
        // does not write back a file read before this one's changes.
        FileLock lock(path_ + ".lock");
        // Replaying pending_ on the file as it is now keeps values that another process wrote
        // since this store read it. Where both changed the same value, this store's write is
        // applied last and wins.
        IniDocument merged = ReadFile();
        for (const Change& c : pending_) Apply(merged, c);
        // The store holds the user's FTP password: only its owner may read it. The safe write
        // keeps the mode of the file it replaces.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
        WriteFileSafely(path_, merged.Text());
        // After the swap, reads also see the values that other processes wrote.
        doc_ = std::move(merged);
        pending_.clear();
    }

private:
    // Both the constructor and Flush read through Validate, so a file damaged meanwhile makes
    // Flush throw before anything is written.
    IniDocument ReadFile() const {
        IniFile file(path_, IniEncoding::Utf8);
        if (!file.Load()) throw FtfError(file.ErrorString());
        IniDocument doc = file.Document();
        Validate(doc);
        return doc;
    }

    [[noreturn]] void Fail(std::size_t line, const std::string& why) const {
        throw FtfError("Файл реестра " + path_ + " повреждён: строка " + std::to_string(line) + " (" + why +
                       ")");
    }

    // Checks the whole file against this store's format: UTF-8 text; headers that are canonical
    // paths and appear once; values that sit inside a section, have valid names unique within it
    // and decode as typed values. The first offence throws with its line number.
    void Validate(const IniDocument& doc) const {
        if (std::size_t badLine = LineOfInvalidUtf8(doc.Text())) Fail(badLine, "текст не в кодировке UTF-8");
        using Kind = IniDocument::LineKind;
        const auto& lines = doc.Lines();
        std::unordered_set<std::string> sections;
        std::unordered_set<std::string> names;  // value names of the current section
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const IniDocument::Line& line = lines[i];
            std::size_t no = i + 1;
            switch (line.kind) {
            case Kind::Blank:
            case Kind::Comment:
                break;
            case Kind::Malformed:
                // Fail never returns, so this case cannot fall through into the Section case.
                Fail(no, "строка не является ни ключом, ни значением");
            case Kind::Section: {
                // Headers must already be canonical. "[A\B]" fails here, and "[\A\B\]" fails the
                // comparison below because SectionOf gives "\A\B". A path that SplitKey refuses
                // fails as well.
                if (line.name.front() != '\\') Fail(no, "путь ключа должен начинаться с \\");
                std::string normal;
                try {
                    normal = SectionOf(line.name);
                } catch (const FtfError&) {
                    Fail(no, "недопустимый путь ключа");
                }
                if (normal != line.name) Fail(no, "недопустимый путь ключа");
                // Duplicate paths are compared without case, because the INI lookups would only
                // ever read the first.
                if (!sections.insert(Folded(normal)).second) Fail(no, "ключ повторяется");
                // Value names only need to be unique within one section, so the set restarts at
                // each header.
                names.clear();
                break;
            }
            case Kind::Key: {
                // A value line before the first header has no section and is stored as -1.
                if (line.section < 0) Fail(no, "значение вне ключа");
                try {
                    CheckValueName(line.name);
                } catch (const FtfError&) {
                    Fail(no, "недопустимое имя значения");
                }
                if (!names.insert(Folded(line.name)).second) Fail(no, "значение повторяется");
                std::string why;
                if (!DecodeValue(line.value, why)) Fail(no, why);
                break;
            }
            }
        }
    }

    // A missing value gives nullopt, but a stored value of another type or one that does not
    // decode throws, naming both the value and the key.
    std::optional<Decoded> Read(const std::string& key, const std::string& name, ValueType want) const {
        std::optional<std::string> raw = doc_.Value(SectionOf(key), name);
        if (!raw) return std::nullopt;
        std::string why;
        std::optional<Decoded> d = DecodeValue(*raw, why);
        if (!d || d->type != want)
            throw FtfError("Неверный тип данных значения " + Quote(name) + " в ключе " + Quote(key));
        return d;
    }

    // CheckValueName validates the name, and SectionOf below validates the key path.
    void WriteEncoded(const std::string& key, const std::string& name, std::string encoded) {
        CheckValueName(name);
        Record({Change::Write, SectionOf(key), name, std::move(encoded)});
    }

    // Applying the change to doc_ makes it visible to reads before Flush; Flush replays the same
    // change on a fresh copy of the file.
    void Record(Change change) {
        Apply(doc_, change);
        pending_.push_back(std::move(change));
    }

    // Record and Flush both use this, so doc_ and the merged file receive identical edits.
    // AddSection only appends a missing section and DeleteKey only removes an existing line, so
    // repeated replays do no harm.
    static void Apply(IniDocument& doc, const Change& c) {
        switch (c.kind) {
        case Change::Create:
        case Change::Write: {
            std::vector<std::string> parts = SplitKey(c.section);
            // Parents first, so that the order of the sections is the order of creation.
            for (std::size_t n = 1; n <= parts.size(); ++n) doc.AddSection(JoinKey(parts, n));
            // The root has no parts, so the loop adds nothing and it gets its own "\" section
            // here.
            if (parts.empty()) doc.AddSection("\\");
            if (c.kind == Change::Write) doc.SetValue(c.section, c.name, c.encoded);
            break;
        }
        case Change::Delete:
            doc.DeleteKey(c.section, c.name);
            break;
        }
    }

    std::string path_;  // empty: a store in memory
    // Starts empty, with LF for any lines appended later; a file store replaces it in the
    // constructor.
    IniDocument doc_ = IniDocument::Parse("", "\n");
    std::vector<Change> pending_;
};

// Uses XDG_CONFIG_HOME when it is absolute, otherwise $HOME/.config, otherwise the home folder
// from the password database, and /tmp when none of these is known.
std::string UserConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;  // the XDG rules ignore a relative value
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return std::string(pw->pw_dir) + "/.config";
    return "/tmp";
}

// g_installed is the store set by SetCurrentRegistry and is not owned; g_user is the user's file
// store, opened on first use.
RegistryStore* g_installed = nullptr;
std::unique_ptr<RegistryStore> g_user;

}  // namespace

// SplitKey performs all the checks; its result is thrown away.
void CheckRegistryKey(const std::string& key) { SplitKey(key); }

void CheckRegistryString(const std::string& name, const std::string& value) {
    CheckValueName(name);
    CheckUtf8(value, "Значение реестра " + Quote(name));
}

std::unique_ptr<RegistryStore> OpenUserRegistry() {
    return OpenFileRegistry(UserConfigDir() + "/fentorn/registry.ini");
}

std::unique_ptr<RegistryStore> OpenFileRegistry(const std::string& path) {
    return std::make_unique<IniRegistry>(path);
}

std::unique_ptr<RegistryStore> NewMemoryRegistry() { return std::make_unique<IniRegistry>(std::string()); }

// An installed store takes precedence. If opening a damaged user file throws, g_user stays empty
// and the next call tries again.
RegistryStore& CurrentRegistry() {
    if (g_installed) return *g_installed;
    if (!g_user) g_user = OpenUserRegistry();
    return *g_user;
}

// Passing nullptr returns to the user's store, which stays open if an earlier call already opened
// it.
void SetCurrentRegistry(RegistryStore* store) { g_installed = store; }

}  // namespace ftf
