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
#include "common/ScriptedPrompter.h"
#include "reports/ReportList.h"

namespace ftf::test {
namespace {

namespace fs = std::filesystem;

// Collects each row's FileName in list order, so a test can check the whole listed order in one
// comparison.
std::vector<std::string> Names(const TReportList& list) {
    std::vector<std::string> out;
    for (const TReportListRow& r : list.Rows()) out.push_back(r.FileName);
    return out;
}

// Each test gets a temporary folder that holds the demo report database, loaded from Report.sql,
// with the TDM's report database pointed at that folder.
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

// By default, Refresh lists only the four XML templates. SetShowAll(true) also lists the
// "%ORDER_ITEMS.FRF" row. FindByName matches "счет заказчику" whatever its case. GroupRows keeps
// only the default rows, here order_items.xml and invoice.xml.
TEST_F(ReportListTest, GroupsShowAllAndTheGroupPrint) {
    TReportList orders(dm, kOrderReportGroup);
    orders.Refresh();
    EXPECT_EQ(Names(orders),
              (std::vector<std::string>{"order_items.xml", "order_items_sketch.xml", "invoice.xml", "order_matlist.xml"}));
    orders.SetShowAll(true);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"order_items.xml", "order_items_sketch.xml", "invoice.xml",
                                                       "order_matlist.xml", "%ORDER_ITEMS.FRF"}));
    ASSERT_NE(orders.FindByName("счет заказчику"), nullptr);
    EXPECT_EQ(orders.FindByName("Счет заказчику")->Copies, 2);

    std::vector<std::string> group;
    for (const TReportListRow* r : orders.GroupRows()) group.push_back(r->FileName);
    EXPECT_EQ(group, (std::vector<std::string>{"order_items.xml", "invoice.xml"}));
    // Edits steer this list only; reading it again shows the stored values.
    orders.Rows()[0].Default = false;
    orders.Rows()[2].Copies = 5;
    EXPECT_EQ(orders.GroupRows().size(), 1u);
    orders.Refresh();
    EXPECT_EQ(orders.GroupRows().size(), 2u);
    EXPECT_EQ(orders.Rows()[2].Copies, 2);

    // A list for the selection group reads only that group's rows, so none of the order templates
    // appear.
    TReportList selections(dm, kSelectionReportGroup);
    selections.Refresh();
    EXPECT_EQ(Names(selections), (std::vector<std::string>{"sel_matlist.xml"}));
}

// The group print of three default reports whose second has no template; a runner that
// records what it printed and fails for the templates named in `failing`.
class GroupPrintTest : public ReportListTest {
protected:
    // Only two of the three default rows get a file in the report folder. Row 1 is made default
    // after Refresh, because Refresh would reset it to the stored value.
    GroupPrintTest() {
        for (const char* name : {"order_items.xml", "invoice.xml"}) std::ofstream(dir.Path() / name) << "<report/>";
        list.Refresh();
        list.Rows()[1].Default = true;  // order_items_sketch.xml: no template anywhere
    }
    // The runner captures this, so it reads `failing` when it is called, not when it is made. A
    // throw stands for a report that fails. Otherwise it records "name xCopies", for example
    // "invoice.xml x2".
    ReportRunner Runner() {
        return [this](const TReportListRow& row, const std::string& file) {
            if (fs::path(file).filename() == failing) throw FtfError("Шаблон не загружен");
            printed.push_back(fs::path(file).filename().string() + " x" + std::to_string(row.Copies));
        };
    }
    // The report folder is the temporary folder and the standard folder is empty, so a template is
    // found only among the files the constructor writes. The base members dm and dir are built
    // first, so the list can use them.
    TReportList list{dm, kOrderReportGroup, dir.Str(), ""};
    std::vector<std::string> printed;
    std::string failing;
    ScriptedPrompter prompter;
    // Declared after the prompter, the guard is built after it and destroyed before it.
    ScopedPrompter guard{prompter};
};

// Button 1 ("Продолжить") skips the missing template and goes on, so 2 reports print. Button 2
// stops at the missing template, so only the row before it prints. PrintGroup returns the number
// printed.
TEST_F(GroupPrintTest, AMissingTemplateAsksWhetherToGoOn) {
    prompter.AnswerButton(1);
    EXPECT_EQ(list.PrintGroup(Runner()), 2);
    EXPECT_EQ(printed, (std::vector<std::string>{"order_items.xml x1", "invoice.xml x2"}));
    ASSERT_EQ(prompter.Calls().size(), 1u);
    EXPECT_EQ(prompter.Calls()[0].text,
              "Невозможно найти файл отчета!\r\n" + (dir.Path() / "order_items_sketch.xml").string());
    EXPECT_EQ(prompter.Calls()[0].details, (std::vector<std::string>{"Продолжить", "Остановить", "Вопрос"}));

    printed.clear();
    prompter.AnswerButton(2);
    EXPECT_EQ(list.PrintGroup(Runner()), 1);
    EXPECT_EQ(printed, (std::vector<std::string>{"order_items.xml x1"}));
}

// The first report throws, and a two-button prompt answered 1 goes on. The missing template is
// then answered 2, which stops the run, so PrintGroup returns 0 and nothing prints. RunReport
// shows its own error prompt for a missing template and returns false. It returns true after a
// run, and it passes a runner's exception on.
TEST_F(GroupPrintTest, AFailingReportAsksWhetherToGoOnAndASingleRunShowsAMissingTemplate) {
    failing = "order_items.xml";
    prompter.AnswerButton(1);
    prompter.AnswerButton(2);  // stop at the missing template
    EXPECT_EQ(list.PrintGroup(Runner()), 0);
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::TwoButtons).at(0),
              "Ошибка печати группы отчетов!\r\nШаблон не загружен");
    EXPECT_TRUE(printed.empty());

    prompter.ClearCalls();
    EXPECT_FALSE(list.RunReport(list.Rows()[1], Runner()));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error),
              (std::vector<std::string>{"Невозможно найти файл отчета!\r\nФайл: " +
                                        (dir.Path() / "order_items_sketch.xml").string() + "."}));
    EXPECT_TRUE(list.RunReport(list.Rows()[2], Runner()));
    EXPECT_EQ(printed, (std::vector<std::string>{"invoice.xml x2"}));
    EXPECT_THROW(list.RunReport(list.Rows()[0], Runner()), FtfError);  // the caller shows it
}

// Refresh throws while no report database is configured. A configured folder without report data
// gives an empty list.
TEST(ReportListEmpty, AReportFolderWithoutAListListsNothing) {
    TempDir dir;
    TDM dm;
    TReportList list(dm, kOrderReportGroup);
    EXPECT_THROW(list.Refresh(), FtfError);  // the report database is not open
    dm.ConfigureDatabase(dm.DB_Report, dir.Str());
    list.Refresh();
    EXPECT_TRUE(list.Rows().empty());
}

// One template lookup: the name as listed, where it should be found, and which file the error
// names when it is not found.
struct TemplateCase {
    const char* listed;
    const char* expected;  ///< "R/…" in the report folder, "S/…" among the standard templates, "" missing
    const char* missing;   ///< the file named by the error
};

// The report folder holds own.xml, Order_Items.xml, old.frf and inv.xml. The standard folder holds
// order_items.xml, inv.xml and sel_matlist.xml.
TEST(ReportTemplates, FoundInTheReportFolderThenAmongTheStandardOnes) {
    TempDir root;
    const fs::path reports = root.Path() / "Reports";
    const fs::path standard = root.Path() / "standard";
    for (const fs::path& f : {reports / "own.xml", reports / "Order_Items.xml", reports / "old.frf", reports / "inv.xml",
                              standard / "order_items.xml", standard / "inv.xml", standard / "sel_matlist.xml"}) {
        fs::create_directories(f.parent_path());
        std::ofstream(f) << "<report/>";
    }
    const TemplateCase cases[] = {
        {"own.xml", "R/own.xml", ""},
        {"%OWN.XML", "R/own.xml", ""},
        {"ORDER_ITEMS.FRF", "R/Order_Items.xml", ""},                     // the report folder wins
        {"C:\\FENTORN\\REPORTS\\INV.FRF", "R/inv.xml", ""},  // a Windows path: its name here
        {"sel_matlist.xml", "S/sel_matlist.xml", ""},
        {"%SUB\\SEL_MATLIST.Frf", "S/sel_matlist.xml", ""},
        {"old.frf", "", "old.xml"},  // the old binary template is never taken
        {"none.xml", "", "none.xml"},
        {"", "", ""},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.listed);
        // The first character picks the folder and the two-character prefix ("R/" or "S/") is
        // skipped, so "R/own.xml" becomes reports/own.xml. An empty expectation means the lookup
        // must throw.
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
            // The error names the .xml file in the report folder, even for "old.frf", whose .xml
            // sibling does not exist. An empty listed name only has to throw.
            if (*c.missing) {
                EXPECT_EQ(std::string(e.what()),
                          "Невозможно найти файл отчета!\r\nФайл: " + (reports / c.missing).string() + ".");
            }
        }
    }
    // Without a standard folder only the report folder counts.
    EXPECT_THROW(ResolveReportTemplate("sel_matlist.xml", reports.string(), ""), FtfError);
    // A ".frf" extension of any case becomes ".xml". A bare "frf" has no extension and stays as it
    // is.
    EXPECT_EQ(TemplateNameFor("A.fRf"), "A.xml");
    EXPECT_EQ(TemplateNameFor("frf"), "frf");
}

}  // namespace
}  // namespace ftf::test
