/*
 * Holds one process-wide set of copied records as name and value pairs, together with a weak link
 * to the table data they came from and the options given at copy time. CopyRecords replaces the
 * contents, and PasteRecords writes them back only into that same data, rewriting key and counter
 * fields first. Two scope guards disable the table's controls during a copy or paste and re-enable
 * them on every exit, and the copy guard also returns the cursor.
 */
#include "app/RecordClipboard.h"

#include <algorithm>
#include <random>

#include "catalogue/Table.h"
#include "common/Cp1251.h"
#include "common/Prompter.h"

namespace ftf {

namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameTextNoCase(n, name); });
}

// Display updates resume and the cursor returns on every way out of a copy of marked records.
class CursorKeeper {
public:
    // The bookmark is taken before controls are disabled. The destructor swallows navigation
    // errors so that EnableControls always runs.
    explicit CursorKeeper(Table& t) : t_(t), mark_(t.GetBookmark()) { t_.DisableControls(); }
    ~CursorKeeper() {
        try {
            t_.GotoBookmark(mark_);
        } catch (...) {
        }
        t_.EnableControls();
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    Table& t_;
    Bookmark mark_;
};

class ControlsOff {
public:
    explicit ControlsOff(Table& t) : t_(t) { t_.DisableControls(); }
    ~ControlsOff() { t_.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    Table& t_;
};

long long RandomKey() {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<long long> r1(0, 212999), r2(0, 9998);
    // The engine is seeded once per process. Results range from 0 to 2129999998, and the last four
    // digits never exceed 9998.
    return r1(engine) * 10000 + r2(engine);
}

}  // namespace

const Value* CopiedRecord::Find(const std::string& name) const {
    for (const CopiedField& f : fields)
        if (SameTextNoCase(f.name, name)) return &f.value;
    return nullptr;
}

Value* CopiedRecord::Find(const std::string& name) {
    // Shares the const lookup, which returns the first field whose name matches regardless of
    // case.
    return const_cast<Value*>(static_cast<const CopiedRecord&>(*this).Find(name));
}

RecordClipboard& RecordClipboard::Instance() {
    static RecordClipboard clipboard;
    return clipboard;
}

void RecordClipboard::Clear() {
    records_.clear();
    // Options are reset together with the records, so key rules from an earlier copy never apply
    // to a later one.
    source_.reset();
    options_ = {};
}

bool RecordClipboard::IsSource(const Table& table) const {
    // Once the source data is destroyed, lock yields null and no table counts as the source.
    const std::shared_ptr<TableData> source = source_.lock();
    return source && source == table.DataPtr();
}

CopiedRecord RecordClipboard::CopyCurrent(const Table& table, const FieldSelection& selection) const {
    CopiedRecord rec;
    auto take = [&](int f) { rec.fields.push_back({table.Field(f).name, table.Get(f)}); };
    // An include list copies in the list's order and skips unknown names and non-data fields.
    if (selection.names && !selection.exclude) {
        for (const std::string& n : *selection.names) {
            const int f = table.FieldIndex(n);
            if (f >= 0 && table.Field(f).kind == FieldKind::Data) take(f);
        }
        return rec;
    }
    for (int f = 0; f < table.FieldCount(); ++f) {
        if (table.Field(f).kind != FieldKind::Data) continue;
        if (selection.names && Listed(*selection.names, table.Field(f).name)) continue;
        take(f);
    }
    return rec;
}

void RecordClipboard::CopyRecords(Table& table, const FieldSelection& selection, const CopyOptions& options) {
    if (!table.IsOpen() || table.IsEmpty()) return;
    Clear();
    source_ = table.DataPtr();
    options_ = options;
    // With one mark or none, the current record is copied instead. Marks that can no longer be
    // reached are skipped, and the marks are cleared before the guard restores the cursor.
    const std::vector<Bookmark> marks = options.fromGrid ? table.Marks() : std::vector<Bookmark>{};
    if (marks.size() > 1) {
        CursorKeeper keep(table);
        for (const Bookmark& b : marks)
            if (table.GotoBookmark(b)) records_.push_back(CopyCurrent(table, selection));
        table.ClearMarks();
        return;
    }
    records_.push_back(CopyCurrent(table, selection));
}

int RecordClipboard::PasteRecords(Table& table, bool postAlways, long long counterStart, const std::string& counterField,
                                  PasteMode mode) {
    if (records_.empty() || !IsSource(table) || !table.IsOpen()) return 0;
    ControlsOff off(table);
    // Several records must each be posted before the next insert. A single record is left open
    // unless postAlways is set.
    const bool postEach = postAlways || records_.size() > 1;
    long long counter = counterStart;
    int pasted = 0;
    for (CopiedRecord& rec : records_) {
        // The changed keys stay in the clipboard, so that a second paste starts from them.
        if (!options_.askedKeyField.empty()) {
            const std::optional<std::string> answer =
                CurrentPrompter().InputLine(options_.prompt, options_.prompt, std::string());
            // The question is asked before the record is started, so a cancelled answer leaves no
            // half-begun record in the table.
            if (!answer || answer->empty()) break;
            if (Value* v = rec.Find(options_.askedKeyField)) *v = Value(*answer);
            else rec.fields.push_back({options_.askedKeyField, Value(*answer)});
        }
        if (!options_.randomKeyField.empty()) {
            if (Value* v = rec.Find(options_.randomKeyField)) *v = Value(RandomKey());
            else rec.fields.push_back({options_.randomKeyField, Value(RandomKey())});
        }
        if (!counterField.empty()) {
            // Incremented before use, so the first record gets counterStart + 1.
            ++counter;
            if (Value* v = rec.Find(counterField)) *v = Value(counter);
            else rec.fields.push_back({counterField, Value(counter)});
        }
        switch (mode) {
        case PasteMode::Insert: table.Insert(); break;
        case PasteMode::Append: table.Append(); break;
        case PasteMode::EditCurrent: table.Edit(); break;
        }
        try {
            for (const CopiedField& f : rec.fields) {
                const int i = table.FieldIndex(f.name);
                // Copied fields missing from the table or no longer data fields are skipped.
                if (i >= 0 && table.Field(i).kind == FieldKind::Data) table.Set(i, f.value);
            }
            if (postEach) table.Post();
        } catch (...) {
            // The open record is cancelled before rethrowing, and pasted counts only the records
            // completed before it.
            table.Cancel();
            throw;
        }
        ++pasted;
    }
    return pasted;
}

}  // namespace ftf
