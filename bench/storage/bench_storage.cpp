// The catalogue storage under a large synthetic catalogue (50 000 articles, 100 000 article
// rules, 20 000 complect rows): importing the supplier's Paradox tables, opening the data module
// the first time after an import and on a later start, reading every table, and the fittings
// calculation's article filter and article lookup against the same filter written as indexed
// SQLite queries. The same openings as whole ftf processes: process.sh.
//
//   bench/storage/run.sh                      the benchmarks
//   bench/storage/run.sh --generate DIR       only writes the Paradox catalogue into DIR
//
// The catalogue is generated on the first run and kept (see main).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ParadoxReader.h"
#include "catalogue/ParadoxWriter.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/StorageSchema.h"
#include "catalogue/Tdm.h"
#include "common/Prompter.h"

namespace fs = std::filesystem;
using namespace ftf;

namespace {

// Row counts of the generated tables: kElements distinct element ids and kComplects distinct
// complect ids are shared across the tables, so FrnSet's 20,000 rows give each complect 20 rows
// and FrnArt's 100,000 rows give each element about 50.
constexpr int kCatalogRows = 50000;
constexpr int kArtRows = 100000;
constexpr int kSetRows = 20000;
constexpr int kElements = 2000;
constexpr int kComplects = 1000;

// A prefix and a six-digit zero-padded number, e.g. Id("A", 42) gives "A000042", so string order
// matches numeric order for every i below 1,000,000.
std::string Id(const char* prefix, int i) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%06d", prefix, i);
    return buf;
}
// "E" and five digits, e.g. ElementId(7) gives "E00007"; kElements (2000) and the FrnItoI ids (up
// to 500) stay within five digits.
std::string ElementId(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%05d", i);
    return buf;
}

// Maps each stored field of the table definition to a Paradox field type, in the definition's
// field order. A Bcd field declared with no decimals gets 4, and any type not listed falls back to
// pxNumber.
std::vector<ParadoxFieldSpec> SpecOf(const StoredTableDef& def) {
    std::vector<ParadoxFieldSpec> out;
    for (const auto& f : def.StoredFields()) {
        ParadoxFieldSpec s;
        s.name = f.name;
        switch (f.type) {
            case FieldType::String: s.type = pxAlpha; s.size = f.size; break;
            case FieldType::SmallInt: s.type = pxShort; break;
            case FieldType::Integer: s.type = pxLong; break;
            case FieldType::AutoInc: s.type = pxAutoInc; break;
            case FieldType::Bcd: s.type = pxBcd; s.decimals = f.decimals ? f.decimals : 4; break;
            case FieldType::Money: s.type = pxCurrency; break;
            case FieldType::Date: s.type = pxDate; break;
            case FieldType::Logical: s.type = pxLogical; break;
            default: s.type = pxNumber; break;
        }
        out.push_back(s);
    }
    return out;
}

// Writes a table whose rows come from `fill(i, set)`; set(name, value) fills one field.
template <class Fill>
void Write(const std::string& dir, const char* table, int rows, Fill fill) {
    // Builds a name-to-column map from the spec, then fills a rows × columns grid of strings.
    // Fields the fill never sets stay empty, and naming a field the definition does not store
    // makes at.at throw std::out_of_range.
    const StoredTableDef& def = *FindTableDef(table);
    auto desc = SpecOf(def);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < desc.size(); ++i) at[desc[i].name] = i;
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows), std::vector<std::string>(desc.size()));
    for (int i = 0; i < rows; ++i) {
        auto& row = cells[static_cast<std::size_t>(i)];
        fill(i, [&](const char* name, std::string v) { row[at.at(name)] = std::move(v); });
    }
    // The file takes the definition's view name, not the `table` argument as written.
    WriteParadoxTable(dir + "/" + def.view.name, desc, cells);
}

// The generator is seeded with 7, so every run writes the same catalogue. Draws are consumed in
// call order, so reordering or adding a Write that uses rng changes the values of every later
// table.
void Generate(const std::string& dir) {
    fs::create_directories(dir);
    std::mt19937 rng(7);
    // A decimal string in [0, n), e.g. num(10) gives "0" to "9".
    auto num = [&](int n) { return std::to_string(static_cast<int>(rng() % static_cast<unsigned>(n))); };
    const char* colors[] = {"", "01", "02", "03"};
    Write(dir, "COLORSET.DB", 20, [&](int i, auto set) { set("Color", Id("C", i)); set("Name", "Цвет " + std::to_string(i)); });
    Write(dir, "Currency.DB", 3, [&](int i, auto set) {
        set("ID", std::to_string(i + 1)); set("Name", i == 0 ? "RUB" : i == 1 ? "EUR" : "USD");
        set("Value", i == 0 ? "1" : "91.1234"); set("Dec", "2");
    });
    Write(dir, "PriceGrp.DB", 10, [&](int i, auto set) { set("GroupID", std::to_string(i)); set("Name", "Группа " + std::to_string(i)); set("Reduce_1", "-5.5"); });
    Write(dir, "SysList.DB", 10, [&](int i, auto set) { set("ID", std::to_string(1000 + i * 100)); set("Group", "1"); set("Name", "Система " + std::to_string(i)); set("Use", "1"); });
    // 100 rows: each of the 20 colours for each of the systems 1000, 1100, 1200, 1300 and 1400 (i
    // / 20 runs 0 to 4).
    Write(dir, "SysColor.db", 100, [&](int i, auto set) { set("ID", Id("C", i % 20)); set("System", std::to_string(1000 + (i / 20) * 100)); });
    Write(dir, "SysProp.DB", 200, [&](int i, auto set) { set("ID", std::to_string(1000 + i)); set("GroupName", "Свойство"); set("ValueName", "Значение " + std::to_string(i)); });
    // FurnSysID cycles through the ten systems 1000 to 1900.
    Write(dir, "SysProf.DB", 20, [&](int i, auto set) { set("SchlSysID", Id("S", i)); set("FurnSysID", std::to_string(1000 + (i % 10) * 100)); });
    // Price is rng() % 100000 / 100.0, so 0 to 999.99. System is one of 1000 to 1900, and Group is
    // 200 to 299 by row.
    Write(dir, "Catalog.DB", kCatalogRows, [&](int i, auto set) {
        set("ID", Id("A", i)); set("Article", Id("AR", i)); set("ProdArticle", Id("P", i));
        set("Name", "Артикул фурнитуры номер " + std::to_string(i)); set("Unit", "шт");
        set("Price", std::to_string(rng() % 100000 / 100.0)); set("Currency", "2"); set("PriceGrp", num(10));
        set("System", std::to_string(1000 + static_cast<int>(rng() % 10) * 100)); set("Group", std::to_string(200 + i % 100));
        set("Use", "1"); set("MinTrade", "1"); set("GOST", "ГОСТ 538-2014");
    });
    Write(dir, "Material.db", 3, [&](int i, auto set) { set("ID", std::to_string(i)); set("Name", "Материал"); });
    // Rebate parameters the article rules use (gap 12 or 16, size 20), so that a position of this
    // catalogue can be calculated from the command line.
    Write(dir, "ParamList.DB", 40, [&](int i, auto set) {
        set("ID", std::to_string(100 * (1 + i / 10) + i % 10)); set("Name", "Параметр"); set("DornMass", "7.5");
        // IDs run 100–109, 200–209, 300–309 and 400–409 (i = 25 gives 300 + 5 = 305). The first
        // ten rows alternate FalzLuft 12 and 16, and rows 20–29 get StulpType 0 to 9.
        if (i < 10) { set("FalzLuft", std::to_string(12 + 4 * (i % 2))); set("FalzSize", "20"); set("FalzPos", "9"); }
        if (i >= 20 && i < 30) set("StulpType", std::to_string(i % 10));
    });
    // Nine in ten are main complects of a single sash (group 10, sub-group 0),
    // the rest handles (group 30), so that the fittings dialog offers both lists.
    Write(dir, "FrnComp.DB", kComplects, [&](int i, auto set) {
        set("ID", Id("K", i)); set("Name", "Комплект " + std::to_string(i)); set("Group", i % 10 == 9 ? "30" : "10");
        set("SubGroup", "0"); set("CommonGrp", "0"); set("Material", "0"); set("Use", "1");
    });
    // Every complect fits the four straight sides of a rectangular sash up to 3 m.
    Write(dir, "FrnSide.DB", 4 * kComplects, [&](int i, auto set) {
        set("ID", Id("K", i / 4)); set("Side", std::to_string(1 + i % 4)); set("MinSize", "0"); set("MaxSize", "3000");
        set("MinAngle", "0"); set("MaxAngle", "360");
    });
    Write(dir, "FrnItem.DB", kElements, [&](int i, auto set) { set("ID", ElementId(i)); set("Name", "Элемент " + std::to_string(i)); });
    // Row i belongs to complect K(i % 1000) and its Key i + 1 is unique over all rows.
    Write(dir, "FrnSet.DB", kSetRows, [&](int i, auto set) {
        set("ID", Id("K", i % kComplects)); set("Item", ElementId(static_cast<int>(rng() % kElements))); set("Key", std::to_string(i + 1));
        set("FFBMax", "3000"); set("FFHMax", "3000"); set("Number", "1"); set("LenFormula", "FFB-20");
    });
    // FFBMin is lo in [0, 1500) and FFBMax is lo + 300 plus [0, 1500), so every range is 300 to
    // 1799 wide. DornMassMin is 0 or 7.5 and DornMassMax is 7.5 or 27.5, so each row admits a 7.5
    // mass; FalzLuft is 12 or 16.
    Write(dir, "FrnArt.DB", kArtRows, [&](int i, auto set) {
        const int lo = static_cast<int>(rng() % 1500);
        set("ID", ElementId(static_cast<int>(rng() % kElements))); set("CatalogID", Id("A", static_cast<int>(rng() % kCatalogRows)));
        set("Key", std::to_string(i + 1)); set("FFBMin", std::to_string(lo)); set("FFBMax", std::to_string(lo + 300 + static_cast<int>(rng() % 1500)));
        set("FFHMin", "0"); set("FFHMax", "3000"); set("FalzLuft", std::to_string(12 + 4 * static_cast<int>(rng() % 2))); set("FalzSize", "20");
        set("DornMassMin", std::to_string(7.5 * (rng() % 2))); set("DornMassMax", std::to_string(7.5 + 20.0 * (rng() % 2)));
        set("Direct", num(4)); set("Color", colors[rng() % 4]);
    });
    // CatalogID A(i*10) reaches A049990, within the kCatalogRows articles. FrnDop's accessory
    // i*10+1 and FrnAbd's i*20 and i*20+2 stay in range too.
    Write(dir, "FrnSchl.DB", 5000, [&](int i, auto set) { set("CatalogID", Id("A", i * 10)); set("Item", ElementId(i % kElements)); set("Key", std::to_string(i + 1)); set("Number", "1"); });
    Write(dir, "FrnDop.DB", 5000, [&](int i, auto set) { set("CatalogID", Id("A", i * 10)); set("AccessoryID", Id("A", i * 10 + 1)); set("Key", std::to_string(i + 1)); set("Number", "1"); });
    Write(dir, "FrnAbd.DB", 2000, [&](int i, auto set) { set("CatalogID", Id("A", i * 20)); set("Color", Id("C", i % 20)); set("AccessoryID", Id("A", i * 20 + 2)); set("Number", "1"); });
    // PropKey i / 5 gives 100 keys of five rows each.
    Write(dir, "FrnProp.db", 500, [&](int i, auto set) { set("PropKey", std::to_string(i / 5)); set("ID", std::to_string(1000 + i % 200)); });
    Write(dir, "FrnItoI.DB", 500, [&](int i, auto set) { set("ID", ElementId(i)); set("Item", ElementId(i + 1)); set("Number", "1"); });
}

// A prompter that counts errors instead of printing them.
struct QuietPrompter final : Prompter {
    // Counts ShowError calls so OpenModule can report them. Every question gets a negative or
    // cancelling answer, so nothing waits for input.
    int errors = 0;
    void ShowError(const std::string&) override { ++errors; }
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
    void ShowPlain(const std::string&) override {}
    bool AskOkCancel(const std::string&, QuestionKind) override { return false; }
    bool AskOkAbort(const std::string&, QuestionKind) override { return false; }
    int AskTwoButtons(const std::string&, const std::string&, const std::string&, const std::string&, QuestionKind) override { return 0; }
    YesNoCancel AskYesNoCancel(const std::string&, QuestionKind) override { return YesNoCancel::Cancel; }
    std::optional<std::string> InputLine(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    std::vector<std::string> OpenFiles(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    int Choose(const ChoiceRequest&) override { return -1; }
    void BeginBusy(bool) override {}
    void EndBusy() override {}
};

// Filled by main before any benchmark runs; the catalogue folder is kept, and the registry and
// report folders under root are removed at exit.
struct Env {
    std::string root, catalog, registry, report;
};
Env g;

// Reports when OpenCatalog returns non-zero or any error was counted. p.errors is never reset, so
// after one error every later call on the same prompter prints.
void OpenModule(TDM& dm, QuietPrompter& p) {
    dm.ConfigureDatabases(g.catalog, g.registry, g.report);
    if (dm.OpenCatalog() != 0 || p.errors) std::fprintf(stderr, "opening reported %d errors\n", p.errors);
}

// Deleting the database file with its WAL and SHM companions, outside the timing, leaves only the
// Paradox tables, so each timed SqliteStore construction is the import.
void BM_ImportParadoxCatalogue(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(g.catalog + "/fentorn.sqlite");
        fs::remove(g.catalog + "/fentorn.sqlite-wal");
        fs::remove(g.catalog + "/fentorn.sqlite-shm");
        state.ResumeTiming();
        SqliteStore store(g.catalog, DbAlias::Catalog);
        benchmark::DoNotOptimize(store.Notes().size());
    }
}
// One iteration, since each import rebuilds the whole catalogue.
BENCHMARK(BM_ImportParadoxCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first opening after an import reads every table, sorts its indexes and keeps the orders.
void BM_FirstOpeningAfterImport(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(g.catalog + "/fentorn.sqlite");
        fs::remove(g.catalog + "/fentorn.sqlite-wal");
        fs::remove(g.catalog + "/fentorn.sqlite-shm");
        { SqliteStore imported(g.catalog, DbAlias::Catalog); }
        state.ResumeTiming();
        TDM dm;
        OpenModule(dm, p);
        benchmark::DoNotOptimize(dm.T_FrnArt().RecordCount());
    }
}
BENCHMARK(BM_FirstOpeningAfterImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// A later opening: every table checked, rows left in the database until used.
void BM_OpenCatalogueAtStartUp(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    for (auto _ : state) {
        TDM dm;
        OpenModule(dm, p);
        benchmark::DoNotOptimize(dm.T_FrnArt().RecordCount());
    }
}
BENCHMARK(BM_OpenCatalogueAtStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

// A later opening followed by a first use of every dataset: every row read, every kept order taken.
void BM_OpenCatalogueAndUseEveryTable(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    for (auto _ : state) {
        TDM dm;
        OpenModule(dm, p);
        // Eof on each open dataset is the first use that reads its rows; closed datasets are
        // skipped.
        for (const auto& t : dm.DataSets())
            if (t->IsOpen()) benchmark::DoNotOptimize(t->Eof());
    }
}
BENCHMARK(BM_OpenCatalogueAndUseEveryTable)->Unit(benchmark::kMillisecond)->Iterations(5);

// The article selection's filter (as bench_tables builds it) on the module's T_FrnArt ...
std::string ArticleFilter(const std::string& id, int ffb) {
    // Fixed values FalzLuft 12, dorn mass 7.5 and Direct 3 or 1, with ffb compared against both
    // FFB bounds. Since every generated row admits 7.5, only the ID, ffb, FalzLuft and Direct
    // terms narrow the about 50 rows of an element.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "FFBMin <= %d and FFBMax >= %d and FalzLuft = %d and DornMassMin <= %.2f and DornMassMax >= %.2f "
                  "and (Direct = %d or Direct = %d) and ID='%s' ",
                  ffb, ffb, 12, 7.5, 7.5, 3, 1, id.c_str());
    return buf;
}

void BM_ArticleFilter_TableStore(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    OpenModule(dm, p);
    Table& t = dm.T_FrnArt();
    std::mt19937 rng(11);
    long found = 0;
    for (auto _ : state) {
        // The scope applies the filter for this iteration only. ffb is drawn from 400 to 1599,
        // inside the spread of generated FFB ranges.
        FilterScope scope(t, ArticleFilter(ElementId(static_cast<int>(rng() % kElements)), 400 + static_cast<int>(rng() % 1200)));
        found += t.RecordCount();
        // Walks every matching row, reading column 2, so the cost of visiting the result is timed
        // along with the filter.
        for (t.First(); !t.Eof(); t.Next()) benchmark::DoNotOptimize(t.IntAt(2));
    }
    // Average matching rows per query, e.g. 1200 rows over 100 iterations gives 12.
    state.counters["rows/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArticleFilter_TableStore);

// ... and the same selection as an indexed SQLite query (index on ID;CatalogID;Key).
void BM_ArticleFilter_Sqlite(benchmark::State& state) {
    // Prepared once and reused. Each iteration resets and rebinds, and ?2 appears twice, so both
    // FFB comparisons take the same ffb.
    SqliteStore store(g.catalog, DbAlias::Catalog);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(store.Handle(),
                       "SELECT \"Key\" FROM \"FrnArt\" WHERE \"ID\"=?1 AND \"FFBMin\"<=?2 AND \"FFBMax\">=?2 AND "
                       "\"FalzLuft\"=12 AND \"DornMassMin\"<=7.5 AND \"DornMassMax\">=7.5 AND (\"Direct\"=3 OR \"Direct\"=1) "
                       "ORDER BY \"ID\",\"CatalogID\",\"Key\"",
                       -1, &s, nullptr);
    std::mt19937 rng(11);
    long found = 0;
    for (auto _ : state) {
        const std::string id = ElementId(static_cast<int>(rng() % kElements));
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, 400 + static_cast<int>(rng() % 1200));
        // Steps until no row is left, counting the rows for the rows/query counter.
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++found;
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        }
    }
    sqlite3_finalize(s);
    state.counters["rows/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArticleFilter_Sqlite);

void BM_LocateArticle_TableStore(benchmark::State& state) {
    QuietPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    OpenModule(dm, p);
    Table& t = dm.T_Catalog();
    std::mt19937 rng(5);
    // Seed 5 with one draw per iteration, so this loop and the SQLite one look up the same id
    // sequence.
    for (auto _ : state) benchmark::DoNotOptimize(t.Locate("ID", Value(Id("A", static_cast<int>(rng() % kCatalogRows)))));
}
BENCHMARK(BM_LocateArticle_TableStore);

void BM_LocateArticle_Sqlite(benchmark::State& state) {
    SqliteStore store(g.catalog, DbAlias::Catalog);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(store.Handle(), "SELECT \"Name\",\"Price\" FROM \"Catalog\" WHERE \"ID\"=?1", -1, &s, nullptr);
    std::mt19937 rng(5);
    for (auto _ : state) {
        const std::string id = Id("A", static_cast<int>(rng() % kCatalogRows));
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        // Only the first step runs: generated IDs are unique, so at most one row matches, and the
        // reset at the next iteration ends the statement.
        benchmark::DoNotOptimize(sqlite3_step(s));
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_LocateArticle_Sqlite);

}  // namespace

int main(int argc, char** argv) {
    // Handled before benchmark::Initialize, so "--generate DIR" is never parsed as a benchmark
    // flag and no benchmark runs.
    if (argc == 3 && std::string(argv[1]) == "--generate") {
        Generate(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Writing the catalogue with pxlib takes minutes (it rewrites its header for every record),
    // so it is written once and kept: $FTF_BENCH_CATALOGUE or build-bench-storage/synthetic.
    const char* keep = std::getenv("FTF_BENCH_CATALOGUE");
    // An unset or empty variable falls back to a path relative to the working directory.
    g.catalog = keep && *keep ? keep : "build-bench-storage/synthetic";
    // The process id keeps concurrent runs from sharing registry and report folders.
    g.root = (fs::temp_directory_path() / ("ftf-bench-storage-" + std::to_string(::getpid()))).string();
    g.registry = g.root + "/Registry";
    g.report = g.root + "/Report";
    fs::create_directories(g.registry);
    fs::create_directories(g.report);
    // FrnItoI.DB is the last table Generate writes, so a folder without it (empty or interrupted)
    // is wiped and written afresh.
    if (!fs::exists(g.catalog + "/FrnItoI.DB")) {
        const auto t0 = std::chrono::steady_clock::now();
        fs::remove_all(g.catalog);
        Generate(g.catalog);
        std::fprintf(stderr, "synthetic catalogue written to %s in %.1f s\n", g.catalog.c_str(),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing at exit.
    fs::remove_all(g.root, ec);
    return 0;
}
