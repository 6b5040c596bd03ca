/*
 * Keeps a table's rows in memory column by column, with a blank flag and an integer, real or text
 * store for each stored field, and alive flags so that a deleted row keeps its slot and every
 * other row id stays put. Values enter through Coerce, which fits them to the field's type, and
 * leave through GetValue, which also resolves lookup fields through another bound table. Each
 * index holds a sorted order of live row ids and its inverse rank; orders are built lazily on
 * first read, dropped whole after bulk loads, and patched row by row on insert, update and delete,
 * and EqualRange searches them. Rows come in through RowLoader, LoadRow or a deferred load
 * function that the first reader runs. An edit goes to the backend first, then to memory, the
 * journal while one is open, and last the listeners.
 */
#include "catalogue/TableData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/Filter.h"
#include "catalogue/TextOrder.h"
#include "common/Cp1251.h"
#include "common/Error.h"

namespace ftf {

// Four maps, picked in CompileFilter by caseInsensitive*2 + noPartialCompare, each from filter
// text to the compiled filter it shares with callers.
struct TableData::FilterCache {
    // Filter texts are built afresh for every element and sash, but repeat across orders; a map
    // (one per combination of options) is dropped whole when it grows past its limit.
    static constexpr std::size_t kLimit = 2048;
    // The transparent hash and std::equal_to<> let find take a string_view directly, so a cache
    // hit builds no std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const CompiledFilter>, Hash, std::equal_to<>> maps[4];
};

namespace {

// Wraps a name in square brackets for the error messages.
std::string Quote(std::string_view s) { return "[" + std::string(s) + "]"; }

// Three-way comparison built only on <, so it works for ints, reals, row ids and Money alike; two
// values neither of which is less compare as 0.
template <class T>
int Cmp3(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Money shares the integer column: it is kept as its raw integer, which GetValue turns back with
// Money::FromRaw.
bool IsIntStorage(FieldType t) { return IsIntegerType(t) || t == FieldType::Money; }

// A real as a field of type Number or Bcd holds it: a BCD field keeps its declared decimals and
// no more.
double RoundToField(const FieldDef& f, double d) {
    // Only a Bcd field with 1 to 15 decimals is rounded; Number fields and Bcd fields without
    // decimals pass through unchanged.
    if (f.type != FieldType::Bcd || f.decimals <= 0 || f.decimals > 15) return d;
    static constexpr double kScale[16] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scale = kScale[f.decimals];
    const double scaled = d * scale;
    // For example, decimals 1 and d 0.25: scaled is 2.5, which std::round takes to 3, giving 0.3.
    // Past 9e15 a double holds no fractional digits anyway, so d is returned as it is.
    return std::fabs(scaled) < 9e15 ? std::round(scaled) / scale : d;
}

}  // namespace

TableData::TableData(TableSchema schema) : schema_(std::move(schema)), filterCache_(std::make_unique<FilterCache>()) {
    // Every per-field vector is indexed by field number; lookups start unbound (no source, no
    // fields) and each autoinc counter starts at 1.
    const std::size_t n = schema_.fields.size();
    columns_.resize(n);
    lookupSources_.assign(n, nullptr);
    lookupKeyField_.assign(n, -1);
    lookupTargetKey_.assign(n, -1);
    lookupTargetResult_.assign(n, -1);
    nextAutoInc_.assign(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        const FieldDef& f = schema_.fields[i];
        columns_[i].type = f.type;
        // Only Data fields get storage; lookup and other kinds keep empty columns and read as
        // blank or through their lookup.
        columns_[i].stored = f.kind == FieldKind::Data;
        const std::string key = UpperCase(f.name);
        // Field names are unique regardless of case, since the map is keyed by the upper-cased
        // name that FindField searches.
        if (fieldByUpperName_.count(key))
            throw FtfError("Таблица " + Quote(schema_.name) + ": поле " + Quote(f.name) + " описано дважды");
        fieldByUpperName_.emplace(key, static_cast<int>(i));
    }
    // A second pass, because a lookup's key field may be declared after the lookup itself and must
    // already be in the name map.
    for (std::size_t i = 0; i < n; ++i) {
        const FieldDef& f = schema_.fields[i];
        if (f.kind != FieldKind::Lookup) continue;
        lookupKeyField_[i] = FindField(f.keyField);
        // The key field must be a stored Data field: GetValue reads it to resolve the lookup.
        if (lookupKeyField_[i] < 0 || schema_.fields[static_cast<std::size_t>(lookupKeyField_[i])].kind != FieldKind::Data)
            throw FtfError("Таблица " + Quote(schema_.name) + ": поле подстановки " + Quote(f.name) +
                           " ссылается на неизвестное поле " + Quote(f.keyField));
    }
    // Turns an index definition's field list into field numbers, rejecting unknown, unstored, Memo
    // and Blob fields, none of which have a comparable column.
    auto resolve = [&](const IndexDef& def, bool made) {
        IndexState ix;
        ix.def = def;
        ix.caseInsensitive = def.caseInsensitive;
        ix.made = made;
        for (const std::string& name : SplitFieldList(def.fields)) {
            int f = FindField(name);
            if (f < 0)
                throw FtfError("Таблица " + Quote(schema_.name) + ": индекс " + Quote(def.name) +
                               " ссылается на неизвестное поле " + Quote(name));
            if (!columns_[static_cast<std::size_t>(f)].stored || schema_.fields[static_cast<std::size_t>(f)].type == FieldType::Memo ||
                schema_.fields[static_cast<std::size_t>(f)].type == FieldType::Blob)
                throw FtfError("Таблица " + Quote(schema_.name) + ": поле " + Quote(name) + " нельзя индексировать");
            ix.fields.push_back(f);
        }
        return ix;
    };
    // Index 0: the primary key, or the order the rows were added in.
    IndexState primary = resolve(schema_.primary, false);
    // With its name cleared, the primary index is found only by the empty name, which
    // FindIndexByName maps to index 0.
    primary.def.name.clear();
    // Without fields the primary index is no key at all: BuildIndex leaves it in row id order, the
    // order rows were added in.
    primary.def.unique = !primary.fields.empty();
    primary.caseInsensitive = false;
    indexes_.push_back(std::move(primary));
    // A copy, not a reference: the push_back calls below may reallocate the index list and leave a
    // reference into index 0 dangling.
    const std::vector<int> pk = indexes_[0].fields;
    for (const IndexDef& def : schema_.indexes) {
        IndexState ix = resolve(def, false);
        // Secondary orders break ties by the primary key and then, in CompareRowsIn, by row id, so
        // no two rows ever compare equal.
        ix.tieFields = pk;
        indexes_.push_back(std::move(ix));
    }
}

TableData::~TableData() = default;

int TableData::FindField(std::string_view name) const {
    // Names are short ASCII in practice: upper-case them on the stack.
    char buf[64];
    // Names up to 64 bytes fit the buffer; longer ones, and any with a byte at or above 0x80, take
    // the UpperCase path below.
    if (name.size() <= sizeof buf) {
        bool ascii = true;
        for (std::size_t i = 0; i < name.size() && ascii; ++i) {
            const char c = name[i];
            if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
            // ASCII upper-casing: 'a' to 'z' lose 32, every other byte is copied unchanged.
            buf[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
        if (ascii) {
            auto it = fieldByUpperName_.find(std::string_view(buf, name.size()));
            return it == fieldByUpperName_.end() ? -1 : it->second;
        }
    }
    auto it = fieldByUpperName_.find(UpperCase(name));
    return it == fieldByUpperName_.end() ? -1 : it->second;
}

// --- values ----------------------------------------------------------------------------------

Value TableData::Coerce(int field, const Value& v, bool cut) const {
    const FieldDef& f = Field(field);
    if (f.kind != FieldKind::Data) return Value();
    if (v.IsBlank()) return Value();
    // Declared to return Value only so that each case can write return fail(...); it always
    // throws.
    auto fail = [&](const char* what) -> Value {
        throw FtfError("Значение «" + v.AsText() + "» " + what + " поля " + Quote(f.name) + " таблицы " +
                       Quote(schema_.name));
    };
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: {
        // Text and bytes are taken raw; any other kind is spelled out through AsText.
        std::string s = v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Bytes ? v.RawText() : v.AsText();
        // A text longer than the field is cut, as the old string fields did.
        if (cut && f.type == FieldType::String && f.size > 0 && CharCount(s) > static_cast<std::size_t>(f.size))
            s = CharLeft(s, static_cast<std::size_t>(f.size));
        // An empty text is stored as blank, so a blank and an empty String cannot be told apart.
        if (s.empty()) return Value();
        return Value(std::move(s));
    }
    case FieldType::Blob:
        return Value::FromBytes(v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Bytes ? v.RawText() : v.AsText());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        double d = 0;
        std::int64_t i = 0;
        switch (v.kind()) {
        case Value::Kind::Text:
            if (v.RawText().empty()) return Value();
            if (!ParseDecimal(v.RawText(), d)) return fail("не является числом для");
            // A decimal text becomes an integer the same way a real value does, through
            // Value::AsInt, and is then range-checked below.
            i = Value(d).AsInt();
            break;
        case Value::Kind::Bytes: return fail("не подходит для");
        case Value::Kind::Real:
            // Infinities and NaN are rejected before AsInt could turn them into some integer.
            if (!std::isfinite(v.AsReal())) return fail("не подходит для");
            i = v.AsInt();
            break;
        default: i = v.AsInt(); break;
        }
        // SmallInt takes 16-bit values, Integer and AutoInc 32-bit: 40000 into a SmallInt fails,
        // into an Integer it is kept.
        const std::int64_t lo = f.type == FieldType::SmallInt ? -32768 : INT32_MIN;
        const std::int64_t hi = f.type == FieldType::SmallInt ? 32767 : INT32_MAX;
        if (i < lo || i > hi) return fail("вне диапазона");
        return Value(static_cast<long long>(i));
    }
    case FieldType::Logical:
        if (v.kind() == Value::Kind::Text) {
            const std::string& s = v.RawText();
            if (s.empty()) return Value();
            // Text must be true/false in any case, or 1/0; any other kind goes through AsBool.
            if (SameTextNoCase(s, "true") || s == "1") return Value::FromBool(true);
            if (SameTextNoCase(s, "false") || s == "0") return Value::FromBool(false);
            return fail("не является логическим значением для");
        }
        return Value::FromBool(v.AsBool());
    case FieldType::Date: {
        // Text is parsed by ParseOleDate into a day count; numbers are taken as the day count
        // itself.
        if (v.kind() == Value::Kind::Text) {
            std::int32_t days = 0;
            if (v.RawText().empty()) return Value();
            if (!ParseOleDate(v.RawText(), days)) return fail("не является датой для");
            return Value::FromDate(days);
        }
        if (v.kind() == Value::Kind::Bytes) return fail("не подходит для");
        return Value::FromDate(static_cast<std::int32_t>(v.AsInt()));
    }
    case FieldType::Number:
    case FieldType::Bcd: {
        double d = 0;
        if (v.kind() == Value::Kind::Text) {
            if (v.RawText().empty()) return Value();
            if (!ParseDecimal(v.RawText(), d)) return fail("не является числом для");
        } else if (v.kind() == Value::Kind::Bytes) {
            return fail("не подходит для");
        } else {
            d = v.AsReal();
        }
        // Checked after parsing too, so a text that parses to an infinity is rejected as well.
        if (!std::isfinite(d)) return fail("не подходит для");
        return Value(RoundToField(f, d));
    }
    case FieldType::Money: {
        if (v.kind() == Value::Kind::Text) {
            double d = 0;
            if (v.RawText().empty()) return Value();
            // A Money text must both parse and fall within Money's range before it is converted.
            if (!ParseDecimal(v.RawText(), d) || !Money::InRange(d)) return fail("не является суммой для");
            return Value(Money::FromReal(d));
        }
        // A Money value is kept exactly; reals are range-checked first and everything else goes
        // through AsMoney.
        if (v.kind() == Value::Kind::Money) return v;
        if (v.kind() == Value::Kind::Bytes) return fail("не подходит для");
        if (v.kind() == Value::Kind::Real && !Money::InRange(v.AsReal())) return fail("вне диапазона");
        return Value(v.AsMoney());
    }
    }
    return Value();
}

// The result always has one entry per field: a 3-value row for a 5-field table leaves fields 3 and
// 4 blank, and values past the last field are dropped.
RowValues TableData::CoerceRow(const RowValues& row, bool cut) const {
    RowValues out(static_cast<std::size_t>(FieldCount()));
    const std::size_t n = std::min(row.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = Coerce(static_cast<int>(i), row[i], cut);
    return out;
}

// Appends one dead, all-blank slot to every per-row vector; slots are only ever appended, so a
// deleted row's id is never given to another row.
RowId TableData::NewSlot() {
    const RowId r = static_cast<RowId>(alive_.size());
    // The id equal to kNoRow is taken as the "no row" marker and cannot be used for a row.
    if (r == kNoRow) throw FtfError("Таблица " + Quote(schema_.name) + " переполнена");
    alive_.push_back(0);
    storeKeys_.push_back(0);
    for (Column& c : columns_) {
        if (!c.stored) continue;
        c.blank.push_back(1);
        if (IsIntStorage(c.type)) c.ints.push_back(0);
        else if (IsRealType(c.type)) c.reals.push_back(0);
        else c.texts.emplace_back();
    }
    // A built index keeps a rank entry for every slot; an unbuilt one sizes its rank when it is
    // built.
    for (IndexState& ix : indexes_)
        if (ix.built) ix.rank.push_back(0);
    return r;
}

// v is already coerced to the column's type; on reads the blank flag decides first, so what lies
// in storage under a blank does not matter to GetValue.
void TableData::StoreCell(Column& c, RowId r, const Value& v) {
    c.blank[r] = v.IsBlank() ? 1 : 0;
    if (IsIntStorage(c.type)) c.ints[r] = v.RawInt();
    else if (IsRealType(c.type)) c.reals[r] = v.AsReal();
    else c.texts[r] = v.RawText();
}

// row must have an entry for each field, as CoerceRow and ReadRow give; unstored fields are
// skipped.
void TableData::StoreRow(RowId r, const RowValues& row) {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].stored) StoreCell(columns_[i], r, row[i]);
}

Value TableData::GetValue(RowId r, int field) const {
    const FieldDef& f = Field(field);
    const Column& c = columns_[static_cast<std::size_t>(field)];
    // A lookup is resolved through its key field's current value in this row.
    if (f.kind == FieldKind::Lookup) return LookupFor(field, GetValue(r, lookupKeyField_[static_cast<std::size_t>(field)]));
    if (!c.stored) return Value();
    if (c.blank[r]) return Value();
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: return Value(c.texts[r]);
    case FieldType::Blob: return Value::FromBytes(c.texts[r]);
    case FieldType::Logical: return Value::FromBool(c.ints[r] != 0);
    case FieldType::Date: return Value::FromDate(static_cast<std::int32_t>(c.ints[r]));
    case FieldType::Money: return Value(Money::FromRaw(c.ints[r]));
    case FieldType::Number:
    case FieldType::Bcd: return Value(c.reals[r]);
    // SmallInt, Integer and AutoInc land here.
    default: return Value(static_cast<long long>(c.ints[r]));
    }
}

// Finds the first row in the source whose target key equals key, through an index on that field
// that is made on the source if none serves; blank keys and unbound lookups give blank.
Value TableData::LookupFor(int field, const Value& key) const {
    const TableData* src = lookupSources_[static_cast<std::size_t>(field)];
    if (!src || key.IsBlank()) return Value();
    const int tk = lookupTargetKey_[static_cast<std::size_t>(field)];
    const int ix = src->EnsureIndex({tk}, false);
    auto [lo, hi] = src->EqualRange(ix, {key});
    if (lo == hi) return Value();
    // With duplicate keys in the source, the row first in the index order wins.
    return src->GetValue(src->IndexOrder(ix)[lo], lookupTargetResult_[static_cast<std::size_t>(field)]);
}

// One (key, result) pair for every live source row, in key order; empty when the lookup is
// unbound.
std::vector<std::pair<Value, Value>> TableData::LookupChoices(int field) const {
    std::vector<std::pair<Value, Value>> out;
    const TableData* src = lookupSources_[static_cast<std::size_t>(field)];
    if (!src) return out;
    const int tk = lookupTargetKey_[static_cast<std::size_t>(field)];
    const int tr = lookupTargetResult_[static_cast<std::size_t>(field)];
    for (RowId r : src->IndexOrder(src->EnsureIndex({tk}, false))) out.emplace_back(src->GetValue(r, tk), src->GetValue(r, tr));
    return out;
}

// Fills stored fields only; lookup and other fields stay blank, which is what the edit paths keep
// as the before image.
RowValues TableData::ReadRow(RowId r) const {
    RowValues out(static_cast<std::size_t>(FieldCount()));
    for (int i = 0; i < FieldCount(); ++i)
        if (columns_[static_cast<std::size_t>(i)].stored) out[static_cast<std::size_t>(i)] = GetValue(r, i);
    return out;
}

// --- loading ---------------------------------------------------------------------------------

void TableData::Reserve(std::size_t rows) {
    alive_.reserve(rows);
    storeKeys_.reserve(rows);
    for (Column& c : columns_) {
        if (!c.stored) continue;
        c.blank.reserve(rows);
        if (IsIntStorage(c.type)) c.ints.reserve(rows);
        else if (IsRealType(c.type)) c.reals.reserve(rows);
        else c.texts.reserve(rows);
    }
}

// Adds one row as it came from storage: no uniqueness check, no cutting, and the backend's key
// kept with it. Each call invalidates the indexes and sends its own RowInserted notice.
RowId TableData::LoadRow(const RowValues& row, std::int64_t storeKey) {
    // Pending deferred rows are read first so that they take the lower row ids.
    if (deferred_) LoadDeferredRows();  // the stored rows come first
    RowValues v = CoerceRow(row, false);
    const RowId r = NewSlot();
    StoreRow(r, v);
    storeKeys_[r] = storeKey;
    alive_[r] = 1;
    ++liveCount_;
    // A loaded autoinc value pushes its counter past it: loading 7 with the counter at 1 moves it
    // to 8.
    for (int i = 0; i < FieldCount(); ++i)
        if (Field(i).type == FieldType::AutoInc && !v[static_cast<std::size_t>(i)].IsBlank())
            nextAutoInc_[static_cast<std::size_t>(i)] =
                std::max(nextAutoInc_[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i)].RawInt() + 1);
    // Loads come in bulk: the indexes are rebuilt once when next needed.
    InvalidateIndexes();
    ++version_;
    Notify(DataEvent::RowInserted, r);
    return r;
}

// DropRows plus a Reloaded notice to the listeners.
void TableData::ClearRows() {
    DropRows();
    Notify(DataEvent::Reloaded, kNoRow);
}

void TableData::DropRows() {
    // A pending deferred load is dropped too, so those rows are never read.
    deferred_ = nullptr;
    deferredCount_ = 0;
    alive_.clear();
    storeKeys_.clear();
    for (Column& c : columns_) {
        c.blank.clear();
        c.ints.clear();
        c.reals.clear();
        c.texts.clear();
    }
    liveCount_ = 0;
    journal_.clear();  // the rows it names are gone
    // Autoinc numbering restarts at 1.
    std::fill(nextAutoInc_.begin(), nextAutoInc_.end(), 1);
    InvalidateIndexes();
    ++version_;
}

// Clearing first makes row ids start at 0; at least 64 slots are made up front. Rows then go
// BeginRow, one call per field, and Finish once at the end.
TableData::RowLoader::RowLoader(TableData& table, std::size_t expectedRows) : t_(table) {
    t_.ClearRows();
    Grow(std::max<std::size_t>(expectedRows, 64));
}

TableData::RowLoader::~RowLoader() {
    if (!finished_) t_.ClearRows();  // a load cut short by an error leaves no half of the rows
}

// Also shrinks: Finish calls it with the number of rows actually read.
void TableData::RowLoader::Grow(std::size_t slots) {
    // Slots are made blank in bulk, not row by row; Finish cuts off those left over.
    t_.alive_.resize(slots, 0);
    t_.storeKeys_.resize(slots, 0);
    for (Column& c : t_.columns_) {
        if (!c.stored) continue;
        c.blank.resize(slots, 1);
        if (IsIntStorage(c.type)) c.ints.resize(slots, 0);
        else if (IsRealType(c.type)) c.reals.resize(slots, 0);
        else c.texts.resize(slots);
    }
}

void TableData::RowLoader::BeginRow(std::int64_t storeKey) {
    // During a load no row is dead, so the next row id is the live count: rows fill slots 0, 1, 2
    // and so on.
    row_ = static_cast<RowId>(t_.liveCount_);
    if (row_ == kNoRow) throw FtfError("Таблица " + Quote(t_.schema_.name) + " переполнена");
    // Capacity doubles: with 64 slots the 65th row grows them to 128.
    if (row_ >= t_.alive_.size()) Grow(2 * t_.alive_.size());
    t_.storeKeys_[row_] = storeKey;
    t_.alive_[row_] = 1;
    ++t_.liveCount_;
}

void TableData::RowLoader::Store(int field, const Value& v) {
    StoreCell(t_.columns_[static_cast<std::size_t>(field)], row_, t_.Coerce(field, v, false));
}

void TableData::RowLoader::Int(int field, std::int64_t v) {
    Column& c = t_.columns_[static_cast<std::size_t>(field)];
    // The common case, an integer within its field's range, as Coerce takes it; the rest
    // (out of range, logicals, dates, money) goes through Coerce itself.
    const std::int64_t lo = c.type == FieldType::SmallInt ? -32768 : INT32_MIN;
    const std::int64_t hi = c.type == FieldType::SmallInt ? 32767 : INT32_MAX;
    // Only integer fields with an in-range value are written directly; e.g. 70000 into an Integer
    // field is stored here, while into a SmallInt it goes through Coerce, which throws.
    if ((c.type == FieldType::SmallInt || c.type == FieldType::Integer || c.type == FieldType::AutoInc) && v >= lo && v <= hi) {
        c.ints[row_] = v;
        c.blank[row_] = 0;
        return;
    }
    Store(field, Value(static_cast<long long>(v)));
}

// A finite value for a Number or Bcd field is written directly, rounded to a Bcd field's decimals
// as Coerce would; anything else goes through Coerce, which rejects non-finite values.
void TableData::RowLoader::Real(int field, double v) {
    Column& c = t_.columns_[static_cast<std::size_t>(field)];
    if (IsRealType(c.type) && std::isfinite(v)) {
        c.reals[row_] = RoundToField(t_.Field(field), v);
        c.blank[row_] = 0;
        return;
    }
    Store(field, Value(v));
}

void TableData::RowLoader::Text(int field, std::string_view v) {
    Column& c = t_.columns_[static_cast<std::size_t>(field)];
    // String and Memo take the text directly; other types get it parsed by Coerce.
    if (c.type == FieldType::String || c.type == FieldType::Memo) {
        // Loads keep texts whole; an empty text reads as blank.
        if (!v.empty()) {
            c.texts[row_].assign(v);
            c.blank[row_] = 0;
        }
        return;
    }
    Store(field, Value(v));
}

void TableData::RowLoader::Other(int field, const Value& v) { Store(field, v); }

void TableData::RowLoader::Finish() {
    // Cuts the surplus slots left by doubling, so every slot is a live row.
    Grow(t_.liveCount_);
    // Counters are recomputed from the rows read: values 3, 9 and a blank give a next number of
    // 10, and no values give 1.
    for (int i = 0; i < t_.FieldCount(); ++i) {
        if (t_.Field(i).type != FieldType::AutoInc) continue;
        const Column& c = t_.columns_[static_cast<std::size_t>(i)];
        std::int64_t next = 1;
        for (RowId r = 0; r < c.ints.size(); ++r)
            if (!c.blank[r]) next = std::max(next, c.ints[r] + 1);
        t_.nextAutoInc_[static_cast<std::size_t>(i)] = next;
    }
    // Set before the notice, so a listener that throws does not lead the destructor to clear the
    // rows just read.
    finished_ = true;
    // A dataset that read in the notice of the clearing (a grid counting its rows) built its
    // orders over no rows: they are made anew over the rows read.
    t_.InvalidateIndexes();
    ++t_.version_;
    t_.Notify(DataEvent::Reloaded, kNoRow);
}

// Drops the current rows and keeps load and its row count; nothing is read until a reader or an
// edit finds deferred_ set and calls LoadDeferredRows.
void TableData::DeferRows(std::function<void(TableData&)> load, std::size_t rows) {
    DropRows();
    deferred_ = std::move(load);
    deferredCount_ = rows;
    // Told only now: a dataset that reads in the notice (a grid counting its rows) finds them
    // deferred, not gone, and builds no empty view that would outlive the load.
    Notify(DataEvent::Reloaded, kNoRow);
}

void TableData::LoadDeferredRows() const {
    if (!deferred_) return;
    // The table is const to its readers, but its rows are what they ask for: filling them in
    // changes nothing they could have seen (the object itself is never const).
    TableData& self = const_cast<TableData&>(*this);
    // deferred_ is cleared before load runs, so the LoadRow calls inside it do not start the load
    // again.
    std::function<void(TableData&)> load = std::move(self.deferred_);
    const std::size_t count = deferredCount_;
    self.deferred_ = nullptr;
    // The datasets took these rows as there from the start: the load is no news to them, and
    // a notice now would reach them in the middle of the read that asked for the rows.
    std::vector<std::pair<int, Listener>> listeners;
    // Listeners are detached for the load, so the RowInserted notices of LoadRow reach no one.
    listeners.swap(self.listeners_);
    try {
        load(self);
    } catch (...) {
        self.ClearRows();
        self.deferred_ = std::move(load);
        self.deferredCount_ = count;
        self.listeners_.swap(listeners);
        throw;
    }
    self.listeners_.swap(listeners);
}

// --- edits -----------------------------------------------------------------------------------

void TableData::CheckUnique(const RowValues& row, RowId self) const {
    for (int i = 0; i < IndexCount(); ++i) {
        const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
        if (!ix.def.unique || ix.fields.empty()) continue;
        std::vector<Value> key;
        std::string text;
        for (int f : ix.fields) {
            key.push_back(row[static_cast<std::size_t>(f)]);
            // The key values are joined with ";" only for the error message.
            if (!text.empty()) text += ";";
            text += row[static_cast<std::size_t>(f)].AsText();
        }
        // Builds the index if it is not built yet.
        auto [lo, hi] = EqualRange(i, key);
        const auto& order = IndexOrder(i);
        for (std::size_t p = lo; p < hi; ++p)
            if (order[p] != self)
                throw FtfError("Нарушение уникальности ключа [" + text + "] в таблице " + Quote(schema_.name));
    }
}

RowId TableData::InsertRow(const RowValues& row) {
    if (deferred_) LoadDeferredRows();  // the key check and the autoinc numbers need the rows
    RowValues v = CoerceRow(row, true);
    // Counters are worked on a copy and stored only after the backend insert succeeds, so a failed
    // insert uses up no numbers.
    std::vector<std::int64_t> next = nextAutoInc_;
    for (int i = 0; i < FieldCount(); ++i) {
        if (Field(i).type != FieldType::AutoInc) continue;
        auto& slot = v[static_cast<std::size_t>(i)];
        // A blank autoinc takes the next number, an explicit one raises the counter: with next at
        // 5, a blank gets 5 and next becomes 6, while 12 makes it 13.
        if (slot.IsBlank()) slot = Value(static_cast<long long>(next[static_cast<std::size_t>(i)]));
        next[static_cast<std::size_t>(i)] = std::max(next[static_cast<std::size_t>(i)], slot.RawInt() + 1);
    }
    // Checked before the backend is written, so a clash changes nothing anywhere.
    CheckUnique(v, kNoRow);
    // Stays 0 when there is no backend.
    std::int64_t key = 0;
    if (backend_) {
        // The backend write comes before any change in memory: if it throws, the table is as it
        // was.
        BackendTransaction tx(backend_);
        key = backend_->InsertRow(*this, v);
        tx.Commit();
    }
    const RowId r = NewSlot();
    StoreRow(r, v);
    storeKeys_[r] = key;
    alive_[r] = 1;
    ++liveCount_;
    nextAutoInc_ = std::move(next);
    // Only built indexes are patched; unbuilt ones see the row when they are built.
    IndexRow(r);
    ++version_;
    // Entries are kept only while a journal is open; an insert needs no before image.
    if (journalDepth_ > 0) journal_.push_back({DataEvent::RowInserted, r, {}, key});
    Notify(DataEvent::RowInserted, r);
    return r;
}

void TableData::UpdateRow(RowId r, const RowValues& row) {
    if (!IsAlive(r)) throw FtfError("Запись таблицы " + Quote(schema_.name) + " удалена");
    RowValues v = CoerceRow(row, true);
    const RowValues before = ReadRow(r);
    // A blank autoinc keeps the row's old number instead of drawing a new one.
    for (int i = 0; i < FieldCount(); ++i)
        if (Field(i).type == FieldType::AutoInc && v[static_cast<std::size_t>(i)].IsBlank())
            v[static_cast<std::size_t>(i)] = before[static_cast<std::size_t>(i)];
    CheckUnique(v, r);
    if (backend_) {
        BackendTransaction tx(backend_);
        backend_->UpdateRow(*this, storeKeys_[r], before, v);
        tx.Commit();
    }
    // The row leaves the orders before its new values are stored and returns after, so every order
    // stays sorted by the values it holds when IndexRow searches it.
    UnindexRow(r);
    StoreRow(r, v);
    for (int i = 0; i < FieldCount(); ++i)
        if (Field(i).type == FieldType::AutoInc && !v[static_cast<std::size_t>(i)].IsBlank())
            nextAutoInc_[static_cast<std::size_t>(i)] =
                std::max(nextAutoInc_[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i)].RawInt() + 1);
    IndexRow(r);
    ++version_;
    // The before image and store key let RollbackJournal put the row back.
    if (journalDepth_ > 0) journal_.push_back({DataEvent::RowUpdated, r, before, storeKeys_[r]});
    Notify(DataEvent::RowUpdated, r);
}

void TableData::DeleteRow(RowId r) {
    if (!IsAlive(r)) throw FtfError("Запись таблицы " + Quote(schema_.name) + " удалена");
    RowValues before;
    // The before image is read only when the backend or the journal needs it.
    if (backend_ || journalDepth_ > 0) before = ReadRow(r);
    if (backend_) {
        BackendTransaction tx(backend_);
        backend_->DeleteRow(*this, storeKeys_[r], before);
        tx.Commit();
    }
    if (journalDepth_ > 0) journal_.push_back({DataEvent::RowDeleted, r, std::move(before), storeKeys_[r]});
    UnindexRow(r);
    // The slot stays, dead; other rows keep their ids, and numeric storage is left as it was.
    alive_[r] = 0;
    --liveCount_;
    for (Column& c : columns_)
        if (c.stored && !c.texts.empty()) std::string().swap(c.texts[r]);
    ++version_;
    Notify(DataEvent::RowDeleted, r);
}

// Undoes journal entries newer than mark, newest first, in memory only: an insert kills its row,
// an update stores its before image again, a delete revives its slot with the before image. An
// entry whose row is not in the expected state is skipped.
void TableData::RollbackJournal(std::size_t mark) {
    while (journal_.size() > mark) {
        UndoEntry e = std::move(journal_.back());
        journal_.pop_back();
        const RowId r = e.row;
        switch (e.kind) {
        case DataEvent::RowInserted:
            if (!IsAlive(r)) break;
            UnindexRow(r);
            alive_[r] = 0;
            --liveCount_;
            for (Column& c : columns_)
                if (c.stored && !c.texts.empty()) std::string().swap(c.texts[r]);
            ++version_;
            Notify(DataEvent::RowDeleted, r);
            break;
        case DataEvent::RowUpdated:
            if (!IsAlive(r)) break;
            UnindexRow(r);
            StoreRow(r, e.before);
            storeKeys_[r] = e.storeKey;
            IndexRow(r);
            ++version_;
            Notify(DataEvent::RowUpdated, r);
            break;
        case DataEvent::RowDeleted:
            if (IsAlive(r)) break;
            StoreRow(r, e.before);
            storeKeys_[r] = e.storeKey;
            alive_[r] = 1;
            ++liveCount_;
            IndexRow(r);
            ++version_;
            Notify(DataEvent::RowInserted, r);
            break;
        case DataEvent::Reloaded: break;
        }
    }
}

void TableData::EndJournal() {
    // Journals nest; entries are kept until the outermost level ends, then dropped.
    if (journalDepth_ > 0 && --journalDepth_ == 0) journal_.clear();
}

// Binds every lookup field whose lookup table matches tableName by field-name rules; a null source
// unbinds them. A missing key or result field in the source throws, leaving lookups met earlier in
// the loop already bound.
void TableData::BindLookup(std::string_view tableName, const TableData* source) {
    for (int i = 0; i < FieldCount(); ++i) {
        const FieldDef& f = Field(i);
        if (f.kind != FieldKind::Lookup || !SameFieldName(f.lookupTable, tableName)) continue;
        if (source) {
            const int k = source->FindField(f.lookupKey), res = source->FindField(f.lookupResult);
            if (k < 0 || res < 0)
                throw FtfError("Таблица " + Quote(schema_.name) + ": поле подстановки " + Quote(f.name) +
                               " ссылается на поле, которого нет в таблице " + Quote(source->Name()));
            lookupTargetKey_[static_cast<std::size_t>(i)] = k;
            lookupTargetResult_[static_cast<std::size_t>(i)] = res;
        }
        lookupSources_[static_cast<std::size_t>(i)] = source;
    }
}

// --- indexes ---------------------------------------------------------------------------------

int TableData::FindIndexByName(std::string_view name) const {
    // The empty name means the primary index; made indexes have no name of their own and are never
    // found here; -1 when nothing matches.
    if (name.empty()) return 0;
    for (int i = 1; i < IndexCount(); ++i) {
        const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
        if (!ix.made && SameFieldName(ix.def.name, name)) return i;
    }
    return -1;
}

// The first declared index whose leading fields equal fields: {2} matches an index on {2, 5}. An
// empty list matches nothing.
int TableData::FindIndexByFields(const std::vector<int>& fields) const {
    for (int i = 0; i < IndexCount(); ++i) {
        const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
        if (ix.made || ix.fields.size() < fields.size() || fields.empty()) continue;
        if (std::equal(fields.begin(), fields.end(), ix.fields.begin())) return i;
    }
    return -1;
}

// Returns an index whose leading fields are fields, making a new one only when none fits; an empty
// list means index 0. A new index is built when first read.
int TableData::EnsureIndex(const std::vector<int>& fields, bool caseInsensitive) const {
    if (fields.empty()) return 0;
    bool hasText = false;
    for (int f : fields) {
        if (f < 0 || f >= FieldCount()) throw FtfError("Таблица " + Quote(schema_.name) + ": нет такого поля");
        const FieldDef& d = Field(f);
        if (d.kind != FieldKind::Data)
            throw FtfError("Поле " + Quote(d.name) + " не хранится в таблице " + Quote(schema_.name) +
                           " (поле подстановки или вычисляемое)");
        if (d.type == FieldType::Memo || d.type == FieldType::Blob)
            throw FtfError("Поле " + Quote(d.name) + " типа " + FieldTypeName(d.type) + " не индексируется");
        hasText = hasText || d.type == FieldType::String;
    }
    // Case matters only for text keys.
    for (int i = 0; i < IndexCount(); ++i) {
        const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
        if (ix.fields.size() < fields.size() || !std::equal(fields.begin(), fields.end(), ix.fields.begin())) continue;
        // Without a String field the case flag makes no difference, so any index with the right
        // leading fields serves.
        if (!hasText || ix.caseInsensitive == caseInsensitive) return i;
    }
    IndexState ix;
    ix.made = true;
    // Non-text keys are stored case-sensitive, so later requests with either flag find the same
    // index.
    ix.caseInsensitive = caseInsensitive && hasText;
    ix.fields = fields;
    for (int f : fields) {
        if (!ix.def.fields.empty()) ix.def.fields += ";";
        ix.def.fields += Field(f).name;
    }
    // Ties broken as for declared indexes: primary key, then row id.
    ix.tieFields = indexes_[0].fields;
    indexes_.push_back(std::move(ix));
    return IndexCount() - 1;
}

// The total order of an index: key fields with the index's case rule, tie fields case-sensitive,
// then row id. Only storage is compared; the blank flag plays no part.
int TableData::CompareRowsIn(const IndexState& ix, RowId a, RowId b) const {
    auto cell = [&](int f, bool nocase) -> int {
        const Column& c = columns_[static_cast<std::size_t>(f)];
        if (IsIntStorage(c.type)) return Cmp3(c.ints[a], c.ints[b]);
        if (IsRealType(c.type)) return Cmp3(c.reals[a], c.reals[b]);
        return CompareText(c.texts[a], c.texts[b], nocase);
    };
    for (int f : ix.fields)
        if (int d = cell(f, ix.caseInsensitive)) return d;
    for (int f : ix.tieFields)
        if (int d = cell(f, false)) return d;
    return Cmp3(a, b);
}

// Key fields only, with no tie-break: 0 means the two rows share the key.
int TableData::CompareKeys(int i, RowId a, RowId b) const {
    const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    for (int f : ix.fields) {
        const Column& c = columns_[static_cast<std::size_t>(f)];
        int d = IsIntStorage(c.type) ? Cmp3(c.ints[a], c.ints[b])
              : IsRealType(c.type)   ? Cmp3(c.reals[a], c.reals[b])
                                     : CompareText(c.texts[a], c.texts[b], ix.caseInsensitive);
        if (d) return d;
    }
    return 0;
}

// The order of CompareRowsIn, with each field's storage decided once for a whole sort rather than
// per comparison (a sort of the article rules makes millions of them).
class TableData::RowOrder {
public:
    // Each part records which store to read, so the comparison below does not check the column
    // type each time.
    RowOrder(const TableData& t, const IndexState& ix) {
        auto add = [&](int f, bool nocase) {
            const Column& c = t.columns_[static_cast<std::size_t>(f)];
            parts_.push_back({&c, static_cast<std::uint8_t>(IsIntStorage(c.type) ? 0 : IsRealType(c.type) ? 1 : 2), nocase});
        };
        for (int f : ix.fields) add(f, ix.caseInsensitive);
        for (int f : ix.tieFields) add(f, false);
    }
    bool operator()(RowId a, RowId b) const {
        for (const Part& p : parts_) {
            const int d = p.how == 0 ? Cmp3(p.c->ints[a], p.c->ints[b])
                        : p.how == 1 ? Cmp3(p.c->reals[a], p.c->reals[b])
                                     : CompareText(p.c->texts[a], p.c->texts[b], p.nocase);
            if (d) return d < 0;
        }
        // The row id decides last, so no two distinct rows compare equal, as std::sort and
        // TakeOrder need.
        return a < b;
    }

private:
    struct Part {
        const Column* c;
        std::uint8_t how;  // 0 ints, 1 reals, 2 texts
        bool nocase;
    };
    std::vector<Part> parts_;
};

void TableData::BuildIndex(IndexState& ix) const {
    // An offered order is checked first; if TakeOrder rejects it, the order is rebuilt by sorting.
    if (ix.offered) {
        ix.offered = false;
        if (TakeOrder(ix, std::move(ix.order))) return;
    }
    ix.order.clear();
    ix.order.reserve(liveCount_);
    // Live rows in id order; an index without fields stays in this order, the order rows were
    // added in.
    for (RowId r = 0; r < alive_.size(); ++r)
        if (alive_[r]) ix.order.push_back(r);
    if (!ix.fields.empty()) std::sort(ix.order.begin(), ix.order.end(), RowOrder(*this, ix));
    // Rank covers every slot; dead slots keep rank 0, which means nothing.
    ix.rank.assign(alive_.size(), 0);
    for (std::size_t p = 0; p < ix.order.size(); ++p) ix.rank[ix.order[p]] = static_cast<std::uint32_t>(p);
    ix.built = true;
}

// Installs an order given from outside after TakeOrder checks it, dropping any pending offer;
// returns whether it was accepted.
bool TableData::AdoptIndexOrder(int i, std::vector<RowId> order) const {
    if (deferred_) LoadDeferredRows();
    IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    ix.offered = false;
    return TakeOrder(ix, std::move(order));
}

// Keeps an order unchecked until the index is first built; ignored once the index is built.
void TableData::OfferIndexOrder(int i, std::vector<RowId> order) const {
    IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    if (ix.built) return;
    ix.order = std::move(order);
    ix.offered = true;
}

bool TableData::TakeOrder(IndexState& ix, std::vector<RowId> order) const {
    // E.g. 100 live rows and an order of 99 ids: rejected at once.
    if (order.size() != liveCount_) return false;
    // Every live row exactly once ...
    std::vector<std::uint32_t> rank(alive_.size(), 0);
    std::vector<std::uint8_t> seen(alive_.size(), 0);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const RowId r = order[p];
        if (r >= alive_.size() || !alive_[r] || seen[r]) return false;
        seen[r] = 1;
        rank[r] = static_cast<std::uint32_t>(p);
    }
    // ... and each strictly before the next: the order is total (rows tie on nothing), so this
    // is the one order a sort would give.
    const RowOrder before(*this, ix);
    // A linear check instead of an n log n sort; one pair out of order rejects the whole order.
    for (std::size_t p = 1; p < order.size(); ++p)
        if (!before(order[p - 1], order[p])) return false;
    ix.order = std::move(order);
    ix.rank = std::move(rank);
    ix.built = true;
    return true;
}

// Orders and ranks are dropped; the next IndexOrder or RankIn sorts them afresh.
void TableData::InvalidateIndexes() {
    for (IndexState& ix : indexes_) {
        ix.built = false;
        ix.offered = false;
        ix.order.clear();
        ix.rank.clear();
    }
}

// Takes the row out at its rank and renumbers every row after it; r must be in the order, that is,
// alive and indexed.
void TableData::UnindexRow(RowId r) {
    for (IndexState& ix : indexes_) {
        if (!ix.built) continue;
        const std::size_t p = ix.rank[r];
        ix.order.erase(ix.order.begin() + static_cast<std::ptrdiff_t>(p));
        for (std::size_t q = p; q < ix.order.size(); ++q) ix.rank[ix.order[q]] = static_cast<std::uint32_t>(q);
    }
}

void TableData::IndexRow(RowId r) {
    for (IndexState& ix : indexes_) {
        if (!ix.built) continue;
        // lower_bound over the row's stored values; since no two rows tie, r lands at its one
        // right place.
        auto it = std::lower_bound(ix.order.begin(), ix.order.end(), r,
                                   [&](RowId a, RowId b) { return CompareRowsIn(ix, a, b) < 0; });
        const std::size_t p = static_cast<std::size_t>(it - ix.order.begin());
        ix.order.insert(it, r);
        // Rank must reach r before r's own rank is written in the loop below.
        if (ix.rank.size() < alive_.size()) ix.rank.resize(alive_.size(), 0);
        // Every row from the insertion point on moves one place: ranks p onward are renumbered.
        for (std::size_t q = p; q < ix.order.size(); ++q) ix.rank[ix.order[q]] = static_cast<std::uint32_t>(q);
    }
}

// Runs any deferred load and builds the index on first use.
const std::vector<RowId>& TableData::IndexOrder(int i) const {
    if (deferred_) LoadDeferredRows();
    IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    if (!ix.built) BuildIndex(ix);
    return ix.order;
}

// The position of row r in index i's order, building the index if needed.
std::uint32_t TableData::RankIn(int i, RowId r) const {
    if (deferred_) LoadDeferredRows();
    IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    if (!ix.built) BuildIndex(ix);
    return ix.rank[r];
}

// Compares row r's cell with a key value: Money against a real, and integers against reals or
// Money, compare as doubles (Integer 3 against 2.5 gives 1). With partial, a cell starting with
// the key text counts as equal.
int TableData::CompareValue(RowId r, int field, const Value& v, bool nocase, bool partial) const {
    const Column& c = columns_[static_cast<std::size_t>(field)];
    if (c.type == FieldType::Money) {
        if (v.kind() == Value::Kind::Real) return Cmp3(Money::FromRaw(c.ints[r]).ToDouble(), v.AsReal());
        return Cmp3(c.ints[r], v.AsMoney().Raw());
    }
    if (IsIntStorage(c.type)) {
        if (v.kind() == Value::Kind::Real || v.kind() == Value::Kind::Money)
            return Cmp3(static_cast<double>(c.ints[r]), v.AsReal());
        return Cmp3(c.ints[r], v.AsInt());
    }
    if (IsRealType(c.type)) return Cmp3(c.reals[r], v.AsReal());
    const std::string& cellText = c.texts[r];
    // A text key is used in place; only other kinds are spelled out into vt.
    const std::string vt = v.kind() == Value::Kind::Text ? std::string() : v.AsText();
    const std::string& text = v.kind() == Value::Kind::Text ? v.RawText() : vt;
    if (partial && TextStartsWith(cellText, text, nocase)) return 0;
    return CompareText(cellText, text, nocase);
}

std::pair<std::size_t, std::size_t> TableData::EqualRange(int i, const std::vector<Value>& key, bool partialLast) const {
    return EqualRange(i, key.data(), key.size(), partialLast);
}

// Gives the [lo, hi) positions in index i's order of the rows whose first count key fields equal
// key; key values past the index's fields are ignored, and count 0 matches every row. With
// partialLast, the last value matches as a text prefix.
std::pair<std::size_t, std::size_t> TableData::EqualRange(int i, const Value* key, std::size_t count,
                                                          bool partialLast) const {
    const auto& order = IndexOrder(i);
    const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
    const std::size_t n = std::min(count, ix.fields.size());
    // Each key value is resolved once against its column (what CompareValue decides per call),
    // since a search compares it with many rows. Keys are short: the probes live on the stack.
    enum class How : std::uint8_t { Int, IntAsReal, Real, MoneyRaw, MoneyAsReal, Text };
    struct Probe {
        const Column* c = nullptr;
        How how = How::Text;
        std::int64_t i = 0;
        double d = 0;
        std::string_view text;
        std::string converted;  // the text of a key value that is no text
        bool partial = false;
    };
    // Up to 6 key values use the stack array; longer keys use the vector.
    constexpr std::size_t kInline = 6;
    Probe inlineProbes[kInline];
    std::vector<Probe> moreProbes;
    Probe* probes = inlineProbes;
    if (n > kInline) {
        moreProbes.resize(n);
        probes = moreProbes.data();
    }
    for (std::size_t j = 0; j < n; ++j) {
        const Column& c = columns_[static_cast<std::size_t>(ix.fields[j])];
        const Value& v = key[j];
        Probe& p = probes[j];
        p.c = &c;
        if (c.type == FieldType::Money) {
            if (v.kind() == Value::Kind::Real) {
                p.how = How::MoneyAsReal;
                p.d = v.AsReal();
            } else {
                p.how = How::MoneyRaw;
                p.i = v.AsMoney().Raw();
            }
        } else if (IsIntStorage(c.type)) {
            if (v.kind() == Value::Kind::Real || v.kind() == Value::Kind::Money) {
                p.how = How::IntAsReal;
                p.d = v.AsReal();
            } else {
                p.how = How::Int;
                p.i = v.AsInt();
            }
        } else if (IsRealType(c.type)) {
            p.how = How::Real;
            p.d = v.AsReal();
        } else {
            if (v.kind() == Value::Kind::Text) {
                p.text = v.RawText();
            } else {
                p.converted = v.AsText();
                p.text = p.converted;
            }
            // Only a text value in the last key position matches as a prefix; a numeric last value
            // ignores partialLast.
            p.partial = partialLast && j + 1 == n;
        }
    }
    const bool nocase = ix.caseInsensitive;
    auto cmp = [&](RowId r) {
        for (std::size_t j = 0; j < n; ++j) {
            const Probe& p = probes[j];
            int d = 0;
            switch (p.how) {
                case How::Int: d = Cmp3(p.c->ints[r], p.i); break;
                case How::IntAsReal: d = Cmp3(static_cast<double>(p.c->ints[r]), p.d); break;
                case How::Real: d = Cmp3(p.c->reals[r], p.d); break;
                case How::MoneyRaw: d = Cmp3(p.c->ints[r], p.i); break;
                case How::MoneyAsReal: d = Cmp3(Money::FromRaw(p.c->ints[r]).ToDouble(), p.d); break;
                case How::Text:
                    d = p.partial && TextStartsWith(p.c->texts[r], p.text, nocase) ? 0
                                                                                   : CompareText(p.c->texts[r], p.text, nocase);
                    break;
            }
            if (d) return d;
        }
        return 0;
    };
    // lo is the first row whose key is not below the search key.
    auto lo = std::partition_point(order.begin(), order.end(), [&](RowId r) { return cmp(r) < 0; });
    // Key ranges are mostly short: gallop from lo to bracket their end before bisecting.
    auto first = lo, last = order.end();
    // Steps 1, 2, 4, ...: with 3 matches from lo, probes at lo and lo+2 match and lo+6 does not,
    // so the end is bisected within lo+3 to lo+6.
    for (std::ptrdiff_t step = 1; first != last; step *= 2) {
        const auto probe = first + (std::min(step, last - first) - 1);
        if (cmp(*probe) > 0) {
            last = probe;
            break;
        }
        first = probe + 1;
    }
    const auto hi = std::partition_point(first, last, [&](RowId r) { return cmp(r) <= 0; });
    return {static_cast<std::size_t>(lo - order.begin()), static_cast<std::size_t>(hi - order.begin())};
}

// --- filters ---------------------------------------------------------------------------------

std::shared_ptr<const CompiledFilter> TableData::CompileFilter(std::string_view text, const FilterOptions& options) const {
    auto& map = filterCache_->maps[(options.caseInsensitive ? 2 : 0) + (options.noPartialCompare ? 1 : 0)];
    auto it = map.find(text);
    if (it != map.end()) return it->second;
    auto compiled = CompiledFilter::Compile(*this, text, options);
    // If Compile throws, nothing has been cached.
    if (map.size() >= FilterCache::kLimit) map.clear();
    map.emplace(std::string(text), compiled);
    return compiled;
}

// CandidateRows with the result copied out of the index or scratch.
std::vector<RowId> TableData::Candidates(const CompiledFilter& filter, int orderIndex, bool& narrowed) const {
    std::vector<RowId> scratch;
    const std::span<const RowId> rows = CandidateRows(filter, orderIndex, narrowed, scratch);
    return std::vector<RowId>(rows.begin(), rows.end());
}

// Picks the rows a filter must be evaluated on, in the order of orderIndex: the shortest index
// range over the filter's pins, or every row when no pin exists. narrowed tells whether a range
// was used; the span points into an index order or into scratch.
std::span<const RowId> TableData::CandidateRows(const CompiledFilter& filter, int orderIndex, bool& narrowed,
                                                std::vector<RowId>& scratch) const {
    narrowed = false;
    using Pin = CompiledFilter::Pin;
    const auto& pins = filter.Pins();
    // A case-insensitive index gives a wider range than a case-sensitive test needs, which is
    // harmless (the filter is evaluated on every candidate); the other way round is not.
    auto nocaseFor = [&](const Pin& pin) { return IsTextType(Field(pin.field).type) && filter.Options().caseInsensitive; };
    auto serves = [&](int i, const Pin& pin) {
        const IndexState& ix = indexes_[static_cast<std::size_t>(i)];
        // An index serves a pin when its first field is the pin's field; a case-insensitive test
        // also needs a case-insensitive index.
        return !ix.fields.empty() && ix.fields[0] == pin.field && (!nocaseFor(pin) || ix.caseInsensitive);
    };
    int bestIndex = -1;
    std::pair<std::size_t, std::size_t> best{0, 0};
    auto consider = [&](int ix, const Pin& pin) {
        const auto range = EqualRange(ix, &pin.value, 1);
        // The narrowest range wins: a pin matching 40 rows loses to one matching 3.
        if (bestIndex < 0 || range.second - range.first < best.second - best.first) {
            bestIndex = ix;
            best = range;
        }
    };
    // Every pin gives the same rows once the filter is evaluated, so the indexes that exist
    // serve first (the active one before the others); an index is made only when none serves.
    for (const Pin& pin : pins) {
        int ix = serves(orderIndex, pin) ? orderIndex : -1;
        for (int i = 0; ix < 0 && i < IndexCount(); ++i)
            if (serves(i, pin)) ix = i;
        if (ix >= 0) consider(ix, pin);
    }
    if (bestIndex < 0)
        for (const Pin& pin : pins) consider(EnsureIndex({pin.field}, nocaseFor(pin)), pin);
    const auto& active = IndexOrder(orderIndex);
    if (bestIndex < 0) return {active.data(), active.size()};
    narrowed = true;
    const auto& order = IndexOrder(bestIndex);
    // A range of the active index is already in the active order and is returned in place.
    if (bestIndex == orderIndex) return {order.data() + best.first, best.second - best.first};
    scratch.assign(order.begin() + static_cast<std::ptrdiff_t>(best.first),
                   order.begin() + static_cast<std::ptrdiff_t>(best.second));
    const IndexState& ox = indexes_[static_cast<std::size_t>(orderIndex)];
    // Rows from another index are put back in the active order by their rank in it.
    std::sort(scratch.begin(), scratch.end(), [&](RowId a, RowId b) { return ox.rank[a] < ox.rank[b]; });
    return {scratch.data(), scratch.size()};
}

// Builds every unbuilt index now; offered orders are left to be checked on first read.
void TableData::BuildIndexes() const {
    if (deferred_) LoadDeferredRows();
    for (IndexState& ix : indexes_)
        if (!ix.built && !ix.offered) BuildIndex(ix);
}

// --- listeners -------------------------------------------------------------------------------

int TableData::AddListener(Listener l) {
    // Ids only grow, so a removed id is never given out again.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void TableData::RemoveListener(int id) {
    // An unknown id removes nothing.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void TableData::Notify(DataEvent e, RowId r) {
    if (listeners_.empty()) return;
    // Notices go over a copy, so a listener may add or remove listeners, itself included, during
    // the call; one removed that way still gets this notice, and a listener that throws stops the
    // rest.
    auto copy = listeners_;
    for (auto& [id, l] : copy) l(e, r);
}

}  // namespace ftf
