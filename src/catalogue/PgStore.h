#pragma once
// A register shared by several workstations, kept on a PostgreSQL server (libpq). Each table of
// the alias is a server table of the same name without extension ("OrderLst"), its columns the
// stored fields, plus a row key (ftf_id) and, for a table with a primary key, a key column
// (ftf_key) that holds the key fields upper-cased by the program itself under a unique
// constraint: the server's upper() follows its locale and may leave Cyrillic alone.
//
// The outermost write transaction locks the alias's tables against other writers (readers go
// on), so a duplicate check on rows read inside it and the insert that follows land together,
// as SQLite's immediate transaction does. A connection that breaks is reported with the
// server's message; the server rolls the open transaction back, and the next call connects
// anew. Every write notifies channel "ftf_<table>" so that other workstations can refresh.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Store.h"

struct pg_conn;

namespace ftf {

class PgStore final : public Store {
public:
    /// Connects to `uri` (a libpq connection URI or key=value string; the password comes from
    /// ~/.pgpass or PGPASSWORD) and creates the alias's tables when missing. Throws FtfError
    /// with the server's message when it cannot connect.
    PgStore(const std::string& uri, DbAlias alias);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    const std::string& Folder() const override { return uri_; }
    const std::string& Location() const override { return uri_; }
    bool HasTable(const StoredTableDef& def) override;
    std::optional<std::size_t> ProbeTable(const StoredTableDef& def, const TableData& data) override;
    void ReadTable(const StoredTableDef& def, TableData& data) override;
    void EmptyTable(const StoredTableDef& def) override;
    TableBackend& Backend() override;
    const std::vector<std::string>& Notes() const override { return notes_; }

    /// Copies every row of `rows` (the view of `def`) into the server's table in one
    /// transaction. Refuses (FtfError naming them) when the server already holds any of their
    /// keys, in any letter case; then nothing is copied. Returns the key values copied, in
    /// the order of `rows`.
    std::vector<std::string> CopyIn(const StoredTableDef& def, const TableData& rows);

    /// The server process of this connection (tests end it to play a lost connection).
    int BackendPid() const;
    /// Starts listening for other workstations' writes to the alias's tables.
    void Listen();
    /// True when another connection wrote a table of the alias since the last call (waits up
    /// to `timeoutMs` for one; 0 only looks). Listen() must have been called.
    bool TakeChange(int timeoutMs = 0);

    /// The key column's value for a register number: the program's own upper-casing.
    static std::string KeyOf(const std::string& no);
    /// Why `uri` cannot be kept as a configuration's register server: libpq cannot read it, or it
    /// holds a password (which belongs in ~/.pgpass or PGPASSWORD, never in a settings file).
    /// "" when it can; an empty `uri` can (it means no server).
    static std::string UriProblem(const std::string& uri);

private:
    class Backend_;
    /// Connects and creates the alias's tables when missing.
    void Open();
    void Connect();
    void CreateTable(const StoredTableDef& def);
    /// The message for a failed call: the server's words, or that the connection is lost.
    std::string ServerError(const std::string& what) const;
    /// The connection string as messages show it (without a password).
    std::string ShownUri() const;

    std::string uri_;
    DbAlias alias_;
    pg_conn* conn_ = nullptr;
    std::unique_ptr<Backend_> backend_;
    std::vector<std::string> notes_;
    bool listening_ = false;
};

}  // namespace ftf
