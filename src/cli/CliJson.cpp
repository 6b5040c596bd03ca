#include "cli/CliJson.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "cli/CliText.h"
#include "common/SafeFile.h"

namespace ftf::cli {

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
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}

// The containers being read, outermost first: an object's last member name, an array's count of
// elements begun. So a number out of range can be named where it stands ("positions[2].figure.B",
// elements counted from 1 as the messages count positions).
class JsonPlace {
public:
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
    struct Open {
        bool array;
        std::string member;
        int elements;
    };
    std::vector<Open> open_;
};

}  // namespace

json ParseJsonObject(const std::string& text) {
    json input;
    JsonPlace place;
    const json::parser_callback_t follow = [&place](int, json::parse_event_t event, json& parsed) {
        return place.Follow(event, parsed);
    };
    try {
        input = json::parse(text, follow);
    } catch (const json::parse_error& e) {
        throw FtfError("Неверный JSON во входных данных (" + TextPlace(text, e.byte) + ")");
    } catch (const json::out_of_range& e) {
        const std::string path = place.Failed();
        throw FtfError("Число «" + Excerpt(QuotedIn(e.what())) + "»" +
                       (path.empty() ? std::string() : " в поле «" + Excerpt(path) + "»") +
                       " во входных данных вне допустимого диапазона");
    } catch (const json::exception&) {
        throw FtfError("Неверный JSON во входных данных");
    }
    if (!input.is_object()) throw FtfError("Входные данные должны быть объектом JSON");
    return input;
}

bool TakeDate(const json& o, const char* name, OleDate& target, bool withTime) {
    std::string text;
    if (!Take(o, name, text)) return false;
    const std::optional<OleDate> d = withTime ? ParseDateTime(text) : ParseShortDate(text);
    if (!d)
        throw FtfError(std::string("Неверная дата в поле «") + name + "»: «" + text + "» (нужно " +
                       (withTime ? "дд.мм.гггг чч:мм:сс" : "дд.мм.гггг") + ")");
    target = *d;
    return true;
}

bool TakeLines(const json& o, const char* name, std::vector<std::string>& target) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return false;
    if (it->is_string()) {
        // One text: its lines, as the notes field of a dialog would hold them.
        std::vector<std::string> lines;
        std::string line;
        for (char c : it->get<std::string>()) {
            if (c == '\r') continue;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) lines.push_back(line);
        target = lines;
        return true;
    }
    return Take(o, name, target);
}

const json& MemberObject(const json& parent, const char* name) {
    static const json empty = json::object();
    auto it = parent.find(name);
    if (it == parent.end() || it->is_null()) return empty;
    if (!it->is_object()) throw FtfError(std::string("Поле «") + name + "» во входных данных должно быть объектом");
    return *it;
}

void CheckMembers(const json& o, std::initializer_list<std::string_view> known, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) throw FtfError("Неизвестное поле «" + it.key() + "» " + where);
    }
}

std::string JsonString(std::string_view s) {
    return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string JsonFloat(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

JsonWriter& JsonWriter::Raw(std::string_view name, std::string_view value) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += JsonString(name);
    text_ += ": ";
    text_ += value;
    return *this;
}

JsonWriter& JsonWriter::Lines(std::string_view name, const std::vector<std::string>& lines) {
    JsonWriter a = Array();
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
