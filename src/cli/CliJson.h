#pragma once
// JSON on the command line: reading the descriptions given to the commands and writing their
// results. Input is read with nlohmann::json and checked member by member, so a misspelt member
// is reported instead of silently ignored. Output is written as text by JsonWriter, because
// money must keep exactly four decimals and single-precision values their shortest form, which a
// generic serializer does not give.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Money.h"

namespace ftf::cli {

using nlohmann::json;

/// The whole text of the file (a regular file only), or of standard input when no file is given,
/// each up to kMaxInputBytes. Throws FtfError.
std::string ReadInputText(const std::optional<std::string>& file);
/// The parsed text; it must be UTF-8 and an object. Throws FtfError.
json ParseJsonObject(const std::string& text);

// --- description members -------------------------------------------------------------------
//
// Every object of a description has one table of member rules: its members' names, what each
// may hold and the range of its field. A Members view checks the whole object against its table
// when it is made, before anything is taken from it, so a value is refused with the member named
// instead of being coerced (a quantity of 4294967296 read as 0, a negative width as positive).

/// What a member may hold.
enum class MemberKind {
    Text,        ///< a one-line text: UTF-8, no NUL, no line break, at most `maxChars` characters
    Notes,       ///< lines of text: a list of one-line texts, or one text split at its line breaks
    TextList,    ///< a list of one-line texts (complect codes), each at most `maxChars` characters
    Properties,  ///< a list of chosen property values "P=ID": a complect part 0..6 and a whole ID
    Integer,     ///< a whole number (a JSON integer) from `min` to `max`
    Real,        ///< a number from `min` (excluded when `aboveMin`) to `max`
    Boolean,     ///< true or false
    Date,        ///< a text "dd.mm.yyyy"
    DateTime,    ///< a text "dd.mm.yyyy", optionally followed by " hh:mm:ss"
    Object,      ///< a JSON object, checked by a table of its own
    List,        ///< a JSON array, whose elements the reader checks
};

/// One row of a member table.
struct MemberRule {
    std::string_view name;
    MemberKind kind;
    double min = 0;            ///< Integer, Real: the smallest value
    double max = 0;            ///< Integer, Real: the largest value
    bool aboveMin = false;     ///< Real: `min` itself is refused (sizes above zero)
    std::size_t maxChars = 0;  ///< Text, TextList: characters at most; 0: any length
};

/// The members of one description object, checked against their table. Taking a member whose
/// row has another kind (or that has no row) is a mistake of the reader: std::logic_error.
class Members {
public:
    /// Throws FtfError "Неизвестное поле «X» `where`" for a member the table does not list and
    /// "Неверное значение поля «X» `where`: <what it must be>" for a value that breaks its rule
    /// ("Неверная дата в поле «X»..." for a date). A null member counts as missing.
    Members(const json& object, std::span<const MemberRule> rules, std::string where);

    /// The value into `target`; false, and the target as it was, when the member is missing.
    bool Take(std::string_view name, std::string& target) const;
    bool Take(std::string_view name, std::vector<std::string>& target) const;
    bool Take(std::string_view name, std::int32_t& target) const;
    bool Take(std::string_view name, std::uint8_t& target) const;
    bool Take(std::string_view name, float& target) const;
    bool Take(std::string_view name, bool& target) const;
    bool TakeDate(std::string_view name, OleDate& target) const;
    /// An Object member; an empty object when missing.
    const json& Object(std::string_view name) const;
    /// A List member; nullptr when missing.
    const json* List(std::string_view name) const;

private:
    const MemberRule& Rule(std::string_view name, std::initializer_list<MemberKind> kinds) const;
    const json* Value(std::string_view name) const;

    const json& object_;
    std::span<const MemberRule> rules_;
};

// --- output --------------------------------------------------------------------------------------

/// A JSON string (UTF-8; bytes that are no UTF-8 are replaced).
std::string JsonString(std::string_view s);
/// The shortest text that reads back to the same single-precision value, with "." whatever the
/// locale; "0" for a value that is not finite.
std::string JsonFloat(float v);
/// Money with exactly four decimals.
inline std::string JsonMoney(Money v) { return v.ToFixed4(); }

/// Builds one JSON object or array as text: `{"a": 1, "b": [..]}`, ", " between members.
class JsonWriter {
public:
    static JsonWriter Object() { return JsonWriter('{', '}'); }
    static JsonWriter Array() { return JsonWriter('[', ']'); }

    /// A member whose value is already JSON text (objects, arrays, numbers).
    JsonWriter& Raw(std::string_view name, std::string_view value);
    JsonWriter& Str(std::string_view name, std::string_view value) { return Raw(name, JsonString(value)); }
    JsonWriter& Int(std::string_view name, std::int64_t value) { return Raw(name, std::to_string(value)); }
    JsonWriter& Bool(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }
    JsonWriter& Float(std::string_view name, float value) { return Raw(name, JsonFloat(value)); }
    JsonWriter& Cash(std::string_view name, Money value) { return Raw(name, JsonMoney(value)); }
    JsonWriter& Lines(std::string_view name, const std::vector<std::string>& lines);
    /// An array element whose value is already JSON text.
    JsonWriter& Add(std::string_view value);

    std::string Text() const { return text_ + close_; }

private:
    JsonWriter(char open, char close) : text_(1, open), close_(1, close) {}
    std::string text_;
    std::string close_;
    bool first_ = true;
};

}  // namespace ftf::cli
