// The complect and article pickers, the list chooser and the item editor over the demo catalogue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "app/Pickers.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"

namespace ftf::test {
namespace {

// Linear search by caption; a missing caption fails the test with that caption in the message and
// returns -1, which SelectNode then receives.
int NodeOf(const std::vector<TPickerNode>& nodes, const std::string& caption) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].Caption == caption) return static_cast<int>(i);
    ADD_FAILURE() << caption;
    return -1;
}

/// The Group of every record the picker's view shows.
std::vector<std::int64_t> Groups(ListPickerModel& m) {
    std::vector<std::int64_t> out;
    Table& t = m.View();
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsInt("Group"));
    return out;
}

// All tests share one catalogue database built once per suite; each test connects its own data
// module and prompter to it.
class PickersTest : public ::testing::Test {
protected:
    // The demo SQL is loaded into a temporary directory once; the ASSERT requires the load to
    // report a count above zero.
    static void SetUpTestSuite() {
        catalogue_ = new TempDir;
        SqliteStore store(catalogue_->Str(), DbAlias::Catalog);
        ASSERT_GT(store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/catalogue.sql"), 0);
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }
    // Each test points its own TDM at the shared catalogue; OpenCatalog is expected to return 0.
    void SetUp() override {
        dm.ConfigureDatabase(dm.DB_Catalog, catalogue_->Str());
        ASSERT_EQ(dm.OpenCatalog(), 0);
        CurrentFormats() = ProgramFormats();
    }
    // Any prompt a test did not script fails that test.
    void TearDown() override { EXPECT_TRUE(prompter.Unexpected().empty()); }

    static TempDir* catalogue_;
    TDM dm;
    ScriptedPrompter prompter;
    // Declared after prompter because members are built in declaration order and the guard needs
    // the prompter it installs.
    ScopedPrompter prompterGuard{prompter};
    ScopedNumberFormat keptFormats;
};

TempDir* PickersTest::catalogue_ = nullptr;

// 17 category nodes; each selects records by a single Group value, and the all-complects node
// removes the filter.
TEST_F(PickersTest, ComplectTreeFiltersByCategory) {
    ComplectPickerModel m(dm.T_FrnComp());
    const auto& nodes = ComplectPickerModel::Nodes();
    ASSERT_EQ(nodes.size(), 17u);
    m.SelectNode(NodeOf(nodes, "Петля оконная"));
    // "Петля оконная" holds one record of group 20, "Прочее" two of group 70.
    EXPECT_EQ(Groups(m), std::vector<std::int64_t>{20});
    m.SelectNode(NodeOf(nodes, "Прочее"));
    EXPECT_EQ(Groups(m), (std::vector<std::int64_t>{70, 70}));
    m.SelectNode(NodeOf(nodes, "Цилиндр"));
    // The cylinder filter is Group=43; the Accept test below finds no record under it.
    EXPECT_EQ(m.View().Filter(), "Group=43");
    m.SelectNode(NodeOf(nodes, "Все комплекты"));
    EXPECT_FALSE(m.View().Filtered());
    // Unfiltered, the picker's view shows as many records as the shared table.
    EXPECT_EQ(m.View().RecordCount(), dm.T_FrnComp().RecordCount());
    ASSERT_EQ(m.Columns().size(), 1u);
    EXPECT_EQ(m.Columns()[0].Field, "Name");
}

// Article nodes filter either by a range of groups or by one code; the filter name reads
// "Отключен" until a node is chosen.
TEST_F(PickersTest, ArticleTreeFiltersByRangeOrCode) {
    ArticlePickerModel m(dm.T_Catalog());
    const auto& nodes = ArticlePickerModel::Nodes();
    ASSERT_EQ(nodes.size(), 28u);
    EXPECT_EQ(nodes[6].Caption, "Удлинитель / Промежуточная передача");
    EXPECT_EQ(nodes[6].Code, 207);
    EXPECT_EQ(m.FilterName(), "Отключен");

    m.SelectNode(NodeOf(nodes, "Фурнитура"));
    // A range node becomes a half-open Group interval: 200 up to, not including, 300.
    EXPECT_EQ(m.View().Filter(), "Group >= 200 and Group < 300");
    EXPECT_EQ(m.FilterName(), "Фурнитура");
    const auto fittings = Groups(m);
    ASSERT_FALSE(fittings.empty());
    for (auto g : fittings) EXPECT_TRUE(g >= 200 && g < 300) << g;

    m.SelectNode(NodeOf(nodes, "Ответная планка"));
    EXPECT_EQ(m.View().Filter(), "Group=215");
    for (auto g : Groups(m)) EXPECT_EQ(g, 215);

    m.SelectNode(NodeOf(nodes, "Прочие материалы"));
    for (auto g : Groups(m)) EXPECT_EQ(g, 1000);
    EXPECT_EQ(m.FilterName(), "Прочие материалы");
}

TEST_F(PickersTest, FindSortAndSearchField) {
    ArticlePickerModel m(dm.T_Catalog());
    // Each entry pairs a field name and its shown caption, separated by a tab.
    EXPECT_EQ(m.SearchEntries(), (std::vector<std::string>{"ID\tID", "Name\tNAME"}));
    // Find ignores case and matches from the start of the field, so the lowercase prefix finds
    // VF-PP-07.
    ASSERT_TRUE(m.Find("vf-pp-07"));  // case ignored, the start of the field
    EXPECT_EQ(m.View().AsText("ID").rfind("VF-PP-07", 0), 0u);
    EXPECT_FALSE(m.Find("нет такого"));

    // Sorting by column 1 also makes it the search column, so the next Find looks in Name.
    ASSERT_TRUE(m.SortByColumn(1));
    EXPECT_EQ(m.SortColumn(), 1);
    EXPECT_EQ(m.SearchColumn(), 1);
    ASSERT_TRUE(m.Find("привод"));
    EXPECT_EQ(m.View().AsText("Name").rfind("Привод", 0), 0u);
    const auto rows = m.Rows();
    // Rows come back in the order CompareCp1251NoCase gives for the Name column.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(CompareCp1251NoCase(rows[i - 1][1], rows[i][1]), 0);
    EXPECT_EQ(m.View().AsText("Name").rfind("Привод", 0), 0u) << "reading the rows keeps the current record";
}

// Sorting on the lookup column fails with exactly one error and leaves no sort column, -1.
TEST_F(PickersTest, AnUnsortableColumnIsReported) {
    // A lookup field cannot be ordered by.
    ArticlePickerModel m(dm.T_Catalog(), {"ID", "Name", "CurrencyLookup"});
    EXPECT_FALSE(m.SortByColumn(2));
    const auto errors = prompter.Texts(PromptCall::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Не могу установить индекс по данному полю", 0), 0u);
    EXPECT_EQ(m.SortColumn(), -1);
}

// The picker works on the shared table; once it is destroyed at the end of the block the table
// must be unfiltered and back on HS-100.
TEST_F(PickersTest, AcceptReturnsTheKeyAndSharedTablesStayAsTheyWere) {
    Table& shared = dm.T_FrnComp();
    shared.Locate("ID", Value("HS-100"));
    const Bookmark before = shared.GetBookmark();
    {
        ComplectPickerModel m(shared);
        m.SelectNode(NodeOf(ComplectPickerModel::Nodes(), "Прочее"));
        // Row 1 is the second of the two "Прочее" records.
        m.SetCurrentRow(1);
        EXPECT_EQ(m.Accept(), std::optional<std::string>("DOP-RC"));
        m.SelectNode(NodeOf(ComplectPickerModel::Nodes(), "Цилиндр"));
        // Under the cylinder filter the view is empty, so Accept returns nothing.
        EXPECT_EQ(m.Accept(), std::nullopt);  // nothing to choose
    }
    EXPECT_FALSE(shared.Filtered());
    EXPECT_EQ(shared.GetBookmark(), before);
}

TEST_F(PickersTest, ListChooserWithItsOwnFilterAndF3) {
    // The last argument is the chooser's own filter; it applies to the chooser's view only, never
    // to the shared catalogue table.
    LookupChooserModel m(dm.T_Catalog(), "ID", {"ID", "Name"}, "Список артикулов", "Выберите", "Group=215");
    EXPECT_EQ(m.Caption(), "Список артикулов");
    EXPECT_EQ(m.Text(), "Выберите");
    for (auto g : Groups(m)) EXPECT_EQ(g, 215);
    EXPECT_FALSE(dm.T_Catalog().Filtered());
    EXPECT_TRUE(m.RowSelect);
    // RowSelect starts on and ToggleRowSelect flips it.
    m.ToggleRowSelect();
    EXPECT_FALSE(m.RowSelect);
}

TEST_F(PickersTest, ItemEditorReadsItsFields) {
    // Values become texts: count 2 as "2", length 150.5 as "150,5" with the program's decimal
    // comma.
    ItemEditorModel e({"VF-X", 2, 150.5f, "прим.", 3});
    EXPECT_EQ(e.Count, "2");
    EXPECT_EQ(e.Length, "150,5");
    TFurnItemValues v;
    ASSERT_TRUE(e.Accept(v));
    EXPECT_EQ(v.ArticleId, "VF-X");
    EXPECT_EQ(v.Count, 2);
    EXPECT_EQ(v.Length, 150.5f);
    EXPECT_EQ(v.SideNo, 3);
    struct Case {
        const char* count;
        const char* length;
        const char* side;
        bool ok;
    } cases[] = {{"4", "", "0", true}, {"2,5", "0", "0", false}, {"x", "0", "0", false}, {"1", "abc", "0", false},
                 {"1", "12.25", "1", true}};
    // The count must be a whole number ("2,5" and "x" are refused), the length may be empty or
    // written with a dot ("12.25"), and each refusal shows exactly one error.
    for (const Case& c : cases) {
        ItemEditorModel m;
        m.Count = c.count;
        m.Length = c.length;
        m.SideNo = c.side;
        // Calls are cleared so each case counts only its own errors.
        prompter.ClearCalls();
        EXPECT_EQ(m.Accept(v), c.ok) << c.count << " " << c.length;
        EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), c.ok ? 0u : 1u);
    }
}

}  // namespace
}  // namespace ftf::test
