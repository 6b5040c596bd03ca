// What the calculation keeps of the catalogue: each part follows its dataset's view.

#include <gtest/gtest.h>

#include "calc/CalcCache.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"

#include "../support/MemoryCatalogue.h"

using namespace ftf;

namespace {

using ftf::test::OpenEmpty;
using ftf::test::Put;
using ftf::test::Replace;

class CalcCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenEmpty(dm);
        Put(dm.T_FrnItem(), {{{"ID", "E1"}, {"Name", "Петля"}}, {{"ID", "E2"}, {"Name", "Привод"}, {"Virtual", 1}}});
        Put(dm.T_Catalog(), {{{"ID", "A1"}}, {{"ID", "A2"}, {"Virtual", 1}}});
        Put(dm.T_FrnArt(), {{{"ID", "E1"}, {"CatalogID", "A1"}, {"Key", 1}}});
    }

    std::string Name(const char* id) {
        const TElementInfo* e = cache.Element(dm.T_FrnItem(), id);
        return e ? e->Name : "(none)";
    }
    bool HasRules(const char* element) { return cache.ArticleRules(dm.T_FrnArt()).keys.Has(element); }

    TDM dm;
    TCalcCache cache;
};

}  // namespace

// An edit, a filter another routine left on, and new rows are each seen at the next question.
TEST_F(CalcCacheTest, PartsFollowTheirDatasets) {
    EXPECT_EQ(Name("E1"), "Петля");
    EXPECT_TRUE(cache.Element(dm.T_FrnItem(), "E2")->Virtual);
    EXPECT_EQ(Name("E3"), "(none)");
    EXPECT_TRUE(cache.IsVirtualArticle(dm, "A2"));
    EXPECT_FALSE(cache.IsVirtualArticle(dm, "A1"));
    EXPECT_FALSE(cache.IsVirtualArticle(dm, ""));
    EXPECT_TRUE(HasRules("E1"));
    EXPECT_FALSE(HasRules("E2"));

    Table& items = dm.T_FrnItem();
    ASSERT_TRUE(items.Locate("ID", Value("E1")));
    items.Edit();
    items.Set("Name", "Ручка");
    items.Post();
    EXPECT_EQ(Name("E1"), "Ручка");

    items.ApplyFilter("ID <> 'E1'");
    EXPECT_EQ(Name("E1"), "(none)");  // outside the view, as a locate finds it
    items.ClearFilter();
    EXPECT_EQ(Name("E1"), "Ручка");

    Replace(dm.T_Catalog(), {{{"ID", "A1"}, {"Virtual", 1}}});
    EXPECT_TRUE(cache.IsVirtualArticle(dm, "A1"));
    EXPECT_FALSE(cache.IsVirtualArticle(dm, "A2"));

    Put(dm.T_FrnArt(), {{{"ID", "E2"}, {"CatalogID", "A2"}, {"Key", 2}}});
    EXPECT_TRUE(HasRules("E2"));

    // Another data module's tables are other datasets.
    TDM other;
    OpenEmpty(other);
    Put(other.T_FrnItem(), {{{"ID", "E1"}, {"Name", "Другой"}}});
    EXPECT_EQ(cache.Element(other.T_FrnItem(), "E1")->Name, "Другой");
    EXPECT_EQ(Name("E1"), "Ручка");
}

TEST_F(CalcCacheTest, APartWhoseBuildFailedIsBuiltAgain) {
    TViewBound<int> part;
    EXPECT_THROW(part.For(dm.T_FrnItem(), [](Table&, int&) { throw FtfError("сбой"); }), FtfError);
    int builds = 0;
    part.For(dm.T_FrnItem(), [&](Table&, int& p) { p = ++builds; });
    EXPECT_EQ(part.For(dm.T_FrnItem(), [&](Table&, int& p) { p = ++builds; }), 1);
    EXPECT_EQ(builds, 1);
}

TEST_F(CalcCacheTest, FormulasCompiledOncePerText) {
    TComplectRows& rows = cache.ComplectRows(dm.T_FrnSet());
    const Expression& a = rows.Formula("FFB-2*10");
    const Expression& b = rows.Formula("FFB-2*10");
    const Expression& c = rows.Formula("FFB - 2*10");
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    // A syntax error is raised every time and nothing is kept for it.
    EXPECT_THROW(rows.Formula("FFB-"), FtfError);
    EXPECT_THROW(rows.Formula("FFB-"), FtfError);
    // A compiled formula is evaluated with whatever scope is given.
    ExprScope s1, s2;
    s1.variable = [](std::string_view) { return ExprValue::Number(1000); };
    s2.variable = [](std::string_view) { return ExprValue::Number(500); };
    EXPECT_EQ(a.EvaluateNumber(s1), 980);
    EXPECT_EQ(a.EvaluateNumber(s2), 480);
    EXPECT_EQ(a.Text(), "FFB-2*10");
}
