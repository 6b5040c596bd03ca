// The catalogue data module over a folder of Paradox tables: opening with failures reported and
// skipped, fixed filters, the program's view of Catalog.DB, lookups, edits written through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StorageFixture.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/ScriptedPrompter.h"

#include <sqlite3.h>

using namespace ftf;
using test::FieldValues;

namespace {

// Members are built in the order they are declared, so root exists before the three default
// initialisers call root.Sub to name its Catalog, Server/Registry and Report subfolders.
struct Folders {
    test::StorageDir root;
    std::string catalog = root.Sub("Catalog");
    std::string registry = root.Sub("Server/Registry");
    std::string report = root.Sub("Report");
};

// Walks from First until Eof, so it counts only the rows the dataset lets a cursor reach, and
// leaves the cursor past the last row.
int CountRows(Table& t) {
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
}

// Returns the texts of the error prompts the scripted prompter has recorded so far, in the order
// they came.
std::vector<std::string> Errors(const ScriptedPrompter& p) { return p.Texts(PromptCall::Kind::Error); }

// Opens the catalogue of `f` in `dm`: the message of the one table that failed to open, or a
// line saying how many failed and how many messages came.
std::string OneOpenError(const Folders& f, TDM& dm) {
    // The scoped guard installs this prompter only for the duration of the call, so only the
    // prompts raised while configuring and opening are collected here.
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    const int failed = dm.OpenCatalog();
    const std::vector<std::string> errors = Errors(p);
    // Returns the bare message only when exactly one table failed and exactly one prompt came. Any
    // other outcome, for example two failures with two prompts, yields "failed 2, messages 2", so
    // the mismatch shows in the assertion output.
    if (failed == 1 && errors.size() == 1) return errors[0];
    return "failed " + std::to_string(failed) + ", messages " + std::to_string(errors.size());
}

}  // namespace

TEST(TdmOpen, MissingTableIsReportedOnceAndTheOthersOpen) {
    Folders f;
    // FrnSet.DB is the table this test expects to fail to open; the opening must report it and
    // carry on with the rest.
    test::WriteEmptyCatalogue(f.catalog, {"FrnSet.DB"});
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    // The catalogue connection takes its folder as PATH together with the Paradox driver and BCD
    // settings, in exactly this order.
    EXPECT_EQ(dm.DB_Catalog.Params,
              (std::vector<std::string>{"PATH=" + f.catalog, "DEFAULT DRIVER=PARADOX", "ENABLE BCD=TRUE"}));
    EXPECT_EQ(dm.OpenCatalog(), 1);
    ASSERT_EQ(Errors(p).size(), 1u);
    // rfind with position 0 is a starts-with check. Only the prefix up to the opening parenthesis
    // is fixed, because the reason text follows it.
    EXPECT_EQ(Errors(p)[0].rfind("Ошибка открытия файла [FrnSet.DB]\r\n(", 0), 0u) << Errors(p)[0];
    // Each of the first 23 datasets is expected to be open, except T_FrnSet.
    for (int i = 0; i < 23; ++i) {
        const Table& t = *dm.DataSets()[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.IsOpen(), t.Name() != "T_FrnSet") << t.Name();
    }
    EXPECT_FALSE(dm.T_OrderList().IsOpen());  // the register window opens it
}

TEST(TdmOpen, DamagedTableIsReportedAndSkipped) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"COLORSET.DB"});
    // The damaged file is copied under a lower-case name. It must still be found, since the
    // expected message names header damage rather than a missing file, and it uses the catalogue
    // spelling COLORSET.DB.
    std::filesystem::copy_file(FTF_TEST_DATA "/paradox/Damaged.DB", f.catalog + "/colorset.db");
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    EXPECT_EQ(dm.OpenCatalog(), 1);
    ASSERT_EQ(Errors(p).size(), 1u);
    EXPECT_EQ(Errors(p)[0].rfind("Ошибка открытия файла [COLORSET.DB]\r\n(Повреждён заголовок", 0), 0u) << Errors(p)[0];
    // A single damaged table does not stop the tables after it from opening.
    EXPECT_TRUE(dm.T_Currency().IsOpen());
}

TEST(TdmOpen, FixedFiltersHideParamRowsOutsideTheirRangesAndMaterialZero) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"ParamList.DB", "Material.db"});
    std::vector<FieldValues> params;
    // The IDs sit on both sides of each range edge (99/100, 199/200, 399/400, 499/500). 0, 99, 500
    // and 1000 belong to none of the four lists.
    for (const char* id : {"0", "99", "100", "199", "200", "250", "300", "399", "400", "499", "500", "1000"})
        params.push_back({{"ID", id}, {"Name", std::string("P") + id}});
    test::WriteTable(f.catalog, "ParamList.DB", params);
    // Material row 0 is the one the fixed filter of T_Material must hide, leaving IDs 1 and 2.
    test::WriteTable(f.catalog, "Material.db", {{{"ID", "0"}, {"Name", "—"}}, {{"ID", "1"}, {"Name", "ПВХ"}}, {{"ID", "2"}, {"Name", "Дерево"}}});
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    ASSERT_EQ(dm.OpenCatalog(), 0) << (Errors(p).empty() ? "" : Errors(p)[0]);

    // The case holds a reference, so the loop drives the module's own datasets rather than copies
    // of them.
    struct Case { Table& t; std::vector<int> ids; };
    // Expected visible IDs per dataset: 100–199, 200–250 (300 falls outside), 300–399 and 400–499,
    // each taken from the one shared ParamList.DB.
    const Case cases[] = {{dm.T_FalzList(), {100, 199}}, {dm.T_DornList(), {200, 250}},
                          {dm.T_StulpList(), {300, 399}}, {dm.T_OpenList(), {400, 499}},
                          {dm.T_Material(), {1, 2}}};
    for (const auto& c : cases) {
        std::vector<int> seen;
        for (c.t.First(); !c.t.Eof(); c.t.Next()) seen.push_back(static_cast<int>(c.t.AsInt("ID")));
        EXPECT_EQ(seen, c.ids) << c.t.Name();
        // RecordCount must agree with the walk, so the count also applies the fixed filter.
        EXPECT_EQ(c.t.RecordCount(), static_cast<int>(c.ids.size()));
        // A temporary filter set and cleared leaves the fixed one in force.
        c.t.ApplyFilter("ID > 0");
        c.t.ClearFilter();
        EXPECT_EQ(c.t.RecordCount(), static_cast<int>(c.ids.size())) << c.t.Name();
    }
    // Row 0 exists in the stored table, but Locate looks only through the fixed filter and so does
    // not find it.
    EXPECT_FALSE(dm.T_Material().Locate("ID", Value(0)));
}

TEST(TdmOpen, CatalogViewLeavesOutTheUnreadColumnsButTheStoreKeepsThem) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"Catalog.DB", "Currency.DB", "PriceGrp.DB"});
    // GOST and ShortName are written to the file here so the test can show they survive an edit
    // made through the view that omits them.
    test::WriteTable(f.catalog, "Catalog.DB",
                     {{{"ID", "A1"}, {"Name", "Петля"}, {"Price", "12.3456"}, {"Currency", "2"}, {"PriceGrp", "3"},
                       {"MinTrade", "2.5"}, {"GOST", "ГОСТ 5088-2005"}, {"ShortName", "Петля"}}});
    test::WriteTable(f.catalog, "Currency.DB", {{{"ID", "2"}, {"Name", "EUR"}, {"Value", "95.1234"}}});
    test::WriteTable(f.catalog, "PriceGrp.DB", {{{"GroupID", "3"}, {"Name", "Опт"}, {"Reduce_1", "-7.5"}}});
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    TDM dm;
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    ASSERT_EQ(dm.OpenCatalog(), 0);
    Table& c = dm.T_Catalog();
    ASSERT_TRUE(c.Locate("ID", Value("A1")));
    // An empty TryGet means the dataset has no such field at all, rather than a blank value.
    EXPECT_FALSE(c.TryGet("GOST").has_value());
    EXPECT_FALSE(c.TryGet("ShortName").has_value());
    // Money keeps four decimal places as an integer: 12.3456 × 10000 = 123456.
    EXPECT_EQ(c.AsMoney("Price").Raw(), 123456);
    EXPECT_EQ(c.AsReal("MinTrade"), 2.5);
    // The lookup fields resolve Currency 2 to "EUR" and PriceGrp 3 to "Опт" through the other two
    // tables.
    EXPECT_EQ(c.AsText("CurrencyLookup"), "EUR");
    EXPECT_EQ(c.AsText("PriceGroupLookup"), "Опт");
    EXPECT_EQ(dm.T_Currency().AsReal("Value"), 95.1234);
    EXPECT_EQ(dm.T_PriceGrp().AsReal("Reduce_1"), -7.5);

    // An edit of the view keeps the columns it does not hold.
    c.Edit();
    c.Set("Name", Value("Петля дверная"));
    c.Post();
    // Reads the stored row straight from SQLite, bypassing the datasets, to show the Post wrote
    // Name while leaving GOST intact.
    sqlite3_stmt* s = nullptr;
    auto* store = static_cast<SqliteStore*>(dm.DB_Catalog.GetStore());
    ASSERT_EQ(sqlite3_prepare_v2(store->Handle(), "SELECT \"GOST\", \"Name\" FROM \"Catalog\"", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ГОСТ 5088-2005");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "Петля дверная");
    sqlite3_finalize(s);
}

// No folder is configured here; the lookups rely only on the module's fixed list of datasets.
TEST(TdmOpen, DataSetsAreFoundByNameDataSourceAndTable) {
    TDM dm;
    EXPECT_EQ(dm.FindDataSet("T_FrnArt"), &dm.T_FrnArt());
    // A dataset is found by its own name, its DS_ data source name, its table file name, a
    // lower-case name without extension, or a DM_ name.
    EXPECT_EQ(dm.FindDataSet("DS_FrnArt"), &dm.T_FrnArt());
    EXPECT_EQ(dm.FindDataSet("FrnArt.DB"), &dm.T_FrnArt());
    EXPECT_EQ(dm.FindDataSet("frnart"), &dm.T_FrnArt());
    EXPECT_EQ(dm.FindDataSet("DM_SysColor"), &dm.T_SysColor());
    // ParamList.DB serves several datasets, which share one TableData (checked at the end of this
    // test); by table name it resolves to T_FalzList.
    EXPECT_EQ(dm.FindDataSet("ParamList.DB"), &dm.T_FalzList());
    EXPECT_EQ(dm.FindDataSet("T_Nothing"), nullptr);
    // T_SysProf has no data source, which is reported as an empty string.
    EXPECT_EQ(dm.DataSourceOf(dm.T_SysProf()), "");
    EXPECT_EQ(dm.T_FrnSet().IndexFieldNames().rfind("ID", 0), 0u);
    EXPECT_EQ(&dm.T_FalzList().Data(), &dm.T_OpenList().Data());
}

TEST(TdmEdit, EditsSurviveReopenUntilTheSupplierFileChanges) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"COLORSET.DB"});
    const std::string file = test::WriteTable(f.catalog, "COLORSET.DB", {{{"Color", "01"}, {"Name", "Белый"}}});
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    {
        // Each braced block is a separate module lifetime, so whatever the next block sees must
        // have come back from storage.
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        ASSERT_EQ(dm.OpenCatalog(), 0);
        Table& c = dm.T_Color();
        c.Edit();
        c.Set("Name", Value("Белый RAL 9016"));
        c.Post();
        c.Insert();
        c.Set("Color", Value("02"));
        c.Set("Name", Value("Коричневый"));
        c.Post();
    }
    {
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        ASSERT_EQ(dm.OpenCatalog(), 0);
        Table& c = dm.T_Color();
        // Two rows: the edited 01 and the inserted 02.
        EXPECT_EQ(CountRows(c), 2);
        ASSERT_TRUE(c.Locate("Color", Value("01")));
        EXPECT_EQ(c.AsText("Name"), "Белый RAL 9016");
        c.Delete();
    }
    {
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        ASSERT_EQ(dm.OpenCatalog(), 0);
        // The deletion made in the previous block also persisted.
        EXPECT_EQ(CountRows(dm.T_Color()), 1);
    }
    // The supplier ships a new table: it replaces the stored one with the program's edits.
    test::WriteTable(f.catalog, "COLORSET.DB", {{{"Color", "01"}, {"Name", "Белый"}}, {{"Color", "05"}, {"Name", "Золото"}}});
    // Moving the file's time 5 seconds forward makes the reopen treat the rewritten file as
    // changed.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    {
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        ASSERT_EQ(dm.OpenCatalog(), 0);
        Table& c = dm.T_Color();
        // The new file replaces the table whole: 01 has its shipped name again and the program's
        // own 02 is gone.
        EXPECT_EQ(CountRows(c), 2);
        ASSERT_TRUE(c.Locate("Color", Value("01")));
        EXPECT_EQ(c.AsText("Name"), "Белый");
        EXPECT_FALSE(c.Locate("Color", Value("02")));
    }
    // None of the reopens raised an error prompt.
    EXPECT_TRUE(Errors(p).empty());
}

TEST(TdmEdit, EmptyTableEmptiesTheStoreAndReopens) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"COLORSET.DB"});
    test::WriteTable(f.catalog, "COLORSET.DB", {{{"Color", "01"}, {"Name", "Белый"}}});
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    {
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        ASSERT_EQ(dm.OpenCatalog(), 0);
        // The dataset stays open and empty, and the emptiness is still there when a fresh module
        // opens the table again.
        dm.EmptyTable(dm.T_Color());
        EXPECT_TRUE(dm.T_Color().IsOpen());
        EXPECT_EQ(dm.T_Color().RecordCount(), 0);
    }
    TDM dm;
    dm.ConfigureDatabases(f.catalog, f.registry, f.report);
    ASSERT_EQ(dm.OpenCatalog(), 0);
    EXPECT_EQ(dm.T_Color().RecordCount(), 0);
}

TEST(TdmRegister, FolderWithoutRegisterGetsAnEmptyOneAndAnOldOneIsTakenOverOnce) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog);
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    {
        TDM dm;
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        // This registry folder has no OrderLst.DB, so opening the register gives an empty one
        // instead of failing.
        ASSERT_TRUE(dm.OpenDataSet(dm.T_OrderList()));
        EXPECT_EQ(dm.T_OrderList().RecordCount(), 0);
    }
    Folders g;
    test::WriteEmptyCatalogue(g.catalog);
    // A second, separate folder set holds an old register file, which the register is expected to
    // take over.
    const std::string old = test::WriteTable(g.registry, "OrderLst.DB",
                                             {{{"No", "12/3"}, {"RegDate", "05.03.2021"}, {"Customer", "Иванов"}, {"Cost", "1500.5"}}});
    {
        TDM dm;
        dm.ConfigureDatabases(g.catalog, g.registry, g.report);
        Table& r = dm.T_OrderList();
        ASSERT_TRUE(dm.OpenDataSet(r));
        ASSERT_EQ(r.RecordCount(), 1);
        EXPECT_EQ(r.AsText("RegDate"), "05.03.2021");
        // The cost 1500.5 is stored scaled by 10000 as 15005000.
        EXPECT_EQ(r.AsMoney("Cost").Raw(), 15005000);
        r.Append();
        r.Set("No", Value("13"));
        r.Post();
    }
    // The old file changes later: the register stays what the program wrote.
    test::WriteTable(g.registry, "OrderLst.DB", {});
    std::filesystem::last_write_time(old, std::filesystem::last_write_time(old) + std::chrono::seconds(5));
    TDM dm;
    dm.ConfigureDatabases(g.catalog, g.registry, g.report);
    ASSERT_TRUE(dm.OpenDataSet(dm.T_OrderList()));
    EXPECT_EQ(dm.T_OrderList().RecordCount(), 2);
    EXPECT_TRUE(Errors(p).empty());
}

TEST(TdmOpen, ConnectionToAMissingFolderRaises) {
    Folders f;
    TDM dm;
    // Configuring a folder that does not exist throws.
    EXPECT_THROW(dm.ConfigureDatabases(f.root.Str() + "/nothing", f.registry, f.report), FtfError);
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    // After that failure, opening a dataset returns false and reports one error naming the table
    // file.
    EXPECT_FALSE(dm.OpenDataSet(dm.T_Color()));
    ASSERT_EQ(Errors(p).size(), 1u);
    EXPECT_EQ(Errors(p)[0].rfind("Ошибка открытия файла [COLORSET.DB]\r\n(", 0), 0u);
}

// Another program's table dropped in under a catalogue name is refused, with its name and the
// fields it lacks, as a missing table is; a table that lacks only columns the program never
// needs still opens, those columns blank and named in a note.
TEST(TdmOpen, ForeignTableIsRefusedAndMissingOptionalColumnsAreNoted) {
    Folders f;
    test::WriteEmptyCatalogue(f.catalog, {"SysProf.DB", "Catalog.DB"});
    // SysProf.DB is replaced by a table whose columns (Code, Descr) share nothing with the ones
    // the program requires.
    WriteParadoxFromDescription(f.catalog + "/SysProf.DB", "Code:A10;Descr:A40\nX1|чужая таблица\n");
    // Builds Catalog.DB from the program's own field list minus Article. The one row gets ID A1
    // and Name Петля, and every other field is blank.
    auto fields = test::ParadoxFieldsOf(*FindTableDef("Catalog.DB"), false);
    std::vector<std::string> row;
    // erase returns the next iterator, so the loop advances only when nothing was erased.
    for (auto it = fields.begin(); it != fields.end();) {
        if (it->name == "Article") {
            it = fields.erase(it);
            continue;
        }
        row.push_back(it->name == "ID" ? "A1" : it->name == "Name" ? "Петля" : "");
        ++it;
    }
    WriteParadoxTable(f.catalog + "/Catalog.DB", fields, {row});

    TDM dm;
    EXPECT_EQ(OneOpenError(f, dm), "Ошибка открытия файла [SysProf.DB]\r\n(нет обязательных полей SchlSysID, FurnSysID, Name)");
    EXPECT_FALSE(dm.T_SysProf().IsOpen());

    ASSERT_TRUE(dm.T_Catalog().IsOpen());
    ASSERT_TRUE(dm.T_Catalog().Locate("ID", Value("A1")));
    EXPECT_EQ(dm.T_Catalog().AsText("Name"), "Петля");
    EXPECT_EQ(dm.T_Catalog().AsText("Article"), "");
    // The store's notes record both outcomes: the optional columns filled blank and the required
    // ones that caused the refusal.
    const auto& notes = dm.DB_Catalog.GetStore()->Notes();
    auto noted = [&notes](const std::string& text) {
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    };
    EXPECT_TRUE(noted("Catalog.DB: нет полей Article; их значения пусты"));
    EXPECT_TRUE(noted("SysProf.DB: нет обязательных полей SchlSysID, FurnSysID, Name"));
}

// A database table without a required column (FrnArt without CatalogID) is refused when the
// folder opens, instead of giving empty articles to the calculation; a missing optional
// column is added, blank.
TEST(TdmOpen, StoredTableWithoutARequiredColumnIsRefused) {
    Folders f;
    const std::string sql = f.root.Str() + "/empty.sql";
    // A script holding only a comment gives a database whose tables exist but are empty.
    std::ofstream(sql) << "-- no rows\n";
    {
        // The store is scoped to this block so its database is closed before the module opens the
        // folder.
        SqliteStore s(f.catalog, DbAlias::Catalog);
        s.LoadSqlFile(sql);
        // The index is dropped before the column, since SQLite refuses to drop a column that an
        // index refers to.
        for (const char* drop : {"DROP INDEX \"FrnArt_pk\"", "ALTER TABLE \"FrnArt\" DROP COLUMN \"CatalogID\"",
                                 "ALTER TABLE \"Catalog\" DROP COLUMN \"CommonUse\""})
            ASSERT_EQ(sqlite3_exec(s.Handle(), drop, nullptr, nullptr, nullptr), SQLITE_OK) << drop;
    }
    TDM dm;
    EXPECT_EQ(OneOpenError(f, dm), "Ошибка открытия файла [FrnArt.DB]\r\n(нет обязательных полей CatalogID)");
    EXPECT_TRUE(dm.T_Catalog().IsOpen());
    sqlite3_stmt* st = nullptr;
    auto* store = static_cast<SqliteStore*>(dm.DB_Catalog.GetStore());
    // The prepare succeeding means the open added the missing CommonUse column back to Catalog.
    EXPECT_EQ(sqlite3_prepare_v2(store->Handle(), "SELECT \"CommonUse\" FROM \"Catalog\"", -1, &st, nullptr), SQLITE_OK);
    sqlite3_finalize(st);
}

namespace {

// The files of a folder by name.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorting makes listings comparable whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

// Loads `sql` into the catalogue database of `folder`, writable for the moment.
void LoadInto(const std::string& folder, const std::string& sql) {
    namespace fs = std::filesystem;
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(folder, writeBits, fs::perm_options::add);
    // The script is written beside the folder, not inside it, so the folder's listing holds only
    // what the store itself keeps.
    const std::string file = folder + "/../load.sql";
    std::ofstream(file, std::ios::trunc) << sql;
    // The temporary store is destroyed at the end of this statement, closing the database before
    // write access is taken away again.
    SqliteStore(folder, DbAlias::Catalog).LoadSqlFile(file);
    // Read-only by its mode: the tests run as root, whom no access check refuses.
    fs::permissions(folder, writeBits, fs::perm_options::remove);
}

}  // namespace

// A catalogue folder that holds its database but may not be written is read through a copy in
// the user's cache folder: the catalogue answers as the folder holds it, this workstation's own
// edits stay in the copy, and a table changed in the folder replaces the copy's, the others
// keeping the edits.
TEST(TdmReadOnly, ACatalogueFolderThatMayNotBeWrittenIsReadThroughAKeptCopy) {
    Folders f;
    LoadInto(f.catalog,
             "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('01','Белый');\n"
             "INSERT INTO \"Currency\" (\"ID\",\"Name\",\"Value\") VALUES (1,'RUB',1),(2,'EUR',90);\n");
    // Taken once the folder is read-only, so the later comparison shows the opens wrote nothing
    // into it.
    const std::vector<std::string> files = Listing(f.catalog);
    ScriptedPrompter p;
    ScopedPrompter guard(p);
    auto open = [&f](TDM& dm) {
        dm.ConfigureDatabases(f.catalog, f.registry, f.report);
        return dm.OpenCatalog();
    };
    auto euro = [](TDM& dm) {
        EXPECT_TRUE(dm.T_Currency().Locate("ID", Value(2)));
        return dm.T_Currency().AsReal("Value");
    };
    {
        TDM dm;
        ASSERT_EQ(open(dm), 0) << (Errors(p).empty() ? "" : Errors(p)[0]);
        EXPECT_EQ(dm.T_Color().RecordCount(), 1);
        // The store's location does not start with the catalogue folder path, so the data is
        // served from a copy kept elsewhere.
        EXPECT_NE(dm.DB_Catalog.GetStore()->Location().rfind(f.catalog, 0), 0u);  // not in the folder
        EXPECT_EQ(euro(dm), 90);
        dm.T_Currency().Edit();
        dm.T_Currency().Set("Value", Value(95.5));
        dm.T_Currency().Post();
        EXPECT_EQ(Listing(f.catalog), files);  // nothing written there, not even a lock file
    }
    {
        TDM dm;
        ASSERT_EQ(open(dm), 0);
        // The edit made through the copy survives the reopen.
        EXPECT_EQ(euro(dm), 95.5);
    }
    LoadInto(f.catalog, "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('01','Белый'),('02','Коричневый');\n");
    {
        TDM dm;
        ASSERT_EQ(open(dm), 0);
        // COLORSET changed in the folder, so the copy takes its two rows, while the unchanged
        // Currency keeps the local 95.5.
        EXPECT_EQ(dm.T_Color().RecordCount(), 2);
        EXPECT_EQ(euro(dm), 95.5);
    }
    LoadInto(f.catalog, "INSERT INTO \"Currency\" (\"ID\",\"Name\",\"Value\") VALUES (1,'RUB',1),(2,'EUR',101);\n");
    {
        TDM dm;
        ASSERT_EQ(open(dm), 0);
        // Now Currency itself changed, so the folder's 101 replaces the local edit, while the
        // colour table keeps its two rows.
        EXPECT_EQ(euro(dm), 101);
        EXPECT_EQ(dm.T_Color().RecordCount(), 2);
    }
    EXPECT_TRUE(Errors(p).empty());
}
