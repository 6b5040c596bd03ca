#pragma once
// The record clipboard: records of a table copied as field-name and value pairs, pasted back into
// the same table as new (or edited) records, each optionally with a new key. One clipboard serves
// the whole process (the price-group grid's Ctrl+C and Ctrl+V). Widget-free: a grid's marks are
// the dataset's marks, and the key question goes through the Prompter.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Value.h"

namespace ftf {

class Table;
class TableData;

struct CopiedField {
    std::string name;
    Value value;
};

/// One copied record: its data fields in order.
struct CopiedRecord {
    std::vector<CopiedField> fields;
    /// The copied value of a field (no case); nullptr when it was not copied.
    const Value* Find(const std::string& name) const;
    Value* Find(const std::string& name);
};

/// How PasteRecords writes each record.
enum class PasteMode { Insert = 0, Append = 1, EditCurrent = 2 };

/// Which fields a copy takes: every data field (no list), the listed ones in the list's order,
/// or, with `exclude`, every data field but the listed ones in the table's order.
struct FieldSelection {
    std::optional<std::vector<std::string>> names;
    bool exclude = false;
};

struct CopyOptions {
    std::string prompt;          ///< the question for the asked key field
    std::string askedKeyField;   ///< a field whose value the user types on paste; "" none
    std::string randomKeyField;  ///< a field given a random number on paste; "" none
    bool fromGrid = false;       ///< a grid's marked records are copied when more than one is marked
};

class RecordClipboard {
public:
    /// The process's clipboard.
    static RecordClipboard& Instance();

    /// Copies the current record, or with `fromGrid` every marked record in the order of marking
    /// when more than one is marked (the marks are cleared and the cursor put back). Nothing
    /// happens on an empty table; otherwise the clipboard is emptied first.
    void CopyRecords(Table& table, const FieldSelection& selection, const CopyOptions& options);
    /// Writes the copied records into `table` when it is the table they came from; returns the
    /// number written. Mode Insert or Append starts a new record, EditCurrent edits the current
    /// one. Each record is posted when more than one is pasted or `postAlways`; a single record
    /// otherwise stays open for the user to complete. A key question answered with Cancel or an
    /// empty text ends the paste (records already pasted stay). A counter field takes
    /// counterStart + 1, + 2, ... in the pasted records.
    int PasteRecords(Table& table, bool postAlways, long long counterStart = 0, const std::string& counterField = {},
                     PasteMode mode = PasteMode::Insert);
    void Clear();

    bool Empty() const { return records_.empty(); }
    const std::vector<CopiedRecord>& Records() const { return records_; }
    /// True when `table` shows the rows the records were copied from.
    bool IsSource(const Table& table) const;

private:
    CopiedRecord CopyCurrent(const Table& table, const FieldSelection& selection) const;

    std::vector<CopiedRecord> records_;
    std::weak_ptr<TableData> source_;
    CopyOptions options_;
};

}  // namespace ftf
