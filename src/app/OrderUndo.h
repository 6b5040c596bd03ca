#pragma once
// Undo and redo of the order window's edits, without widgets. An edit keeps the part of the
// order it touched as it was before and after the command, as stream records (the same records
// the order file and the position backups use): one position for an edited or deleted position,
// the appended positions for new, pasted or merged ones, the ticks for check changes, the index
// pair for a move, and the whole order for everything else (requisites, sorting, clearing,
// recalculation). The window's undo stack holds the edits; undoing one puts the records back
// into the controller's order and lets the controller redraw.
//
// Only the document is undone: a file moved by a save, the register record and the last order
// number file it wrote, and the settings defaults the requisites dialog stores stay as they are.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ftf {

class OrderController;
class TftfOrder;

/// What a command may touch, which decides what the edit keeps of the order.
enum class OrderEditScope {
    Position,  ///< the position at an index is replaced in place (its fittings edited)
    Appended,  ///< positions are appended at the end (new position, paste, add from file)
    Removed,   ///< the position at an index is deleted
    Moved,     ///< a position is moved from one index to another (a row dragged)
    Checks,    ///< the positions' ticks
    Whole,     ///< anything else of the order: requisites, sorting, clearing, recalculation
};

/// The whole order as an edit keeps it: its stream record and the fields the record lacks.
struct OrderImage {
    std::vector<std::uint8_t> record;
    std::string signature;
    std::string version;  ///< the stamp the file was read with
    std::int32_t material = 0;

    static OrderImage Take(const TftfOrder& order);
    /// Reads the image back into the order, replacing its content.
    void Put(TftfOrder& order) const;
    bool operator==(const OrderImage&) const = default;
};

/// One undoable edit of an order.
class OrderEdit {
public:
    /// The edit's name after "Отменить" / "Повторить" ("удаление позиции").
    const std::string& Text() const { return text_; }
    OrderEditScope Scope() const { return scope_; }
    /// Puts the order back as it was before the command. Throws FtfError when a record cannot
    /// be read back (the order may then be partly restored).
    void Undo(TftfOrder& order) const;
    /// Makes the order as it was after the command.
    void Redo(TftfOrder& order) const;
    /// The row to focus after Undo / Redo (-1: none).
    int FocusAfterUndo() const { return focusBefore_; }
    int FocusAfterRedo() const { return focusAfter_; }

private:
    friend class OrderEditRecorder;

    std::string text_;
    OrderEditScope scope_ = OrderEditScope::Whole;
    int index_ = -1;  // Position, Removed: the index; Appended: the first appended; Moved: from
    int to_ = -1;     // Moved: the index it went to
    std::vector<std::uint8_t> before_;  // Position, Removed: the position's record
    std::vector<std::uint8_t> after_;   // Position, Appended: the records after
    int appendedCount_ = 0;
    std::vector<bool> checksBefore_, checksAfter_;
    OrderImage wholeBefore_, wholeAfter_;
    int focusBefore_ = -1;
    int focusAfter_ = -1;
};

/// Watches one command: made before it runs, asked for the edit after it.
class OrderEditRecorder {
public:
    /// Takes what `scope` needs of the order now. `index` is the position a Position or Removed
    /// edit touches, the `from` index of a move; `text` names the edit; `focus` is the focused row.
    OrderEditRecorder(const TftfOrder& order, OrderEditScope scope, std::string text, int focus,
                      int index = -1);
    /// The edit the command made, or nullopt when the order is as it was (a cancelled dialog, a
    /// refused question). `to` is the index a moved position went to; `focus` the focused row now.
    std::optional<OrderEdit> Finish(const TftfOrder& order, int focus, int to = -1);

private:
    OrderEdit edit_;
    int countBefore_ = 0;
};

/// Runs a controller command under a recorder: the edit it made, or nullopt when it changed
/// nothing. `index` as for the recorder; a move passes its `from` and `to`.
std::optional<OrderEdit> RecordOrderEdit(OrderController& controller, OrderEditScope scope,
                                         std::string text, const std::function<void()>& command,
                                         int index = -1, int to = -1);

/// Undoes (or redoes) an edit in the controller's order and redraws the window from it; the
/// order counts as saved afterwards only when `saved` (it is as it was when last saved).
void UndoOrderEdit(OrderController& controller, const OrderEdit& edit, bool saved);
void RedoOrderEdit(OrderController& controller, const OrderEdit& edit, bool saved);

}  // namespace ftf
