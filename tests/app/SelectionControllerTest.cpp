// The selection window's controller over real order and selection files and the demo catalogue:
// a new selection, adding orders (again, unreadable, from the register), sorting, ticking,
// moving, removing, refreshing, opening, saving with renaming, and the closing question.

#include "app/SelectionController.h"

#include <gtest/gtest.h>

#include "SelectionFixtures.h"
#include "catalogue/Table.h"
#include "documents/Register.h"
#include "documents/Selection.h"

using namespace ftf;
using namespace ftf::test;
namespace fs = std::filesystem;
using Kind = PromptCall::Kind;

namespace {

// Helpers over SelectionWindowTest, whose dm, prompter, setup and the orders and selection folders
// every test here uses; each test builds its own SelectionController, so no controller state
// carries from one test to the next.
class SelectionControllerTest : public SelectionWindowTest {
protected:
    // The orders folder comes first, then the selection folder. The first test checks that a new
    // selection takes ordersDir as its OrdersDir, and the save tests check that selectionDir is
    // the save dialog's initial folder.
    SelectionFolders Folders() const { return {ordersDir, selectionDir}; }

    /// "OrderNo/PosNo" of every row, in row order.
    static std::vector<std::string> Keys(const SelectionController& c) {
        std::vector<std::string> out;
        // Cells 1 and 2 hold the order and position numbers, the same columns that ColumnClick(1)
        // and ColumnClick(2) sort by, so Keys shows the order a sort produced.
        for (const SelectionRow& r : c.Rows()) out.push_back(r.cells[1] + "/" + r.cells[2]);
        return out;
    }
    // RowTicks reads the grid's check boxes, while ItemTicks reads the document's entries. The two
    // differ between SetRowChecked and SyncChecks, which is what the ticking tests compare.
    static std::vector<bool> RowTicks(const SelectionController& c) {
        std::vector<bool> out;
        for (const SelectionRow& r : c.Rows()) out.push_back(r.checked);
        return out;
    }
    static std::vector<bool> ItemTicks(const SelectionController& c) {
        std::vector<bool> out;
        for (int i = 0; i < c.Selection().Count(); ++i) out.push_back(c.Selection().Items(i).Checked);
        return out;
    }

    /// A selection file with these entries (order no, pos no, name, file reference, tick).
    std::string PutSelection(const std::string& name, std::vector<EntryData> entries, const std::string& no = "В-1") {
        // Number "В-1" by default, currency 3 active and VAT 18. These differ from a new
        // selection's currency 2 and VAT 20, so opening such a file visibly replaces the settings;
        // the opening test expects ActiveCurrencyID 3 and "USD".
        SelectionData d;
        d.selNo = no;
        d.selName = "Неделя";
        d.currencies = {{1, 1.0}, {3, static_cast<double>(88.25f)}};
        d.currencyId = 3;
        d.nds = 18;
        d.entries = std::move(entries);
        // The file goes into selectionDir and replaces any file of that name. The full path is
        // returned for OpenSelectionFile.
        const std::string path = (fs::path(selectionDir) / name).string();
        WriteFile(path, SelectionImage(d).bytes);
        return path;
    }

    static EntryData Entry(const std::string& order, const std::string& pos, const std::string& name,
                           const std::string& ref, bool checked = true) {
        // Every entry gets width 1187.5, height 1400 and quantity 1. The half millimetre tells the
        // two number formats apart: rows built anew show "1188", while rows rewritten in place
        // show "1187,5".
        return EntryData{checked, order, pos, 1187.5, 1400, 1, name, ref};
    }
};

TEST_F(SelectionControllerTest, ANewSelectionTakesTheSettingsAndTheCatalogueRates) {
    // Kept outside the controller's scope so that, after the controller is destroyed, the test can
    // show the settings no longer point at its rates.
    TftfCurrencyList* list = nullptr;
    {
        SelectionController c(dm, Folders());
        const TftfOrderSelection& s = c.Selection();
        // Currency 2 and VAT 20 come from the fixture's settings. The three rates come from the
        // demo catalogue, where the second rate has code 2 and rate 95.5.
        EXPECT_EQ(s.CurrencyId, 2);
        EXPECT_FLOAT_EQ(s.NDSTax, 20);
        EXPECT_EQ(s.PriceGroupNo, 0);
        ASSERT_EQ(s.CurrencyCount(), 3);
        EXPECT_EQ(s.CurrencyRates[1].CurrencyCode, 2);
        EXPECT_FLOAT_EQ(s.CurrencyRates[1].Rate, 95.5f);
        EXPECT_EQ(s.OrdersDir(), ordersDir);
        // A new selection has the fixed name "NewSel.ffs370". It counts as saved because nothing
        // has changed, yet only "save as" is enabled, since a new selection has no file to save
        // to.
        EXPECT_EQ(c.FileName(), "NewSel.ffs370");
        EXPECT_EQ(c.Caption(), "NewSel.ffs370");
        EXPECT_TRUE(c.IsNew());
        EXPECT_TRUE(c.Saved());
        EXPECT_EQ(c.LastSavedNo(), "");
        // On an empty list the focus index is 0 while no row is selected (-1).
        EXPECT_EQ(c.FocusedIndex(), 0);
        EXPECT_EQ(c.SelectedRow(), -1);
        EXPECT_TRUE(c.Rows().empty());
        const SelectionCommandState& cmd = c.Commands();
        EXPECT_FALSE(cmd.saveEnabled);
        EXPECT_TRUE(cmd.saveAsEnabled);
        EXPECT_FALSE(cmd.editButtonEnabled);
        EXPECT_FALSE(cmd.printEnabled);
        EXPECT_TRUE(cmd.addOrderEnabled);
        EXPECT_FALSE(cmd.deleteEnabled);

        // Activation publishes the currency context and the currency formats.
        c.Activate();
        // Pointer equality: Activate publishes this selection's own CurrencyRates object, so the
        // settings must stop using it once the window goes, as checked after the scope.
        EXPECT_EQ(setup->ActiveCurrencyList, &s.CurrencyRates);
        EXPECT_EQ(setup->ActiveCurrencyID, 2);
        EXPECT_FLOAT_EQ(setup->ActiveNDSTax, 20);
        // Currency 2 formats as "EUR" with two decimals.
        EXPECT_EQ(CurrentFormats().currencyString, "EUR");
        EXPECT_EQ(CurrentFormats().currencyDecimals, 2);
        list = &c.Selection().CurrencyRates;
    }
    // The window freed its selection: the settings no longer point at its rates.
    EXPECT_NE(setup->ActiveCurrencyList, list);
    // Destroying the controller resets the active currency list to nullptr, not just to something
    // other than its own list.
    EXPECT_EQ(setup->ActiveCurrencyList, nullptr);
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(SelectionControllerTest, AddingAnOrderMakesOneTickedEntryPerPositionAndAddingItAgainRefreshesThem) {
    const std::string a = PutOrder("A1.ffo370", "З-1",
                                   {Pos("1", "Окно", 2, 1000, 1400), Pos("2", "Дверь", 1, 1200, 2000, true, false)});
    // The file name is lower case here, but the reference in cell 7 is "%B2.FFO370": the stored
    // reference is the file name upper-cased with a "%" in front.
    const std::string b = PutOrder("b2.ffo370", "З-2", {Pos("1", "Балкон", 3, 700, 2100)});
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.AddOrderFile(a));
    ASSERT_TRUE(c.AddOrderFile(b));
    EXPECT_TRUE(prompter.Calls().empty());
    // Two positions from A1 plus one from b2 give three rows.
    ASSERT_EQ(c.Rows().size(), 3u);
    // Two entries with position "1" from different orders stay distinct.
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"З-1/1", "З-1/2", "З-2/1"}));
    const SelectionRow& two = c.Rows()[1];
    EXPECT_TRUE(two.checked) << "an added entry is ticked whatever its position's tick";
    EXPECT_EQ(two.cells[3], "1200");  // two sashes: both widths
    EXPECT_EQ(two.cells[4], "2000");
    EXPECT_EQ(two.cells[5], "1");
    EXPECT_EQ(two.cells[6], "Дверь");
    EXPECT_EQ(two.cells[7], "%A1.FFO370");
    EXPECT_EQ(c.Rows()[2].cells[7], "%B2.FFO370");
    const TftfOrderSelectionItem& item = c.Selection().Items(0);
    EXPECT_FLOAT_EQ(item.RebateWidth, 1000);
    EXPECT_FLOAT_EQ(item.RebateHeight, 1400);
    EXPECT_EQ(item.Quantity, 2);
    // Focus ends on the last entry added, index 2.
    EXPECT_EQ(c.FocusedIndex(), 2);
    EXPECT_FALSE(c.Saved());
    // Delete and print depend on the selected row and on ticked entries, so a row is selected
    // first.
    c.SelectRow(0);
    EXPECT_TRUE(c.Commands().saveEnabled);
    EXPECT_TRUE(c.Commands().printEnabled);
    EXPECT_TRUE(c.Commands().deleteEnabled);

    // The order changes; adding it again rewrites its entries in place and keeps their ticks.
    c.SetRowChecked(0, false);
    c.SyncChecks();
    PutOrder("A1.ffo370", "З-1", {Pos("1", "Окно большое", 4, 1100, 1500), Pos("2", "Дверь", 1, 1200, 2000)});
    // Re-adding the same file updates its existing entries instead of appending. The count stays 3
    // and focus moves to index 1, the last entry of З-1 that was rewritten.
    ASSERT_TRUE(c.AddOrderFile(a));
    ASSERT_EQ(c.Selection().Count(), 3);
    EXPECT_EQ(c.FocusedIndex(), 1);
    const SelectionRow& one = c.Rows()[0];
    EXPECT_FALSE(one.checked);
    EXPECT_FALSE(c.Selection().Items(0).Checked);
    EXPECT_EQ(one.cells[6], "Окно большое");
    EXPECT_EQ(one.cells[5], "4");
    EXPECT_EQ(one.cells[3], "1100,0") << "a row rewritten in place shows one decimal";
    EXPECT_EQ(one.cells[4], "1500,0");
}

TEST_F(SelectionControllerTest, AnOrderThatCannotBeReadWhollyAddsNothing) {
    OrderData full;
    full.requisites[0] = "З-5";
    full.positions = {Pos("1", "Окно", 1, 1000, 1000), Pos("2", "Окно", 1, 1000, 1000)};
    std::vector<std::uint8_t> cut = OrderImage(full).bytes;
    // The first position is read before the data runs out, yet the test expects no entry at all:
    // an order adds either all of its positions or none.
    cut.resize(cut.size() - 40);  // inside the second position: the first was read
    OrderData newer = full;
    // A stamp later than the program accepts is refused with a Warning, while the missing and the
    // cut files are reported as Errors.
    newer.stamp = "01.01.2030";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // empty: no file
        Kind message;
    };
    const std::vector<Case> cases = {
        {"missing.ffo370", {}, Kind::Error},
        {"cut.ffo370", cut, Kind::Error},
        {"newer.ffo370", OrderImage(newer).bytes, Kind::Warning},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Calls are cleared so that each case counts only its own message.
        prompter.ClearCalls();
        const fs::path file = fs::path(ordersDir) / k.name;
        // The missing case writes nothing, so the path does not exist.
        if (!k.bytes.empty()) WriteFile(file, k.bytes);
        SelectionController c(dm, Folders());
        EXPECT_FALSE(c.AddOrderFile(file.string()));
        EXPECT_EQ(c.Selection().Count(), 0);
        EXPECT_TRUE(c.Rows().empty());
        // A failed add leaves the selection unchanged and unsaved-free: no count, no rows, and
        // Saved stays true.
        EXPECT_TRUE(c.Saved());
        EXPECT_EQ(prompter.Texts(k.message).size(), 1u);
    }
}

TEST_F(SelectionControllerTest, AddOrdersAsksForFilesAndAddsThemInTheDialogsOrder) {
    const std::string a = PutOrder("a.ffo370", "З-1", {Pos("1", "Окно", 1, 1000, 1000)});
    const std::string b = PutOrder("b.ffo370", "З-2", {Pos("1", "Окно", 1, 1000, 1000)});
    SelectionController c(dm, Folders());
    // An empty answer stands for a cancelled dialog, and nothing is added.
    prompter.AnswerOpenFiles({});
    c.AddOrders();
    EXPECT_TRUE(c.Rows().empty());

    // b is chosen before a, and the keys follow the dialog's order, not the file names.
    prompter.AnswerOpenFiles({b, a});
    c.AddOrders();
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"З-2/1", "З-1/1"}));
    // The last call is the open dialog itself: adding two readable orders raises no further
    // prompt.
    const PromptCall& dialog = prompter.Calls().back();
    ASSERT_EQ(dialog.kind, Kind::OpenFiles);
    EXPECT_EQ(dialog.text, "Открыть заказ...");
    EXPECT_EQ(dialog.file.filter, "Заказ (*.ffo)|*.ffo|Все файлы (*.*)|*.*");
    EXPECT_EQ(dialog.file.initialDir, ordersDir);
    EXPECT_TRUE(dialog.file.multiSelect);
    // Every busy state entered while adding was left again.
    EXPECT_EQ(prompter.BusyDepth(), 0);
    // Once entries exist, save is enabled even though the selection was never written.
    EXPECT_TRUE(c.Commands().saveEnabled);
}

TEST_F(SelectionControllerTest, TheFourSortsAndTheColumnClicks) {
    // In file order the keys are З-2/1, З-10/2, З-10/1, З-2/10. Names and references differ, so
    // each sort gives its own order.
    const std::string file = PutSelection("s.ffs370", {Entry("З-2", "1", "Окно", "%Z2.FFO370"),
                                                       Entry("З-10", "2", "Дверь", "%Z10.FFO370"),
                                                       Entry("З-10", "1", "Окно", "%Z10.FFO370"),
                                                       Entry("З-2", "10", "Балкон", "%A.FFO370")});
    struct Case {
        SelectionSort sort;
        int column;
        std::vector<std::string> keys;
    };
    // Numbers compare as text. So "З-10" sorts before "З-2" because '1' precedes '2', and position
    // "10" falls between "1" and "2". Ties are broken as listed: for example, the two "Окно" rows
    // under ByName put З-10/1 before З-2/1.
    const std::vector<Case> cases = {
        {SelectionSort::ByOrder, 1, {"З-10/1", "З-10/2", "З-2/1", "З-2/10"}},
        {SelectionSort::ByPos, 2, {"З-10/1", "З-2/1", "З-2/10", "З-10/2"}},
        {SelectionSort::ByName, 6, {"З-2/10", "З-10/2", "З-10/1", "З-2/1"}},
        {SelectionSort::ByFile, 7, {"З-2/10", "З-10/1", "З-10/2", "З-2/1"}},
    };
    for (const Case& k : cases) {
        // Each sort runs twice on a fresh controller, once through SortItems and once through the
        // matching column click. Both must give the same rows and the same entry order in the
        // document.
        for (bool byColumn : {false, true}) {
            SCOPED_TRACE(k.column);
            SelectionController c(dm, Folders());
            ASSERT_TRUE(c.OpenSelectionFile(file));
            EXPECT_EQ(c.Rows()[0].cells[3], "1188") << "rows built anew show no decimals";
            if (byColumn)
                c.ColumnClick(k.column);
            else
                c.SortItems(k.sort);
            EXPECT_EQ(Keys(c), k.keys);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Selection().Items(i).OrderNo + "/" + c.Selection().Items(i).PosNo, k.keys[i]);
            // A sort rewrites rows in place, so the width changes from "1188" to "1187,5".
            EXPECT_EQ(c.Rows()[0].cells[3], "1187,5");
            EXPECT_FALSE(c.Saved());
        }
    }
    // Columns 3, 4 and 5 sort nothing.
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.OpenSelectionFile(file));
    // Clicks on the size and quantity columns keep the file order and leave the selection saved.
    for (int column : {3, 4, 5}) c.ColumnClick(column);
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"З-2/1", "З-10/2", "З-10/1", "З-2/10"}));
    EXPECT_TRUE(c.Saved());
}

TEST_F(SelectionControllerTest, TickingAllAndStoringAChangedCheckBox) {
    {
        SelectionController empty(dm, Folders());
        // Column 0 toggles every tick. On an empty list there is nothing to toggle, so nothing
        // changes.
        empty.ColumnClick(0);
        EXPECT_TRUE(empty.Saved()) << "toggling an empty list changes nothing";
    }
    const std::string file = PutSelection("t.ffs370", {Entry("1", "1", "a", "%A"), Entry("1", "2", "b", "%A", false),
                                                       Entry("1", "3", "c", "%A")});
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.OpenSelectionFile(file));
    // The middle entry was written unticked, and the rows show the file's ticks.
    EXPECT_EQ(RowTicks(c), (std::vector<bool>{true, false, true}));

    // No check box differs from its entry: nothing happens.
    c.SyncChecks();
    EXPECT_TRUE(c.Saved());

    // The first row is ticked: every row and entry is unticked.
    c.ColumnClick(0);
    EXPECT_EQ(RowTicks(c), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(ItemTicks(c), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(c.Saved());
    // With no entry ticked, printing is disabled. ToggleAllChecks then ticks everything because
    // the first row is now unticked.
    EXPECT_FALSE(c.Commands().printEnabled);
    c.ToggleAllChecks();
    EXPECT_EQ(ItemTicks(c), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(c.Commands().printEnabled);

    // A space bar released after ticking rows stores the first changed row only.
    ASSERT_TRUE(c.OpenSelectionFile(file));
    ASSERT_TRUE(c.Saved());
    // Two rows now differ from their entries. Each SyncChecks stores only the first differing row:
    // the first call stores row 1, and the second call stores row 2.
    c.SetRowChecked(1, true);
    c.SetRowChecked(2, false);
    c.SyncChecks();
    EXPECT_EQ(ItemTicks(c), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(c.Saved());
    c.SyncChecks();
    EXPECT_EQ(ItemTicks(c), (std::vector<bool>{true, true, false}));
}

TEST_F(SelectionControllerTest, MovingAnEntryTakesItOutAndInsertsItAtTheDropRow) {
    const std::string file = PutSelection("m.ffs370", {Entry("A", "1", "a", "%A"), Entry("B", "1", "b", "%B"),
                                                       Entry("C", "1", "c", "%C")});
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.OpenSelectionFile(file));
    // -1 stands for no dragged row or no target row. Either one leaves the list and the saved
    // state untouched.
    c.MoveItem(-1, 2);
    c.MoveItem(0, -1);
    EXPECT_TRUE(c.Saved()) << "a drop without a dragged or a target row does nothing";

    // The entry is removed first and then inserted at the target index of the shortened list. For
    // A,B,C, moving 0 to 2 gives B,C then A at 2. Moving 1 to 2 later removes B from A,B,C and
    // appends it to A,C.
    c.MoveItem(0, 2);
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"B/1", "C/1", "A/1"}));
    EXPECT_EQ(c.Selection().Items(2).OrderNo, "A");
    // The moved entry becomes the selected row.
    EXPECT_EQ(c.SelectedRow(), 2);
    EXPECT_EQ(c.Rows()[0].cells[3], "1187,5");
    EXPECT_FALSE(c.Saved());
    c.MoveItem(2, 0);
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"A/1", "B/1", "C/1"}));
    c.MoveItem(1, 2);
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"A/1", "C/1", "B/1"}));
}

TEST_F(SelectionControllerTest, RemovingTheSelectedEntryAfterTheQuestion) {
    const std::string file = PutSelection("r.ffs370", {Entry("A", "1", "a", "%A"), Entry("B", "1", "b", "%B"),
                                                       Entry("C", "1", "c", "%C")});
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.OpenSelectionFile(file));
    ASSERT_EQ(c.SelectedRow(), 0);  // the focused row is selected after loading
    // Deselecting disables delete, and RemoveItem then asks nothing.
    c.SelectRow(-1);
    c.RemoveItem();
    EXPECT_TRUE(prompter.Calls().empty()) << "no row selected: no question";
    EXPECT_FALSE(c.Commands().deleteEnabled);

    // Selecting a row also moves the focus to it.
    c.SelectRow(1);
    EXPECT_EQ(c.FocusedIndex(), 1);
    // Declining the question keeps all three entries and the saved state.
    prompter.AnswerOk(false);
    c.RemoveItem();
    EXPECT_EQ(c.Selection().Count(), 3);
    EXPECT_TRUE(c.Saved());
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), std::vector<std::string>{"Удалить позицию?"});

    prompter.AnswerOk(true);
    c.RemoveItem();
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"A/1", "C/1"}));
    // After B is removed the selection stays at index 1, which now holds C.
    EXPECT_EQ(c.SelectedRow(), 1);
    EXPECT_FALSE(c.Saved());
    prompter.AnswerOk(true);
    c.RemoveItem();  // the last row: the row before it is selected
    EXPECT_EQ(Keys(c), std::vector<std::string>{"A/1"});
    EXPECT_EQ(c.SelectedRow(), 0);
    EXPECT_EQ(c.FocusedIndex(), 0);
    prompter.AnswerOk(true);
    // Removing the only row leaves no selection, and delete becomes disabled.
    c.RemoveItem();
    EXPECT_TRUE(c.Rows().empty());
    EXPECT_EQ(c.SelectedRow(), -1);
    EXPECT_FALSE(c.Commands().deleteEnabled);
}

TEST_F(SelectionControllerTest, RefreshingTakesTheOrdersValuesAndLeavesEntriesOfMissingOrders) {
    const std::string a = PutOrder("a.ffo370", "З-1", {Pos("1", "Окно", 2, 1000, 1400)});
    const std::string b = PutOrder("b.ffo370", "З-2", {Pos("1", "Дверь", 1, 900, 2000)});
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.AddOrderFile(a));
    ASSERT_TRUE(c.AddOrderFile(b));
    // Order a is rewritten with new values, and order b's file is deleted, so refreshing meets one
    // changed order and one missing order.
    PutOrder("a.ffo370", "З-1", {Pos("1", "Окно кухня", 5, 1000, 1400, false, false)});
    fs::remove(b);

    // A declined question leaves the rows unchanged.
    prompter.AnswerOk(false);
    c.RefreshSelection();
    EXPECT_EQ(c.Rows()[0].cells[6], "Окно");

    prompter.AnswerOk(true);
    c.RefreshSelection();
    EXPECT_EQ(prompter.Texts(Kind::OkCancel),
              (std::vector<std::string>{"Обновить данные выборки?", "Обновить данные выборки?"}));
    const SelectionRow& changed = c.Rows()[0];
    EXPECT_EQ(changed.cells[6], "Окно кухня");
    EXPECT_EQ(changed.cells[5], "5");
    EXPECT_FALSE(changed.checked) << "the position's tick is taken";
    EXPECT_EQ(changed.cells[3], "0,0") << "the document's refresh clears the sizes";
    const SelectionRow& kept = c.Rows()[1];
    EXPECT_EQ(kept.cells[6], "Дверь");
    // An entry whose order file is gone keeps its old values and tick, without an error. Its row
    // was still rewritten in place, so it shows one decimal.
    EXPECT_EQ(kept.cells[3], "900,0");
    EXPECT_TRUE(kept.checked);
    EXPECT_FALSE(c.Saved());
    EXPECT_TRUE(prompter.Texts(Kind::Error).empty());
}

TEST_F(SelectionControllerTest, OpeningAFileAndTheFilesThatDoNotBecomeTheWindowsDocument) {
    const std::string good = PutSelection("good.ffs370", {Entry("A", "1", "a", "%A")}, "В-7");
    SelectionController c(dm, Folders());
    ASSERT_TRUE(c.OpenSelectionFile(good));
    // Both the file name and the caption are the full path that was opened.
    EXPECT_EQ(c.FileName(), good);
    EXPECT_EQ(c.Caption(), good);
    EXPECT_FALSE(c.IsNew());
    EXPECT_TRUE(c.Saved());
    // The number read from the file becomes the last saved number, and the status panels show the
    // number and the name.
    EXPECT_EQ(c.LastSavedNo(), "В-7");
    EXPECT_EQ(c.StatusPanel(0), "В-7");
    EXPECT_EQ(c.StatusPanel(1), "Неделя");
    // Opening publishes the new document's rates, currency 3 and its "USD" format.
    EXPECT_EQ(setup->ActiveCurrencyList, &c.Selection().CurrencyRates);
    EXPECT_EQ(setup->ActiveCurrencyID, 3);
    EXPECT_EQ(CurrentFormats().currencyString, "USD");

    // An older stamp converted on request counts as changed.
    SelectionData old;
    old.stamp = "01.01.2010";
    old.selNo = "В-8";
    const std::string older = (fs::path(selectionDir) / "old.ffs370").string();
    WriteFile(older, SelectionImage(old).bytes);
    // The conversion question is answered yes. The converted selection then counts as changed,
    // although nothing was edited.
    prompter.AnswerOk(true);
    ASSERT_TRUE(c.OpenSelectionFile(older));
    EXPECT_FALSE(c.Saved());
    EXPECT_EQ(c.LastSavedNo(), "В-8");

    // Files that stop half-way, or cannot be read at all.
    SelectionData full;
    full.selNo = "В-9";
    full.entries = {Entry("A", "1", "a", "%A"), Entry("B", "1", "b", "%B")};
    std::vector<std::uint8_t> cut = SelectionImage(full).bytes;
    // Thirty bytes are cut from the end, so the file stops inside its entries.
    cut.resize(cut.size() - 30);
    SelectionData newer = full;
    newer.stamp = "01.01.2030";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool declineConversion;
    };
    // The five cases are a missing file, an order under a selection name, an older file whose
    // conversion is declined, a newer stamp, and a cut file. The test expects each of them to be
    // reported and refused.
    const std::vector<Case> cases = {
        {"missing.ffs370", {}, false},
        {"order.ffs370", OrderImage(RichOrder("26.12.2019")).bytes, false},
        {"declined.ffs370", SelectionImage(old).bytes, true},
        {"newer.ffs370", SelectionImage(newer).bytes, false},
        {"cut.ffs370", cut, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path file = fs::path(selectionDir) / k.name;
        if (!k.bytes.empty()) WriteFile(file, k.bytes);
        prompter.ClearCalls();
        // Only the declined case has a question to answer, and it gets No.
        if (k.declineConversion) prompter.AnswerOk(false);
        SelectionController w(dm, Folders());
        // An entry is added first, so the test can show that a failed open leaves the window's own
        // content in place.
        ASSERT_TRUE(w.AddOrderFile(PutOrder("x.ffo370", "З-1", {Pos("1", "Окно", 1, 800, 800)})));
        EXPECT_FALSE(w.OpenSelectionFile(file.string()));
        EXPECT_FALSE(prompter.Calls().empty()) << "the failure is reported";
        // The window keeps its own new selection: saving never writes over the file.
        EXPECT_TRUE(w.IsNew());
        EXPECT_EQ(w.FileName(), "NewSel.ffs370");
        EXPECT_EQ(Keys(w), std::vector<std::string>{"З-1/1"});
        // The selection number stays empty, so nothing from the rejected file was taken over.
        EXPECT_EQ(w.Selection().SelectionNo, "");
        EXPECT_EQ(ReadFile(file), k.bytes);
    }
}

TEST_F(SelectionControllerTest, SavingRefusesASelectionWithoutNumber) {
    SelectionController c(dm, Folders());
    const std::string target = (fs::path(selectionDir) / "x.ffs370").string();
    // Both the save to a path and the plain save refuse a selection without a number. Each refusal
    // queues an EditRequisites request, giving two requests, so the requisites dialog opens next.
    EXPECT_FALSE(c.SaveSelection(target));
    EXPECT_FALSE(c.SaveDocument());
    EXPECT_EQ(prompter.Texts(Kind::Error),
              (std::vector<std::string>{"Не указан номер выборки!", "Не указан номер выборки!"}));
    EXPECT_EQ(c.PendingRequests().size(), 2u);
    EXPECT_EQ(c.PendingRequests().front(), SelectionRequest::EditRequisites);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(c.IsNew());
}

// A file another window of the program holds is never saved over: neither by "save as" nor by
// the rename after the number changed.
TEST_F(SelectionControllerTest, SavingRefusesAFileAnotherWindowHolds) {
    const std::string held = (fs::path(selectionDir) / "held.ffs370").string();
    const std::string mine = (fs::path(selectionDir) / "mine.ffs370").string();
    SelectionController c(dm, Folders());
    c.Selection().SelectionNo = "В-1";
    // Only the file named held counts as open elsewhere.
    c.SetFileHeldElsewhere([&](const std::string& f) { return f == held; });
    // The refusal quotes the full path of the held file.
    const std::string refused = "Файл " + held + " открыт в другом окне программы.\r\nЗакройте то окно или выберите другое имя файла.";

    EXPECT_FALSE(c.SaveSelection(held));
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(prompter.Texts(Kind::Error), std::vector<std::string>{refused});
    // A file no other window holds saves normally and becomes this window's file.
    ASSERT_TRUE(c.SaveSelection(mine));

    c.Selection().SelectionNo = "В-2";
    prompter.ClearCalls();
    // A plain save after a change of number asks to rename. Agreeing and choosing the held file is
    // refused as well, and the window keeps mine as its file.
    prompter.AnswerOk(true);
    prompter.AnswerSaveFile(held);
    EXPECT_FALSE(c.SaveSelection());
    EXPECT_EQ(prompter.Texts(Kind::Error), std::vector<std::string>{refused});
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(c.FileName(), mine);
}

TEST_F(SelectionControllerTest, SaveAsWritesTheFileAndTheSelectionReadsBack) {
    const std::string a = PutOrder("a.ffo370", "З-1", {Pos("1", "Окно", 2, 1000, 1400)});
    SelectionController c(dm, Folders());
    // "/" and ":" both become "_" in the proposed name, so "В/12:ы" gives "В_12_ы".
    c.Selection().SelectionNo = "В/12:ы";
    ASSERT_TRUE(c.AddOrderFile(a));
    EXPECT_EQ(c.ProposedFileName(), "В_12_ы");

    const std::string target = (fs::path(selectionDir) / "В_12_ы.ffs370").string();
    prompter.AnswerSaveFile(target);
    ASSERT_TRUE(c.SaveDocument());  // a new selection: save as
    const PromptCall& dialog = prompter.Calls().back();
    ASSERT_EQ(dialog.kind, Kind::SaveFile);
    EXPECT_EQ(dialog.text, "Сохранить выборку...");
    EXPECT_EQ(dialog.file.filter, "Выборка (*.ffs370)|*.ffs370|Все файлы (*.*)|*.*");
    // The dialog adds the extension, and the proposed name is passed without it.
    EXPECT_EQ(dialog.file.defaultExt, ".ffs370");
    EXPECT_EQ(dialog.file.initialDir, selectionDir);
    EXPECT_EQ(dialog.file.fileName, "В_12_ы");
    EXPECT_EQ(c.FileName(), target);
    EXPECT_EQ(c.Caption(), target);
    EXPECT_FALSE(c.IsNew());
    EXPECT_TRUE(c.Saved());
    // The last saved number is the selection's number, not the file name derived from it.
    EXPECT_EQ(c.LastSavedNo(), "В/12:ы");
    EXPECT_FALSE(c.Commands().saveEnabled);

    SelectionController back(dm, Folders());
    // A second controller reading the file gets the same entry and the same order reference.
    ASSERT_TRUE(back.OpenSelectionFile(target));
    EXPECT_EQ(Keys(back), std::vector<std::string>{"З-1/1"});
    EXPECT_EQ(back.Rows()[0].cells[7], "%A.FFO370");

    // A file that cannot be written: the failure is reported and the window keeps its state.
    c.Selection().SelName = "изменено";
    c.SetRowChecked(0, false);
    c.SyncChecks();
    // A plain file is used as if it were a folder, so the target path cannot be written.
    const fs::path blocker = fs::path(selectionDir) / "plain";
    WriteFile(blocker, {1});
    EXPECT_FALSE(c.SaveSelection((blocker / "x.ffs370").string()));
    // After the failed write the window keeps its file name and its unsaved changes, and exactly
    // one error is shown.
    EXPECT_EQ(c.FileName(), target);
    EXPECT_FALSE(c.Saved());
    EXPECT_EQ(prompter.Texts(Kind::Error).size(), 1u);
}

TEST_F(SelectionControllerTest, PlainSaveAfterTheNumberChangedOffersToRename) {
    const std::string first = PutSelection("first.ffs370", {Entry("A", "1", "a", "%A")}, "В-1");
    const std::string renamed = (fs::path(selectionDir) / "В-2.ffs370").string();

    // Agreed and a new name chosen: the old file is written, then moved to the new name.
    {
        SelectionController c(dm, Folders());
        ASSERT_TRUE(c.OpenSelectionFile(first));
        c.Selection().SelectionNo = "В-2";
        prompter.AnswerOk(true);
        prompter.AnswerSaveFile(renamed);
        // The answer and the chosen name let the save write the old file and then move it to the
        // new name.
        ASSERT_TRUE(c.SaveDocument());
        EXPECT_EQ(prompter.Texts(Kind::OkCancel),
                  std::vector<std::string>{"Изменился номер выборки. Переименовать файл согласно нового номера?"});
        // The dialog proposes the new number as the file name, in selectionDir.
        EXPECT_EQ(prompter.Calls().back().file.fileName, "В-2");
        EXPECT_EQ(prompter.Calls().back().file.initialDir, selectionDir);
        EXPECT_FALSE(fs::exists(first));
        EXPECT_EQ(c.FileName(), renamed);
        EXPECT_EQ(c.LastSavedNo(), "В-2");
        // The file is read back through the document class directly, to show that the new number
        // reached the disk.
        TftfOrderSelection back;
        bool converted = false;
        ASSERT_TRUE(back.LoadFromFile(renamed, converted));
        EXPECT_EQ(back.SelectionNo, "В-2");
    }
    // The number differs only in letter case: no question.
    {
        prompter.ClearCalls();
        SelectionController c(dm, Folders());
        ASSERT_TRUE(c.OpenSelectionFile(renamed));
        // The number is compared without regard to letter case, so "в-2" against "В-2" raises no
        // question and keeps the file.
        c.Selection().SelectionNo = "в-2";
        ASSERT_TRUE(c.SaveDocument());
        EXPECT_TRUE(prompter.Calls().empty());
        EXPECT_EQ(c.FileName(), renamed);
    }
    // Declined: saved under its name, and the next save does not ask again.
    {
        prompter.ClearCalls();
        SelectionController c(dm, Folders());
        ASSERT_TRUE(c.OpenSelectionFile(renamed));
        c.Selection().SelectionNo = "В-3";
        prompter.AnswerOk(false);
        ASSERT_TRUE(c.SaveDocument());
        EXPECT_EQ(c.FileName(), renamed);
        // Declining still records "В-3" as the last saved number. The second save then matches it
        // and does not ask again.
        EXPECT_EQ(c.LastSavedNo(), "В-3");
        ASSERT_TRUE(c.SaveDocument());
        EXPECT_EQ(prompter.Texts(Kind::OkCancel).size(), 1u);
    }
    // The save dialog cancelled: nothing is written.
    {
        prompter.ClearCalls();
        const auto before = ReadFile(renamed);
        SelectionController c(dm, Folders());
        ASSERT_TRUE(c.OpenSelectionFile(renamed));
        c.Selection().SelectionNo = "В-4";
        // A pending change makes the later check meaningful: Saved stays false and the file keeps
        // its bytes.
        c.SetRowChecked(0, false);
        c.SyncChecks();
        prompter.AnswerOk(true);
        // nullopt stands for a cancelled save dialog.
        prompter.AnswerSaveFile(std::nullopt);
        EXPECT_FALSE(c.SaveDocument());
        EXPECT_FALSE(c.Saved());
        EXPECT_EQ(ReadFile(renamed), before);
    }
    // The move fails (the name is taken): reported, and the selection stays saved under its name.
    {
        prompter.ClearCalls();
        const std::string taken = (fs::path(selectionDir) / "taken.ffs370").string();
        // The target name already exists, so the move is refused.
        WriteFile(taken, {1, 2, 3});
        SelectionController c(dm, Folders());
        ASSERT_TRUE(c.OpenSelectionFile(renamed));
        c.Selection().SelectionNo = "В-5";
        prompter.AnswerOk(true);
        prompter.AnswerSaveFile(taken);
        // The save itself succeeded, so the call returns true even though the move failed.
        EXPECT_TRUE(c.SaveDocument());
        EXPECT_EQ(prompter.Texts(Kind::Error), std::vector<std::string>{"Ошибка переноса файла!"});
        EXPECT_EQ(c.FileName(), renamed);
        EXPECT_TRUE(c.Saved());
        // The existing file is not overwritten.
        EXPECT_EQ(ReadFile(taken), (std::vector<std::uint8_t>{1, 2, 3}));
        TftfOrderSelection back;
        bool converted = false;
        ASSERT_TRUE(back.LoadFromFile(renamed, converted));
        // The new number was written under the old name.
        EXPECT_EQ(back.SelectionNo, "В-5");
    }
}

TEST_F(SelectionControllerTest, TheClosingQuestion) {
    const std::string file = PutSelection("c.ffs370", {Entry("A", "1", "a", "%A"), Entry("B", "1", "b", "%B")});
    const std::string newName = (fs::path(selectionDir) / "new.ffs370").string();
    struct Case {
        const char* name;
        bool open;         // a file's selection, else a new one
        bool change;       // unsaved changes
        std::optional<YesNoCancel> answer;
        // The outer optional says whether a save-dialog answer is queued at all. The inner one is
        // the dialog's result, where empty means cancelled.
        std::optional<std::optional<std::string>> saveDialog;
        SelectionCloseOutcome outcome;
        bool fileWritten;  // the entry's tick reached the file
    };
    const std::vector<Case> cases = {
        {"saved", true, false, std::nullopt, std::nullopt, SelectionCloseOutcome::NothingToSave, false},
        {"cancel", true, true, YesNoCancel::Cancel, std::nullopt, SelectionCloseOutcome::Cancelled, false},
        {"no", true, true, YesNoCancel::No, std::nullopt, SelectionCloseOutcome::Discarded, false},
        {"yes", true, true, YesNoCancel::Yes, std::nullopt, SelectionCloseOutcome::SavedAndClosed, true},
        {"yes, new, cancelled", false, true, YesNoCancel::Yes, std::optional<std::string>{},
         SelectionCloseOutcome::SaveFailed, false},
        {"yes, new", false, true, YesNoCancel::Yes, std::optional<std::string>{newName},
         SelectionCloseOutcome::SavedAndClosed, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompter.ClearCalls();
        SelectionController c(dm, Folders());
        if (k.open) {
            ASSERT_TRUE(c.OpenSelectionFile(file));
        } else {
            // A new selection needs a number, or saving would be refused before the dialog.
            c.Selection().SelectionNo = "Н-1";
            ASSERT_TRUE(c.AddOrderFile(PutOrder("o.ffo370", "A", {Pos("1", "a", 1, 500, 500)})));
        }
        if (k.change) {
            // Unticking row 0 and syncing is the unsaved change. The fileWritten cases look for
            // exactly this tick in the file.
            c.SetRowChecked(0, false);
            c.SyncChecks();
        }
        if (k.answer) prompter.AnswerYesNoCancel(*k.answer);
        if (k.saveDialog) prompter.AnswerSaveFile(*k.saveDialog);
        const SelectionCloseOutcome outcome = c.QueryClose();
        EXPECT_EQ(outcome, k.outcome);
        // The window closes on every outcome except a cancelled question or a failed save.
        EXPECT_EQ(WindowCloses(outcome), k.outcome != SelectionCloseOutcome::Cancelled &&
                                             k.outcome != SelectionCloseOutcome::SaveFailed);
        EXPECT_EQ(prompter.Texts(Kind::YesNoCancel),
                  k.answer ? std::vector<std::string>{"Сохранить выборку?"} : std::vector<std::string>{});
        // Every queued answer was used. In the "yes" case for an opened file no dialog answer is
        // queued, so saving there asks for no file name.
        EXPECT_EQ(prompter.RemainingAnswers(), 0u);
        const std::string written = k.open ? file : newName;
        if (k.fileWritten) {
            TftfOrderSelection back;
            bool converted = false;
            ASSERT_TRUE(back.LoadFromFile(written, converted));
            EXPECT_FALSE(back.Items(0).Checked);
            EXPECT_TRUE(c.Saved());
            // The new file is removed, so later cases start without it.
            fs::remove(newName);
        } else if (k.open) {
            TftfOrderSelection back;
            bool converted = false;
            ASSERT_TRUE(back.LoadFromFile(file, converted));
            // When nothing was saved, the opened file keeps the entry ticked.
            EXPECT_TRUE(back.Items(0).Checked);
        } else {
            EXPECT_FALSE(fs::exists(newName));
        }
    }
}

TEST_F(SelectionControllerTest, TheRequisitesDialogRequestedAfterCreation) {
    SelectionController c(dm, Folders());
    int runs = 0;
    c.SetPropertiesDialog([&](SelectionPropModel& m) {
        ++runs;
        // The first run returns false like Cancel, which leaves the number empty and the selection
        // saved.
        if (runs == 1) return false;  // Cancel
        // The spaces around the number are dropped when it is stored, giving "В-20".
        m.SelectionNo = " В-20 ";
        m.SelName = "Неделя 20";
        // List index 2 corresponds to currency id 3, as the checks below show.
        m.SetCurrencyIndex(2);  // USD
        return m.CloseWithOk();
    });
    // Posting only queues the request, and ProcessRequests runs the dialog.
    c.PostRequest(SelectionRequest::EditRequisites);
    c.ProcessRequests();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(c.Saved());
    EXPECT_EQ(c.Selection().SelectionNo, "");

    c.PostRequest(SelectionRequest::EditRequisites);
    c.ProcessRequests();
    EXPECT_EQ(runs, 2);
    // The queue is empty once processed, and accepting the dialog publishes the new currency and
    // its format.
    EXPECT_TRUE(c.PendingRequests().empty());
    EXPECT_FALSE(c.Saved());
    EXPECT_EQ(c.Selection().SelectionNo, "В-20");
    EXPECT_EQ(c.StatusPanel(0), "В-20");
    EXPECT_EQ(c.StatusPanel(1), "Неделя 20");
    EXPECT_EQ(c.Selection().CurrencyId, 3);
    EXPECT_EQ(setup->ActiveCurrencyID, 3);
    EXPECT_EQ(CurrentFormats().currencyString, "USD");
    EXPECT_EQ(prompter.BusyDepth(), 0);
}

// A selection made from three marked register orders, one of whose files is missing.
TEST_F(SelectionControllerTest, AddingTheMarkedOrdersOfTheRegister) {
    const std::string registry = (root.Path() / "Registry").string();
    fs::create_directories(registry);
    // The register uses its own data module with its own registry database.
    TDM registerDm;
    registerDm.ConfigureDatabase(registerDm.DB_Registry, registry);
    OrderRegister reg(registerDm, RegisterFolders{ordersDir, "", ""});
    ASSERT_TRUE(reg.Open());
    const std::string f1 = PutOrder("one.ffo370", "1", {Pos("1", "Окно", 1, 1000, 1000), Pos("2", "Окно", 1, 600, 600)});
    const std::string f2 = PutOrder("two.ffo370", "2", {Pos("1", "Дверь", 1, 900, 2000)});
    const std::string f3 = PutOrder("three.ffo370", "3", {Pos("1", "Балкон", 1, 700, 2000)});
    ASSERT_EQ(reg.RegisterOrderFiles({f1, f2, f3}).registered, 3);
    // The file is removed after registration, so the register still lists order 2 but its file is
    // missing.
    fs::remove(f2);

    Table& t = reg.Records();
    // Orders are marked as 3, 2, 1, and that marking order is what the selection must follow.
    for (const char* no : {"3", "2", "1"}) {
        ASSERT_TRUE(reg.LocateNumber(no));
        t.SetMarked(true);
    }
    // The path the register holds for order 2 appears in the expected error message.
    ASSERT_TRUE(reg.LocateNumber("2"));
    const std::string missing = reg.CurrentOrderFile();
    // The cursor is left on order 1, so the test can show that taking the marks does not move it.
    ASSERT_TRUE(reg.LocateNumber("1"));

    // Taking the marks copies them in marking order and releases them; the cursor stays put.
    const std::vector<MarkedOrder> marked = TakeMarkedOrders(reg);
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[0].no, "3");
    EXPECT_EQ(marked[1], (MarkedOrder{"2", missing}));
    EXPECT_EQ(marked[2].no, "1");
    EXPECT_TRUE(t.Marks().empty());
    EXPECT_EQ(t.AsText("No"), "1");
    // The marks were released, so a second take yields nothing.
    EXPECT_TRUE(TakeMarkedOrders(reg).empty());
    prompter.ClearCalls();

    SelectionController c(dm, Folders());
    // The copied list is handed over before the requisites request, and adding happens only after
    // the dialog.
    c.SetSourceOrders(marked);
    c.SetPropertiesDialog([](SelectionPropModel& m) {
        m.SelectionNo = "Р-1";
        return m.CloseWithOk();
    });
    // The register may go before the requisites dialog has ended: the list was copied.
    reg.Close();
    c.PostRequest(SelectionRequest::EditRequisites);
    c.ProcessRequests();  // the dialog, then the register's orders
    // Entries follow the marking order: order 3 first, then order 1's two positions, while missing
    // order 2 is skipped.
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"3/1", "1/1", "1/2"}));
    EXPECT_EQ(prompter.Texts(Kind::Error),
              std::vector<std::string>{"Невозможно найти файл заказа № 2!\r\nФайл: " + missing + "."});
    // The source list is emptied once used.
    EXPECT_TRUE(c.SourceOrders().empty());
    EXPECT_TRUE(c.PendingRequests().empty());
    EXPECT_EQ(prompter.BusyDepth(), 0);

    // Once added, a second request adds nothing; a closed register has no marks to give.
    c.AddFromRegister();
    EXPECT_EQ(c.Selection().Count(), 3);
    EXPECT_TRUE(TakeMarkedOrders(reg).empty());
}

}  // namespace
