// The SQLite store on its own: two connections writing the register at once, transactions that
// roll back, loading a catalogue from SQL, the cache folder of a catalogue.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "StorageFixture.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/TableData.h"
#include "common/Error.h"

using namespace ftf;

namespace {

// Gives the stored definition of the register table, looked up by its file name.
const StoredTableDef& Register() { return *FindTableDef("OrderLst.DB"); }

// Builds a row sized to the table's field count, with only No and Customer set; positions come
// from the table, so the row fits whatever field order the view has.
RowValues OrderRow(const TableData& t, const std::string& no) {
    RowValues r(static_cast<std::size_t>(t.FieldCount()));
    r[static_cast<std::size_t>(t.FindField("No"))] = Value(no);
    r[static_cast<std::size_t>(t.FindField("Customer"))] = Value("Заказчик " + no);
    return r;
}

// Opens a fresh store on the folder and reads into a new TableData, so the count reflects what
// reached the store, not the rows either connection holds in memory.
std::size_t StoredRows(const std::string& folder, const StoredTableDef& def) {
    SqliteStore s(folder, def.alias);
    TableData t(def.view);
    s.ReadTable(def, t);
    return t.RowCount();
}

}  // namespace

// Two stores share one folder, each with its own in-memory table; SetBackend makes each InsertRow
// write through to its store. Sixty rows from each of two threads must give 120 stored rows.
TEST(StorageRegister, TwoConnectionsWritingAtOnceLoseNoRow) {
    test::StorageDir dir;
    const std::string reg = dir.Sub("Registry");
    SqliteStore a(reg, DbAlias::Registry);
    SqliteStore b(reg, DbAlias::Registry);
    TableData ta(Register().view), tb(Register().view);
    a.ReadTable(Register(), ta);
    b.ReadTable(Register(), tb);
    ta.SetBackend(&a.Backend());
    tb.SetBackend(&b.Backend());

    constexpr int kEach = 60;
    auto writer = [](TableData* t, const char* prefix) {
        for (int i = 0; i < kEach; ++i) t->InsertRow(OrderRow(*t, prefix + std::to_string(i)));
    };
    std::thread ja(writer, &ta, "A-");
    std::thread jb(writer, &tb, "B-");
    ja.join();
    jb.join();
    EXPECT_EQ(StoredRows(reg, Register()), 2u * kEach);

    // A number the other connection registered meanwhile is refused by the store itself,
    // although this connection's rows in memory do not hold it.
    EXPECT_THROW(tb.InsertRow(OrderRow(tb, "A-0")), FtfError);
    // The refused insert leaves tb's memory as it was: only its own 60 rows.
    EXPECT_EQ(tb.RowCount(), static_cast<std::size_t>(kEach));
    EXPECT_EQ(StoredRows(reg, Register()), 2u * kEach);

    // An edit of a row the other connection deleted meanwhile is reported, not lost silently.
    const RowId victim = ta.IndexOrder(0).front();
    const RowValues before = ta.ReadRow(victim);
    // tb is reloaded so it holds the other connection's rows too. The test relies on its first row
    // in index order being the row that ta edits next.
    b.ReadTable(Register(), tb);
    tb.DeleteRow(tb.IndexOrder(0).front());
    RowValues after = before;
    after[static_cast<std::size_t>(ta.FindField("Note"))] = Value("правка");
    EXPECT_THROW(ta.UpdateRow(victim, after), FtfError);
    // The failed update writes nothing, so only the deletion changed the store.
    EXPECT_EQ(StoredRows(reg, Register()), 2u * kEach - 1);
}

// Row 1 is written outside any transaction, rows 2 and 3 inside a transaction destroyed without
// Commit, and row 4 inside a committed one; reopening must show 1 and 4 only.
TEST(StorageRegister, TransactionRollsBackEveryWriteSinceItsBegin) {
    test::StorageDir dir;
    const std::string reg = dir.Sub("Registry");
    {
        SqliteStore s(reg, DbAlias::Registry);
        TableData t(Register().view);
        s.ReadTable(Register(), t);
        t.SetBackend(&s.Backend());
        t.InsertRow(OrderRow(t, "1"));
        {
            BackendTransaction tx(&s.Backend());
            t.InsertRow(OrderRow(t, "2"));
            t.InsertRow(OrderRow(t, "3"));
        }  // not committed
        BackendTransaction tx(&s.Backend());
        t.InsertRow(OrderRow(t, "4"));
        tx.Commit();
    }
    SqliteStore s(reg, DbAlias::Registry);
    TableData t(Register().view);
    s.ReadTable(Register(), t);
    std::vector<std::string> nos;
    for (RowId r : t.IndexOrder(0)) nos.push_back(t.GetValue(r, t.FindField("No")).AsText());
    EXPECT_EQ(nos, (std::vector<std::string>{"1", "4"}));
}

// LoadSqlFile returns the number of statements loaded, here 3; a doubled quote inside a string
// stands for one quote.
TEST(StorageSql, LoadsInsertStatementsAndRefusesAnythingElse) {
    test::StorageDir dir;
    const std::string cat = dir.Sub("Catalog");
    const std::string sql = dir.Str() + "/catalogue.sql";
    std::ofstream(sql) << "-- demo\n"
                          "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('01','Белый');\n"
                          "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('02','It''s brown');\n"
                          "INSERT INTO \"Catalog\" (\"ID\",\"Name\",\"Price\",\"GOST\") VALUES ('A1','Петля',12.3456,'ГОСТ');\n";
    {
        SqliteStore s(cat, DbAlias::Catalog);
        EXPECT_EQ(s.LoadSqlFile(sql), 3);
        EXPECT_EQ(s.LoadSqlFile(sql), 3);  // loading again replaces, it does not add
    }
    SqliteStore s(cat, DbAlias::Catalog);
    const StoredTableDef& colors = *FindTableDef("COLORSET");
    TableData t(colors.view);
    s.ReadTable(colors, t);
    ASSERT_EQ(t.RowCount(), 2u);
    // The second row in index order is the second colour, whose doubled quote reads back as one.
    EXPECT_EQ(t.GetValue(t.IndexOrder(0)[1], 1).AsText(), "It's brown");
    const StoredTableDef& catalog = *FindTableDef("Catalog.DB");
    TableData c(catalog.view);
    s.ReadTable(catalog, c);
    // Price 12.3456 is kept as money with four decimals, raw 123456.
    EXPECT_EQ(c.GetValue(0, c.FindField("Price")).AsMoney().Raw(), 123456);
    EXPECT_TRUE(s.HasTable(*FindTableDef("FrnSet.DB")));  // every catalogue table exists after a load

    struct Case { const char* name; const char* text; };
    // Each bad file starts with a valid COLORSET insert. Since the table still has two rows
    // afterwards, a refusal undoes the whole file, not just the faulty statement. Each row of a
    // VALUES list is checked, so 70000 after 1 still fails.
    const Case bad[] = {
        {"not an insert", "DELETE FROM \"COLORSET\";\n"},
        {"unknown table", "INSERT INTO \"Nothing\" (\"A\") VALUES (1);\n"},
        {"register table", "INSERT INTO \"OrderLst\" (\"No\") VALUES ('1');\n"},
        {"unknown column", "INSERT INTO \"COLORSET\" (\"Colour\") VALUES ('1');\n"},
        {"broken text", "INSERT INTO \"COLORSET\" (\"Color\") VALUES ('1);\n"},
        // Values the catalogue would refuse to open.
        {"text in a number field", "INSERT INTO \"Currency\" (\"ID\",\"Name\") VALUES ('один','RUB');\n"},
        {"real beyond range", "INSERT INTO \"Currency\" (\"ID\",\"Value\") VALUES (1,1e999);\n"},
        {"small integer out of range", "INSERT INTO \"Currency\" (\"ID\") VALUES (1),(70000);\n"},
        {"fraction in a whole number", "INSERT INTO \"FrnSet\" (\"ID\",\"Number\") VALUES ('K',2.5);\n"},
        {"money out of range", "INSERT INTO \"Catalog\" (\"ID\",\"Price\") VALUES ('A',1e300);\n"},
    };
    for (const auto& b : bad) {
        std::ofstream(sql, std::ios::trunc) << "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('09','x');\n" << b.text;
        EXPECT_THROW(s.LoadSqlFile(sql), FtfError) << b.name;
        // Reading into the same TableData replaces its rows; otherwise the count would grow on
        // every pass of the loop.
        s.ReadTable(colors, t);
        EXPECT_EQ(t.RowCount(), 2u) << b.name;  // rolled back: the table as before
    }
    // The refusal names the statement and the field.
    std::ofstream(sql, std::ios::trunc) << "INSERT INTO \"Currency\" (\"ID\") VALUES (1);\n"
                                        << "INSERT INTO \"COLORSET\" (\"Color\") VALUES ('09');\n"
                                        << "INSERT INTO \"Currency\" (\"ID\") VALUES (2),(70000);\n";
    // Statements are numbered from 1, so the bad second row of the third statement is reported as
    // statement 3, together with the path, the table, the refused value and the field.
    try {
        s.LoadSqlFile(sql);
        ADD_FAILURE() << "loaded";
    } catch (const FtfError& e) {
        EXPECT_EQ(std::string(e.what()), "Оператор 3 файла " + sql +
                                             " (Currency): Значение «70000» вне диапазона поля [ID] таблицы [Currency.DB]");
    }
    // A folder is no SQL file, even an empty one.
    EXPECT_THROW(s.LoadSqlFile(dir.Str()), FtfError);
}

// This is only a path computation: the same folder always maps to the same location and different
// folders map to different ones, under a fentorn/catalog directory.
TEST(StorageCatalog, CacheLocationDependsOnTheFolderOnly) {
    const std::string a = SqliteStore::CacheLocationFor("/srv/catalog");
    EXPECT_EQ(a, SqliteStore::CacheLocationFor("/srv/catalog"));
    EXPECT_NE(a, SqliteStore::CacheLocationFor("/srv/catalog2"));
    EXPECT_NE(a.find("/fentorn/catalog/"), std::string::npos);
}

// A catalogue folder that does not exist is refused, and so is a register folder that would have
// to sit inside a plain file.
TEST(StorageCatalog, MissingFolderIsAnError) {
    test::StorageDir dir;
    EXPECT_THROW(SqliteStore(dir.Str() + "/none", DbAlias::Catalog), FtfError);
    test::StorageDir other;
    const std::string file = other.Str() + "/plain";
    std::ofstream(file) << "x";
    EXPECT_THROW(SqliteStore(file + "/sub", DbAlias::Registry), FtfError);
}
