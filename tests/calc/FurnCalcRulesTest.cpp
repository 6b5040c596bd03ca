// The rules of the engine on small catalogues filled in memory.

#include <gtest/gtest.h>

#include <sstream>

#include "calc/FurnCalc.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/NonInteractivePrompter.h"
#include "common/ScriptedPrompter.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"

#include "../support/MemoryCatalogue.h"

using namespace ftf;

namespace {

using ftf::test::OpenEmpty;
using ftf::test::Put;

// Each test starts from an empty in-memory catalogue filled in SetUp, with a calculation context
// over it and a prompter that never asks, installed for the whole test.
class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        OpenEmpty(dm);
        // Property key 12 admits 1011 and 1012, and key 30 admits only 1030; the CheckProps cases
        // below are measured against exactly these rows.
        Put(dm.T_FrnProp(), {{{"PropKey", 12}, {"ID", 1011}}, {{"PropKey", 12}, {"ID", 1012}},
                             {{"PropKey", 30}, {"ID", 1030}}});
        // The element flags decide which clauses the article filter gets: E-ALL sets every flag,
        // E-N sets none and E-TH only the thickness check.
        Put(dm.T_FrnItem(), {
            {{"ID", "E-H"}, {"Name", "Привод"}, {"HasDornMass", 1}},
            {{"ID", "E-C"}, {"Name", "Ручка"}, {"HasColor", 1}},
            {{"ID", "E-N"}, {"Name", "Голый"}},
            {{"ID", "E-ALL"}, {"Name", "Всё"}, {"HasFalzLuft", 1}, {"HasFalzSize", 1}, {"HasFalzPos", 1},
             {"CheckWeight", 1}, {"HasDornMass", 1}, {"CheckThickness", 1}, {"CheckProfWidth", 1},
             {"HasProfSys", 1}, {"CheckStulpType", 1}, {"CheckDirect", 1}, {"HasColor", 1}},
            {{"ID", "E-TH"}, {"Name", "Толщина"}, {"CheckThickness", 1}},
        });
        // E-N's articles are put in as N2, N1, N3, so the chooser test can show that alternatives
        // come back in the dataset's order rather than insertion order. E-H admits FFB 400 to 2000
        // and a dorn mass of 0 to 50, which the backset 7.5 from Request falls in. E-C has one
        // white article and one without colour for the fallback.
        Put(dm.T_FrnArt(), {
            {{"ID", "E-H"}, {"CatalogID", "H1"}, {"Key", 1}, {"FFBMin", 400}, {"FFBMax", 2000},
             {"DornMassMin", 0.0}, {"DornMassMax", 50.0}},
            {{"ID", "E-C"}, {"CatalogID", "C-WH"}, {"Key", 2}, {"Color", "WHITE"}},
            {{"ID", "E-C"}, {"CatalogID", "C-00"}, {"Key", 3}},
            {{"ID", "E-N"}, {"CatalogID", "N2"}, {"Key", 4}},
            {{"ID", "E-N"}, {"CatalogID", "N1"}, {"Key", 5}},
            {{"ID", "E-N"}, {"CatalogID", "N3"}, {"Key", 6}},
            {{"ID", "E-ALL"}, {"CatalogID", "X"}, {"Key", 7}, {"FalzLuft", 99}},
            {{"ID", "E-TH"}, {"CatalogID", "T"}, {"Key", 8}, {"ThicknessMin", 60}, {"ThicknessMax", 80},
             {"HandleHeight", 0}},
        });
    }

    // These baseline values reappear in the expected texts: backset 7.5 as "7.50" in the dorn mass
    // clauses, thickness 70 and width 100 in their range clauses, and CallerName in the message
    // about a missing strike system.
    TArticleRequest Request(const std::string& element) {
        TArticleRequest r;
        r.ElementId = element;
        r.CallerName = "Комплект";
        r.Params.Backset = 7.5f;
        r.Params.FalzLuft = 12;
        r.Params.FalzSize = 20;
        r.Params.FalzPos = 9;
        r.Params.ProfileThickness = 70;
        r.ProfileWidth = 100;
        return r;
    }

    // Every selection must leave each dataset unfiltered; a filter left behind would change what
    // later lookups in the same catalogue see.
    void ExpectNoFilters() {
        for (const auto& t : dm.DataSets()) EXPECT_FALSE(t->Filtered()) << t->Name();
    }

    // Members are built in declaration order, and that order matters: ctx refers to dm and cache,
    // the prompter writes to messages and guard installs the prompter, so none may move above what
    // it uses.
    TDM dm;
    TCalcCache cache;
    TCalcContext ctx{dm, cache};
    std::ostringstream messages;
    NonInteractivePrompter prompter{false, messages};
    ScopedPrompter guard{prompter};
};

}  // namespace

// Traced: "500; 900;x;1300" at size 1000 counts 500 and 900, skips x as no number and 1300 as
// above the size, giving 2. 801 counts at size 801 but not at 800, so the bound is inclusive.
// "-1;-1;5" gives 1 and "-2; 3 ;4.5" gives 2, so negative fields are not counted, while blanks
// around a number and decimals are accepted.
TEST(CountByScheme, FieldsThatReadAsNumbersUpToTheSize) {
    struct C {
        const char* scheme;
        double size;
        int count;
    } cases[] = {
        {"500; 900;x;1300", 1000, 2}, {"", 1000, 0},         {"801;1201;1601", 800, 0},
        {"801;1201;1601", 801, 1},    {"-1;-1;5", 10, 1},     {"-2; 3 ;4.5", 10, 2},
        {";;", 100, 0},               {"1300", 1300, 1},
    };
    for (const C& c : cases) EXPECT_EQ(CountByScheme(c.scheme, c.size), c.count) << c.scheme;
}

// Entries read "part=ID", and only those of the asked part are checked. With key 12, 1015 fails
// because its tens (101x) hold rows 1011 and 1012, which do not include it. 1020 passes because no
// row lies in 102x. An entry without "=" fails, and one refused ID spoils a list that also holds
// an allowed one.
TEST_F(Rules, CheckPropsByPartAndByTens) {
    struct C {
        std::vector<std::string> chosen;
        int part;
        bool ok;
    } cases[] = {
        {{"0=1012"}, 0, true},  {{"0=1015"}, 0, false}, {{}, 0, true},        {{"0=1020"}, 0, true},
        {{"2=1015"}, 1, true},  {{"1=1015"}, 1, false}, {{"0-1015"}, 0, false}, {{"0=1011", "0=1015"}, 0, false},
    };
    for (const C& c : cases) EXPECT_EQ(CheckProps(ctx, 12, c.chosen, c.part), c.ok) << c.part;
    EXPECT_TRUE(CheckProps(ctx, 77, {"0=1015"}, 0));  // a key without rows restricts nothing
    // 1031 shares its tens with 1030, the lone row of key 30, so it is refused.
    EXPECT_FALSE(CheckProps(ctx, 30, {"0=1031"}, 0));
    ExpectNoFilters();
}

// With every flag set, each clause appears in a fixed order ending in ID and Color. Weight is
// compared at 0.00 because the request sets none, the direction clause also accepts 3, and the
// doubled blanks are part of the expected text. The fallback repeats the text with an empty colour
// for the retry without colour.
TEST_F(Rules, FilterTextClauseByClause) {
    TElementFlags all;
    all.HasFalzLuft = all.HasFalzSize = all.HasFalzPos = all.CheckWeight = all.HasDornMass = all.CheckThickness =
        all.CheckProfWidth = all.HasProfSys = all.CheckStulpType = all.CheckDirect = all.HasColor = true;
    TArticleRequest r = Request("E-ALL");
    r.StrikeSystem = "SP58";
    r.StulpType = 6;
    r.Direction = 1;
    r.Color = "WHITE";
    std::string fallback;
    EXPECT_EQ(BuildArticleFilter(cache.FilterNumbers(), all, r, &fallback),
              "FalzLuft = 12 and FalzSize = 20 and FalzPos = 9 and WeightMin <= 0.00 and  WeightMax >= 0.00 "
              "and DornMassMin <= 7.50 and DornMassMax >= 7.50  and ThicknessMin <= 70 and ThicknessMax >= 70 "
              " and ProfWidthMin <= 100 and ProfWidthMax >= 100 and ProfSys = 'SP58' and StulpType = 6 "
              "and (Direct = 3 or Direct = 1) and ID='E-ALL' and Color = 'WHITE' ");
    EXPECT_EQ(fallback,
              "FalzLuft = 12 and FalzSize = 20 and FalzPos = 9 and WeightMin <= 0.00 and  WeightMax >= 0.00 "
              "and DornMassMin <= 7.50 and DornMassMax >= 7.50  and ThicknessMin <= 70 and ThicknessMax >= 70 "
              " and ProfWidthMin <= 100 and ProfWidthMax >= 100 and ProfSys = 'SP58' and StulpType = 6 "
              "and (Direct = 3 or Direct = 1) and ID='E-ALL' and Color = '' ");

    TElementFlags none;
    r.Condition = ArticleCondition::None;
    // With no flags and no size condition only the ID clause is left, yet the fallback still adds
    // Color = ''.
    EXPECT_EQ(BuildArticleFilter(cache.FilterNumbers(), none, r, &fallback), "ID='E-ALL' ");
    EXPECT_EQ(fallback, "ID='E-ALL' and Color = '' ");

    // Conditions 1 to 10 add the FFB/FFH, L1/L2, A and R1/R2 range pairs alone or together, and 11
    // adds none. Whole-number sizes are rounded, so L1 1000.5 becomes 1001 and L2 299.6 becomes
    // 300, while A keeps two decimals, 44.555 giving 44.56.
    struct C {
        int condition;
        const char* text;
    } sizes[] = {
        {1, "FFBMin <= 612 and FFBMax >= 612 and ID='E' "},
        {2, "FFHMin <= 1400 and FFHMax >= 1400 and ID='E' "},
        {3, "FFBMin <= 612 and FFBMax >= 612 and FFHMin <= 1400 and FFHMax >= 1400 and ID='E' "},
        {4, "FFL1Min <= 1001 and FFL1Max >= 1001 and ID='E' "},
        {5, "FFL2Min <= 300 and FFL2Max >= 300 and ID='E' "},
        {6, "FFL1Min <= 1001 and FFL1Max >= 1001 and FFL2Min <= 300 and FFL2Max >= 300 and ID='E' "},
        {7, "FFAMin <= 44.56 and FFAMax >= 44.56 and ID='E' "},
        {8, "FFR1Min <= 500 and FFR1Max >= 500 and ID='E' "},
        {9, "FFR2Min <= 800 and FFR2Max >= 800 and ID='E' "},
        {10, "FFR1Min <= 500 and FFR1Max >= 500 and FFR2Min <= 800 and FFR2Max >= 800 and ID='E' "},
        {11, "ID='E' "},
    };
    TArticleRequest s = Request("E");
    s.FFB = 612;
    s.FFH = 1400;
    s.L1 = 1000.5f;  // half away from zero
    s.L2 = 299.6f;
    s.A = 44.555f;
    s.R1 = 500;
    s.R2 = 800;
    for (const C& c : sizes) {
        s.Condition = static_cast<ArticleCondition>(c.condition);
        // A null fallback pointer is accepted when no colourless text is wanted.
        EXPECT_EQ(BuildArticleFilter(cache.FilterNumbers(), none, s, nullptr), c.text) << c.condition;
    }
    // The "and" forms of thickness and width begin with a blank; alone they have none.
    TElementFlags th;
    th.CheckThickness = true;
    s.Condition = ArticleCondition::None;
    EXPECT_EQ(BuildArticleFilter(cache.FilterNumbers(), th, s, nullptr), "ThicknessMin <= 70 and ThicknessMax >= 70 and ID='E' ");
}

// With DefineHandleHeight the height is half the rebate width, rounded up on a half: 612 gives 306
// and 613 gives 306.5, reported as 307. With the flag off the height is 0, although the same
// article is found.
TEST_F(Rules, HandleHeightFromTheSizeClause) {
    TArticleRequest r = Request("E-H");
    r.Condition = ArticleCondition::RebateWidth;
    r.DefineHandleHeight = true;
    r.FFB = 612;
    EXPECT_EQ(SelectArticle(ctx, r).HandleHeight, 306);
    r.FFB = 613;
    TArticleResult a = SelectArticle(ctx, r);
    EXPECT_TRUE(a.Found);
    EXPECT_EQ(a.Article, "H1");
    EXPECT_EQ(a.HandleHeight, 307);
    r.DefineHandleHeight = false;
    EXPECT_EQ(SelectArticle(ctx, r).HandleHeight, 0);
    ExpectNoFilters();
}

// No BRONZE article exists, so the selection retries without colour and takes C-00; WHITE matches
// C-WH directly.
TEST_F(Rules, ColourlessFallbackAndMessages) {
    TArticleRequest r = Request("E-C");
    r.Color = "BRONZE";
    EXPECT_EQ(SelectArticle(ctx, r).Article, "C-00");
    r.Color = "WHITE";
    EXPECT_EQ(SelectArticle(ctx, r).Article, "C-WH");

    // No rows at all: nothing, no error, even when required.
    TArticleRequest none = Request("E-MISSING");
    EXPECT_FALSE(SelectArticle(ctx, none).Found);

    // FFB 2500 lies beyond FFBMax 2000 of the only E-H article, so the required request fails with
    // the element's name and the full filter text, joined by CR LF.
    TArticleRequest big = Request("E-H");
    big.Condition = ArticleCondition::RebateWidth;
    big.FFB = 2500;
    try {
        SelectArticle(ctx, big);
        ADD_FAILURE();
    } catch (const FtfError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры [Привод]!\r\n\r\n"
                  "Искомый запрос:\r\nFFBMin <= 2500 and FFBMax >= 2500 and DornMassMin <= 7.50 and DornMassMax "
                  ">= 7.50 and ID='E-H' ");
    }
    // An alert text replaces the whole default message.
    big.AlertText = "Нет привода.";
    try {
        SelectArticle(ctx, big);
        ADD_FAILURE();
    } catch (const FtfError& e) {
        EXPECT_EQ(std::string(e.what()), "Нет привода.");
    }
    // A request that is not required returns not found instead of throwing; the two throws above
    // show that Required is on by default.
    big.Required = false;
    EXPECT_FALSE(SelectArticle(ctx, big).Found);

    // E-ALL checks the profile system, so a request without StrikeSystem is refused with a message
    // naming the request's CallerName.
    TArticleRequest all = Request("E-ALL");
    try {
        SelectArticle(ctx, all);
        ADD_FAILURE();
    } catch (const FtfError& e) {
        EXPECT_EQ(std::string(e.what()), "Для комплекта фурнитуры [Комплект]\r\nне указана система ответных планок!");
    }
    ExpectNoFilters();
}

// Choice 2 counts from zero, so it picks the third of the rows N1, N2, N3; the inner
// ScopedPrompter takes over from the fixture's prompter for this test.
TEST_F(Rules, AlternativesGoToTheChooserInTableOrder) {
    ScriptedPrompter scripted;
    scripted.AnswerChoice(2);
    ScopedPrompter g(scripted);
    EXPECT_EQ(SelectArticle(ctx, Request("E-N")).Article, "N3");
    ASSERT_EQ(scripted.Calls().size(), 1u);
    const auto& rows = scripted.Calls()[0].choice.rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "N1");  // the dataset's order: ID, CatalogID, Key
    EXPECT_EQ(rows[1][0], "N2");
    ExpectNoFilters();
}

// With the fixture's non-interactive prompter, the first alternative in dataset order, N1, is
// taken without asking.
TEST_F(Rules, NonInteractiveChooserTakesTheFirstRow) {
    EXPECT_EQ(SelectArticle(ctx, Request("E-N")).Article, "N1");
}
