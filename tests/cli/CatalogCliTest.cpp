// Runs the built `ftf catalog` on a small Paradox catalogue: import, the dataset list, queries
// with their value formats, loading SQL, and the errors.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/ParadoxReader.h"
#include "catalogue/ParadoxWriter.h"
#include "FtfProcess.h"

namespace fs = std::filesystem;

namespace {

using ftf::test::RunResult;

class CatalogCli : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path dir = proc.Root();
        fs::create_directories(dir / "px");
        // A few supplier tables; the others are missing, which the opening reports.
        ftf::WriteParadoxFromDescription((dir / "px/COLORSET.DB").string(), "Color:A10;Name:A30\n01|Белый\n02|Коричневый\n");
        ftf::WriteParadoxFromDescription((dir / "px/Currency.DB").string(),
                                         "ID:S;Name:A5;Value:#4;Dec:S;Nominative:A35;Genitive:A35;GenitivePlural:A35;"
                                         "Gender:S\n1|RUB|1|2||||\n2|EUR|95.1234|2||||\n");
        ftf::WriteParadoxFromDescription((dir / "px/catalog.db").string(),
                                         "ID:A30;Name:A100;Price:$;Currency:S;MinTrade:#2;GOST:A40;Virtual:S;"
                                         "ProdArticle:A20;ProdArticle2:A20;UseArticle:S;Unit:A10;PriceGrp:S\n"
                                         "A1|Петля|12.3456|2|2.5|ГОСТ 1|1|||||\n"
                                         "A2|Ручка\tбелая||1||||||||\n"
                                         "B1|Замок|-0.5|9|-1.25||0|||||\n");
        ftf::WriteParadoxFromDescription((dir / "px/ParamList.DB").string(),
                                         "ID:I;Name:A30;DornMass:#1;FalzLuft:S;FalzSize:S;FalzPos:S;StulpType:S;OpenType:S\n"
                                         "50|вне|1|||||\n100|Фальц|0|||||\n250|Дорн|7.5|||||\n600|вне|2|||||\n");
        std::ofstream(dir / "px/ftfurniture.ini") << "[Firm]\n";
    }
    // Runs `ftf catalog args…`.
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "catalog");
        return proc.Run(args);
    }
    std::string P(const char* sub) const { return proc.Path(sub); }

    ftf::test::FtfProcess proc;
};

}  // namespace

TEST_F(CatalogCli, ImportThenListAndQuery) {
    RunResult imp = Run({"import", P("px"), "--into", P("db")});
    EXPECT_EQ(imp.status, 2) << imp.err;  // the tables the folder lacks are named
    EXPECT_NE(imp.err.find("Таблица FrnSet.DB не найдена в папке " + P("px") + "\n"), std::string::npos) << imp.err;
    EXPECT_EQ(imp.err.find("Таблица COLORSET.DB не найдена"), std::string::npos) << imp.err;
    EXPECT_TRUE(fs::exists(proc.Root() / "db/FTFurniture.ini"));

    RunResult tables = Run({"tables", "--catalog", P("db")});
    EXPECT_EQ(tables.status, 2);  // most tables are missing, and are reported
    EXPECT_EQ(tables.out, "T_Color\t2\nT_Currency\t2\nT_Catalog\t3\nT_FalzList\t1\nT_DornList\t1\n"
                          "T_StulpList\t0\nT_OpenList\t0\n")
        << tables.err;
    EXPECT_NE(tables.err.find("Ошибка открытия файла [FrnSet.DB]"), std::string::npos);

    RunResult q = Run({"query", "T_Catalog", "--catalog", P("db"), "--fields", "ID,Name,Price,MinTrade,Virtual,CurrencyLookup"});
    EXPECT_EQ(q.status, 2);
    EXPECT_EQ(q.out,
              "ID\tName\tPrice\tMinTrade\tVirtual\tCurrencyLookup\n"
              "A1\tПетля\t12.3456\t2.50\t1\tEUR\n"
              "A2\tРучка\\tбелая\t0.0000\t0.00\t0\tRUB\n"
              "B1\tЗамок\t-0.5000\t-1.25\t0\t\n");

    RunResult f = Run({"query", "Catalog.DB", "--catalog", P("db"), "--filter", "Price > 0 or Currency = 9", "--fields", "ID"});
    EXPECT_EQ(f.out, "ID\nA1\nB1\n");

    RunResult all = Run({"query", "paramlist", "--catalog", P("db")});
    EXPECT_EQ(all.out.substr(0, all.out.find('\n')), "ID\tGroup\tName\tFalzLuft\tFalzSize\tFalzPos\tDornMass\tStulpType\tOpenType");
    EXPECT_NE(all.out.find("\n100\t0\tФальц\t0\t0\t0\t0.0\t0\t0\n"), std::string::npos) << all.out;

    RunResult gost = Run({"query", "T_Catalog", "--catalog", P("db"), "--fields", "ID,GOST"});
    EXPECT_EQ(gost.status, 1);
    EXPECT_NE(gost.err.find("Поле [GOST] не найдено"), std::string::npos);

    RunResult unknown = Run({"query", "T_Nothing", "--catalog", P("db")});
    EXPECT_EQ(unknown.status, 1);
}

TEST_F(CatalogCli, LoadSqlBuildsACatalogue) {
    std::ofstream(P("cat.sql")) << "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('07','Серебро');\n";
    RunResult r = Run({"load-sql", P("cat.sql"), "--into", P("demo")});
    EXPECT_EQ(r.status, 0) << r.err;
    RunResult q = Run({"query", "T_Color", "--catalog", P("demo")});
    EXPECT_EQ(q.status, 0) << q.err;  // every catalogue table exists after a load
    EXPECT_EQ(q.out, "Color\tName\n07\tСеребро\n");

    std::ofstream(P("bad.sql")) << "DROP TABLE \"COLORSET\";\n";
    RunResult bad = Run({"load-sql", P("bad.sql"), "--into", P("demo")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(Run({"query", "T_Color", "--catalog", P("demo")}).out, "Color\tName\n07\tСеребро\n");
}

// Another program's table under a catalogue name is refused at import with its name and the
// fields it lacks, and the catalogue then reports it as it reports a missing table.
TEST_F(CatalogCli, ImportRefusesAForeignTableNamingTheMissingFields) {
    ftf::WriteParadoxFromDescription(P("px/SysProf.DB"), "Code:A10;Descr:A40\nX1|чужая таблица\n");
    RunResult imp = Run({"import", P("px"), "--into", P("db")});
    EXPECT_EQ(imp.status, 2);
    EXPECT_NE(imp.err.find("SysProf.DB: нет обязательных полей SchlSysID, FurnSysID, Name\n"), std::string::npos) << imp.err;

    RunResult tables = Run({"tables", "--catalog", P("db")});
    EXPECT_EQ(tables.status, 2);
    EXPECT_NE(tables.err.find("Ошибка открытия файла [SysProf.DB]"), std::string::npos) << tables.err;
    EXPECT_EQ(tables.out.find("T_SysProf"), std::string::npos) << tables.out;
}

// Every catalogue verb that reads a catalogue takes the session options of the other commands;
// with --server the register is that server's.
TEST_F(CatalogCli, ReadingVerbsTakeTheSessionOptions) {
    ftf::WriteParadoxFromDescription(P("px/PriceGrp.DB"), "GroupID:S;Name:A20;Reduce_1:#2\n");  // for the price
    ASSERT_EQ(Run({"import", P("px"), "--into", P("db")}).status, 2);
    fs::create_directories(proc.Root() / "srv/Registry");
    struct Case { std::vector<std::string> args; int status; std::string out; };
    const Case cases[] = {
        {{"tables", "--catalog", P("db"), "--server", P("srv")}, 2, "T_Color\t2\n"},
        {{"query", "T_Color", "--server=" + P("srv"), "--catalog", P("db")}, 2, "Color\tName\n01\tБелый\n"},
        {{"query", "T_OrderList", "--catalog", P("db"), "--server", P("srv"), "--fields", "No"}, 0, "No\n"},
        {{"price", "A1", "--catalog", P("db"), "--server", P("srv"), "--currency", "2"}, 0, "12.3456\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.args[0];
    }
}

// A folder named by mistake is not turned into an empty catalogue: the command says that the
// folder holds none and leaves it as it was.
TEST_F(CatalogCli, AFolderWithoutACatalogueIsRefusedAndLeftEmpty) {
    const std::string empty = proc.MakeDir("empty");
    const std::vector<std::string> verbs[] = {
        {"tables", "--catalog", empty},
        {"query", "T_Color", "--catalog", empty},
        {"price", "A1", "--catalog", empty, "--currency", "1"},
    };
    for (const auto& args : verbs) {
        RunResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("В папке " + empty + " нет каталога"), std::string::npos) << args[0] << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(empty)) << args[0];
    }
}

// A load that is refused, for a value the catalogue would refuse to open or for a folder given
// as the file, changes nothing: an existing catalogue stays as it was, a new folder is not made.
TEST_F(CatalogCli, RefusedLoadLeavesNothingBehind) {
    std::ofstream(P("cat.sql")) << "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('07','Серебро');\n";
    ASSERT_EQ(Run({"load-sql", P("cat.sql"), "--into", P("demo")}).status, 0);
    std::ofstream(P("bad.sql")) << "INSERT INTO \"COLORSET\" (\"Color\",\"Name\") VALUES ('08','Золото');\n"
                                << "INSERT INTO \"FrnSet\" (\"ID\",\"Item\",\"FFBMin\") VALUES ('K','E','широкий');\n";
    struct Case { std::string file, into, message; };
    const Case cases[] = {
        {P("bad.sql"), P("demo"), "Оператор 2 файла " + P("bad.sql") + " (FrnSet): Значение «широкий» не является числом"},
        {P("bad.sql"), P("fresh"), "Оператор 2 файла"},
        {P("px"), P("fresh"), "Ошибка чтения файла «" + P("px") + "»"},
    };
    for (const Case& c : cases) {
        RunResult r = Run({"load-sql", c.file, "--into", c.into});
        EXPECT_EQ(r.status, 1) << c.into;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(P("fresh")));
    EXPECT_EQ(Run({"query", "T_Color", "--catalog", P("demo")}).out, "Color\tName\n07\tСеребро\n");
}
