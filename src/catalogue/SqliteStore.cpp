#include "catalogue/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "catalogue/ParadoxReader.h"
#include "catalogue/TableData.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/SafeFile.h"

namespace fs = std::filesystem;

namespace ftf {

namespace {

constexpr const char* kDbName = "fentorn.sqlite";
constexpr int kBusyTimeoutMs = 10000;
// What a stamp's "read whole" vouches for: that the rows converted to the view's field types
// by this program's rules. Raise it when those rules refuse anything they took before.
constexpr int kStampFormat = 1;
const char* const kStampEvents[] = {"INSERT", "UPDATE", "DELETE"};

// A text literal of SQL ('FrnArt').
std::string SqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string StampTrigger(const std::string& table, const char* event) {
    return "ftf_stamp_" + table + "_" + event;
}

// The field list that names an index order: its key fields and whether texts ignore case.
std::string OrderKey(const TableData& data, int index) {
    std::string out;
    for (int f : data.IndexFields(index)) {
        if (!out.empty()) out += ";";
        out += data.Field(f).name;
    }
    return out;
}

const char* SqlType(FieldType t) {
    switch (t) {
        case FieldType::String:
        case FieldType::Memo: return "TEXT";
        case FieldType::Number:
        case FieldType::Bcd:
        case FieldType::Money: return "REAL";
        case FieldType::Blob: return "BLOB";
        default: return "INTEGER";
    }
}

// RAII for a prepared statement.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK)
            throw FtfError(std::string(sqlite3_errmsg(db)) + "\r\nSQL: " + sql);
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& o) noexcept : s(o.s) { o.s = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept {
        if (this != &o) { sqlite3_finalize(s); s = o.s; o.s = nullptr; }
        return *this;
    }
};

// Binds a value as the stored field type keeps it: money as units, dates as day counts.
void Bind(sqlite3_stmt* s, int at, const FieldDef& f, const Value& v) {
    if (v.IsBlank()) {
        sqlite3_bind_null(s, at);
        return;
    }
    switch (v.kind()) {
        case Value::Kind::Text:
            sqlite3_bind_text(s, at, v.RawText().data(), static_cast<int>(v.RawText().size()), SQLITE_TRANSIENT);
            return;
        case Value::Kind::Bytes:
            sqlite3_bind_blob(s, at, v.RawText().data(), static_cast<int>(v.RawText().size()), SQLITE_TRANSIENT);
            return;
        case Value::Kind::Real: sqlite3_bind_double(s, at, v.AsReal()); return;
        case Value::Kind::Money:
            if (f.type == FieldType::Money || IsRealType(f.type))
                sqlite3_bind_double(s, at, static_cast<double>(v.RawInt()) / 10000.0);
            else
                sqlite3_bind_int64(s, at, v.AsInt());
            return;
        default: sqlite3_bind_int64(s, at, v.RawInt()); return;
    }
}

Value ColumnValue(sqlite3_stmt* s, int at) {
    switch (sqlite3_column_type(s, at)) {
        case SQLITE_NULL: return Value();
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(s, at)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(s, at));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(s, at);
            int n = sqlite3_column_bytes(s, at);
            return Value::FromBytes(std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)));
        }
        default: {
            const unsigned char* p = sqlite3_column_text(s, at);
            int n = sqlite3_column_bytes(s, at);
            return Value(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
        }
    }
}

// Whether the program may write `path`: the system allows it, and its mode grants some write
// permission at all (root passes every access check, yet a folder made read-only is meant so).
bool Writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Whether the database may live in the folder itself. Asked without writing anything there:
// the supplier's folder may be shared by several users.
bool FolderWritable(const std::string& folder) {
    if (!Writable(folder)) return false;
    const std::string db = folder + "/" + kDbName;
    return ::access(db.c_str(), F_OK) != 0 || Writable(db);
}

// The URI that opens the database `file` of a folder this process must not write: read-only,
// and immutable (no lock or shared-memory file made beside it) unless its write-ahead log holds
// pages, which only a reader that takes part in the locking sees.
std::string ReadOnlyUri(const std::string& file) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    std::error_code ec;
    const auto wal = fs::file_size(file + "-wal", ec);
    return uri + (!ec && wal > 0 ? "?mode=ro" : "?immutable=1");
}

// A digest of a table's rows with their row ids, in row id order: tells whether a table of
// the catalogue folder's database changed since it was copied.
std::string TableDigest(sqlite3* db, const std::string& schema, const std::string& table) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT rowid, * FROM " + schema + "." + SqlQuote(table) + " ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        throw FtfError(std::string(sqlite3_errmsg(db)) + "\r\nSQL: " + sql);
    }
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto add = [&h](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
            const unsigned char type = static_cast<unsigned char>(sqlite3_column_type(s, c));
            add(&type, 1);
            if (type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, c);
                add(&v, sizeof v);
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(s, c);
                add(&v, sizeof v);
            } else if (type != SQLITE_NULL) {
                const void* p = sqlite3_column_blob(s, c);
                const int n2 = sqlite3_column_bytes(s, c);
                add(&n2, sizeof n2);
                add(p, static_cast<std::size_t>(n2));
            }
        }
    }
    const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_finalize(s);
    if (!error.empty()) throw FtfError(error);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string CacheHome() {
    const char* x = std::getenv("XDG_CACHE_HOME");
    if (x && *x) return x;
    const char* h = std::getenv("HOME");
    return std::string(h && *h ? h : "/tmp") + "/.cache";
}

// The files of a folder by upper-cased name, so that "FRNART.DB" finds "FrnArt.db".
std::unordered_map<std::string, std::string> FilesByUpperName(const std::string& folder) {
    std::unordered_map<std::string, std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        out.emplace(UpperCase(it->path().filename().string()), it->path().string());
    }
    return out;
}

bool FileStamp(const std::string& file, long long& size, long long& mtime) {
    std::error_code ec;
    auto sz = fs::file_size(file, ec);
    if (ec) return false;
    auto t = fs::last_write_time(file, ec);
    if (ec) return false;
    size = static_cast<long long>(sz);
    mtime = static_cast<long long>(t.time_since_epoch().count());
    return true;
}

// A read transaction of its own, when none is open, so that several reads see one state of the
// database. Ending it resets the statement that read in it, since a transaction cannot end under
// a statement still running (as after an error in the middle of a table).
class ReadSnapshot {
public:
    ReadSnapshot(sqlite3* db, sqlite3_stmt* reading) : db_(db), reading_(reading), own_(sqlite3_get_autocommit(db) != 0) {
        if (own_ && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) own_ = false;
    }
    ~ReadSnapshot() { End(); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    void End() {
        sqlite3_reset(reading_);
        if (own_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        own_ = false;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* reading_;
    bool own_;
};

// Why a table lacking required columns is refused, for the notes and the opening's message.
std::string MissingFieldsText(const std::vector<std::string>& missing) {
    std::string out = "нет обязательных полей ";
    for (std::size_t i = 0; i < missing.size(); ++i) out += (i ? ", " : "") + missing[i];
    return out;
}

TableSchema StoredSchema(const StoredTableDef& def) {
    TableSchema s;
    s.name = def.view.name;
    s.fields = def.StoredFields();
    return s;
}

}  // namespace

std::string SqlQuote(const std::string& identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// --- write-through --------------------------------------------------------------------------

class SqliteStore::Backend_ final : public TableBackend {
public:
    /// `readOnly`: why this store takes no write ("" when it does).
    Backend_(sqlite3* db, std::string readOnly) : db_(db), readOnly_(std::move(readOnly)) {}

    void BeginTransaction() override {
        Refuse();
        if (depth_ == 0) Run("BEGIN IMMEDIATE");
        else Run("SAVEPOINT ftf" + std::to_string(depth_));
        ++depth_;
    }
    void CommitTransaction() override {
        if (depth_ == 0) return;
        // The depth drops only once the commit succeeded: a failed one is rolled back.
        if (depth_ == 1) Run("COMMIT");
        else Run("RELEASE ftf" + std::to_string(depth_ - 1));
        --depth_;
    }
    void RollbackTransaction() override {
        if (depth_ == 0) return;
        --depth_;
        if (depth_ == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            std::string sp = "ftf" + std::to_string(depth_);
            sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
        }
    }

    std::int64_t InsertRow(const TableData& table, const RowValues& row) override {
        Refuse();
        const Prepared& p = For(table);
        sqlite3_reset(p.insert.s);
        sqlite3_clear_bindings(p.insert.s);
        BindRow(p.insert.s, table, row, p);
        Step(p.insert.s, table);
        return sqlite3_last_insert_rowid(db_);
    }
    void UpdateRow(const TableData& table, std::int64_t key, const RowValues&, const RowValues& after) override {
        Refuse();
        const Prepared& p = For(table);
        sqlite3_reset(p.update.s);
        sqlite3_clear_bindings(p.update.s);
        BindRow(p.update.s, table, after, p);
        sqlite3_bind_int64(p.update.s, static_cast<int>(p.fields.size()) + 1, key);
        Step(p.update.s, table);
        if (sqlite3_changes(db_) == 0)
            throw FtfError("Запись таблицы [" + table.Name() + "] удалена другим пользователем");
    }
    void DeleteRow(const TableData& table, std::int64_t key, const RowValues&) override {
        Refuse();
        const Prepared& p = For(table);
        sqlite3_reset(p.remove.s);
        sqlite3_bind_int64(p.remove.s, 1, key);
        Step(p.remove.s, table);
    }

    void Forget() { prepared_.clear(); }
    void Refuse() const {
        if (!readOnly_.empty()) throw FtfError(readOnly_);
    }

private:
    struct Prepared {
        std::vector<int> fields;  // view field indexes that are stored
        Stmt insert, update, remove;
    };

    const Prepared& For(const TableData& table) {
        auto it = prepared_.find(table.Name());
        if (it != prepared_.end()) return it->second;
        const StoredTableDef* def = FindTableDef(table.Name());
        if (!def) throw FtfError("Таблица [" + table.Name() + "] не хранится в базе данных");
        Prepared p;
        std::string cols, marks, sets;
        for (int i = 0; i < table.FieldCount(); ++i) {
            if (table.Field(i).kind != FieldKind::Data) continue;
            p.fields.push_back(i);
            if (!cols.empty()) { cols += ","; marks += ","; sets += ","; }
            cols += SqlQuote(table.Field(i).name);
            marks += "?";
            sets += SqlQuote(table.Field(i).name) + "=?";
        }
        const std::string t = SqlQuote(def->BaseName());
        p.insert = Stmt(db_, "INSERT INTO " + t + " (" + cols + ") VALUES (" + marks + ")");
        p.update = Stmt(db_, "UPDATE " + t + " SET " + sets + " WHERE rowid=?");
        p.remove = Stmt(db_, "DELETE FROM " + t + " WHERE rowid=?");
        return prepared_.emplace(table.Name(), std::move(p)).first->second;
    }
    void BindRow(sqlite3_stmt* s, const TableData& table, const RowValues& row, const Prepared& p) {
        int at = 1;
        for (int f : p.fields) {
            const Value& v = static_cast<std::size_t>(f) < row.size() ? row[static_cast<std::size_t>(f)] : Value();
            Bind(s, at++, table.Field(f), v);
        }
    }
    void Step(sqlite3_stmt* s, const TableData& table) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            throw FtfError("Ошибка записи в таблицу [" + table.Name() + "]\r\n(" + sqlite3_errmsg(db_) + ")");
    }
    void Run(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw FtfError("Ошибка транзакции базы данных\r\n(" + msg + ")");
        }
    }

    sqlite3* db_;
    std::string readOnly_;
    int depth_ = 0;
    std::unordered_map<std::string, Prepared> prepared_;
};

// --- the store ------------------------------------------------------------------------------

std::string SqliteStore::CacheLocationFor(const std::string& folder) {
    std::error_code ec;
    std::string key = fs::weakly_canonical(folder, ec).string();
    if (ec || key.empty()) key = folder;
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return CacheHome() + "/fentorn/catalog/" + hex;
}

std::string SqliteStore::DatabasePath(const std::string& folder, DbAlias alias) {
    const bool here = alias != DbAlias::Catalog || FolderWritable(folder);
    return (here ? folder : CacheLocationFor(folder)) + "/" + kDbName;
}

bool SqliteStore::HoldsCatalogue(const std::string& folder) {
    const auto files = FilesByUpperName(folder);
    if (files.count(UpperCase(kDbName))) return true;
    for (const auto& def : AllTableDefs())
        if (def.alias == DbAlias::Catalog && files.count(UpperCase(def.view.name))) return true;
    return false;
}

SqliteStore::SqliteStore(const std::string& folder, DbAlias alias) : folder_(folder), alias_(alias) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        throw FtfError("Папка базы данных " + std::string(AliasName(alias)) + " не найдена: " + folder);
    const bool writable = FolderWritable(folder);
    // A register or report list in a folder this user may not write is read where it is, and
    // nothing is created, imported or changed there.
    const bool readOnly = !writable && alias != DbAlias::Catalog;
    dbPath_ = DatabasePath(folder, alias);
    const std::string dir = fs::path(dbPath_).parent_path().string();
    if (readOnly && !fs::exists(dbPath_, ec))
        throw FtfError("Папка " + folder + " доступна только для чтения, а базы данных " + AliasName(alias) + " в ней нет");
    if (dir != folder) {
        fs::create_directories(dir, ec);
        if (ec) throw FtfError("Не удалось создать папку " + dir + "\r\n(" + ec.message() + ")");
    }
    const std::string name = readOnly ? ReadOnlyUri(dbPath_) : dbPath_;
    const int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI |
                      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "нет памяти";
        sqlite3_close(db_);
        db_ = nullptr;
        throw FtfError("Не удалось открыть базу данных " + dbPath_ + "\r\n(" + msg + ")");
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (readOnly) {
            for (const auto& def : AllTableDefs())
                if (def.alias == alias_ && HasTable(def)) CheckColumns(def, false);
            backend_ = std::make_unique<Backend_>(
                db_, "Папка " + folder + " доступна только для чтения: изменения в базе данных невозможны");
            return;
        }
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS ftf_source (tbl TEXT PRIMARY KEY, file TEXT, size INTEGER, mtime INTEGER)");
        const std::string folderDb = folder + "/" + kDbName;
        if (alias == DbAlias::Catalog && !writable && fs::exists(folderDb, ec)) RefreshCopy(folderDb);
        for (const auto& def : AllTableDefs())
            if (def.alias == alias_ && HasTable(def)) CheckColumns(def, true);
        backend_ = std::make_unique<Backend_>(db_, std::string());
        if (alias_ == DbAlias::Catalog) EnsureStamps();
        OpenImports();
    } catch (...) {
        backend_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    backend_.reset();
    if (db_) sqlite3_close_v2(db_);
}

void SqliteStore::Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw FtfError("Ошибка базы данных " + dbPath_ + "\r\n(" + msg + ")");
    }
}

bool SqliteStore::HasTable(const StoredTableDef& def) {
    Stmt s(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
    const std::string n = def.BaseName();
    sqlite3_bind_text(s.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(s.s) == SQLITE_ROW;
}

void SqliteStore::CreateTableSql(const StoredTableDef& def) {
    std::string sql = "CREATE TABLE " + SqlQuote(def.BaseName()) + " (";
    bool first = true;
    for (const auto& f : def.StoredFields()) {
        if (!first) sql += ", ";
        first = false;
        sql += SqlQuote(f.name) + " " + SqlType(f.type);
    }
    Exec(sql + ")");
}

void SqliteStore::CreateIndexes(const StoredTableDef& def) {
    const std::string base = def.BaseName();
    auto make = [&](const std::string& name, const IndexDef& ix, bool unique) {
        std::string cols;
        for (const auto& f : SplitFieldList(ix.fields)) {
            if (!cols.empty()) cols += ",";
            cols += SqlQuote(f);
            const FieldDef* fd = nullptr;
            int k = def.view.FindField(f);
            if (k >= 0) fd = &def.view.fields[static_cast<std::size_t>(k)];
            if (ix.caseInsensitive && fd && IsTextType(fd->type)) cols += " COLLATE NOCASE";
        }
        Exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
             SqlQuote(base + "_" + name) + " ON " + SqlQuote(base) + " (" + cols + ")");
    };
    // The register's number is unique across processes; the supplier's keys are kept as
    // shipped, so the catalogue's primary keys are plain indexes here.
    if (!def.view.primary.fields.empty()) make("pk", def.view.primary, def.alias == DbAlias::Registry);
    for (const auto& ix : def.view.indexes) make(ix.name, ix, false);
}

void SqliteStore::CreateTable(const StoredTableDef& def) {
    if (HasTable(def)) return;
    CreateTableSql(def);
    CreateIndexes(def);
    if (def.alias == DbAlias::Catalog) CreateStamp(def);
}

// --- stamps and kept index orders ------------------------------------------------------------

struct SqliteStore::Stamp {
    std::int64_t gen = 0;
    bool readWhole = false;  // the rows of this generation were read whole
    std::int64_t rows = 0;
};

void SqliteStore::CreateStamp(const StoredTableDef& def) {
    // Every write raises the generation, row by row: a bulk load pays a little, and no writer,
    // old or new, this program or another, can change the rows and leave the stamp standing.
    if (!stamps_) return;
    const std::string n = def.BaseName();
    for (const char* event : kStampEvents)
        Exec("CREATE TRIGGER IF NOT EXISTS " + SqlQuote(StampTrigger(n, event)) + " AFTER " + event + " ON " +
             SqlQuote(n) + " BEGIN UPDATE ftf_stamp SET gen = gen + 1 WHERE tbl = " + SqlText(n) + "; END");
    Exec("INSERT INTO ftf_stamp (tbl, gen) VALUES (" + SqlText(n) + ", 1) ON CONFLICT (tbl) DO UPDATE SET gen = gen + 1");
    Exec("DELETE FROM ftf_order WHERE tbl = " + SqlText(n));
    unguarded_.erase(n);
}

void SqliteStore::EnsureStamps() {
    try {
        Exec("CREATE TABLE IF NOT EXISTS ftf_stamp (tbl TEXT PRIMARY KEY, gen INTEGER NOT NULL DEFAULT 0, "
             "readgen INTEGER, rows INTEGER, format INTEGER)");
        Exec("CREATE TABLE IF NOT EXISTS ftf_order (tbl TEXT NOT NULL, fields TEXT NOT NULL, nocase INTEGER NOT NULL, "
             "gen INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (tbl, fields, nocase))");
    } catch (const std::exception&) {
        return;  // a database this user cannot write: every table is read whole when it opens
    }
    stamps_ = true;
    // A table without its triggers (a database of an older program, a table it re-imported)
    // gets them and a new generation; when that cannot be written, its stamp is not trusted.
    std::set<std::string> triggers, stamped;
    {
        Stmt s(db_, "SELECT name FROM sqlite_master WHERE type = 'trigger'");
        while (sqlite3_step(s.s) == SQLITE_ROW) triggers.insert(reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0)));
        Stmt t(db_, "SELECT tbl FROM ftf_stamp");
        while (sqlite3_step(t.s) == SQLITE_ROW) stamped.insert(reinterpret_cast<const char*>(sqlite3_column_text(t.s, 0)));
    }
    std::vector<const StoredTableDef*> missing;
    for (const auto& def : AllTableDefs()) {
        if (def.alias != DbAlias::Catalog || !HasTable(def)) continue;
        const std::string n = def.BaseName();
        bool complete = stamped.count(n) > 0;
        for (const char* event : kStampEvents) complete = complete && triggers.count(StampTrigger(n, event)) > 0;
        if (!complete) {
            missing.push_back(&def);
            unguarded_.insert(n);
        }
    }
    if (missing.empty()) return;
    try {
        BackendTransaction tx(backend_.get());
        for (const StoredTableDef* def : missing) CreateStamp(*def);
        tx.Commit();
    } catch (const std::exception&) {
        // A database this user cannot write: its tables are read whole at every opening.
        for (const StoredTableDef* def : missing) unguarded_.insert(def->BaseName());
    }
}

SqliteStore::Stamp SqliteStore::ReadStamp(const StoredTableDef& def) {
    Stamp out;
    const std::string n = def.BaseName();
    if (!stamps_ || unguarded_.count(n)) return out;
    Stmt s(db_, "SELECT gen, readgen, rows, format FROM ftf_stamp WHERE tbl = ?");
    sqlite3_bind_text(s.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.s) != SQLITE_ROW) return out;
    out.gen = sqlite3_column_int64(s.s, 0);
    out.readWhole = sqlite3_column_type(s.s, 1) != SQLITE_NULL && sqlite3_column_int64(s.s, 1) == out.gen &&
                    sqlite3_column_int64(s.s, 3) == kStampFormat;
    out.rows = sqlite3_column_int64(s.s, 2);
    return out;
}

void SqliteStore::OfferKeptOrders(const StoredTableDef& def, const TableData& data, std::int64_t gen) {
    Stmt s(db_, "SELECT fields, nocase, data FROM ftf_order WHERE tbl = ? AND gen = ?");
    const std::string n = def.BaseName();
    sqlite3_bind_text(s.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.s, 2, gen);
    std::map<std::pair<std::string, bool>, std::vector<RowId>> kept;
    while (sqlite3_step(s.s) == SQLITE_ROW) {
        const int bytes = sqlite3_column_bytes(s.s, 2);
        if (bytes % static_cast<int>(sizeof(RowId)) != 0) continue;
        std::vector<RowId> order(static_cast<std::size_t>(bytes) / sizeof(RowId));
        if (bytes > 0) std::memcpy(order.data(), sqlite3_column_blob(s.s, 2), static_cast<std::size_t>(bytes));
        kept[{reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0)), sqlite3_column_int(s.s, 1) != 0}] = std::move(order);
    }
    // Checked when an index is first used: most commands use few of a table's orders.
    for (int i = 0; i < data.IndexCount(); ++i) {
        auto it = kept.find({OrderKey(data, i), data.IndexDefAt(i).caseInsensitive});
        if (it != kept.end()) data.OfferIndexOrder(i, std::move(it->second));
    }
}

void SqliteStore::KeepTable(const StoredTableDef& def, const TableData& data, const Stamp& stamp) {
    // Right after the read, the indexes built are the ones that were sorted.
    bool sorted = false;
    for (int i = 0; i < data.IndexCount(); ++i) sorted = sorted || data.IndexBuilt(i);
    if (stamp.readWhole && !sorted) return;
    // Kept only by the way: never inside another transaction, and never by waiting for a
    // writer; whatever fails here only means the next opening reads and sorts again.
    if (!sqlite3_get_autocommit(db_)) return;
    sqlite3_busy_timeout(db_, 0);
    try {
        Exec("BEGIN IMMEDIATE");
        try {
            const std::string n = def.BaseName();
            Stmt st(db_, "UPDATE ftf_stamp SET readgen = gen, rows = ?, format = ? WHERE tbl = ? AND gen = ?");
            sqlite3_bind_int64(st.s, 1, static_cast<std::int64_t>(data.RowCount()));
            sqlite3_bind_int(st.s, 2, kStampFormat);
            sqlite3_bind_text(st.s, 3, n.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st.s, 4, stamp.gen);
            if (sqlite3_step(st.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
            // No row of that generation: the table was written since its rows were read.
            if (sqlite3_changes(db_) == 0) throw FtfError("Таблица " + def.view.name + " изменена после чтения");
            Stmt put(db_, "INSERT OR REPLACE INTO ftf_order (tbl, fields, nocase, gen, data) VALUES (?, ?, ?, ?, ?)");
            for (int i = 0; i < data.IndexCount(); ++i) {
                if (!data.IndexBuilt(i)) continue;
                const std::vector<RowId>& order = data.IndexOrder(i);
                const std::string key = OrderKey(data, i);
                sqlite3_reset(put.s);
                sqlite3_bind_text(put.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(put.s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(put.s, 3, data.IndexDefAt(i).caseInsensitive ? 1 : 0);
                sqlite3_bind_int64(put.s, 4, stamp.gen);
                sqlite3_bind_blob(put.s, 5, order.data(), static_cast<int>(order.size() * sizeof(RowId)), SQLITE_STATIC);
                if (sqlite3_step(put.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
            }
            Exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const std::exception&) {
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

void SqliteStore::CheckColumns(const StoredTableDef& def, bool addOptional) {
    std::vector<std::string> have;
    {
        Stmt s(db_, "PRAGMA table_info(" + SqlQuote(def.BaseName()) + ")");
        while (sqlite3_step(s.s) == SQLITE_ROW)
            have.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.s, 1)));
    }
    // A required column is never added here: the table would then open with blanks in it.
    const std::vector<std::string> missing = def.view.MissingRequired(have);
    if (!missing.empty()) {
        importErrors_[def.BaseName()] = MissingFieldsText(missing);
        notes_.push_back(def.view.name + ": " + MissingFieldsText(missing));
        return;
    }
    if (!addOptional) return;
    std::set<std::string> upper;
    for (const auto& h : have) upper.insert(UpperCase(h));
    for (const auto& f : def.StoredFields())
        if (!upper.count(UpperCase(f.name)))
            Exec("ALTER TABLE " + SqlQuote(def.BaseName()) + " ADD COLUMN " + SqlQuote(f.name) + " " + SqlType(f.type));
}

std::string SqliteStore::OriginValue(const std::string& name) {
    Stmt s(db_, "SELECT value FROM ftf_origin WHERE name=?");
    sqlite3_bind_text(s.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.s) != SQLITE_ROW || sqlite3_column_type(s.s, 0) == SQLITE_NULL) return {};
    return reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0));
}

void SqliteStore::SetOriginValue(const std::string& name, const std::string& value) {
    Stmt s(db_, value.empty() ? "DELETE FROM ftf_origin WHERE name=?1" : "INSERT OR REPLACE INTO ftf_origin (name, value) VALUES (?1, ?2)");
    sqlite3_bind_text(s.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (!value.empty()) sqlite3_bind_text(s.s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
}

void SqliteStore::ForgetSource(const std::string& table) {
    Stmt s(db_, "DELETE FROM main.ftf_source WHERE tbl=?");
    sqlite3_bind_text(s.s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
}

void SqliteStore::CopyOriginTable(const std::string& table, bool withSources) {
    const std::string q = SqlQuote(table);
    Exec("DROP TABLE IF EXISTS main." + q);
    std::vector<std::string> creates, columns;
    {
        Stmt s(db_, "SELECT sql FROM orig.sqlite_master WHERE tbl_name=? AND sql IS NOT NULL AND type IN ('table','index') "
                    "ORDER BY type='index'");
        sqlite3_bind_text(s.s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s.s) == SQLITE_ROW) creates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0)));
    }
    {
        Stmt s(db_, "PRAGMA orig.table_info(" + q + ")");
        while (sqlite3_step(s.s) == SQLITE_ROW) columns.push_back(SqlQuote(reinterpret_cast<const char*>(sqlite3_column_text(s.s, 1))));
    }
    std::string cols;
    for (const auto& c : columns) cols += "," + c;
    // The table first, then its indexes: created in this database, as the statements name no other.
    Exec(creates.at(0));
    Exec("INSERT INTO main." + q + " (rowid" + cols + ") SELECT rowid" + cols + " FROM orig." + q);
    for (std::size_t i = 1; i < creates.size(); ++i) Exec(creates[i]);
    ForgetSource(table);
    if (withSources) {
        Stmt take(db_, "INSERT INTO main.ftf_source (tbl, file, size, mtime) SELECT tbl, file, size, mtime FROM orig.ftf_source WHERE tbl=?");
        sqlite3_bind_text(take.s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(take.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
    }
}

void SqliteStore::RefreshCopy(const std::string& original) {
    long long size = -1, mtime = -1, walSize = -1, walMtime = -1;
    FileStamp(original, size, mtime);
    FileStamp(original + "-wal", walSize, walMtime);
    const std::string stamp = std::to_string(size) + ":" + std::to_string(mtime) + ":" + std::to_string(walSize) +
                              ":" + std::to_string(walMtime);
    Exec("CREATE TABLE IF NOT EXISTS ftf_origin (name TEXT PRIMARY KEY, value TEXT)");
    if (OriginValue("stamp") == stamp) return;

    {
        Stmt attach(db_, "ATTACH ? AS orig");
        const std::string uri = ReadOnlyUri(original);
        sqlite3_bind_text(attach.s, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(attach.s) != SQLITE_DONE)
            throw FtfError("Не удалось открыть базу данных " + original + "\r\n(" + sqlite3_errmsg(db_) + ")");
    }
    struct Detach {
        sqlite3* db;
        ~Detach() { sqlite3_exec(db, "DETACH orig", nullptr, nullptr, nullptr); }
    } detach{db_};
    Exec("BEGIN IMMEDIATE");
    try {
        // Another process of this user may have taken the same state meanwhile.
        if (OriginValue("stamp") != stamp) {
            std::set<std::string> there;
            {
                Stmt s(db_, "SELECT name FROM orig.sqlite_master WHERE type='table'");
                while (sqlite3_step(s.s) == SQLITE_ROW) there.insert(reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0)));
            }
            const bool sources = there.count("ftf_source") > 0;
            std::string taken;
            for (const auto& def : AllTableDefs()) {
                if (def.alias != DbAlias::Catalog) continue;
                const std::string t = def.BaseName();
                const std::string key = "table:" + t;
                if (!there.count(t)) {
                    // Gone from the folder's database: a table taken from it goes too.
                    if (!OriginValue(key).empty()) {
                        Exec("DROP TABLE IF EXISTS main." + SqlQuote(t));
                        ForgetSource(t);
                        SetOriginValue(key, {});
                    }
                    continue;
                }
                const std::string digest = TableDigest(db_, "orig", t);
                if (digest == OriginValue(key) && HasTable(def)) continue;  // unchanged: this workstation's edits stay
                CopyOriginTable(t, sources);
                SetOriginValue(key, digest);
                taken += (taken.empty() ? "" : ", ") + def.view.name;
            }
            SetOriginValue("stamp", stamp);
            if (!taken.empty())
                notes_.push_back("Папка каталога " + folder_ + " доступна только для чтения; из её базы в " + dbPath_ +
                                 " взяты таблицы " + taken);
        }
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::RecordSource(const StoredTableDef& def, const std::string& file, long long size, long long mtime) {
    Stmt s(db_, "INSERT OR REPLACE INTO ftf_source (tbl, file, size, mtime) VALUES (?,?,?,?)");
    const std::string n = def.BaseName();
    sqlite3_bind_text(s.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.s, 2, file.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.s, 3, size);
    sqlite3_bind_int64(s.s, 4, mtime);
    if (sqlite3_step(s.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
}

void SqliteStore::ImportParadoxFile(const StoredTableDef& def, const std::string& file) {
    ParadoxTable px = ReadParadoxTable(file);
    long long size = 0, mtime = 0;
    FileStamp(file, size, mtime);

    // Where each stored column comes from in the file (-1: not there, stays blank).
    const std::vector<FieldDef> stored = def.StoredFields();
    std::vector<int> from(stored.size(), -1);
    for (std::size_t c = 0; c < stored.size(); ++c)
        for (std::size_t k = 0; k < px.fields.size(); ++k)
            if (SameFieldName(px.fields[k].name, stored[c].name)) { from[c] = static_cast<int>(k); break; }
    std::vector<std::string> present;
    for (const auto& f : px.fields) present.push_back(f.name);
    // Another program's table under a catalogue name is refused; the store keeps what it held.
    const std::vector<std::string> missing = def.view.MissingRequired(present);
    if (!missing.empty()) throw FtfError(MissingFieldsText(missing));
    const std::string tname = def.view.name;
    for (const auto& n : px.notes) notes_.push_back(tname + ": " + n);
    std::string blank;  // the view's optional columns the file does not have
    for (std::size_t c = 0; c < stored.size(); ++c)
        if (from[c] < 0 && def.view.FindField(stored[c].name) >= 0) blank += (blank.empty() ? "" : ", ") + stored[c].name;
    if (!blank.empty()) notes_.push_back(tname + ": нет полей " + blank + "; их значения пусты");

    TableData converter(StoredSchema(def));  // converts the file's values to the field types
    Backend_& tx = *backend_;
    BackendTransaction guard(&tx);
    Exec("DROP TABLE IF EXISTS " + SqlQuote(def.BaseName()));
    CreateTableSql(def);
    std::string cols, marks;
    for (const auto& f : stored) {
        if (!cols.empty()) { cols += ","; marks += ","; }
        cols += SqlQuote(f.name);
        marks += "?";
    }
    Stmt ins(db_, "INSERT INTO " + SqlQuote(def.BaseName()) + " (" + cols + ") VALUES (" + marks + ")");
    std::size_t rowNo = 0;
    for (const auto& row : px.rows) {
        ++rowNo;
        sqlite3_reset(ins.s);
        for (std::size_t c = 0; c < stored.size(); ++c) {
            Value v;
            if (from[c] >= 0) {
                try {
                    v = converter.Coerce(static_cast<int>(c), row[static_cast<std::size_t>(from[c])], false);
                } catch (const FtfError& e) {
                    throw FtfError(std::string(e.what()) + " (запись " + std::to_string(rowNo) + ")");
                }
            }
            Bind(ins.s, static_cast<int>(c) + 1, stored[c], v);
        }
        if (sqlite3_step(ins.s) != SQLITE_DONE) throw FtfError(sqlite3_errmsg(db_));
    }
    CreateIndexes(def);
    if (def.alias == DbAlias::Catalog) CreateStamp(def);
    RecordSource(def, file, size, mtime);
    guard.Commit();
    importErrors_.erase(def.BaseName());
    backend_->Forget();
    notes_.push_back(tname + ": импортировано записей " + std::to_string(px.rows.size()) + " из " + file);
}

int SqliteStore::ImportParadoxDir(const std::string& paradoxDir, bool onlyChanged) {
    const auto files = FilesByUpperName(paradoxDir);
    int imported = 0;
    for (const auto& def : AllTableDefs()) {
        if (def.alias != alias_) continue;
        auto it = files.find(UpperCase(def.view.name));
        if (it == files.end()) continue;
        const std::string& file = it->second;
        if (onlyChanged) {
            long long size = -1, mtime = -1;
            FileStamp(file, size, mtime);
            Stmt s(db_, "SELECT file, size, mtime FROM ftf_source WHERE tbl=?");
            const std::string n = def.BaseName();
            sqlite3_bind_text(s.s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s.s) == SQLITE_ROW && HasTable(def) &&
                reinterpret_cast<const char*>(sqlite3_column_text(s.s, 0)) == file &&
                sqlite3_column_int64(s.s, 1) == size && sqlite3_column_int64(s.s, 2) == mtime)
                continue;
        }
        try {
            ImportParadoxFile(def, file);
            ++imported;
        } catch (const std::exception& e) {
            importErrors_[def.BaseName()] = e.what();
            notes_.push_back(def.view.name + ": " + e.what());
        }
    }
    return imported;
}

std::vector<std::string> SqliteStore::AbsentParadoxTables(const std::string& paradoxDir) const {
    const auto files = FilesByUpperName(paradoxDir);
    std::vector<std::string> out;
    for (const auto& def : AllTableDefs())
        if (def.alias == alias_ && !files.count(UpperCase(def.view.name))) out.push_back(def.view.name);
    return out;
}

void SqliteStore::OpenImports() {
    if (alias_ == DbAlias::Catalog) {
        ImportParadoxDir(folder_, true);
        return;
    }
    // The register and the report list: the Paradox table is taken over once, when the
    // store does not hold the table yet; without one the table starts empty.
    const auto files = FilesByUpperName(folder_);
    for (const auto& def : AllTableDefs()) {
        if (def.alias != alias_ || HasTable(def)) continue;
        auto it = files.find(UpperCase(def.view.name));
        if (it != files.end()) {
            try {
                ImportParadoxFile(def, it->second);
                continue;
            } catch (const std::exception& e) {
                importErrors_[def.BaseName()] = e.what();
                notes_.push_back(def.view.name + ": " + e.what());
                continue;  // tried again at the next opening; the table stays missing
            }
        }
        CreateTable(def);
    }
}

std::string SqliteStore::ImportError(const StoredTableDef& def) const {
    auto it = importErrors_.find(def.BaseName());
    return it == importErrors_.end() ? std::string() : it->second;
}

std::string SqliteStore::ViewColumns(const StoredTableDef& def, const TableData& data, std::vector<int>* viewField) {
    std::string err = ImportError(def);
    if (!err.empty()) throw FtfError(err);
    if (!HasTable(def))
        throw FtfError("Таблица " + def.view.name + " не найдена в папке " + folder_);
    // The view's stored fields, in view order.
    std::string cols = "rowid";
    for (int i = 0; i < data.FieldCount(); ++i) {
        if (data.Field(i).kind != FieldKind::Data) continue;
        if (viewField) viewField->push_back(i);
        cols += "," + SqlQuote(data.Field(i).name);
    }
    return "SELECT " + cols + " FROM " + SqlQuote(def.BaseName()) + " ORDER BY rowid";
}

std::optional<std::size_t> SqliteStore::ProbeTable(const StoredTableDef& def, const TableData& data) {
    // Preparing the read names every field: a missing one fails here as it would when read.
    Stmt s(db_, ViewColumns(def, data, nullptr));
    const Stamp stamp = ReadStamp(def);
    if (!stamp.readWhole) return std::nullopt;
    return static_cast<std::size_t>(stamp.rows);
}

void SqliteStore::ReadTable(const StoredTableDef& def, TableData& data) {
    std::vector<int> viewField;
    Stmt s(db_, ViewColumns(def, data, &viewField));
    // The rows, their stamp and the kept orders come from one snapshot of the database.
    ReadSnapshot snapshot(db_, s.s);
    const Stamp stamp = ReadStamp(def);
    TableData::RowLoader load(data, stamp.readWhole ? static_cast<std::size_t>(stamp.rows) : 0);
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        load.BeginRow(sqlite3_column_int64(s.s, 0));
        for (std::size_t k = 0; k < viewField.size(); ++k) {
            const int at = static_cast<int>(k) + 1;
            const int f = viewField[k];
            // One call per cell into the statement: the value's own readers skip the statement's
            // checks, which cost as much as the reading for millions of cells (the store is used
            // by one thread, which is what those readers ask).
            sqlite3_value* v = sqlite3_column_value(s.s, at);
            switch (sqlite3_value_type(v)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER: load.Int(f, sqlite3_value_int64(v)); break;
                case SQLITE_FLOAT: load.Real(f, sqlite3_value_double(v)); break;
                case SQLITE_BLOB: load.Other(f, ColumnValue(s.s, at)); break;
                default: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    load.Text(f, std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))));
                }
            }
        }
    }
    if (rc != SQLITE_DONE)
        throw FtfError("Ошибка чтения таблицы " + def.view.name + "\r\n(" + sqlite3_errmsg(db_) + ")");
    load.Finish();
    const bool guarded = stamps_ && !unguarded_.count(def.BaseName());
    if (guarded) OfferKeptOrders(def, data, stamp.gen);
    snapshot.End();
    data.BuildIndexes();
    if (guarded) KeepTable(def, data, stamp);
}

void SqliteStore::EmptyTable(const StoredTableDef& def) {
    if (!HasTable(def)) throw FtfError("Таблица " + def.view.name + " не найдена в папке " + folder_);
    BackendTransaction tx(backend_.get());
    Exec("DELETE FROM " + SqlQuote(def.BaseName()));
    tx.Commit();
}

TableBackend& SqliteStore::Backend() { return *backend_; }

void SqliteStore::CheckLoadedRows(const StoredTableDef& def, const std::string& file,
                                  const std::vector<std::pair<std::int64_t, int>>& statementEnds) {
    const std::vector<FieldDef> stored = def.StoredFields();
    TableData converter(StoredSchema(def));
    std::string cols = "rowid";
    for (const auto& f : stored) cols += "," + SqlQuote(f.name);
    Stmt s(db_, "SELECT " + cols + " FROM " + SqlQuote(def.BaseName()) + " ORDER BY rowid");
    while (sqlite3_step(s.s) == SQLITE_ROW) {
        const std::int64_t rowid = sqlite3_column_int64(s.s, 0);
        for (std::size_t c = 0; c < stored.size(); ++c) {
            const Value v = ColumnValue(s.s, static_cast<int>(c) + 1);
            std::string error;
            try {
                converter.Coerce(static_cast<int>(c), v, false);
                // The opening would cut a fraction off silently; a loaded catalogue holds whole numbers there.
                if (IsIntegerType(stored[c].type) && v.kind() == Value::Kind::Real && v.AsReal() != std::floor(v.AsReal()))
                    error = "Значение «" + v.AsText() + "» не является целым числом для поля [" + stored[c].name +
                            "] таблицы [" + def.view.name + "]";
            } catch (const FtfError& e) {
                error = e.what();
            }
            if (error.empty()) continue;
            // The statement that inserted the row: the first whose last row is at or after it.
            auto at = std::lower_bound(statementEnds.begin(), statementEnds.end(), std::make_pair(rowid, 0));
            const std::string number = at == statementEnds.end() ? "?" : std::to_string(at->second);
            throw FtfError("Оператор " + number + " файла " + file + " (" + def.BaseName() + "): " + error);
        }
    }
}

long SqliteStore::LoadSqlFile(const std::string& file) {
    // One buffer, the statements prepared in place over it. A whole catalogue as SQL is far
    // larger than a document, hence the higher bound.
    const std::string text = ReadWholeFile(file, std::size_t{2} << 30);
    // Texts in the catalogue are UTF-8 like every text in memory; a file in another code page
    // would load bytes that no later writer accepts.
    CheckUtf8(text, "Файл " + file);

    BackendTransaction tx(backend_.get());
    for (const auto& def : AllTableDefs())
        if (def.alias == alias_) CreateTable(def);
    backend_->Forget();
    std::set<std::string> emptied;
    // Per table, the last row id each statement inserted, with the statement's number.
    std::map<std::string, std::vector<std::pair<std::int64_t, int>>> statementEnds;
    long rows = 0;
    int number = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const char* start = p;
        // The table name is read before preparing, so that the table can be emptied first.
        std::string head;
        {
            const char* q = p;
            while (q < end && (std::isspace(static_cast<unsigned char>(*q)) || *q == ';')) ++q;
            if (q >= end) break;
            if (q + 1 < end && q[0] == '-' && q[1] == '-') {  // a comment line
                while (q < end && *q != '\n') ++q;
                p = q;
                continue;
            }
            std::string up;
            for (const char* r = q; r < end && up.size() < 12; ++r) up += static_cast<char>(std::toupper(static_cast<unsigned char>(*r)));
            ++number;
            if (up.rfind("INSERT INTO", 0) != 0)
                throw FtfError("Оператор " + std::to_string(number) + " файла " + file + " не является INSERT INTO");
            const char* r = q + 11;
            while (r < end && std::isspace(static_cast<unsigned char>(*r))) ++r;
            std::string name;
            if (r < end && (*r == '"' || *r == '[' || *r == '`')) {
                char close = *r == '[' ? ']' : *r;
                ++r;
                while (r < end && *r != close) name += *r++;
            } else {
                while (r < end && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_' || *r == '.')) name += *r++;
            }
            const StoredTableDef* def = FindTableDef(name);
            if (!def || def->alias != alias_)
                throw FtfError("Оператор " + std::to_string(number) + " файла " + file + ": неизвестная таблица каталога «" + name + "»");
            if (emptied.insert(def->BaseName()).second) Exec("DELETE FROM " + SqlQuote(def->BaseName()));
            head = def->BaseName();
            start = q;
        }
        // The text is prepared in place up to its terminating NUL: a length short of the NUL
        // makes SQLite copy the whole rest of the file for every statement.
        if (sqlite3_prepare_v2(db_, start, -1, &raw, &tail) != SQLITE_OK)
            throw FtfError("Оператор " + std::to_string(number) + " файла " + file + ": " + sqlite3_errmsg(db_));
        Stmt s;
        s.s = raw;
        p = tail ? tail : end;
        if (!raw) break;
        int rc = sqlite3_step(raw);
        if (rc != SQLITE_DONE)
            throw FtfError("Оператор " + std::to_string(number) + " файла " + file + " (" + head + "): " + sqlite3_errmsg(db_));
        const int changed = sqlite3_changes(db_);
        if (changed > 0) statementEnds[head].emplace_back(sqlite3_last_insert_rowid(db_), number);
        rows += changed;
    }
    // Checked against the fields' types and ranges once every row is in: a value the catalogue
    // would refuse when it opens (text in a number field, 1e999, a small integer out of range)
    // refuses the whole load instead.
    for (const auto& t : emptied) CheckLoadedRows(*FindTableDef(t), file, statementEnds[t]);
    for (const auto& t : emptied) RecordSource(*FindTableDef(t), "sql:" + file, -1, -1);
    tx.Commit();
    return rows;
}

}  // namespace ftf
