// The price-group and catalogue-browser models over a catalogue in memory: own datasets over the
// shared rows, paste with a fresh group code, the discount's lower bound, OK and Cancel.

#include <gtest/gtest.h>

#include <algorithm>

#include "../support/MemoryCatalogue.h"
#include "app/CatalogueGrids.h"
#include "app/RecordClipboard.h"
#include "common/ScriptedPrompter.h"
#include "reports/CatalogueReport.h"
#include "reports/ReportEngine.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;

// Fixture: each test starts from an empty catalogue holding price groups 1 and 7 and an empty
// record clipboard, with the scripted prompter recording and answering every prompt.
class CatalogueGridsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenEmpty(dm);
        Put(dm.T_PriceGrp(), {{{"GroupID", Value(1)}, {"Name", Value("Розница")}, {"Reduce_1", Value(0.0)}},
                              {{"GroupID", Value(7)}, {"Name", Value("Опт")}, {"Reduce_1", Value(15.0)}}});
        // The record clipboard is a process-wide instance, so clearing it here and in TearDown
        // keeps a record copied in one test from being pasted in the next.
        RecordClipboard::Instance().Clear();
    }
    void TearDown() override { RecordClipboard::Instance().Clear(); }

    TDM dm;
    ScriptedPrompter prompter;
    // Declared after prompter, so it is built after it and destroyed before it, while the prompter
    // it installs still exists.
    ScopedPrompter installed{prompter};
};

TEST_F(CatalogueGridsTest, ThePriceGroupsHaveTheirOwnCursorOverTheSharedRows) {
    PriceGroupModel m(dm);
    Table& shared = dm.T_PriceGrp();
    ASSERT_TRUE(shared.Locate("GroupID", Value(1)));
    // Moving the model's own dataset to the last row must leave the shared table on group 1, yet a
    // post through the model still lands in the shared rows.
    m.Groups().Last();
    EXPECT_EQ(m.Groups().AsInt("GroupID"), 7);
    EXPECT_EQ(shared.AsInt("GroupID"), 1);  // the shared dataset did not move
    m.Groups().Edit();
    m.Groups().Set("Name", Value("Крупный опт"));
    m.Groups().Post();
    EXPECT_EQ(shared.Lookup("GroupID", {Value(7)}, "Name")->AsText(), "Крупный опт");
}

TEST_F(CatalogueGridsTest, APastedGroupTakesTheNextFreeCodeAndStaysOpen) {
    PriceGroupModel m(dm);
    ASSERT_TRUE(m.Groups().Locate("GroupID", Value(7)));
    m.Copy();
    // The new code is one above the highest code present, not one above the copied row: with codes
    // 1 and 7 the paste gets 8.
    m.Paste();
    EXPECT_EQ(m.Groups().State(), TableState::Insert);
    EXPECT_EQ(m.Groups().AsInt("GroupID"), 8);
    EXPECT_EQ(m.Groups().AsText("Name"), "Опт");
    // Accept posts the inserted row, so code 8 is taken and the next paste gets 9.
    ASSERT_TRUE(m.Accept());
    // A second paste (with the first posted) moves on again.
    m.Paste();
    EXPECT_EQ(m.Groups().AsInt("GroupID"), 9);
    // Reject drops the unposted second paste, leaving the three rows 1, 7 and 8.
    m.Reject();
    EXPECT_EQ(m.Groups().RecordCount(), 3);
    // The keys' Ctrl+V is the same paste; Ctrl+C the same copy.
    GridKeyContext keys = m.Keys(m.Groups().FieldIndex("Name"));
    ASSERT_TRUE(m.Groups().Locate("GroupID", Value(1)));
    // In these strokes the first flag is Ctrl and the second Shift, as the Ctrl+C and Shift+Insert
    // uses show.
    GridKeyCommands(keys, GridKeyStroke{GridKey::C, true, false});
    GridKeyCommands(keys, GridKeyStroke{GridKey::V, true, false});
    EXPECT_EQ(m.Groups().AsText("Name"), "Розница");
    // Pasting a copy of group 1 again gives 9, because the rejected 9 was never stored and 8 is
    // still the highest code.
    EXPECT_EQ(m.Groups().AsInt("GroupID"), 9);
}

TEST_F(CatalogueGridsTest, TheDiscountMustBeAboveMinusOneHundred) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // The bound is strict: -99,99 passes, while -100 and anything lower is refused. The comma is
    // the decimal separator, and empty text is taken.
    const Case cases[] = {{"-99,99", true}, {"-100", false}, {"-150", false}, {"0", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh model for each case, and Reject at the end, so a case never sees the previous
        // case's edit.
        PriceGroupModel m(dm);
        ASSERT_TRUE(m.Groups().Locate("GroupID", Value(1)));
        prompter.ClearCalls();
        // Pasted into the cell from the clipboard (Shift+Insert).
        GridKeyContext keys = m.Keys(m.Groups().FieldIndex("Reduce_1"));
        keys.clipboardText = [&] { return c.text; };
        GridKeyCommands(keys, GridKeyStroke{GridKey::Insert, false, true});
        // An accepted paste leaves the row in Edit with no prompt. A refused one returns it to
        // Browse with exactly one error.
        EXPECT_EQ(m.Groups().State(), c.accepted ? TableState::Edit : TableState::Browse);
        EXPECT_EQ(prompter.Texts(Kind::Error),
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{PriceGroupModel::kReduceTooLow});
        m.Reject();
    }
    // A value that reached the edit buffer another way is checked by OK.
    PriceGroupModel m(dm);
    ASSERT_TRUE(m.Groups().Locate("GroupID", Value(1)));
    m.Groups().Edit();
    // Set bypasses the cell-paste check, so only Accept can catch this value. Accept refuses it
    // and keeps the row in Edit.
    m.Groups().Set("Reduce_1", Value(-100.0));
    prompter.ClearCalls();
    EXPECT_FALSE(m.Accept());
    EXPECT_EQ(prompter.Texts(Kind::Error), std::vector<std::string>{PriceGroupModel::kReduceTooLow});
    EXPECT_EQ(m.Groups().State(), TableState::Edit);
}

TEST_F(CatalogueGridsTest, CancelDropsThePendingEditOnly) {
    PriceGroupModel m(dm);
    ASSERT_TRUE(m.Groups().Locate("GroupID", Value(1)));
    m.Groups().Edit();
    m.Groups().Set("Name", Value("Постоянные"));
    m.Groups().Post();
    m.Groups().Edit();
    m.Groups().Set("Name", Value("Забыть"));
    // Only the unposted second edit is dropped. The name posted before it stays in the shared
    // rows.
    m.Reject();
    EXPECT_EQ(m.Groups().State(), TableState::Browse);
    EXPECT_EQ(dm.T_PriceGrp().Lookup("GroupID", {Value(1)}, "Name")->AsText(), "Постоянные");
}

TEST_F(CatalogueGridsTest, TheCatalogueBrowserAsksBeforeEachDelete) {
    Put(dm.T_Catalog(), {{{"ID", Value("A1")}, {"Name", Value("Петля")}}, {{"ID", Value("A2")}, {"Name", Value("Ручка")}}});
    CatalogBrowserModel m(dm);
    GridKeyContext keys = m.Keys(m.Catalog().FieldIndex("Name"));
    // The queued answer is used by the next OkCancel prompt. A declined delete removes nothing.
    prompter.AnswerOk(false);
    GridKeyCommands(keys, GridKeyStroke{GridKey::Delete, true, false});
    EXPECT_EQ(m.Catalog().RecordCount(), 2);
    prompter.AnswerOk(true);
    GridKeyCommands(keys, GridKeyStroke{GridKey::Delete, true, false});
    EXPECT_EQ(m.Catalog().RecordCount(), 1);
    // The same question is asked for each delete, the declined one included.
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), std::vector<std::string>(2, CatalogBrowserModel::kDeleteQuestion));
    // Ctrl+V has nothing to paste here.
    EXPECT_TRUE(GridKeyCommands(keys, GridKeyStroke{GridKey::V, true, false}));
    EXPECT_EQ(m.Catalog().RecordCount(), 1);

    // A 50-unit margin on every side: 1000 − 2·50 = 900 wide and 700 − 2·50 = 600 high.
    const CatalogBrowserModel::Placement p = CatalogBrowserModel::PlaceIn(1000, 700);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), (std::vector<int>{50, 50, 900, 600}));
}

TEST_F(CatalogueGridsTest, TheCatalogueListingPrintsTheRowsAsTheBrowserShowsThemAndLeavesItsCursor) {
    Put(dm.T_Currency(), {{{"ID", Value(1)}, {"Name", Value("руб.")}}});
    // The raw money value 12345000 prints as "1 234,50" below.
    Put(dm.T_Catalog(), {{{"ID", Value("A2")}, {"Article", Value("A2")}, {"Name", Value("Ручка")}, {"Unit", Value("шт")},
                          {"Price", Value(Money::FromRaw(12345000))}, {"Currency", Value(1)}},
                         {{"ID", Value("A1")}, {"Article", Value("A1")}, {"Name", Value("Петля")}, {"Virtual", Value(1)}},
                         {{"ID", Value("A3")}, {"Article", Value("A3")}, {"Name", Value("Анкер")}}});
    CatalogBrowserModel m(dm);
    // Under NameIndex the rows run Анкер, Петля, Ручка, and the listing must follow this order
    // rather than the insertion order.
    m.Catalog().SetIndexName("NameIndex");
    ASSERT_TRUE(m.Catalog().Locate("ID", Value("A2")));
    // An edit still in the grid prints as shown.
    m.Catalog().Edit();
    m.Catalog().Set("Name", Value("Ручка оконная"));
    // Preparing posts the pending edit, so the report sees the edited name and the dataset is back
    // in Browse.
    ASSERT_TRUE(m.PrepareToPrint());
    EXPECT_EQ(m.Catalog().State(), TableState::Browse);

    const TPreparedReport r = RunCatalogueReport(m.Catalog(), TFixedTextMetrics(10, 40));
    std::vector<std::string> texts;
    for (const TPreparedPage& page : r.Pages)
        for (const auto& item : page.Items)
            if (auto* t = std::get_if<TPreparedText>(&item))
                for (const auto& l : t->Lines) texts.push_back(l.Text);
    // Gives the index of a line, or texts.size() when the line is absent, so "less than size"
    // means the line was printed.
    auto at = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) - texts.begin(); };
    ASSERT_LT(at("Ручка оконная"), static_cast<long>(texts.size()));
    EXPECT_LT(at("Анкер"), at("Петля"));
    EXPECT_LT(at("Петля"), at("Ручка оконная"));
    EXPECT_LT(at("1 234,50"), static_cast<long>(texts.size()));
    EXPECT_LT(at("руб."), static_cast<long>(texts.size()));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "да"), 1);  // only the fictitious article
    EXPECT_LT(at("Всего записей: 3"), static_cast<long>(texts.size()));
    // Printing leaves the browser's cursor on the row it was on.
    EXPECT_EQ(m.Catalog().AsText("ID"), "A2");
}

}  // namespace
}  // namespace ftf::test
