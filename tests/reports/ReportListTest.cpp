// The report list of the demo configuration and the resolution of its template names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "reports/ReportList.h"

namespace ftf::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const TReportList& list) {
    std::vector<std::string> out;
    for (const TReportListRow& r : list.Rows()) out.push_back(r.FileName);
    return out;
}

class ReportListTest : public ::testing::Test {
protected:
    ReportListTest() {
        {
            SqliteStore store(dir.Str(), DbAlias::Report);
            store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/Report.sql");
        }
        dm.ConfigureDatabase(dm.DB_Report, dir.Str());
    }
    TempDir dir;
    TDM dm;
};

TEST_F(ReportListTest, GroupsShowAllAndTheGroupPrint) {
    TReportList orders(dm, kOrderReportGroup);
    orders.Refresh();
    EXPECT_EQ(Names(orders),
              (std::vector<std::string>{"spec.xml", "spec_sketch.xml", "invoice.xml", "order_matlist.xml"}));
    orders.SetShowAll(true);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"spec.xml", "spec_sketch.xml", "invoice.xml",
                                                       "order_matlist.xml", "%SPEC.FRF"}));
    ASSERT_NE(orders.FindByName("счет заказчику"), nullptr);
    EXPECT_EQ(orders.FindByName("Счет заказчику")->Copies, 2);

    std::vector<std::string> group;
    for (const TReportListRow* r : orders.GroupRows()) group.push_back(r->FileName);
    EXPECT_EQ(group, (std::vector<std::string>{"spec.xml", "invoice.xml"}));
    // Edits steer this list only; reading it again shows the stored values.
    orders.Rows()[0].Default = false;
    orders.Rows()[2].Copies = 5;
    EXPECT_EQ(orders.GroupRows().size(), 1u);
    orders.Refresh();
    EXPECT_EQ(orders.GroupRows().size(), 2u);
    EXPECT_EQ(orders.Rows()[2].Copies, 2);

    TReportList selections(dm, kSelectionReportGroup);
    selections.Refresh();
    EXPECT_EQ(Names(selections), (std::vector<std::string>{"sel_matlist.xml"}));
}

TEST(ReportListEmpty, AReportFolderWithoutAListListsNothing) {
    TempDir dir;
    TDM dm;
    TReportList list(dm, kOrderReportGroup);
    EXPECT_THROW(list.Refresh(), FtfError);  // the report database is not open
    dm.ConfigureDatabase(dm.DB_Report, dir.Str());
    list.Refresh();
    EXPECT_TRUE(list.Rows().empty());
}

struct TemplateCase {
    const char* listed;
    const char* expected;  ///< "R/…" in the report folder, "S/…" among the standard templates, "" missing
    const char* missing;   ///< the file named by the error
};

TEST(ReportTemplates, FoundInTheReportFolderThenAmongTheStandardOnes) {
    TempDir root;
    const fs::path reports = root.Path() / "Reports";
    const fs::path standard = root.Path() / "standard";
    for (const fs::path& f : {reports / "own.xml", reports / "Spec.xml", reports / "old.frf", reports / "inv.xml",
                              standard / "spec.xml", standard / "inv.xml", standard / "sel_matlist.xml"}) {
        fs::create_directories(f.parent_path());
        std::ofstream(f) << "<report/>";
    }
    const TemplateCase cases[] = {
        {"own.xml", "R/own.xml", ""},
        {"%OWN.XML", "R/own.xml", ""},
        {"SPEC.FRF", "R/Spec.xml", ""},                     // the report folder wins
        {"C:\\FENTORN\\REPORTS\\INV.FRF", "R/inv.xml", ""},  // a Windows path: its name here
        {"sel_matlist.xml", "S/sel_matlist.xml", ""},
        {"%SUB\\SEL_MATLIST.Frf", "S/sel_matlist.xml", ""},
        {"old.frf", "", "old.xml"},  // the old binary template is never taken
        {"none.xml", "", "none.xml"},
        {"", "", ""},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.listed);
        const std::string expected = c.expected[0] == 'R'   ? (reports / (c.expected + 2)).string()
                                     : c.expected[0] == 'S' ? (standard / (c.expected + 2)).string()
                                                            : std::string();
        if (!expected.empty()) {
            EXPECT_EQ(ResolveReportTemplate(c.listed, reports.string(), standard.string()), expected);
            continue;
        }
        try {
            ResolveReportTemplate(c.listed, reports.string(), standard.string());
            ADD_FAILURE() << "a missing template must be refused";
        } catch (const FtfError& e) {
            if (*c.missing) {
                EXPECT_EQ(std::string(e.what()),
                          "Невозможно найти файл отчета!\r\nФайл: " + (reports / c.missing).string() + ".");
            }
        }
    }
    // Without a standard folder only the report folder counts.
    EXPECT_THROW(ResolveReportTemplate("sel_matlist.xml", reports.string(), ""), FtfError);
    EXPECT_EQ(TemplateNameFor("A.fRf"), "A.xml");
    EXPECT_EQ(TemplateNameFor("frf"), "frf");
}

}  // namespace
}  // namespace ftf::test
