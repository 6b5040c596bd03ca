// The record clipboard and the grid keyboard commands over small tables.

#include <gtest/gtest.h>

#include <memory>

#include "app/GridKeys.h"
#include "app/RecordClipboard.h"
#include "catalogue/Table.h"
#include "catalogue/TableData.h"
#include "common/ScriptedPrompter.h"

namespace ftf {
namespace {

using Kind = PromptCall::Kind;

// Price groups with a lookup (the group's currency name) and a mark column.
TableSchema GroupSchema() {
    // Six fields, of which only the first four are stored data; CurrencyName is a lookup keyed by
    // Currency, and Selected is calculated. The copy tests expect only those four when no field
    // list is given.
    TableSchema s;
    s.name = "Groups.DB";
    s.fields = {FieldDef::Of("GroupID", FieldType::SmallInt), FieldDef::Str("Name", 20),
                FieldDef::Of("Reduce_1", FieldType::Bcd, 2), FieldDef::Of("Currency", FieldType::SmallInt),
                FieldDef::Lookup("CurrencyName", 10, "Currency", "Currency.DB", "ID", "Name"),
                FieldDef::Calc("Selected", FieldType::Logical)};
    // The primary index is on GroupID, the field the paste tests hand to PasteRecords as the
    // counter field.
    s.primary = IndexDef{"", "GroupID", false, true};
    return s;
}

// Builds n rows with GroupID 1..n, Name "Группа i", Reduce_1 = i * 1.5 and Currency 1. The lookup
// and calculated fields get no loaded value. Row 2 therefore holds Reduce_1 = 3.0, which the
// Shift+Insert test expects after a cancelled edit.
std::shared_ptr<TableData> Groups(int n) {
    auto d = std::make_shared<TableData>(GroupSchema());
    for (int i = 1; i <= n; ++i)
        d->LoadRow({Value(i), Value("Группа " + std::to_string(i)), Value(i * 1.5), Value(1)});
    return d;
}

// Keeps the clipboard record's field order, so comparing the result checks both which fields were
// copied and their order.
std::vector<std::string> Names(const CopiedRecord& r) {
    std::vector<std::string> out;
    for (const CopiedField& f : r.fields) out.push_back(f.name);
    return out;
}

// Collects GroupID from first to last row and then returns to the saved bookmark. Tests can
// therefore inspect the rows without moving the cursor that later steps rely on.
std::vector<std::int64_t> Ids(Table& t) {
    std::vector<std::int64_t> out;
    const Bookmark here = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsInt("GroupID"));
    t.GotoBookmark(here);
    return out;
}

// Each test gets a fresh four-row table opened over its own data, while the clipboard is one
// shared instance.
class GridCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.Open();
        // RecordClipboard::Instance() is the same object in every test, so it is emptied here and
        // in TearDown; otherwise records copied in one test would still be there in the next.
        clip.Clear();
    }
    void TearDown() override { clip.Clear(); }

    // Marks records in the order given. Copying several marks follows this marking order, not the
    // key order.
    void Mark(std::initializer_list<int> ids) {
        for (int id : ids) {
            ASSERT_TRUE(table.Locate("GroupID", Value(id)));
            table.SetMarked(true);
        }
    }

    // Declared before table, so the data exists when table is built from it.
    std::shared_ptr<TableData> data = Groups(4);
    Table table{data, "T_PriceGrp"};
    RecordClipboard& clip = RecordClipboard::Instance();
    ScriptedPrompter prompter;
    // Declared after prompter, so the scripted prompter is installed once it exists and
    // uninstalled before it is destroyed.
    ScopedPrompter installed{prompter};
};

TEST_F(GridCommandsTest, CopyTakesTheSelectedDataFieldsOnly) {
    using Names_ = std::vector<std::string>;
    struct Case {
        const char* what;
        bool list;
        Names_ names;
        bool exclude;
        Names_ fields;
    };
    // First case: no list gives the four data fields. Second case: names match regardless of case
    // ("reduce_1" gives "Reduce_1"); the unknown "Nope" and the lookup CurrencyName are dropped;
    // the list's order is kept. Third case, excluded: every data field except GroupID (Selected is
    // not a data field anyway).
    const Case cases[] = {
        {"no list: every data field", false, {}, false, {"GroupID", "Name", "Reduce_1", "Currency"}},
        {"a list: its fields in its order", true, {"reduce_1", "Nope", "CurrencyName", "GroupID"}, false,
         {"Reduce_1", "GroupID"}},
        {"a list excluded", true, {"groupid", "Selected"}, true, {"Name", "Reduce_1", "Currency"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 2 is current in every case, so each copy is the single record 2.
        ASSERT_TRUE(table.Locate("GroupID", Value(2)));
        FieldSelection selection;
        if (c.list) selection.names = c.names;
        selection.exclude = c.exclude;
        // Each copy replaces what the clipboard held, which is why the size stays 1 across the
        // cases.
        clip.CopyRecords(table, selection, {});
        ASSERT_EQ(clip.Records().size(), 1u);
        EXPECT_EQ(Names(clip.Records()[0]), c.fields);
    }
    // After the loop the clipboard holds the excluded-list copy. Find matches "NAME" to the field
    // "Name" regardless of case.
    const Value* id = clip.Records()[0].Find("NAME");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->AsText(), "Группа 2");
}

TEST_F(GridCommandsTest, SeveralMarkedRecordsAreCopiedInMarkingOrderFromAGrid) {
    Mark({3, 1});
    ASSERT_TRUE(table.Locate("GroupID", Value(2)));
    // Marks 3 and 1 with the cursor on 2. Two records come out as 3 then 1, the marks are cleared
    // and the cursor is put back on 2.
    clip.CopyRecords(table, {}, CopyOptions{"", "", "", true});
    ASSERT_EQ(clip.Records().size(), 2u);
    EXPECT_EQ(clip.Records()[0].Find("GroupID")->AsInt(), 3);
    EXPECT_EQ(clip.Records()[1].Find("GroupID")->AsInt(), 1);
    EXPECT_TRUE(table.Marks().empty());
    EXPECT_EQ(table.AsInt("GroupID"), 2);  // the cursor came back

    // One mark, or no grid: the current record alone.
    Mark({4});
    // With a single mark (on 4) and the cursor on 1, only the current record 1 is copied; the lone
    // mark is not used.
    ASSERT_TRUE(table.Locate("GroupID", Value(1)));
    clip.CopyRecords(table, {}, CopyOptions{"", "", "", true});
    ASSERT_EQ(clip.Records().size(), 1u);
    EXPECT_EQ(clip.Records()[0].Find("GroupID")->AsInt(), 1);
}

// Record 2 is copied from table. A table over different data, even with the same schema, takes
// nothing: PasteRecords returns 0 and its single row is untouched.
TEST_F(GridCommandsTest, PasteWritesOnlyIntoTheSourceTable) {
    ASSERT_TRUE(table.Locate("GroupID", Value(2)));
    clip.CopyRecords(table, {}, {});
    auto otherData = Groups(1);
    Table other{otherData, "other"};
    other.Open();
    EXPECT_EQ(clip.PasteRecords(other, true, 10, "GroupID"), 0);
    EXPECT_EQ(Ids(other), std::vector<std::int64_t>{1});

    // Another dataset over the same rows is the same table.
    Table second{data, "second"};
    second.Open();
    // Shares data with table, so it counts as the source table. The pasted row gets GroupID 11,
    // the counter 10 plus one, and is visible through table as well.
    EXPECT_EQ(clip.PasteRecords(second, true, 10, "GroupID"), 1);
    EXPECT_EQ(Ids(table), (std::vector<std::int64_t>{1, 2, 3, 4, 11}));
}

// Record 3 is pasted with posting off and counter 4. The new row has GroupID 5 and the copied
// Name, but stays in Insert with RecordCount still 4 until Post adds it.
TEST_F(GridCommandsTest, ASingleRecordWithoutPostAlwaysStaysOpenInInsertState) {
    ASSERT_TRUE(table.Locate("GroupID", Value(3)));
    clip.CopyRecords(table, {}, {});
    EXPECT_EQ(clip.PasteRecords(table, false, 4, "GroupID"), 1);
    EXPECT_EQ(table.State(), TableState::Insert);
    EXPECT_EQ(table.AsInt("GroupID"), 5);
    EXPECT_EQ(table.AsText("Name"), "Группа 3");
    EXPECT_EQ(table.RecordCount(), 4);
    table.Post();
    EXPECT_EQ(Ids(table), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    // The counter's value stays in the clipboard.
    EXPECT_EQ(clip.Records()[0].Find("GroupID")->AsInt(), 5);
}

// CopyOptions here carries a question text and the key field GroupID. Each pasted record asks for
// its key on an input line.
TEST_F(GridCommandsTest, CancellingTheKeyQuestionKeepsWhatWasPastedAndStops) {
    Mark({1, 2, 3});
    clip.CopyRecords(table, {}, CopyOptions{"Код группы", "GroupID", "", true});
    prompter.AnswerInput("21");
    prompter.AnswerInput(std::nullopt);
    // The first answer "21" pastes one record with key 21. The second answer (none) cancels, so
    // the third record is never asked about and the result is 1. Two input-line questions were
    // made.
    EXPECT_EQ(clip.PasteRecords(table, false), 1);
    EXPECT_EQ(table.State(), TableState::Browse);  // several records: each one posted
    EXPECT_EQ(Ids(table), (std::vector<std::int64_t>{1, 2, 3, 4, 21}));
    EXPECT_EQ(prompter.Texts(Kind::InputLine).size(), 2u);

    // An empty answer ends it as well.
    prompter.AnswerInput("");
    // The clipboard still holds the three records; an empty first answer stops at once and nothing
    // is pasted.
    EXPECT_EQ(clip.PasteRecords(table, false), 0);
}

// The key field is a Number here, named as the third CopyOptions entry, so the pasted record gets
// a generated key instead of a counter.
TEST_F(GridCommandsTest, ARandomKeyIsInItsRange) {
    auto d = std::make_shared<TableData>([] {
        TableSchema s;
        s.name = "Keys.DB";
        s.fields = {FieldDef::Of("Key", FieldType::Number), FieldDef::Str("Name", 10)};
        s.primary = IndexDef{"", "Key", false, true};
        return s;
    }());
    d->LoadRow({Value(1.0), Value("a")});
    Table t{d, "keys"};
    t.Open();
    clip.CopyRecords(t, {}, CopyOptions{"", "", "Key", false});
    ASSERT_EQ(clip.PasteRecords(t, true), 1);
    // The generated key is written back into the clipboard record, so it can be read there after
    // the paste.
    const double key = clip.Records()[0].Find("Key")->AsReal();
    EXPECT_GE(key, 0);
    EXPECT_LE(key, 212999.0 * 10000 + 9998);
    EXPECT_EQ(t.RecordCount(), 2);
}

// --- keys -------------------------------------------------------------------------------------------

TEST_F(GridCommandsTest, DeleteKeysAskWhereTheyMust) {
    // A table-driven case: the marks set before the key, whether Shift is held (all records), the
    // grid's own ask flag, the scripted answer, the expected question text and the keys left
    // afterwards.
    struct Case {
        const char* what;
        std::vector<int> marks;
        bool all;
        bool gridAsks;
        std::optional<bool> answer;  // nullopt: no question expected
        std::string question;
        std::vector<std::int64_t> left;
    };
    // Cursor is on 2. Without marks Ctrl+Delete removes 2, asking only if the grid asks. One mark
    // deletes the marked 4 at once, not the current record. Two marks always ask, with the count
    // in the text, whatever the grid flag. Shift removes every record, always after asking.
    const Case cases[] = {
        {"current, grid does not ask", {}, false, false, std::nullopt, "", {1, 3, 4}},
        {"current, grid asks, OK", {}, false, true, true, "Удалить запись?", {1, 3, 4}},
        {"current, grid asks, Cancel", {}, false, true, false, "Удалить запись?", {1, 2, 3, 4}},
        {"one mark, at once", {4}, false, false, std::nullopt, "", {1, 2, 3}},
        {"two marks always ask, OK", {4, 1}, false, false, true, "Удалить 2 записей?", {2, 3}},
        {"two marks always ask, Cancel", {4, 1}, false, false, false, "Удалить 2 записей?", {1, 2, 3, 4}},
        {"all always asks, OK", {}, true, false, true, "Удалить все записи?", {}},
        {"all always asks, Cancel", {}, true, false, false, "Удалить все записи?", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh data for each case, so deletions from one case don't carry into the next.
        auto d = Groups(4);
        Table t{d, "t"};
        t.Open();
        for (int id : c.marks) {
            ASSERT_TRUE(t.Locate("GroupID", Value(id)));
            t.SetMarked(true);
        }
        ASSERT_TRUE(t.Locate("GroupID", Value(2)));
        prompter.ClearCalls();
        // An answer is scripted only when a question is expected. The RemainingAnswers check then
        // fails if an expected question was never asked.
        if (c.answer) prompter.AnswerOk(*c.answer);
        GridKeyContext ctx;
        ctx.table = &t;
        ctx.asksBeforeDelete = c.gridAsks;
        // Delete with the first flag set (Ctrl) is reported as handled whether or not anything was
        // deleted.
        EXPECT_TRUE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Delete, true, c.all}));
        // Compares the exact list of OK/Cancel texts; an empty expected question means none at
        // all.
        EXPECT_EQ(prompter.Texts(Kind::OkCancel), c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question});
        EXPECT_EQ(Ids(t), c.left);
        EXPECT_EQ(prompter.RemainingAnswers(), 0u);
    }
}

// With detachBeforeDelete set, a single delete still consults beforeDelete, whose false answer
// keeps record 1. A delete of marks 2 and 3 skips the handler (asked stays 1) and removes both
// after the OK.
TEST_F(GridCommandsTest, ADetachedHandlerIsSkippedOnlyInAMultipleDelete) {
    int asked = 0;
    GridKeyContext ctx;
    ctx.table = &table;
    ctx.detachBeforeDelete = true;
    ctx.beforeDelete = [&] {
        ++asked;
        return false;  // the handler keeps every record it is asked about
    };
    ASSERT_TRUE(table.Locate("GroupID", Value(1)));
    GridKeyCommands(ctx, GridKeyStroke{GridKey::Delete, true, false});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table.RecordCount(), 4);
    Mark({2, 3});
    // Two marks always ask, so this answer is consumed by the multiple delete.
    prompter.AnswerOk(true);
    GridKeyCommands(ctx, GridKeyStroke{GridKey::Delete, true, false});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Ids(table), (std::vector<std::int64_t>{1, 4}));
}

TEST_F(GridCommandsTest, InsertKeysMoveCellTextAndStartRecords) {
    std::string clipboard = "x";
    int copies = 0, pastes = 0;
    GridKeyContext ctx;
    ctx.table = &table;
    // These callbacks stand in for the text clipboard and the record copy and paste; the counters
    // show which keys reached them.
    ctx.clipboardText = [&] { return clipboard; };
    ctx.setClipboardText = [&](const std::string& s) { clipboard = s; };
    ctx.copyRecord = [&] { ++copies; };
    ctx.pasteRecord = [&] { ++pastes; };
    ASSERT_TRUE(table.Locate("GroupID", Value(2)));

    // Ctrl+Insert: the cell's text; a lookup column gives its key field's value.
    ctx.currentField = table.FieldIndex("Name");
    // Ctrl+Insert on the Name cell puts the cell's text on the clipboard and reports the key as
    // handled.
    EXPECT_TRUE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, true, false}));
    EXPECT_EQ(clipboard, "Группа 2");
    // On the lookup column the copied text is the key field's value, Currency = 1, not the
    // looked-up name.
    ctx.currentField = table.FieldIndex("CurrencyName");
    GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, true, false});
    EXPECT_EQ(clipboard, "1");

    // Shift+Insert: the clipboard into the cell, as an edit; a text the field cannot take is
    // refused and the edit cancelled.
    ctx.currentField = table.FieldIndex("Reduce_1");
    // A comma decimal is taken: "12,5" is stored as 12.5, and the table is left in Edit, not
    // posted.
    clipboard = "12,5";
    GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, false, true});
    EXPECT_EQ(table.State(), TableState::Edit);
    EXPECT_EQ(table.AsReal("Reduce_1"), 12.5);
    // Text the numeric field cannot take gives one error and cancels the edit. Because 12.5 was
    // never posted, the value returns to the loaded 3.0 (2 * 1.5).
    clipboard = "много";
    GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, false, true});
    EXPECT_EQ(table.State(), TableState::Browse);
    EXPECT_EQ(table.AsReal("Reduce_1"), 3.0);
    EXPECT_EQ(prompter.Texts(Kind::Error).size(), 1u);

    // In the cell editor the Insert keys are the editor's.
    EXPECT_FALSE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, false, false, true}));
    // Insert with no modifier outside the editor starts a new record; Cancel returns the table to
    // Browse for the next steps.
    EXPECT_TRUE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Insert, false, false}));
    EXPECT_EQ(table.State(), TableState::Insert);
    table.Cancel();

    // Ctrl+C copies always, Ctrl+V only where the table may change.
    GridKeyCommands(ctx, GridKeyStroke{GridKey::C, true, false});
    // Ctrl+V reaches pasteRecord while canModify is true. After canModify is cleared, a second
    // Ctrl+V does not, and Ctrl+Delete is still reported as handled but removes nothing.
    GridKeyCommands(ctx, GridKeyStroke{GridKey::V, true, false});
    ctx.canModify = false;
    GridKeyCommands(ctx, GridKeyStroke{GridKey::V, true, false});
    EXPECT_TRUE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Delete, true, false}));
    // Ctrl+C ran once, and only the first Ctrl+V counted as a paste.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(table.RecordCount(), 4);
    // A key the commands don't know is reported as not handled.
    EXPECT_FALSE(GridKeyCommands(ctx, GridKeyStroke{GridKey::Other, true, false}));
}

}  // namespace
}  // namespace ftf
