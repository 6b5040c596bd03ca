/*
 * Keeps the tables of one alias on a PostgreSQL server through a single libpq connection that
 * PgStore and its nested Backend_ share. Opening connects and creates any missing tables while
 * holding a transaction-level advisory lock. ReadTable loads a whole table into TableData, and
 * writes go through Backend_, which builds parameterised INSERT, UPDATE and DELETE statements once
 * per table and sends every value as text, with NULL for blanks. Backend_ counts transaction
 * depth, turns nested levels into savepoints, and sends one NOTIFY per written table just before
 * COMMIT; TakeChange reads those notifications back.
 */
#include "catalogue/PgStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "catalogue/FieldDef.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/TableData.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"

namespace ftf {
namespace {

// Column type for a field type in CREATE TABLE; any type not listed becomes bigint, and
// ReadTable's default branch reads such columns back with strtoll.
const char* PgType(FieldType t) {
    switch (t) {
        case FieldType::String:
        case FieldType::Memo: return "text";
        case FieldType::Number:
        case FieldType::Bcd:
        case FieldType::Money: return "double precision";
        case FieldType::Blob: return "bytea";
        default: return "bigint";
    }
}

// ASCII-only lowering for channel names; bytes outside A–Z, including Cyrillic, pass unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One result, cleared on every path.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // A null result from a failed call reports PGRES_FATAL_ERROR through PQresultStatus, so Ok is
    // false for it as well.
    bool Ok() const {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    // The five-character SQLSTATE code, such as "23505" for a unique violation; empty when the
    // result carries none.
    std::string State() const {
        const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return s ? s : "";
    }
};

// libpq messages end in a newline; this strips trailing newlines, carriage returns and spaces so
// they fit inside the "(…)" of a message.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// A value as the text form of its column's server type; nullopt for NULL.
std::optional<std::string> ParamText(const FieldDef& f, const Value& v) {
    if (v.IsBlank()) return std::nullopt;
    char buf[40];
    switch (v.kind()) {
        // Text is sent unchanged; the connection's client encoding is UTF8.
        case Value::Kind::Text: return v.RawText();
        case Value::Kind::Bytes: {
            static const char* hex = "0123456789abcdef";
            // bytea hex input form: "\x" then two lower-case hex digits per byte, so bytes 0x01
            // 0xAB become "\x01ab".
            std::string out = "\\x";
            for (unsigned char c : v.RawText()) {
                out += hex[c >> 4];
                out += hex[c & 15];
            }
            return out;
        }
        // %.17g keeps enough digits for a double to read back unchanged.
        case Value::Kind::Real: std::snprintf(buf, sizeof buf, "%.17g", v.AsReal()); return std::string(buf);
        case Value::Kind::Money:
            // Money is held as a raw integer in ten-thousandths: raw 12345 goes to a real or money
            // column as "1.2345", and to an integer column through AsInt.
            if (f.type == FieldType::Money || IsRealType(f.type))
                std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v.RawInt()) / 10000.0);
            else
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.AsInt()));
            return std::string(buf);
        default:
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.RawInt()));
            return std::string(buf);
    }
}

// Joins the upper-cased text of each key field with the 0x1F separator, so fields "ab" and "c"
// give "AB\x1fC". A key field absent from the row adds nothing but keeps its separator, and no key
// fields give "", which ftf_key accepts because such tables get no unique index.
std::string KeyFromRow(const TableData& table, const std::vector<std::string>& keyFields, const RowValues& row) {
    std::string key;
    for (std::size_t k = 0; k < keyFields.size(); ++k) {
        if (k) key += '\x1f';
        const int f = table.FindField(keyFields[k]);
        if (f >= 0 && static_cast<std::size_t>(f) < row.size()) key += UpperCase(row[static_cast<std::size_t>(f)].AsText());
    }
    return key;
}

}  // namespace

// Same text as a one-field KeyFromRow, so lookups by register number match the stored ftf_key.
std::string PgStore::KeyOf(const std::string& no) { return UpperCase(no); }

// Write path over the store's connection; store_ must outlive it, which PgStore ensures by
// resetting backend_ before PQfinish.
class PgStore::Backend_ final : public TableBackend {
public:
    explicit Backend_(PgStore& store) : store_(store) {}

    // Only the outermost level connects, begins and locks; nested levels add savepoint ftf<depth>,
    // so the first nested level is ftf1. If BEGIN or the lock throws, depth_ stays unchanged.
    void BeginTransaction() override {
        if (depth_ == 0) {
            store_.Connect();
            Run("BEGIN");
            // Writers queue here, readers do not: the rows read next are the latest, and no
            // other workstation can write before this transaction ends.
            std::string tables;
            for (const auto& def : AllTableDefs())
                if (def.alias == store_.alias_) tables += (tables.empty() ? "" : ", ") + SqlQuote(def.BaseName());
            try {
                if (!tables.empty()) Run("LOCK TABLE " + tables + " IN SHARE ROW EXCLUSIVE MODE");
            } catch (...) {
                Quiet("ROLLBACK");
                throw;
            }
            // Rollback leaves written_ as it was, so names from a rolled-back transaction are
            // dropped here and send no NOTIFY.
            written_.clear();
        } else {
            Run("SAVEPOINT ftf" + std::to_string(depth_));
        }
        ++depth_;
    }
    // The server delivers NOTIFY only when the transaction commits, so these go out with the
    // COMMIT and vanish on the ROLLBACK below. A failure resets depth_ to 0 because the whole
    // transaction is gone.
    void CommitTransaction() override {
        if (depth_ == 0) return;
        if (depth_ == 1) {
            try {
                for (const auto& t : written_) Run("NOTIFY " + Channel(t));
                Run("COMMIT");
            } catch (...) {
                Quiet("ROLLBACK");
                depth_ = 0;
                throw;
            }
        } else {
            // At depth 2 this releases ftf1, the savepoint that BeginTransaction made when depth_
            // was 1.
            Run("RELEASE ftf" + std::to_string(depth_ - 1));
        }
        --depth_;
    }
    // Depth drops first, so depth 2 rolls back to ftf1 and releases it. Errors are ignored,
    // because rollback runs on paths that already carry an error.
    void RollbackTransaction() override {
        if (depth_ == 0) return;
        --depth_;
        if (depth_ == 0) Quiet("ROLLBACK");
        else Quiet("ROLLBACK TO ftf" + std::to_string(depth_) + "; RELEASE ftf" + std::to_string(depth_));
    }

    // Parameters are $1 for ftf_key, then the data fields in p.fields order; the returned value is
    // the new ftf_id from RETURNING.
    std::int64_t InsertRow(const TableData& table, const RowValues& row) override {
        const Prepared& p = For(table);
        std::vector<std::optional<std::string>> params{KeyFromRow(table, p.keyFields, row)};
        AddRow(table, row, p, params);
        Result r = Exec(p.insert, params, table);
        Wrote(p.base);
        return std::strtoll(PQgetvalue(r.r, 0, 0), nullptr, 10);
    }
    // The ftf_id goes last and matches the final placeholder of p.update; zero affected rows means
    // the row no longer exists on the server.
    void UpdateRow(const TableData& table, std::int64_t key, const RowValues&, const RowValues& after) override {
        const Prepared& p = For(table);
        std::vector<std::optional<std::string>> params{KeyFromRow(table, p.keyFields, after)};
        AddRow(table, after, p, params);
        params.push_back(std::to_string(key));
        Result r = Exec(p.update, params, table);
        if (std::string(PQcmdTuples(r.r)) == "0")
            throw FtfError("Запись таблицы [" + table.Name() + "] удалена другим пользователем");
        Wrote(p.base);
    }
    // Deleting a row already gone is not reported.
    void DeleteRow(const TableData& table, std::int64_t key, const RowValues&) override {
        const Prepared& p = For(table);
        std::vector<std::optional<std::string>> params{std::to_string(key)};
        Exec(p.remove, params, table);
        Wrote(p.base);
    }

    int Depth() const { return depth_; }
    // Inside a transaction the table is remembered for the commit; outside one, the notification
    // goes out at once and a failure is ignored.
    void Wrote(const std::string& base) {
        if (depth_ > 0) written_.insert(base);
        else Quiet("NOTIFY " + Channel(base));
    }
    static std::string Channel(const std::string& base) { return SqlQuote("ftf_" + Lower(base)); }

    // Throws with the server's message, or the lost-connection message, when the statement fails.
    void Run(const std::string& sql) {
        Result r(PQexec(store_.conn_, sql.c_str()));
        if (!r.Ok()) throw FtfError(store_.ServerError("Ошибка транзакции базы данных"));
    }
    // Result and errors are dropped; used where an earlier error must stay the one reported.
    void Quiet(const std::string& sql) { PQclear(PQexec(store_.conn_, sql.c_str())); }

private:
    // fields holds TableData field indices of the Data fields, in placeholder order from $2.
    struct Prepared {
        std::string base;
        std::vector<int> fields;
        std::vector<std::string> keyFields;
        std::string insert, update, remove;
    };

    // Built once per table name and cached; std::map keeps the returned reference valid while
    // other tables are added. With two data fields, A and B, the insert is (ftf_key,A,B) VALUES
    // ($1,$2,$3) and the update ends WHERE ftf_id=$4.
    const Prepared& For(const TableData& table) {
        auto it = prepared_.find(table.Name());
        if (it != prepared_.end()) return it->second;
        const StoredTableDef* def = FindTableDef(table.Name());
        if (!def) throw FtfError("Таблица [" + table.Name() + "] не хранится в базе данных");
        Prepared p;
        p.base = def->BaseName();
        p.keyFields = SplitFieldList(def->view.primary.fields);
        std::string cols = "ftf_key", marks = "$1", sets = "ftf_key=$1";
        int n = 1;
        for (int i = 0; i < table.FieldCount(); ++i) {
            if (table.Field(i).kind != FieldKind::Data) continue;
            p.fields.push_back(i);
            ++n;
            cols += "," + SqlQuote(table.Field(i).name);
            marks += ",$" + std::to_string(n);
            sets += "," + SqlQuote(table.Field(i).name) + "=$" + std::to_string(n);
        }
        const std::string t = SqlQuote(p.base);
        p.insert = "INSERT INTO " + t + " (" + cols + ") VALUES (" + marks + ") RETURNING ftf_id";
        p.update = "UPDATE " + t + " SET " + sets + " WHERE ftf_id=$" + std::to_string(n + 1);
        p.remove = "DELETE FROM " + t + " WHERE ftf_id=$1";
        return prepared_.emplace(table.Name(), std::move(p)).first->second;
    }
    static void AddRow(const TableData& table, const RowValues& row, const Prepared& p,
                       std::vector<std::optional<std::string>>& params) {
        for (int f : p.fields) {
            // A row shorter than the field list sends a blank Value, which ParamText turns into
            // NULL.
            const Value& v = static_cast<std::size_t>(f) < row.size() ? row[static_cast<std::size_t>(f)] : Value();
            params.push_back(ParamText(table.Field(f), v));
        }
    }
    // Reconnects only outside a transaction: a reset connection has lost any open transaction, so
    // inside one the failure is reported instead.
    Result Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params, const TableData& table) {
        if (depth_ == 0) store_.Connect();
        std::vector<const char*> values;
        for (const auto& v : params) values.push_back(v ? v->c_str() : nullptr);
        Result r(PQexecParams(store_.conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                              nullptr, nullptr, 0));
        if (!r.Ok()) {
            // 23505 is PostgreSQL's unique_violation, here the ftf_key index.
            if (r.State() == "23505")
                throw FtfError("Ошибка записи в таблицу [" + table.Name() + "]\r\n(запись с таким ключом уже есть)");
            throw FtfError(store_.ServerError("Ошибка записи в таблицу [" + table.Name() + "]"));
        }
        // Ownership passes out by nulling r, whose destructor then clears nothing; Result cannot
        // be copied, so the return relies on guaranteed copy elision.
        PGresult* out = r.r;
        r.r = nullptr;
        return Result(out);
    }

    PgStore& store_;
    // depth_ counts open levels; written_ holds base names written in the current outermost
    // transaction.
    int depth_ = 0;
    std::set<std::string> written_;
    std::map<std::string, Prepared> prepared_;
};

PgStore::PgStore(const std::string& uri, DbAlias alias) : uri_(uri), alias_(alias) {
    // A constructor that throws runs no destructor: the connection is let go here.
    try {
        Open();
    } catch (...) {
        backend_.reset();
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

// pg_advisory_xact_lock is freed by COMMIT or ROLLBACK, so no explicit unlock is needed.
void PgStore::Open() {
    Connect();
    backend_ = std::make_unique<Backend_>(*this);
    // Two workstations starting at once must not both create the tables.
    backend_->Run("BEGIN");
    try {
        backend_->Run("SELECT pg_advisory_xact_lock(7351001)");
        for (const auto& def : AllTableDefs())
            if (def.alias == alias_) CreateTable(def);
        backend_->Run("COMMIT");
    } catch (...) {
        backend_->Quiet("ROLLBACK");
        throw;
    }
}

PgStore::~PgStore() {
    backend_.reset();
    if (conn_) PQfinish(conn_);
}

// On a broken connection the lost-connection message replaces `what`, since the failure is not
// about the statement.
std::string PgStore::ServerError(const std::string& what) const {
    std::string msg = conn_ ? Trimmed(PQerrorMessage(conn_)) : std::string("нет соединения");
    if (conn_ && PQstatus(conn_) != CONNECTION_OK)
        return "Нет связи с сервером базы данных " + ShownUri() + "\r\n(" + msg + ")";
    return what + "\r\n(" + msg + ")";
}

// Rebuilds a key=value list from every non-empty option except password, in libpq's option order;
// a string libpq cannot parse is shown as given.
std::string PgStore::ShownUri() const {
    // A password written into the address is not shown in messages.
    PQconninfoOption* opts = PQconninfoParse(uri_.c_str(), nullptr);
    if (!opts) return uri_;
    std::string shown;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val && std::string(o->keyword) != "password")
            shown += (shown.empty() ? "" : " ") + std::string(o->keyword) + "=" + o->val;
    PQconninfoFree(opts);
    return shown;
}

std::string PgStore::UriProblem(const std::string& uri) {
    // Kept trimmed, so checked trimmed: libpq reads " postgresql://…" as a broken key=value list.
    const std::string text = Trim(uri);
    if (text.empty()) return {};
    char* error = nullptr;
    PQconninfoOption* opts = PQconninfoParse(text.c_str(), &error);
    // On a parse failure libpq allocates the error text, which must be freed with PQfreemem.
    if (!opts) {
        std::string why = error ? Trimmed(error) : std::string();
        PQfreemem(error);
        // The address itself is not repeated: it may hold a password.
        return "Адрес сервера базы данных не разобран" + (why.empty() ? std::string() : "\r\n(" + why + ")");
    }
    bool password = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val && std::string(o->keyword) == "password") password = true;
    PQconninfoFree(opts);
    if (password)
        return "В адресе сервера базы данных указан пароль. Пароль хранится в файле ~/.pgpass "
               "или в переменной окружения PGPASSWORD, а не в настройках";
    return {};
}

// Keeps a working connection, resets a broken one in place, or opens the first one. Each new
// server session gets UTF8 text and only warnings or worse, with both results ignored, and is
// re-subscribed when Listen was called. backend_ is checked because Open calls this before
// creating it.
void PgStore::Connect() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    if (conn_) {
        PQreset(conn_);
    } else {
        conn_ = PQconnectdb(uri_.c_str());
    }
    if (PQstatus(conn_) != CONNECTION_OK)
        throw FtfError("Нет связи с сервером базы данных " + ShownUri() + "\r\n(" + Trimmed(PQerrorMessage(conn_)) + ")");
    PQclear(PQexec(conn_, "SET client_encoding TO 'UTF8'"));
    PQclear(PQexec(conn_, "SET client_min_messages TO warning"));
    if (backend_ && listening_) Listen();
}

// IF NOT EXISTS leaves an existing table as it is, so columns added to the definition later are
// not created.
void PgStore::CreateTable(const StoredTableDef& def) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + SqlQuote(def.BaseName()) +
                      " (ftf_id bigserial PRIMARY KEY, ftf_key text NOT NULL";
    for (const auto& f : def.StoredFields()) sql += ", " + SqlQuote(f.name) + " " + PgType(f.type);
    sql += ")";
    backend_->Run(sql);
    // Numbers are unique in the program's own upper case; tables without a key take any row.
    if (!def.view.primary.fields.empty())
        backend_->Run("CREATE UNIQUE INDEX IF NOT EXISTS " + SqlQuote(def.BaseName() + "_key") + " ON " +
                      SqlQuote(def.BaseName()) + " (ftf_key)");
}

// Looks only in the current schema, the same one the unqualified table names use.
bool PgStore::HasTable(const StoredTableDef& def) {
    if (backend_->Depth() == 0) Connect();
    const std::string name = def.BaseName();
    const char* values[] = {name.c_str()};
    Result r(PQexecParams(conn_, "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = $1", 1,
                          nullptr, values, nullptr, nullptr, 0));
    if (!r.Ok()) throw FtfError(ServerError("Ошибка чтения таблицы " + def.view.name));
    return PQntuples(r.r) > 0;
}

// Gives no row count; only the table's presence is checked.
std::optional<std::size_t> PgStore::ProbeTable(const StoredTableDef& def, const TableData&) {
    if (!HasTable(def)) throw FtfError("Таблица " + def.view.name + " не найдена на сервере " + ShownUri());
    return std::nullopt;
}

// Selects only view fields that are Data fields and also stored, matched without regard to case.
// Result column k+1 belongs to viewField[k], and column 0 is ftf_id, which becomes the row id.
void PgStore::ReadTable(const StoredTableDef& def, TableData& data) {
    if (backend_->Depth() == 0) Connect();
    std::set<std::string> stored;
    for (const auto& f : def.StoredFields()) stored.insert(UpperCase(f.name));
    std::vector<int> viewField;
    std::vector<FieldType> types;
    std::string cols = "ftf_id";
    for (int i = 0; i < data.FieldCount(); ++i) {
        const FieldDef& f = data.Field(i);
        if (f.kind != FieldKind::Data || !stored.count(UpperCase(f.name))) continue;
        viewField.push_back(i);
        types.push_back(f.type);
        cols += "," + SqlQuote(f.name);
    }
    Result r(PQexec(conn_, ("SELECT " + cols + " FROM " + SqlQuote(def.BaseName()) + " ORDER BY ftf_id").c_str()));
    if (!r.Ok()) throw FtfError(ServerError("Ошибка чтения таблицы " + def.view.name));
    const int rows = PQntuples(r.r);
    TableData::RowLoader load(data, static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        load.BeginRow(std::strtoll(PQgetvalue(r.r, row, 0), nullptr, 10));
        for (std::size_t k = 0; k < viewField.size(); ++k) {
            const int col = static_cast<int>(k) + 1;
            // A NULL leaves the field unset in the loaded row.
            if (PQgetisnull(r.r, row, col)) continue;
            const char* text = PQgetvalue(r.r, row, col);
            const int f = viewField[k];
            switch (types[k]) {
                case FieldType::String:
                case FieldType::Memo:
                    load.Text(f, std::string_view(text, static_cast<std::size_t>(PQgetlength(r.r, row, col))));
                    break;
                case FieldType::Number:
                case FieldType::Bcd:
                // Money comes back as a real in units, not as the raw integer ParamText divided.
                case FieldType::Money: load.Real(f, std::strtod(text, nullptr)); break;
                case FieldType::Blob: {
                    std::size_t n = 0;
                    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
                    load.Other(f, Value::FromBytes(std::string(reinterpret_cast<char*>(bytes), n)));
                    PQfreemem(bytes);
                    break;
                }
                default: load.Int(f, std::strtoll(text, nullptr, 10));
            }
        }
    }
    load.Finish();
    data.BuildIndexes();
}

// Running inside a backend transaction takes the write lock and sends the table's NOTIFY at
// commit.
void PgStore::EmptyTable(const StoredTableDef& def) {
    if (!HasTable(def)) throw FtfError("Таблица " + def.view.name + " не найдена на сервере " + ShownUri());
    BackendTransaction tx(backend_.get());
    backend_->Run("DELETE FROM " + SqlQuote(def.BaseName()));
    backend_->Wrote(def.BaseName());
    tx.Commit();
}

TableBackend& PgStore::Backend() { return *backend_; }

// The transaction opens first, so the lock covers the reading of server keys, the checks and the
// inserts. A number repeated inside `rows` throws at once, before any clash with the server is
// reported. The returned and reported numbers are the first key field's text as written, not
// upper-cased.
std::vector<std::string> PgStore::CopyIn(const StoredTableDef& def, const TableData& rows) {
    const std::vector<std::string> keyFields = SplitFieldList(def.view.primary.fields);
    const int shownField = keyFields.empty() ? -1 : rows.FindField(keyFields[0]);
    BackendTransaction tx(backend_.get());
    // Under the write lock: nobody registers one of these numbers between the check and the copy.
    Result held(PQexec(conn_, ("SELECT ftf_key FROM " + SqlQuote(def.BaseName())).c_str()));
    if (!held.Ok()) throw FtfError(ServerError("Ошибка чтения таблицы " + def.view.name));
    std::set<std::string> onServer;
    for (int i = 0; i < PQntuples(held.r); ++i) onServer.insert(PQgetvalue(held.r, i, 0));
    std::vector<std::string> clashes, copied;
    std::set<std::string> seen;
    for (RowId r = 0; r < rows.SlotCount(); ++r) {
        if (!rows.IsAlive(r)) continue;
        const RowValues row = rows.ReadRow(r);
        const std::string shown = shownField >= 0 ? row[static_cast<std::size_t>(shownField)].AsText() : std::string();
        const std::string key = KeyFromRow(rows, keyFields, row);
        if (!keyFields.empty() && onServer.count(key)) clashes.push_back(shown);
        if (!keyFields.empty() && !seen.insert(key).second)
            throw FtfError("Номер " + shown + " встречается в реестре дважды (без учета регистра букв)");
        copied.push_back(shown);
    }
    if (!clashes.empty()) {
        std::string names;
        for (const auto& c : clashes) names += (names.empty() ? "" : ", ") + c;
        throw FtfError("На сервере уже есть заказы с номерами реестра: " + names + ". Ничего не перенесено.");
    }
    for (RowId r = 0; r < rows.SlotCount(); ++r)
        if (rows.IsAlive(r)) backend_->InsertRow(rows, rows.ReadRow(r));
    tx.Commit();
    return copied;
}

// 0 when no connection was ever made.
int PgStore::BackendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

// The flag is set first, so a later reset in Connect subscribes again; a failing LISTEN throws.
void PgStore::Listen() {
    listening_ = true;
    for (const auto& def : AllTableDefs())
        if (def.alias == alias_) backend_->Run("LISTEN " + Backend_::Channel(def.BaseName()));
}

// Does not reconnect: a broken connection simply reports no change.
bool PgStore::TakeChange(int timeoutMs) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    const int own = PQbackendPID(conn_);
    auto drain = [&] {
        bool changed = false;
        PQconsumeInput(conn_);
        while (PGnotify* n = PQnotifies(conn_)) {
            // A connection receives its own NOTIFY as well; those from this server process are
            // skipped.
            if (n->be_pid != own) changed = true;
            PQfreemem(n);
        }
        return changed;
    };
    if (drain()) return true;
    if (timeoutMs <= 0) return false;
    pollfd pfd{PQsocket(conn_), POLLIN, 0};
    // Waits once: a timeout or poll error gives false, and data that holds no foreign notification
    // also gives false.
    if (::poll(&pfd, 1, timeoutMs) <= 0) return false;
    return drain();
}

}  // namespace ftf
