// Undo and redo of the order window's edits: each command is recorded with the part of the order
// it touches, undoing puts the order back byte for byte, redoing makes it as the command left it,
// and a command that changed nothing leaves no edit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OrderWindowFixture.h"
#include "app/OrderUndo.h"
#include "common/Error.h"

namespace ftf::test {
namespace {

using Texts = std::vector<std::string>;

// Adds to the order window fixture a four-position order and a reader of the row numbers. Every
// case calls OpenFour for a fresh window, so no case depends on another's edits.
class OrderUndoTest : public OrderWindowTest {
protected:
    // Four ticked positions, named in the reverse of their numbers, priced with a marker.
    std::unique_ptr<OrderController> OpenFour() {
        auto w = Window();
        // All four positions are built from the same article, so only the renaming and pricing
        // lambda below makes them differ from one another.
        const std::string file =
            WriteOrder(orders / "u.ffo370", "u", {{"VF-UP-01"}, {"VF-UP-01"}, {"VF-UP-01"}, {"VF-UP-01"}},
                       [](TftfOrder& o) {
                           for (int i = 0; i < o.Count(); ++i) {
                               // 'D' - i gives D for position 0 down to A for position 3, so
                               // sorting by name reverses the rows; the sort-by-name case relies
                               // on this to change anything at all.
                               o.Positions(i).PosName = "Изделие " + std::string(1, static_cast<char>('D' - i));
                               o.Positions(i).Price = Money::FromRaw(11111);
                           }
                       });
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed open is reported and the window is returned anyway.
        EXPECT_TRUE(w->OpenOrderFile(file));
        return w;
    }
    // Reads the number shown in each row, in display order, so the checks cover the row numbering
    // as well as the order's bytes.
    static Texts Numbers(const OrderController& w) {
        Texts out;
        for (const OrderRow& r : w.Rows()) out.push_back(r.posNo);
        return out;
    }
};

TEST_F(OrderUndoTest, EveryEditingCommandIsUndoneAndRedoneByteForByte) {
    // One row of the table: scope, index and to go unchanged to RecordOrderEdit, which records the
    // part of the order the command touches; -1 marks an unused index or target.
    struct Case {
        const char* name;
        OrderEditScope scope;
        int index;  // the position touched, the `from` of a move
        int to;
        std::function<void(OrderController&)> command;
    };
    const Case cases[] = {
        {"edit the fittings of a position", OrderEditScope::Position, 1, -1,
         [this](OrderController& w) {
             // The scripted fittings dialog makes two changes, a new quantity and the removal of
             // the first sash's fittings set, and returns true as if OK was pressed.
             dialogs.furnDialog = [](TftfConstruction& p) {
                 p.Quantity = 7;
                 p.Sash1->FurnComp.reset();
                 return true;
             };
             // The focused row must match the case's index 1, the position whose part
             // RecordOrderEdit records before the command runs.
             w.FocusRow(1);
             w.EditPosition();
         }},
        {"new position", OrderEditScope::Appended, -1, -1,
         [this](OrderController& w) {
             // Four positions exist, so the new one is numbered 005; the fittings dialog that
             // follows is scripted to accept without change.
             dialogs.positionDialog = [](TftfOrder&, TftfConstruction& p) {
                 BuildPosition(p, "005", {"VF-UP-01"});
                 return true;
             };
             dialogs.furnDialog = [](TftfConstruction&) { return true; };
             w.NewPosition();
         }},
        {"paste two positions", OrderEditScope::Appended, -1, -1,
         [](OrderController& w) {
             // Rows 0 and 2 are copied and pasted as two new positions at the end, hence the
             // Appended scope with no index.
             w.SetSelection({0, 2});
             w.CopyPositions();
             w.PastePositions();
         }},
        {"delete a position", OrderEditScope::Removed, 2, -1,
         [this](OrderController& w) {
             w.FocusRow(2);
             // The deletion asks for confirmation; answering OK lets it go through.
             prompter.AnswerOk(true);
             w.RemovePosition();
         }},
        {"move a row down", OrderEditScope::Moved, 0, 3, [](OrderController& w) { w.MovePosition(0, 3); }},
        {"move a row up", OrderEditScope::Moved, 3, 1, [](OrderController& w) { w.MovePosition(3, 1); }},
        {"untick a row", OrderEditScope::Checks, -1, -1,
         [](OrderController& w) { w.SyncChecks({true, false, true, true}); }},
        {"toggle all ticks", OrderEditScope::Checks, -1, -1, [](OrderController& w) { w.ToggleAllChecks(); }},
        {"sort by name", OrderEditScope::Whole, -1, -1,
         [](OrderController& w) { w.SortPositions(PositionSort::ByName); }},
        {"clear the order", OrderEditScope::Whole, -1, -1,
         [this](OrderController& w) {
             // Clearing asks first; OK is scripted so the order is actually emptied.
             prompter.AnswerOk(true);
             w.ClearOrder();
         }},
        {"requisites", OrderEditScope::Whole, -1, -1,
         [this](OrderController& w) {
             dialogs.orderDialog = [](TftfOrder& o, bool&) {
                 o.Customer = "Другой заказчик";
                 o.Material = 3;  // not part of the order's record, still undone
                 o.Notes = {"строка"};
                 return true;
             };
             w.EditRequisites();
         }},
        {"recalculation", OrderEditScope::Whole, -1, -1,
         [this](OrderController& w) {
             // Recalculation asks before it runs; OK is scripted so it runs and changes the order.
             prompter.AnswerOk(true);
             w.RecalcOrder();
         }},
    };
    // Every case starts from a freshly opened order, so each undo and redo is measured against the
    // same four positions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = OpenFour();
        // A byte image of the whole order is the reference that undo must restore exactly.
        const OrderImage before = OrderImage::Take(w->Order());
        const Texts numbersBefore = Numbers(*w);
        // The command runs inside RecordOrderEdit; a value comes back only when the order changed.
        const std::optional<OrderEdit> edit =
            RecordOrderEdit(*w, c.scope, c.name, [&] { c.command(*w); }, c.index, c.to);
        ASSERT_TRUE(edit.has_value());
        EXPECT_EQ(edit->Text(), c.name);
        const OrderImage after = OrderImage::Take(w->Order());
        const Texts numbersAfter = Numbers(*w);
        // A command that left the order as it was would let the undo checks pass without proving
        // anything, so the case stops here.
        ASSERT_FALSE(after == before);

        // Undone with true, the window is expected to report itself saved; redone with false
        // below, it is expected not to.
        UndoOrderEdit(*w, *edit, true);
        EXPECT_TRUE(OrderImage::Take(w->Order()) == before);
        EXPECT_EQ(Numbers(*w), numbersBefore);
        EXPECT_TRUE(w->Saved());

        RedoOrderEdit(*w, *edit, false);
        EXPECT_TRUE(OrderImage::Take(w->Order()) == after);
        EXPECT_EQ(Numbers(*w), numbersAfter);
        EXPECT_FALSE(w->Saved());

        // A second round trip from the redone state gives the same bytes again.
        UndoOrderEdit(*w, *edit, false);
        EXPECT_TRUE(OrderImage::Take(w->Order()) == before);
        // Dialog scripts set by this case are dropped so the next case starts with none, and the
        // prompter is attached again to the replaced dialogs.
        dialogs = ScriptedOrderDialogs{};
        dialogs.prompter = &prompter;
    }
}

TEST_F(OrderUndoTest, ACommandThatChangesNothingLeavesNoEdit) {
    struct Case {
        const char* name;
        OrderEditScope scope;
        int index;
        int to;
        std::function<void(OrderController&)> command;
    };
    const Case cases[] = {
        {"fittings dialog cancelled", OrderEditScope::Position, 1, -1,
         [](OrderController& w) {
             // No fittings dialog is scripted, so the dialog counts as cancelled; this case must
             // stay before the next one, whose script this loop never clears.
             w.FocusRow(1);
             w.EditPosition();
         }},
        {"fittings dialog confirmed without a change", OrderEditScope::Position, 1, -1,
         [this](OrderController& w) {
             // Confirming without touching the position must also leave no edit.
             dialogs.furnDialog = [](TftfConstruction&) { return true; };
             w.FocusRow(1);
             w.EditPosition();
         }},
        {"position dialog cancelled", OrderEditScope::Appended, -1, -1,
         [](OrderController& w) { w.NewPosition(); }},
        {"deletion refused", OrderEditScope::Removed, 0, -1,
         [this](OrderController& w) {
             w.FocusRow(0);
             // Refusing the deletion question leaves the position in place.
             prompter.AnswerOk(false);
             w.RemovePosition();
         }},
        {"move onto no row", OrderEditScope::Moved, 0, 9, [](OrderController& w) { w.MovePosition(0, 9); }},
        {"ticks as they are", OrderEditScope::Checks, -1, -1,
         [](OrderController& w) { w.SyncChecks({true, true, true, true}); }},
        {"sorted already", OrderEditScope::Whole, -1, -1,
         [](OrderController& w) { w.SortPositions(PositionSort::ByNumber); }},
        {"requisites cancelled", OrderEditScope::Whole, -1, -1,
         [](OrderController& w) { w.EditRequisites(); }},
        {"recalculation refused", OrderEditScope::Whole, -1, -1,
         [this](OrderController& w) {
             prompter.AnswerOk(false);
             w.RecalcOrder();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = OpenFour();
        // For every case RecordOrderEdit must return no value, because the order is unchanged.
        EXPECT_FALSE(RecordOrderEdit(*w, c.scope, c.name, [&] { c.command(*w); }, c.index, c.to).has_value());
    }
}

TEST_F(OrderUndoTest, UndoingAfterASaveLeavesTheFileAndTheRegisterAsTheSaveMadeThem) {
    // Automatic registration makes the save write a register record under the order's number.
    setup->AutoReg = true;
    auto w = OpenFour();
    // The recorded edit changes only the order number, from u to u2.
    const std::optional<OrderEdit> edit = RecordOrderEdit(*w, OrderEditScope::Whole, "реквизиты", [&] {
        dialogs.orderDialog = [](TftfOrder& o, bool&) {
            o.OrderNo = "u2";
            return true;
        };
        w->EditRequisites();
    });
    ASSERT_TRUE(edit.has_value());
    prompter.AnswerOk(false);  // no rename of the file to the new number
    // The save falls between the edit and its undo, which is what this case is about.
    ASSERT_TRUE(w->Save());
    EXPECT_TRUE(w->Saved());
    EXPECT_EQ(RegisterRecords().count("u2"), 1u);

    // Undone with false: the window is unsaved, since its order no longer matches the saved file.
    UndoOrderEdit(*w, *edit, false);
    EXPECT_EQ(w->Order().OrderNo, "u");
    EXPECT_FALSE(w->Saved());
    // The first status panel shows the restored number.
    EXPECT_EQ(w->StatusPanels()[0], "u");
    // The register keeps the record the save wrote; the file on disk holds the saved number.
    EXPECT_EQ(RegisterRecords().count("u2"), 1u);
    // Reading the file back shows that undo changed only the window's order: the file still holds
    // u2.
    TftfOrder onDisk;
    bool converted = false;
    ASSERT_TRUE(onDisk.LoadFromFile((orders / "u.ffo370").string(), converted));
    EXPECT_EQ(onDisk.OrderNo, "u2");
}

TEST_F(OrderUndoTest, AnEditThatNoLongerFitsTheOrderIsReportedAndTheWindowStaysUnsaved) {
    auto w2 = OpenFour();
    // The edit is recorded for position 3, the last of the four.
    std::optional<OrderEdit> edited = RecordOrderEdit(*w2, OrderEditScope::Position, "позиция", [&] {
        dialogs.furnDialog = [](TftfConstruction& p) {
            p.Quantity = 9;
            return true;
        };
        w2->FocusRow(3);
        w2->EditPosition();
    }, 3);
    ASSERT_TRUE(edited.has_value());
    // Deleting position 3 behind the edit leaves it naming a position that no longer exists.
    w2->Order().DeletePosition(3);
    // Undo throws FtfError instead of restoring, and although true is passed the window stays
    // unsaved.
    EXPECT_THROW(UndoOrderEdit(*w2, *edited, true), FtfError);
    EXPECT_FALSE(w2->Saved());
}

}  // namespace
}  // namespace ftf::test
