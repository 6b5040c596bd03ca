// ftf report list: the report list of an order or a selection from the demo report list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CliFixture.h"

namespace ftf::test {
namespace {

// Fixture shared by both tests. `reports` and `order` get their values when the fixture is
// constructed, before SetUp runs, so SetUp can pass them straight to the commands. After SetUp the
// reports folder holds the demo report list and five stub templates, and `order` holds a built
// demo order 1001.
class ReportCli : public DemoCatalogueTest {
protected:
    void SetUp() override {
        DemoCatalogueTest::SetUp();
        // The list must be loaded before any `report list` call can find entries. A non-zero
        // status stops the test here and prints the tool's error output.
        RunResult r = proc.Run({"report", "load-list", FTF_SOURCE_DIR "/data/demo/Report.sql", "--into", reports});
        ASSERT_EQ(r.status, 0) << r.err;
        // The templates lie in the report folder, so the answers do not depend on the installed ones.
        for (const char* name : {"order_items.xml", "order_items_sketch.xml", "invoice.xml", "order_matlist.xml", "sel_matlist.xml"})
            std::ofstream(reports + "/" + name) << "<report/>";
        // Every test reads this built order file, so a failed build ends the fixture early.
        ASSERT_EQ(Ftf({"order", "build", DemoOrder("1001"), "-o", order}).status, 0);
    }

    std::string reports = proc.MakeDir("Reports");
    std::string order = proc.Path("1001.ffo370");
};

// One listing row holds the mark, the copies, the name, the template name and the resolved path.
// The copies column can be traced in the next test: an entry inserted with Copies 3 shows "3" in
// the second column.
TEST_F(ReportCli, ListsTheGroupOfTheDocumentsKind) {
    RunResult r = Ftf({"report", "list", order, "--reports", reports});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Группа отчетов: 11\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[x]\t2\tСчет заказчику\tinvoice.xml\t" + reports + "/invoice.xml\n"), std::string::npos)
        << r.out;
    // Without --all the listing leaves out entries marked as an old blank. The run with --all
    // below must show them.
    EXPECT_EQ(r.out.find("старый бланк"), std::string::npos);

    r = Ftf({"report", "list", order, "--reports", reports, "--all"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The old binary template's name stands for ours.
    EXPECT_NE(r.out.find("(старый бланк)\t%ORDER_ITEMS.FRF\t" + reports + "/order_items.xml\n"), std::string::npos) << r.out;

    // A selection built from the same order switches the listing to group 12. That group has the
    // selection's material list and no invoice.
    const std::string selection = proc.Path("s.ffs370");
    ASSERT_EQ(Ftf({"selection", "build", order, "-o", selection}).status, 0);
    r = Ftf({"report", "list", selection, "--reports", reports});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Группа отчетов: 12\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sel_matlist.xml"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("invoice.xml"), std::string::npos) << r.out;
}

// The list is loaded into a separate folder so that its one entry names a template that is nowhere
// on disk.
TEST_F(ReportCli, AMissingTemplateIsReportedAndAMissingFolderRefused) {
    const std::string other = proc.MakeDir("Other");
    const std::string sql = Write("list.sql",
                                  "INSERT INTO \"Report\" (\"Group\",\"SubGroup\",\"USE\",\"Name\",\"FileName\","
                                  "\"Default\",\"Copies\") VALUES (11,1,1,'Акт','NOWHERE.FRF',1,3);\n");
    ASSERT_EQ(proc.Run({"report", "load-list", sql, "--into", other}).status, 0);
    RunResult r = Ftf({"report", "list", order, "--reports", other});
    EXPECT_EQ(r.status, 2);
    // The tool looks for the .xml name in place of the .FRF name: 'NOWHERE.FRF' is searched for as
    // other + "/NOWHERE.xml". The entry is still listed, with "-" for the path and status 2.
    EXPECT_NE(r.err.find("Невозможно найти файл отчета! Файл: " + other + "/NOWHERE.xml."), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("[x]\t3\tАкт\tNOWHERE.FRF\t-\n"), std::string::npos) << r.out;

    // Without --reports there is no report folder, so the command is refused with status 1.
    r = Ftf({"report", "list", order});  // explicit folders name no report folder
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Не задана папка отчетов"), std::string::npos) << r.err;

    // A missing order file and a two-byte file each give status 1. Only the second is checked for
    // the message that the file is neither an order nor a selection.
    r = Ftf({"report", "list", proc.Path("nothing.ffo370"), "--reports", reports});
    EXPECT_EQ(r.status, 1);
    r = Ftf({"report", "list", Write("short.ffo370", "xx"), "--reports", reports});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("не является файлом заказа или выборки"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ftf::test
