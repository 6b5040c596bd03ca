/*
 * Reads JSON input and checks it against per-member rules before any value is taken.
 * ParseJsonObject checks UTF-8, then parses with a callback that feeds JsonPlace, so a number out
 * of range can be reported by its path. It turns library errors into FtfError with Russian
 * messages. Members checks every member of an object against its MemberRule when it is built, so
 * its Take readers read values without further checks. JsonWriter builds output text by appending
 * comma-separated pieces.
 */
#include "cli/CliJson.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "cli/CliText.h"
#include "common/SafeFile.h"
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "common/Cp1251.h"

namespace ftf::cli {

// When no file name is given, standard input is read.
std::string ReadInputText(const std::optional<std::string>& file) {
    return file ? ReadWholeFile(*file) : ReadStandardInput();
}

namespace {

// "строка L, столбец C" of the byte at `offset` (counted from 1, as the library counts).
std::string TextPlace(const std::string& text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "строка " + std::to_string(line) + ", столбец " + std::to_string(column);
}

// The quoted part of the library's message ("number overflow parsing '1e999'"), or "".
std::string QuotedIn(const std::string& message) {
    // The second quote is searched after the first; a message with fewer than two quotes gives "".
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}

// The containers being read, outermost first: an object's last member name, an array's count of
// elements begun. So a number out of range can be named where it stands ("positions[2].figure.B",
// elements counted from 1 as the messages count positions).
class JsonPlace {
public:
    // Keeps a stack of open containers. A key event sets the member name of the innermost object.
    // A value or container start counts one element in an enclosing array, and a container start
    // then pushes its own entry. Any other event, an object or array end, pops it. Returning true
    // keeps every parsed value.
    bool Follow(json::parse_event_t event, const json& parsed) {
        using E = json::parse_event_t;
        if (event == E::key) {
            if (!open_.empty()) open_.back().member = parsed.get<std::string>();
        } else if (event == E::value || event == E::object_start || event == E::array_start) {
            if (!open_.empty() && open_.back().array) ++open_.back().elements;
            if (event != E::value) open_.push_back({event == E::array_start, {}, 0});
        } else if (!open_.empty()) {
            open_.pop_back();
        }
        return true;
    }
    // The place of the value that failed: the element after the last one begun in an array.
    std::string Failed() const {
        // Each array shows its count of elements begun, except the innermost, which shows the next
        // one, because the failing number never gets its value event. Example: for {"a": [1,
        // 1e999]} the stack holds the object with member "a" and the array with 1 element begun,
        // giving "a[2]".
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Open& o = open_[i];
            if (o.array)
                path += "[" + std::to_string(i + 1 == open_.size() ? o.elements + 1 : o.elements) + "]";
            else if (!o.member.empty())
                path += (path.empty() ? "" : ".") + o.member;
        }
        return path;
    }

private:
    // array tells an array from an object; member is the last key read in an object; elements is
    // the count of values begun in an array.
    struct Open {
        bool array;
        std::string member;
        int elements;
    };
    std::vector<Open> open_;
};

}  // namespace

json ParseJsonObject(const std::string& text) {
    // Checked before the parser sees it, whose own message is English and shows the bad byte.
    CheckUtf8(text, "Входные данные");
    json input;
    JsonPlace place;
    const json::parser_callback_t follow = [&place](int, json::parse_event_t event, json& parsed) {
        return place.Follow(event, parsed);
    };
    try {
        // parse throws parse_error for malformed text and out_of_range for a number that doesn't
        // fit; any other library exception falls to the last handler.
        input = json::parse(text, follow);
    } catch (const json::parse_error& e) {
        throw FtfError("Неверный JSON во входных данных (" + TextPlace(text, e.byte) + ")");
    } catch (const json::out_of_range& e) {
        // The stack still stands as the callback last left it before the throw, which is where the
        // failing number is.
        const std::string path = place.Failed();
        throw FtfError("Число «" + Excerpt(QuotedIn(e.what())) + "»" +
                       (path.empty() ? std::string() : " в поле «" + Excerpt(path) + "»") +
                       " во входных данных вне допустимого диапазона");
    } catch (const json::exception&) {
        throw FtfError("Неверный JSON во входных данных");
    }
    // Arrays, strings and numbers at the top level are refused; only an object reaches the caller.
    if (!input.is_object()) throw FtfError("Входные данные должны быть объектом JSON");
    return input;
}

namespace {

[[noreturn]] void Refuse(const MemberRule& rule, const std::string& where, const std::string& what) {
    throw FtfError("Неверное значение поля «" + std::string(rule.name) + "» " + where + ": " + what);
}

std::string Bound(double v) {
    char buf[32];
    // %.15g prints a whole bound without decimals, so an Integer rule from 1 to 100 reads "от 1 до
    // 100".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string RangeText(const MemberRule& rule) {
    // Integer rules ignore aboveMin, both here and in CheckMember; only Real rules have an
    // exclusive lower bound.
    if (rule.kind == MemberKind::Integer)
        return "нужно целое число от " + Bound(rule.min) + " до " + Bound(rule.max);
    if (rule.aboveMin) return "нужно число больше " + Bound(rule.min) + " и не больше " + Bound(rule.max);
    return "нужно число от " + Bound(rule.min) + " до " + Bound(rule.max);
}

// What is wrong with a text of the description; empty when nothing is.
std::string TextFault(std::string_view text, std::size_t maxChars, bool oneLine) {
    // The parser takes only UTF-8; the check stays for texts that reach a rule otherwise.
    if (FindInvalidUtf8(text) != std::string_view::npos) return "текст не в кодировке UTF-8";
    // A NUL would cut the text short wherever it is passed on as a C string.
    if (text.find('\0') != std::string_view::npos) return "текст содержит символ NUL";
    if (oneLine && text.find_first_of("\r\n") != std::string_view::npos) return "текст содержит перевод строки";
    // A maxChars of 0 means no length limit; the faults are tested in the order shown, so the
    // first one found is reported.
    if (maxChars != 0 && CharCount(text) > maxChars)
        return "нужен текст не длиннее " + std::to_string(maxChars) + " символов";
    return {};
}

// A chosen property value: the complect part digit, "=", the value's ID as a whole number.
bool IsPropertyValue(std::string_view entry) {
    // The entry needs a digit 0 to 6, "=" and at least one more character; from_chars must use all
    // the rest and fit int32, so "0=1010" passes while "0=", "0=12a" and "7=1" fail.
    if (entry.size() < 3 || entry[0] < '0' || entry[0] > '6' || entry[1] != '=') return false;
    std::int32_t id = 0;
    const char* end = entry.data() + entry.size();
    auto [ptr, ec] = std::from_chars(entry.data() + 2, end, id);
    return ec == std::errc() && ptr == end;
}

// The lines of one text, as the notes field of a dialog would hold them.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        // Carriage returns are dropped, so "a\r\nb" splits like "a\nb"; a final line break adds no
        // empty line, but empty lines in between are kept, so "a\n\nb" gives three lines.
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Gives nullopt when the text isn't a date of the rule's form; callers have already checked that v
// is a string.
std::optional<OleDate> ParseDate(const json& v, MemberKind kind) {
    const std::string text = v.get<std::string>();
    return kind == MemberKind::DateTime ? ParseDateTime(text) : ParseShortDate(text);
}

void CheckMember(const json& v, const MemberRule& rule, const std::string& where) {
    // Gives false for a value that isn't a string, so the caller picks its own message; a string
    // with a fault is refused at once with that fault.
    auto checkText = [&](const json& t, std::size_t maxChars, bool oneLine) {
        if (!t.is_string()) return false;
        const std::string fault = TextFault(t.get_ref<const std::string&>(), maxChars, oneLine);
        if (!fault.empty()) Refuse(rule, where, fault);
        return true;
    };
    auto checkList = [&](std::size_t maxChars) {
        if (!v.is_array()) Refuse(rule, where, "нужен список текстов");
        for (const json& e : v)
            if (!checkText(e, maxChars, true)) Refuse(rule, where, "нужен список текстов");
    };
    switch (rule.kind) {
    case MemberKind::Text:
        if (!checkText(v, rule.maxChars, true)) Refuse(rule, where, "нужен текст");
        break;
    case MemberKind::Notes:
        // Notes take either one multi-line text of any length or a list of one-line texts.
        if (!checkText(v, 0, false)) checkList(0);
        break;
    case MemberKind::TextList:
        checkList(rule.maxChars);
        break;
    case MemberKind::Properties:
        checkList(0);
        // checkList has already refused anything but an array of strings, so get_ref finds a
        // string in every element.
        for (const json& e : v)
            if (!IsPropertyValue(e.get_ref<const std::string&>()))
                Refuse(rule, where, "нужна запись вида «0=1010»: часть комплекта от 0 до 6, «=» и код значения");
        break;
    case MemberKind::Integer: {
        // A real such as 3.0 is not an integer and is refused here.
        if (!v.is_number_integer()) Refuse(rule, where, RangeText(rule));
        // A value beyond 64 bits never reaches here: the parser reads it as a real.
        const long double n = v.is_number_unsigned() ? static_cast<long double>(v.get<std::uint64_t>())
                                                     : static_cast<long double>(v.get<std::int64_t>());
        // Comparing in long double keeps an unsigned value above the int64 range from wrapping
        // negative.
        if (n < rule.min || n > rule.max) Refuse(rule, where, RangeText(rule));
        break;
    }
    case MemberKind::Real: {
        if (!v.is_number()) Refuse(rule, where, RangeText(rule));
        const double d = v.get<double>();
        // With aboveMin the minimum itself is refused: for min 0, 0 fails and 0.001 passes.
        const bool low = rule.aboveMin ? !(d > rule.min) : !(d >= rule.min);
        if (low || !(d <= rule.max)) Refuse(rule, where, RangeText(rule));
        break;
    }
    case MemberKind::Boolean:
        if (!v.is_boolean()) Refuse(rule, where, "нужно true или false");
        break;
    case MemberKind::Date:
    case MemberKind::DateTime: {
        const std::string form = rule.kind == MemberKind::DateTime ? "дд.мм.гггг чч:мм:сс" : "дд.мм.гггг";
        // The longest date is "dd.mm.yyyy hh:mm:ss"; what is longer is no date and is not echoed.
        if (!v.is_string() || !TextFault(v.get_ref<const std::string&>(), 19, true).empty())
            Refuse(rule, where, "нужна дата (" + form + ")");
        // Reached only with a string of at most 19 characters and no fault, so echoing it keeps
        // the message short.
        if (!ParseDate(v, rule.kind))
            throw FtfError("Неверная дата в поле «" + std::string(rule.name) + "»: «" + v.get<std::string>() +
                           "» (нужно " + form + ")");
        break;
    }
    case MemberKind::Object:
        if (!v.is_object()) Refuse(rule, where, "нужен объект");
        break;
    case MemberKind::List:
        if (!v.is_array()) Refuse(rule, where, "нужен список");
        break;
    }
}

// Raised when a reader asks for a member under a name or kind that no rule gives it; no input can
// cause it.
[[noreturn]] void ReaderMistake(std::string_view name) {
    throw std::logic_error("description member " + std::string(name) + " read against its rule");
}

}  // namespace

// Each member is matched to a rule by name, and the last matching rule wins. An unknown name
// throws, and a null member passes any rule and later reads as absent. After construction, every
// non-null member has passed CheckMember.
Members::Members(const json& object, std::span<const MemberRule> rules, std::string where)
    : object_(object), rules_(rules) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const MemberRule* rule = nullptr;
        for (const MemberRule& r : rules)
            if (r.name == it.key()) rule = &r;
        if (!rule) throw FtfError("Неизвестное поле «" + it.key() + "» " + where);
        if (!it->is_null()) CheckMember(*it, *rule, where);
    }
}

// The rule must match the name and one of the reader's kinds; otherwise ReaderMistake throws, even
// when the member is absent from the input.
const MemberRule& Members::Rule(std::string_view name, std::initializer_list<MemberKind> kinds) const {
    for (const MemberRule& r : rules_)
        if (r.name == name && std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end()) return r;
    ReaderMistake(name);
}

const json* Members::Value(std::string_view name) const {
    auto it = object_.find(name);
    // A member set to null reads as absent, the same as a missing one.
    return it == object_.end() || it->is_null() ? nullptr : &*it;
}

bool Members::Take(std::string_view name, std::string& target) const {
    Rule(name, {MemberKind::Text});
    const json* v = Value(name);
    if (v) target = v->get<std::string>();
    return v != nullptr;
}

bool Members::Take(std::string_view name, std::vector<std::string>& target) const {
    Rule(name, {MemberKind::Notes, MemberKind::TextList, MemberKind::Properties});
    const json* v = Value(name);
    // A single text is split into lines; a list is taken as it stands.
    if (v) target = v->is_string() ? SplitLines(v->get<std::string>()) : v->get<std::vector<std::string>>();
    return v != nullptr;
}

bool Members::Take(std::string_view name, std::int32_t& target) const {
    const MemberRule& rule = Rule(name, {MemberKind::Integer});
    // The rule's range must fit the field it fills.
    if (rule.min < INT32_MIN || rule.max > INT32_MAX) ReaderMistake(name);
    const json* v = Value(name);
    // The range check in CheckMember keeps this cast within the rule's bounds, which fit int32.
    if (v) target = static_cast<std::int32_t>(v->get<std::int64_t>());
    return v != nullptr;
}

bool Members::Take(std::string_view name, std::uint8_t& target) const {
    const MemberRule& rule = Rule(name, {MemberKind::Integer});
    if (rule.min < 0 || rule.max > UINT8_MAX) ReaderMistake(name);
    const json* v = Value(name);
    if (v) target = static_cast<std::uint8_t>(v->get<std::int64_t>());
    return v != nullptr;
}

bool Members::Take(std::string_view name, float& target) const {
    Rule(name, {MemberKind::Real});
    const json* v = Value(name);
    if (v) target = static_cast<float>(v->get<double>());
    return v != nullptr;
}

bool Members::Take(std::string_view name, bool& target) const {
    Rule(name, {MemberKind::Boolean});
    const json* v = Value(name);
    if (v) target = v->get<bool>();
    return v != nullptr;
}

bool Members::TakeDate(std::string_view name, OleDate& target) const {
    const MemberRule& rule = Rule(name, {MemberKind::Date, MemberKind::DateTime});
    const json* v = Value(name);
    if (v) target = *ParseDate(*v, rule.kind);  // parsed once already, when the members were checked
    return v != nullptr;
}

const json& Members::Object(std::string_view name) const {
    // An absent or null member yields one shared empty object, so callers can read it without a
    // null check.
    static const json empty = json::object();
    Rule(name, {MemberKind::Object});
    const json* v = Value(name);
    return v ? *v : empty;
}

const json* Members::List(std::string_view name) const {
    Rule(name, {MemberKind::List});
    return Value(name);
}

std::string JsonString(std::string_view s) {
    // Invalid UTF-8 bytes are replaced instead of throwing, and ensure_ascii false writes
    // non-ASCII text as it is.
    return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string JsonFloat(float v) {
    // Infinities and NaN have no JSON form and are written as 0; to_chars gives the shortest text
    // that reads back as the same float.
    if (!std::isfinite(v)) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

JsonWriter& JsonWriter::Raw(std::string_view name, std::string_view value) {
    // first_ tells whether a separator is due; the value is appended as given, so it must already
    // be JSON text.
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += JsonString(name);
    text_ += ": ";
    text_ += value;
    return *this;
}

JsonWriter& JsonWriter::Lines(std::string_view name, const std::vector<std::string>& lines) {
    JsonWriter a = Array();
    // Add writes its value raw, so each line is quoted by JsonString first.
    for (const std::string& l : lines) a.Add(JsonString(l));
    return Raw(name, a.Text());
}

JsonWriter& JsonWriter::Add(std::string_view value) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += value;
    return *this;
}

}  // namespace ftf::cli
