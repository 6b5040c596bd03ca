/*
 * Classifies field types, compares field names without regard to case, finds fields and missing
 * required columns in a TableSchema, and splits ";"-separated field lists. FindField and
 * MissingRequired both go through SameFieldName, so every name match in a schema follows the same
 * folding rules. SplitFieldList turns the index and lookup field strings of the schemas into
 * separate names.
 */
#include "catalogue/FieldDef.h"

#include "common/Cp1251.h"

namespace ftf {

const char* FieldTypeName(FieldType t) {
    switch (t) {
    case FieldType::String: return "string";
    case FieldType::SmallInt: return "smallint";
    case FieldType::Integer: return "integer";
    case FieldType::AutoInc: return "autoinc";
    case FieldType::Number: return "number";
    case FieldType::Bcd: return "BCD";
    case FieldType::Money: return "money";
    case FieldType::Date: return "date";
    case FieldType::Logical: return "logical";
    case FieldType::Memo: return "memo";
    case FieldType::Blob: return "blob";
    }
    // Reached only when `t` holds a value outside the enumerators, such as one cast from a stored
    // byte.
    return "?";
}

bool IsIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::AutoInc ||
           t == FieldType::Date || t == FieldType::Logical;
}

bool IsRealType(FieldType t) { return t == FieldType::Number || t == FieldType::Bcd; }

bool IsTextType(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// Lengths are checked first, then bytes are compared one by one with only ASCII letters folded
// ("FrnID" against "frnid" matches). At the first differing byte at or above 0x80 the whole
// comparison goes to SameTextNoCase, so Cyrillic names are still folded correctly.
bool SameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        // Cyrillic letters of one case may differ in UTF-8 length only outside the code page;
        // names are ASCII in practice, so a size mismatch is decided by the full comparison.
        return SameTextNoCase(a, b);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x >= 0x80 || y >= 0x80) return SameTextNoCase(a, b);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

int TableSchema::FindField(std::string_view n) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (SameFieldName(fields[i].name, n)) return static_cast<int>(i);
    return -1;
}

// Each required field is checked against every present name, so duplicates or extra names in
// `present` change nothing. Missing names come back in schema order and keep the schema's
// spelling.
std::vector<std::string> TableSchema::MissingRequired(const std::vector<std::string>& present) const {
    std::vector<std::string> out;
    for (const FieldDef& f : fields) {
        if (!f.required) continue;
        bool found = false;
        for (const std::string& p : present) found = found || SameFieldName(p, f.name);
        if (!found) out.push_back(f.name);
    }
    return out;
}

std::vector<std::string> SplitFieldList(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test uses `<=` so the text after the last ";" is still read. "ID;;Side;" yields "ID",
    // "", "Side", "", and only the two non-empty parts are kept; an empty list gives an empty
    // vector.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view part = list.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) out.emplace_back(part);
        // When no ";" was found, `end` is the size, so this step moves past the end and stops the
        // loop.
        start = end + 1;
    }
    return out;
}

}  // namespace ftf
