/*
 * Implements the edit records: a recorder takes, before a command, only what its scope needs (one
 * position's stream record, the ticks, or an OrderImage of the whole order). Finish takes the
 * after state and drops the edit when nothing differs. Undo and Redo replay these records through
 * the helpers below, which write positions with TSpecStream and load them back at kOrderVersion.
 * RecordOrderEdit wraps a controller command in a recorder, and UndoOrderEdit / RedoOrderEdit
 * apply an edit and then have the controller redraw, even when restoring throws.
 */
#include "app/OrderUndo.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/OrderController.h"
#include "common/Error.h"
#include "common/TSpecStream.h"
#include "documents/DocumentFile.h"
#include "documents/Order.h"

namespace ftf {

namespace {

// Restoring fills %s with the caught exception's text.
const char* const kUndoError = "Ошибка восстановления объекта из резервной копии!\r\n(%s)";

std::vector<std::uint8_t> PositionRecord(const TftfOrder& order, int index) {
    TSpecStream s;
    order.Positions(index).SaveToStream(s);
    return s.Bytes();
}

// Every position from `first` to the end goes into one stream, so an Appended edit can read them
// back in sequence.
std::vector<std::uint8_t> PositionsRecord(const TftfOrder& order, int first) {
    TSpecStream s;
    for (int i = first; i < order.Count(); ++i) order.Positions(i).SaveToStream(s);
    return s.Bytes();
}

// One tick per position, in index order. Comparing these vectors also catches a change in the
// position count.
std::vector<bool> Checks(const TftfOrder& order) {
    std::vector<bool> out;
    out.reserve(static_cast<std::size_t>(order.Count()));
    for (int i = 0; i < order.Count(); ++i) out.push_back(order.Positions(i).Checked);
    return out;
}

// Reads `count` position records into new positions of the order, inserted from `at` on.
void InsertRecords(TftfOrder& order, const std::vector<std::uint8_t>& records, int count, int at) {
    // Records are read in stream order, so the i-th record lands at `at + i`; e.g. at = 5 and
    // count = 2 fill indices 5 and 6.
    TSpecStream s(records);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TftfConstruction> p = order.CreatePosition();
        p->LoadFromStream(s, kOrderVersion);
        order.InsertPosition(at + i, std::move(p));
    }
}

// The replacement is loaded before the old position is taken out, so a record that fails to load
// throws while the order still holds its old position.
void ReplaceRecord(TftfOrder& order, int index, const std::vector<std::uint8_t>& record) {
    if (index < 0 || index >= order.Count()) throw FtfError("позиция " + std::to_string(index + 1) + " отсутствует");
    std::unique_ptr<TftfConstruction> p = order.CreatePosition();
    TSpecStream s(record);
    p->LoadFromStream(s, kOrderVersion);
    order.TakePosition(index);
    order.InsertPosition(index, std::move(p));
}

void SetChecks(TftfOrder& order, const std::vector<bool>& checks) {
    // Only positions covered by both the order and the saved ticks are set; e.g. 4 positions and 6
    // saved ticks set the first 4.
    const int n = std::min(order.Count(), static_cast<int>(checks.size()));
    for (int i = 0; i < n; ++i) order.Positions(i).Checked = checks[static_cast<std::size_t>(i)];
}

void Move(TftfOrder& order, int from, int to) {
    std::unique_ptr<TftfConstruction> p = order.TakePosition(from);
    // An empty result from TakePosition is reported as a missing position, numbered from 1.
    if (!p) throw FtfError("позиция " + std::to_string(from + 1) + " отсутствует");
    order.InsertPosition(to, std::move(p));
}

template <class F>
void Restoring(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        throw FtfError(FillMessage(kUndoError, {e.what()}));
    }
}

}  // namespace

// --- The whole order ---------------------------------------------------------------------------------

OrderImage OrderImage::Take(const TftfOrder& order) {
    // The stream record lacks the signature, version stamp and material, so they are kept beside
    // it, and image equality compares all four.
    OrderImage image;
    TSpecStream s;
    order.SaveToStream(s);
    image.record = s.Bytes();
    image.signature = order.Signature;
    image.version = order.Version;
    image.material = order.Material;
    return image;
}

void OrderImage::Put(TftfOrder& order) const {
    TSpecStream s(record);
    // The conversion flag reported by LoadFromStream is not used here.
    bool converted = false;
    order.LoadFromStream(s, converted);
    order.Signature = signature;
    order.Version = version;
    order.Material = material;
}

void OrderEdit::Undo(TftfOrder& order) const {
    Restoring([&] {
        switch (scope_) {
        case OrderEditScope::Position: ReplaceRecord(order, index_, before_); break;
        case OrderEditScope::Appended:
            // Positions are removed from the end until as many as were appended are gone, or until
            // the count falls to the first appended index. Positions from before the command are
            // therefore kept.
            for (int i = 0; i < appendedCount_ && order.Count() > index_; ++i) order.DeletePosition(order.Count() - 1);
            break;
        case OrderEditScope::Removed: InsertRecords(order, before_, 1, index_); break;
        // A move is undone by moving the position back from `to_` to `index_`; it needs no
        // records.
        case OrderEditScope::Moved: Move(order, to_, index_); break;
        case OrderEditScope::Checks: SetChecks(order, checksBefore_); break;
        case OrderEditScope::Whole: wholeBefore_.Put(order); break;
        }
    });
}

void OrderEdit::Redo(TftfOrder& order) const {
    Restoring([&] {
        switch (scope_) {
        case OrderEditScope::Position: ReplaceRecord(order, index_, after_); break;
        case OrderEditScope::Appended: InsertRecords(order, after_, appendedCount_, order.Count()); break;
        case OrderEditScope::Removed: order.DeletePosition(index_); break;
        case OrderEditScope::Moved: Move(order, index_, to_); break;
        case OrderEditScope::Checks: SetChecks(order, checksAfter_); break;
        case OrderEditScope::Whole: wholeAfter_.Put(order); break;
        }
    });
}

// --- Recording ---------------------------------------------------------------------------------------

OrderEditRecorder::OrderEditRecorder(const TftfOrder& order, OrderEditScope scope, std::string text, int focus,
                                     int index) {
    edit_.text_ = std::move(text);
    edit_.scope_ = scope;
    edit_.index_ = index;
    edit_.focusBefore_ = focus;
    // Finish uses the count from before the command to check that the command changed the order in
    // the shape its scope expects.
    countBefore_ = order.Count();
    switch (scope) {
    case OrderEditScope::Position:
    case OrderEditScope::Removed:
        // An out-of-range index leaves before_ empty, and Finish then reports no edit.
        if (index >= 0 && index < order.Count()) edit_.before_ = PositionRecord(order, index);
        break;
    // Appended positions start at the present count; e.g. with 3 positions now, the first appended
    // one is at index 3.
    case OrderEditScope::Appended: edit_.index_ = order.Count(); break;
    case OrderEditScope::Moved: break;
    case OrderEditScope::Checks: edit_.checksBefore_ = Checks(order); break;
    case OrderEditScope::Whole: edit_.wholeBefore_ = OrderImage::Take(order); break;
    }
}

std::optional<OrderEdit> OrderEditRecorder::Finish(const TftfOrder& order, int focus, int to) {
    OrderEdit& e = edit_;
    e.focusAfter_ = focus;
    const int count = order.Count();
    switch (e.scope_) {
    case OrderEditScope::Position:
        // A Position edit counts only if the position existed and the count is unchanged. An
        // identical record afterwards means there is nothing to undo.
        if (e.before_.empty() || count != countBefore_) return std::nullopt;
        e.after_ = PositionRecord(order, e.index_);
        if (e.after_ == e.before_) return std::nullopt;
        break;
    case OrderEditScope::Appended:
        // If the count did not grow, the edit is discarded; e.g. 3 positions before and 5 after
        // records 2 appended positions starting at index 3.
        if (count <= countBefore_) return std::nullopt;
        e.appendedCount_ = count - countBefore_;
        e.after_ = PositionsRecord(order, countBefore_);
        break;
    case OrderEditScope::Removed:
        // A removal counts only when exactly one position went away.
        if (e.before_.empty() || count != countBefore_ - 1) return std::nullopt;
        break;
    case OrderEditScope::Moved:
        if (count != countBefore_ || e.index_ < 0 || e.index_ >= count || to < 0 || to >= count || to == e.index_)
            return std::nullopt;
        e.to_ = to;
        break;
    case OrderEditScope::Checks:
        e.checksAfter_ = Checks(order);
        if (e.checksAfter_ == e.checksBefore_) return std::nullopt;
        break;
    case OrderEditScope::Whole:
        e.wholeAfter_ = OrderImage::Take(order);
        if (e.wholeAfter_ == e.wholeBefore_) return std::nullopt;
        break;
    }
    // The edit is moved out, which leaves the recorder's copy moved-from.
    return std::move(edit_);
}

std::optional<OrderEdit> RecordOrderEdit(OrderController& controller, OrderEditScope scope, std::string text,
                                         const std::function<void()>& command, int index, int to) {
    // The focused row is read both before and after the command; these are the focus values Undo
    // and Redo restore.
    OrderEditRecorder recorder(controller.Order(), scope, std::move(text), controller.FocusedIndex(), index);
    command();
    return recorder.Finish(controller.Order(), controller.FocusedIndex(), to);
}

void UndoOrderEdit(OrderController& controller, const OrderEdit& edit, bool saved) {
    try {
        edit.Undo(controller.Order());
    } catch (...) {
        // After a failed restore the controller still redraws, with the order marked unsaved, and
        // the error is then rethrown.
        controller.DocumentRestored(false, edit.FocusAfterUndo());
        throw;
    }
    controller.DocumentRestored(saved, edit.FocusAfterUndo());
}

void RedoOrderEdit(OrderController& controller, const OrderEdit& edit, bool saved) {
    try {
        edit.Redo(controller.Order());
    } catch (...) {
        controller.DocumentRestored(false, edit.FocusAfterRedo());
        throw;
    }
    controller.DocumentRestored(saved, edit.FocusAfterRedo());
}

}  // namespace ftf
