// The register of 100,000 records, in the SQLite file of the server folder and, when run.sh has
// started one (FTF_BENCH_PG_URI), on a PostgreSQL server:
//   BM_OpenRegisterWindow  the register window's grid opened: the table read from its store, the
//                          grid model made and its first screen of cells read (goal: under 500 ms);
//   BM_FirstSortByColumn   the first sort by another column, through the table's index, with the
//                          first screen after it (goal: under 200 ms);
//   BM_RegisterOneOrder    one registration round trip as a save makes it: the number checked on
//                          freshly read rows and the record appended, in one write transaction.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "common/Dates.h"
#include "common/NonInteractivePrompter.h"
#include "documents/Order.h"
#include "documents/Register.h"
#include "ui/TableGridModel.h"

namespace fs = std::filesystem;
using namespace ftf;

namespace {

constexpr int kRecords = 100000;
constexpr int kScreenRows = 40;  // the cells of one screen of the grid

std::string g_registry;
std::string g_pgUri;  // "" when no server was started

enum Store : int { kSqlite = 0, kServer = 1 };

// The data module of one workstation over the register in `store`; false (with the benchmark
// skipped) when that store is not there.
bool Configure(TDM& dm, benchmark::State& state) {
    if (state.range(0) == kServer) {
        if (g_pgUri.empty()) {
            state.SkipWithError("no PostgreSQL server: run bench/register/run.sh");
            return false;
        }
        dm.ConfigureDatabase(dm.DB_Registry, g_registry, g_pgUri);
        state.SetLabel("PostgreSQL");
    } else {
        dm.ConfigureDatabase(dm.DB_Registry, g_registry);
        state.SetLabel("SQLite");
    }
    return true;
}

std::vector<ui::GridColumn> Columns() {
    return {{"Selected", "[...]"}, {"No", "Номер заказа"}, {"RegDate", "Дата"},
            {"Customer", "Заказчик"}, {"Object", "Объект"}, {"Cost", "Стоимость"}};
}

void ReadScreen(ui::TableGridModel& m) {
    for (int r = 0; r < kScreenRows && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c) benchmark::DoNotOptimize(m.data(m.index(r, c), Qt::DisplayRole));
}

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

constexpr const char* kAddress = "ул. Ленина, 1";
constexpr const char* kPhone = "123-45-67";

struct Record {
    std::string no, customer, object, file;
    int date = 0;
    double cost = 0;
};

// The same 100,000 records for either store.
template <class Fn>
void ForEachRecord(Fn&& fn) {
    static const char* const kNames[] = {"Иванов", "Петров", "Сидоров", "Андреев", "Борисов", "Яковлев", "Смирнова",
                                         "Кузнецов", "ООО «Уралстрой»", "Новиков"};
    std::mt19937 random(7);
    Record r;
    for (int i = 0; i < kRecords; ++i) {
        r.no = std::to_string(100000 + (static_cast<int>(random()) & 0x7fffffff) % 900000) + "-" + std::to_string(i);
        r.customer = std::string(kNames[random() % 10]) + " " + std::to_string(random() % 5000);
        r.object = "Дом " + std::to_string(random() % 20000);
        r.file = "%" + r.no + ".FFO370";
        r.date = 44000 + static_cast<int>(random() % 3000);
        r.cost = static_cast<double>(random() % 10000000) / 100.0;
        fn(r);
    }
}

// One opening by the program, as on any earlier day: the store settles what it keeps.
void CheckRegister(const std::string& uri) {
    TDM dm;
    dm.ConfigureDatabase(dm.DB_Registry, g_registry, uri);
    dm.OpenDataSet(dm.T_OrderList());
    if (dm.T_OrderList().RecordCount() != kRecords) {
        std::fprintf(stderr, "the register holds %d records\n", dm.T_OrderList().RecordCount());
        std::exit(1);
    }
}

// An empty register made by the program, then filled in one transaction behind its back.
void MakeRegister() {
    g_registry = (fs::temp_directory_path() / "ftf-bench-register").string();
    fs::remove_all(g_registry);
    fs::create_directories(g_registry);
    {
        TDM dm;
        dm.ConfigureDatabase(dm.DB_Registry, g_registry);
        if (!dm.OpenDataSet(dm.T_OrderList())) std::exit(1);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open((g_registry + "/fentorn.sqlite").c_str(), &db) != SQLITE_OK) std::exit(1);
    Exec(db, "BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"OrderLst\" (\"No\", \"RegDate\", \"Customer\", \"Object\", \"Address\", \"Phone\", "
                       "\"Cost\", \"Currency\", \"OrderFile\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &s, nullptr);
    if (!s) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    ForEachRecord([&](const Record& r) {
        sqlite3_bind_text(s, 1, r.no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, r.date);
        sqlite3_bind_text(s, 3, r.customer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, r.object.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, kAddress, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, kPhone, -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 7, r.cost);
        sqlite3_bind_int64(s, 8, 1);
        sqlite3_bind_text(s, 9, r.file.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(s);
    });
    sqlite3_finalize(s);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    CheckRegister({});
}

void PgRun(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_COPY_IN) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQerrorMessage(c));
        std::exit(1);
    }
}

// COPY text format: a tab, a line break or a backslash inside a value would need escaping; the
// generated values hold none.
std::string CopyLine(const Record& r) {
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.2f", r.cost);
    return r.no + "\t" + r.no + "\t" + std::to_string(r.date) + "\t" + r.customer + "\t" + r.object + "\t" + kAddress +
           "\t" + kPhone + "\t" + cost + "\t1\t" + r.file + "\n";
}

// The same register on the server: its table made by the program, the rows copied in behind its
// back (the numbers hold digits only, so the key column is the number itself).
void MakeServerRegister() {
    {
        TDM dm;
        dm.ConfigureDatabase(dm.DB_Registry, g_registry, g_pgUri);
        if (!dm.OpenDataSet(dm.T_OrderList())) std::exit(1);
    }
    PGconn* c = PQconnectdb(g_pgUri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PgRun(c, "BEGIN");
    PgRun(c, "TRUNCATE \"OrderLst\"");
    PgRun(c, "COPY \"OrderLst\" (ftf_key, \"No\", \"RegDate\", \"Customer\", \"Object\", \"Address\", \"Phone\", "
             "\"Cost\", \"Currency\", \"OrderFile\") FROM STDIN");
    ForEachRecord([&](const Record& r) {
        const std::string line = CopyLine(r);
        if (PQputCopyData(c, line.data(), static_cast<int>(line.size())) != 1) {
            std::fprintf(stderr, "COPY: %s\n", PQerrorMessage(c));
            std::exit(1);
        }
    });
    PQputCopyEnd(c, nullptr);
    PGresult* r = PQgetResult(c);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "COPY: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
    PgRun(c, "COMMIT");
    PgRun(c, "ANALYZE \"OrderLst\"");
    PQfinish(c);
    CheckRegister(g_pgUri);
}

void BM_OpenRegisterWindow(benchmark::State& state) {
    std::ostringstream quiet;
    NonInteractivePrompter p(false, quiet);
    ScopedPrompter guard(p);
    for (auto _ : state) {
        TDM dm;
        if (!Configure(dm, state)) return;
        dm.OpenDataSet(dm.T_OrderList());
        ui::TableGridModel model(dm.T_OrderList(), Columns());
        ReadScreen(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_OpenRegisterWindow)->Arg(kSqlite)->Arg(kServer)->ArgName("store")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstSortByColumn(benchmark::State& state) {
    std::ostringstream quiet;
    NonInteractivePrompter p(false, quiet);
    ScopedPrompter guard(p);
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = std::make_unique<TDM>();
        dm->ConfigureDatabase(dm->DB_Registry, g_registry);
        dm->OpenDataSet(dm->T_OrderList());
        auto model = std::make_unique<ui::TableGridModel>(dm->T_OrderList(), Columns());
        ReadScreen(*model);
        state.ResumeTiming();
        model->SortByColumn(static_cast<int>(state.range(0)));
        ReadScreen(*model);
        benchmark::DoNotOptimize(model->CurrentRow());
        state.PauseTiming();
        model.reset();
        dm.reset();
        state.ResumeTiming();
    }
}
// Column 3, the customer, has a declared index ("CustName"); column 5, the cost, has none and is
// sorted on the click.
BENCHMARK(BM_FirstSortByColumn)->Arg(3)->Arg(5)->ArgName("column")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RegisterOneOrder(benchmark::State& state) {
    std::ostringstream quiet;
    NonInteractivePrompter p(false, quiet);
    ScopedPrompter guard(p);
    TDM dm;
    if (!Configure(dm, state)) return;
    const std::string orders = g_registry + "/Orders";
    OrderRegister reg(dm, {orders, g_registry + "/Recycled", g_registry + "/Archive"});
    if (!reg.Open()) {
        state.SkipWithError("the register does not open");
        return;
    }
    TftfOrder order;
    order.Customer = "Иванов";
    order.ObjectName = "Дом 1";
    order.RegDate = EncodeDate(2026, 12, 13);
    int n = 0;
    for (auto _ : state) {
        order.OrderNo = "Б-" + std::to_string(state.range(0)) + "-" + std::to_string(++n);
        std::optional<OleDate> taken;
        if (!reg.RegisterNewOrder(order, orders + "/" + order.OrderNo + ".ffo370", taken) || taken) {
            state.SkipWithError("the order was not registered");
            return;
        }
    }
    // The register goes back to its 100,000 records for the next run (the timing ended with the loop).
    Table& t = reg.Records();
    dm.RefreshTable(t);
    for (t.First(); !t.Eof();) {
        if (t.AsText("No").rfind("Б-", 0) == 0) t.Delete();
        else t.Next();
    }
}
BENCHMARK(BM_RegisterOneOrder)->Arg(kSqlite)->Arg(kServer)->ArgName("store")->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MakeRegister();
    if (const char* uri = std::getenv("FTF_BENCH_PG_URI"); uri && *uri) {
        g_pgUri = uri;
        MakeServerRegister();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_registry);
    return 0;
}
