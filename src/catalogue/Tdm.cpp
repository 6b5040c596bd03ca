/*
 * Implements the catalogue data module and its three database connections. A connection turns its
 * parameter list into a store: a SERVER parameter selects a PgStore, otherwise the PATH folder
 * selects a SqliteStore. The module builds one Table per entry of TdmDataSets(), and datasets over
 * the same table share one TableData, one definition and one loaded flag, reached through dataOf_.
 * Opening a dataset first loads those shared rows from its connection's store, possibly deferred,
 * and attaches the store's backend, then opens the Table. Reconfiguring a connection must first
 * close its datasets and drop their rows, because a deferred load keeps the store's pointer.
 */
#include "catalogue/Tdm.h"

#include <cstdio>
#include <optional>
#include <set>

#include "catalogue/PgStore.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Store.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "settings/AppPaths.h"

namespace ftf {

namespace {

// Copies fmt and puts a and b into the first two "%s" in order. For example, "[%s] (%s)" with "A"
// and "B" gives "[A] (B)". A third "%s", or a '%' before anything but 's', is copied as plain
// text.
std::string Fill2(const char* fmt, const std::string& a, const std::string& b) {
    // The messages hold two "%s"; snprintf would cut long error texts, so fill by hand.
    std::string out;
    const std::string* args[2] = {&a, &b};
    int next = 0;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && next < 2) {
            out += *args[next++];
            // Skips the 's' of the pair that was just filled.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

constexpr const char* kOpenFailed = "Ошибка открытия файла [%s]\r\n(%s)";
constexpr const char* kCloseFailed = "Ошибка закрытия файла [%s]\r\n(%s)";

// Datasets whose table is opened at start-up: all but the register.
constexpr int kCatalogDataSets = 23;

}  // namespace

const std::vector<DataSetInfo>& TdmDataSets() { return CatalogueDatasets(); }

// --- connections ------------------------------------------------------------------------------

DbConnection::DbConnection(std::string componentName, DbAlias alias)
    : name_(std::move(componentName)), alias_(alias) {}

DbConnection::~DbConnection() = default;

// Returns the rest of the first parameter that starts with "PATH=", compared without case, so
// "path=Cat" gives "Cat".
std::string DbConnection::Path() const {
    for (const auto& p : Params)
        if (p.size() >= 5 && SameTextNoCase(p.substr(0, 5), "PATH=")) return p.substr(5);
    return {};
}

std::string DbConnection::Server() const {
    for (const auto& p : Params)
        if (p.size() >= 7 && SameTextNoCase(p.substr(0, 7), "SERVER=")) return p.substr(7);
    return {};
}

// Does nothing while a store is open. A named server takes precedence over the folder, and when
// neither is set it throws.
void DbConnection::Open() {
    if (store_) return;
    if (const std::string server = Server(); !server.empty()) {
        store_ = std::make_unique<PgStore>(server, alias_);
        return;
    }
    const std::string path = Path();
    if (path.empty()) throw FtfError(std::string("Не задана папка базы данных ") + AliasName());
    store_ = std::make_unique<SqliteStore>(path, alias_);
}

void DbConnection::Close() { store_.reset(); }

// --- the module ---------------------------------------------------------------------------------

TDM::TDM() {
    // Datasets are built in TdmDataSets() order, so sets_[i] and dataOf_[i] line up with infos[i];
    // InfoOf and OpenCatalog rely on this.
    const auto& infos = TdmDataSets();
    for (const auto& info : infos) {
        const StoredTableDef* def = FindTableDef(info.table);
        int d = -1;
        // Looks for a slot that already holds this table's definition, so a second dataset over
        // the same table reuses the first one's rows.
        for (std::size_t k = 0; k < defOf_.size(); ++k)
            if (defOf_[k] == def) d = static_cast<int>(k);
        if (d < 0) {
            d = static_cast<int>(data_.size());
            data_.push_back(std::make_shared<TableData>(def->view));
            defOf_.push_back(def);
            loaded_.push_back(false);
        }
        dataOf_.push_back(d);
        auto t = std::make_unique<Table>(data_[static_cast<std::size_t>(d)], info.dataset);
        if (!info.indexFields.empty()) t->SetIndexFieldNames(info.indexFields);
        if (!info.fixedFilter.empty()) t->SetFixedFilter(info.fixedFilter);
        sets_.push_back(std::move(t));
    }
    // Lookup fields read the rows of the module's own tables.
    for (auto& d : data_)
        for (auto& source : data_) d->BindLookup(source->Name(), source.get());
}

// Runs before the connections are destroyed, so deferred loads that still point into their stores
// are dropped while those stores exist.
TDM::~TDM() {
    for (auto& t : sets_) t->Close();
    for (auto& d : data_) {
        d->SetBackend(nullptr);
        if (d->RowsDeferred()) d->ClearRows();  // its load names a store that closes with the module
    }
}

int TDM::IndexOf(const Table& table) const {
    for (std::size_t i = 0; i < sets_.size(); ++i)
        if (sets_[i].get() == &table) return static_cast<int>(i);
    return -1;
}

const DataSetInfo& TDM::InfoOf(const Table& table) const {
    int i = IndexOf(table);
    if (i < 0) throw FtfError("Набор данных [" + table.Name() + "] не принадлежит модулю данных");
    // The dataset's position in sets_ is also its position in TdmDataSets().
    return TdmDataSets()[static_cast<std::size_t>(i)];
}

DbConnection& TDM::ConnectionOf(const Table& table) {
    int i = IndexOf(table);
    if (i < 0) throw FtfError("Набор данных [" + table.Name() + "] не принадлежит модулю данных");
    // Follows dataset to shared slot to definition to alias; any alias other than Registry and
    // Report uses DB_Catalog.
    switch (defOf_[static_cast<std::size_t>(dataOf_[static_cast<std::size_t>(i)])]->alias) {
        case DbAlias::Registry: return DB_Registry;
        case DbAlias::Report: return DB_Report;
        default: return DB_Catalog;
    }
}

// Dataset and data source names are tried first, without case; a dataset with no data source
// matches only by its own name. Failing that, the name is taken as a table, and the first dataset
// over that table is returned.
Table* TDM::FindDataSet(std::string_view name) {
    const auto& infos = TdmDataSets();
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (SameTextNoCase(infos[i].dataset, name) || (!infos[i].dataSource.empty() && SameTextNoCase(infos[i].dataSource, name)))
            return sets_[i].get();
    const StoredTableDef* def = FindTableDef(name);
    if (!def) return nullptr;
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (defOf_[static_cast<std::size_t>(dataOf_[i])] == def) return sets_[i].get();
    return nullptr;
}

void TDM::LoadRows(Table& table, bool deferrable) {
    const int d = dataOf_[static_cast<std::size_t>(IndexOf(table))];
    // The flag belongs to the shared table, so a second dataset over an already read table does
    // not read it again.
    if (loaded_[static_cast<std::size_t>(d)]) return;
    DbConnection& conn = ConnectionOf(table);
    if (!conn.Connected()) throw FtfError(std::string("База данных ") + conn.AliasName() + " не подключена");
    TableData& data = *data_[static_cast<std::size_t>(d)];
    Store* store = conn.GetStore();
    const StoredTableDef* def = defOf_[static_cast<std::size_t>(d)];
    // The backend stays detached while rows are replaced and is attached only after a successful
    // read; a failed read leaves loaded_ false, so the next open tries again.
    data.SetBackend(nullptr);
    // Rows known to read whole wait in the store until first used; the others are read now,
    // so that a table that cannot be read is reported when it opens.
    std::optional<std::size_t> rows;
    if (deferrable) rows = store->ProbeTable(*def, data);
    // The loader keeps raw pointers to the store and definition, which is why closing a connection
    // or the module clears rows that are still deferred.
    if (rows) data.DeferRows([store, def](TableData& t) { store->ReadTable(*def, t); }, *rows);
    else store->ReadTable(*def, data);
    data.SetBackend(&store->Backend());
    loaded_[static_cast<std::size_t>(d)] = true;
}

bool TDM::OpenDataSet(Table& table) {
    // A table that is not in this module is opened through the free OpenDataSet.
    if (IndexOf(table) < 0) return ftf::OpenDataSet(table);
    try {
        // Rows are loaded before the Table opens, so it opens over the table's current rows.
        LoadRows(table, true);
        table.Open();
        return true;
    } catch (const std::exception& e) {
        ShowError(Fill2(kOpenFailed, table.Data().Name(), e.what()));
        return false;
    }
}

bool TDM::CloseDataSet(Table& table) { return ftf::CloseDataSet(table); }

void TDM::EmptyTable(Table& table) {
    const int i = IndexOf(table);
    if (i < 0) throw FtfError("Набор данных [" + table.Name() + "] не принадлежит модулю данных");
    const int d = dataOf_[static_cast<std::size_t>(i)];
    DbConnection& conn = ConnectionOf(table);
    // The dataset is closed while its table is emptied. It is reopened whether or not emptying
    // works, and on failure the error is raised again.
    const bool wasOpen = table.IsOpen();
    table.Close();
    try {
        // The connection is checked inside the try so that a missing connection still reopens the
        // dataset.
        if (!conn.Connected()) throw FtfError(std::string("База данных ") + conn.AliasName() + " не подключена");
        conn.GetStore()->EmptyTable(*defOf_[static_cast<std::size_t>(d)]);
        // Clears the in-memory rows after the store has been emptied. loaded_ stays true, so
        // reopening does not read the store again.
        data_[static_cast<std::size_t>(d)]->ClearRows();
    } catch (...) {
        if (wasOpen) table.Open();
        throw;
    }
    if (wasOpen) table.Open();
}

void TDM::RefreshTable(Table& table) {
    const int i = IndexOf(table);
    if (i < 0) throw FtfError("Набор данных [" + table.Name() + "] не принадлежит модулю данных");
    const int d = dataOf_[static_cast<std::size_t>(i)];
    // Clearing the flag forces LoadRows to read again. With deferrable false the rows are read at
    // once, so a read error is raised here.
    loaded_[static_cast<std::size_t>(d)] = false;
    LoadRows(table, false);
    // Each open dataset over the same table moves to its first record.
    for (std::size_t k = 0; k < sets_.size(); ++k)
        if (dataOf_[k] == d && sets_[k]->IsOpen()) sets_[k]->First();
}

// Datasets are closed first, then each table of the alias drops its backend and rows and is marked
// unread, so the next open reads from the connection's new store.
void TDM::CloseConnectionSets(DbAlias alias) {
    for (std::size_t k = 0; k < sets_.size(); ++k) {
        const std::size_t d = static_cast<std::size_t>(dataOf_[k]);
        if (defOf_[d]->alias != alias) continue;
        sets_[k]->Close();
    }
    for (std::size_t d = 0; d < data_.size(); ++d) {
        if (defOf_[d]->alias != alias) continue;
        data_[d]->SetBackend(nullptr);
        data_[d]->ClearRows();
        loaded_[d] = false;
    }
}

void TDM::ConfigureDatabase(DbConnection& conn, const std::string& folder, const std::string& server) {
    // Must come before conn.Close(), because deferred loads still name the old store.
    CloseConnectionSets(conn.Alias());
    conn.Close();
    // The parameters are replaced whole. When Open throws, the connection stays closed with the
    // new parameters.
    conn.Params.clear();
    conn.Params.push_back("PATH=" + folder);
    conn.Params.push_back("DEFAULT DRIVER=PARADOX");
    conn.Params.push_back("ENABLE BCD=TRUE");
    if (!server.empty()) conn.Params.push_back("SERVER=" + server);
    conn.Open();
}

void TDM::ConfigureDatabases(const std::string& catalogDir, const std::string& registryDir,
                             const std::string& reportDir, const std::string& registryUrl) {
    // Configures in this order; a throw leaves the later connections as they were. Only the
    // register takes a server.
    ConfigureDatabase(DB_Catalog, catalogDir);
    ConfigureDatabase(DB_Registry, registryDir, registryUrl);
    ConfigureDatabase(DB_Report, reportDir);
}

int TDM::OpenCatalog() {
    int failed = 0;
    // When two datasets share a table that failed, both count as failed, but only the first was
    // attempted and reported. For example, 1 failing table under 2 datasets gives 2.
    std::set<int> failedData;  // a table shared by several datasets is reported once
    for (int i = 0; i < kCatalogDataSets; ++i) {
        const int d = dataOf_[static_cast<std::size_t>(i)];
        if (failedData.count(d)) {
            ++failed;
            continue;
        }
        // OpenDataSet already shows the message, so a failure only needs to be counted here.
        if (!OpenDataSet(*sets_[static_cast<std::size_t>(i)])) {
            ++failed;
            failedData.insert(d);
        }
    }
    return failed;
}

void ConfigureDatabases(TDM& dm, const AppPathsRecord& paths) {
    dm.ConfigureDatabases(paths.CatalogDir, paths.RegistryDir, paths.ReportDir, paths.RegistryUrl);
}

// Catches only std::exception. The message names the table's data, not the dataset.
bool OpenDataSet(Table& table) {
    try {
        table.Open();
        return true;
    } catch (const std::exception& e) {
        ShowError(Fill2(kOpenFailed, table.Data().Name(), e.what()));
        return false;
    }
}

bool CloseDataSet(Table& table) {
    try {
        table.Close();
        return true;
    } catch (const std::exception& e) {
        ShowError(Fill2(kCloseFailed, table.Data().Name(), e.what()));
        return false;
    }
}

}  // namespace ftf
