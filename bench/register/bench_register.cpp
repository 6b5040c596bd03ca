// The register window's grid over a register of 100,000 records: opening it (the register table
// read from its SQLite store, the grid model made and its first screen of cells read) and the first
// sort by another column (through the table's index), with the first screen after it.
// Goals: open under 500 ms, sort under 200 ms.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "common/NonInteractivePrompter.h"
#include "ui/TableGridModel.h"

namespace fs = std::filesystem;
using namespace ftf;

namespace {

constexpr int kRecords = 100000;
constexpr int kScreenRows = 40;  // the cells of one screen of the grid

std::string g_registry;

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
    static const char* const kNames[] = {"Иванов", "Петров", "Сидоров", "Андреев", "Борисов", "Яковлев", "Смирнова",
                                         "Кузнецов", "ООО «Уралстрой»", "Новиков"};
    std::mt19937 random(7);
    for (int i = 0; i < kRecords; ++i) {
        const std::string no = std::to_string(100000 + (static_cast<int>(random()) & 0x7fffffff) % 900000) + "-" +
                               std::to_string(i);
        const std::string customer = std::string(kNames[random() % 10]) + " " + std::to_string(random() % 5000);
        const std::string object = "Дом " + std::to_string(random() % 20000);
        const std::string file = "%" + no + ".FFO370";
        sqlite3_bind_text(s, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, 44000 + static_cast<int>(random() % 3000));
        sqlite3_bind_text(s, 3, customer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, object.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, "ул. Ленина, 1", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, "123-45-67", -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 7, static_cast<double>(random() % 10000000) / 100.0);
        sqlite3_bind_int64(s, 8, 1);
        sqlite3_bind_text(s, 9, file.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    // One opening by the program, as on any earlier day: the store settles what it keeps.
    TDM dm;
    dm.ConfigureDatabase(dm.DB_Registry, g_registry);
    dm.OpenDataSet(dm.T_OrderList());
    if (dm.T_OrderList().RecordCount() != kRecords) {
        std::fprintf(stderr, "the register holds %d records\n", dm.T_OrderList().RecordCount());
        std::exit(1);
    }
}

void BM_OpenRegisterWindow(benchmark::State& state) {
    std::ostringstream quiet;
    NonInteractivePrompter p(false, quiet);
    ScopedPrompter guard(p);
    for (auto _ : state) {
        TDM dm;
        dm.ConfigureDatabase(dm.DB_Registry, g_registry);
        dm.OpenDataSet(dm.T_OrderList());
        ui::TableGridModel model(dm.T_OrderList(), Columns());
        ReadScreen(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_OpenRegisterWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MakeRegister();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_registry);
    return 0;
}
