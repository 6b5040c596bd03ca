#pragma once
// The embedded store: one SQLite database ("fentorn.sqlite") per folder, in WAL mode with a
// busy timeout, so a second process may read and write the register meanwhile. Each table of
// the schema is a SQLite table of the same name without extension ("FrnArt"), its columns the
// stored fields (the view's and those only other users read), its row id the storage key.
//
// Opening a catalogue folder imports the supplier's Paradox tables found there whenever a file
// differs (size or modification time) from the one last imported; a register or report folder
// imports its OrderLst.DB / Report.db once, when its store has no such table yet, and otherwise
// starts with an empty one. A catalogue folder that cannot be written keeps its database in
// $XDG_CACHE_HOME/fentorn/catalog/<hash of the folder's path>/. When that folder holds a
// catalogue database itself, the cache is a copy of it: a table is taken again whenever its rows
// there changed since it was last taken (told by a digest kept in ftf_origin), and the other
// tables keep this workstation's edits (currency rates, price groups), as a table keeps them
// until its supplier file changes. A register or report folder that cannot be written is read
// where it is; the store then refuses every write with a message.
//
// "Cannot be written" is read from the folder's mode as well as asked of the system: root
// passes every access check, but a folder without write permission is meant to stay as it is.
//
// So that a later opening need not read and sort a catalogue table it does not use, each
// catalogue table has a stamp (ftf_stamp): a generation that triggers on the table raise with
// every write, whoever writes, and the generation at which its rows were last read whole with
// their number. The index orders sorted then are kept beside it (ftf_order) under that
// generation; a re-import drops them. A kept order is taken, when its index is first used, only
// if it checks out as the order a sort of the rows read would give, so a stale one costs a sort,
// never a wrong answer.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/Store.h"

struct sqlite3;

namespace ftf {

class SqliteStore final : public Store {
public:
    /// Opens (creating when needed) the store of `folder` for the tables of `alias`, importing
    /// Paradox tables as described above. Throws FtfError when the folder does not exist or the
    /// database cannot be opened; a table that cannot be imported is only noted (and reported
    /// when it is read).
    SqliteStore(const std::string& folder, DbAlias alias);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& Folder() const override { return folder_; }
    const std::string& Location() const override { return dbPath_; }
    bool HasTable(const StoredTableDef& def) override;
    std::optional<std::size_t> ProbeTable(const StoredTableDef& def, const TableData& data) override;
    void ReadTable(const StoredTableDef& def, TableData& data) override;
    void EmptyTable(const StoredTableDef& def) override;
    TableBackend& Backend() override;
    const std::vector<std::string>& Notes() const override { return notes_; }

    /// Imports the catalogue tables found as Paradox files in `paradoxDir` (names compared
    /// without case). With `onlyChanged`, files equal in size and time to the last import are
    /// left alone. Returns the number of tables imported; failures are noted and remembered per
    /// table (ImportError).
    int ImportParadoxDir(const std::string& paradoxDir, bool onlyChanged);
    /// The tables of this store's alias that have no Paradox file in `paradoxDir` (names
    /// compared without case), in opening order.
    std::vector<std::string> AbsentParadoxTables(const std::string& paradoxDir) const;
    /// Imports one Paradox file as table `def`, replacing its rows. Throws FtfError.
    void ImportParadoxFile(const StoredTableDef& def, const std::string& file);
    /// The reason the last import of a table failed ("" when it did not).
    std::string ImportError(const StoredTableDef& def) const;

    /// Runs a file of INSERT statements (UTF-8; `INSERT INTO "FrnArt" ("ID",...) VALUES (...);`)
    /// in one transaction: every table of the store's database (the catalogue's, or the report
    /// list of a report folder) is created when missing, and each table the
    /// file inserts into is emptied before its first row. Any other kind of statement, an
    /// unknown table, a failing statement or a value its field refuses (checked as the opening
    /// checks it; a fraction in a whole-number field too) rolls everything back and throws
    /// FtfError naming the statement. The file must be a regular file (ReadWholeFile). Returns the
    /// number of rows inserted.
    long LoadSqlFile(const std::string& file);

    /// Creates the table (empty) when the store does not hold it yet.
    void CreateTable(const StoredTableDef& def);

    /// The raw connection (benchmarks and tests compare plain SQL with the table store).
    sqlite3* Handle() const { return db_; }

    /// Where the database of a catalogue folder lives when the folder cannot be written.
    static std::string CacheLocationFor(const std::string& folder);
    /// The database file of the store of `folder`: in the folder, or in the cache location when
    /// a catalogue folder cannot be written. Nothing is created.
    static std::string DatabasePath(const std::string& folder, DbAlias alias);
    /// True when `folder` holds a catalogue: a catalogue database or a supplier's Paradox table
    /// of the catalogue. Nothing is created.
    static bool HoldsCatalogue(const std::string& folder);

private:
    class Backend_;
    void Exec(const std::string& sql);
    /// Refuses a stored table that lacks a required column (remembered as its import error) and
    /// adds the optional columns it lacks.
    void CheckColumns(const StoredTableDef& def, bool addOptional);
    /// Brings the copy of a read-only catalogue folder's database up to date: each table that
    /// changed there since it was last taken replaces the copy's (see the file's comment).
    void RefreshCopy(const std::string& original);
    /// Replaces the table of this database with the attached original's ("orig").
    void CopyOriginTable(const std::string& table, bool withSources);
    /// Drops the record of the file the table was last imported from.
    void ForgetSource(const std::string& table);
    std::string OriginValue(const std::string& name);
    void SetOriginValue(const std::string& name, const std::string& value);
    void CreateTableSql(const StoredTableDef& def);
    void CreateIndexes(const StoredTableDef& def);
    /// Throws FtfError naming the statement of the first stored row of `def` whose value its
    /// field refuses; `statementEnds` holds each statement's last row id and number.
    void CheckLoadedRows(const StoredTableDef& def, const std::string& file,
                         const std::vector<std::pair<std::int64_t, int>>& statementEnds);
    void RecordSource(const StoredTableDef& def, const std::string& file, long long size, long long mtime);
    void OpenImports();
    struct Stamp;
    std::string ViewColumns(const StoredTableDef& def, const TableData& data, std::vector<int>* viewField);
    void CreateStamp(const StoredTableDef& def);
    void EnsureStamps();
    Stamp ReadStamp(const StoredTableDef& def);
    void OfferKeptOrders(const StoredTableDef& def, const TableData& data, std::int64_t gen);
    void KeepTable(const StoredTableDef& def, const TableData& data, const Stamp& stamp);

    std::string folder_;
    DbAlias alias_;
    std::string dbPath_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Backend_> backend_;
    std::vector<std::string> notes_;
    std::map<std::string, std::string> importErrors_;  // by table base name
    bool stamps_ = false;                               // the stamp tables are there (catalogue)
    std::set<std::string> unguarded_;                   // tables whose stamp triggers are missing
};

/// The SQL name of a table ("FrnArt") and a quoted identifier ("\"FrnArt\"").
std::string SqlQuote(const std::string& identifier);

}  // namespace ftf
