/*
 * Runs the catalogue grid's key commands on a Table through the callbacks in GridKeyContext.
 * GridKeyCommands sorts a key stroke by its modifiers. Ctrl+Insert sends the current cell's text
 * to setClipboardText. Shift+Insert converts the clipboard text and writes it into the cell. Plain
 * Insert starts a new record. Ctrl+Delete removes the current or marked records, and
 * Ctrl+Shift+Delete removes all of them. DeleteRecords decides which questions to ask and passes
 * bookmarks to DeleteMarked, which keeps display updates off through ControlsOff while it deletes.
 */
#include "app/GridKeys.h"

#include <cstdio>
#include <vector>

#include "catalogue/Table.h"
#include "common/Prompter.h"

namespace ftf {

namespace {

// The field types whose cell text CellInput cleans of group spaces and decimal commas.
bool IsNumeric(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::AutoInc ||
           t == FieldType::Number || t == FieldType::Bcd || t == FieldType::Money;
}

// Display updates resume on every way out of a multiple delete.
class ControlsOff {
public:
    explicit ControlsOff(Table& t) : t_(t) { t_.DisableControls(); }
    ~ControlsOff() { t_.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    Table& t_;
};

// A bookmark that can no longer be reached is skipped. A false answer from beforeDelete keeps its
// record unless detachBeforeDelete is set. ClearMarks then drops the marks of kept records too.
// Example: with three marks and a handler that refuses the second, the first and third go and no
// marks remain.
void DeleteMarked(GridKeyContext& c, const std::vector<Bookmark>& marks) {
    Table& t = *c.table;
    ControlsOff off(t);
    for (const Bookmark& b : marks) {
        if (!t.GotoBookmark(b)) continue;
        if (!c.detachBeforeDelete && c.beforeDelete && !c.beforeDelete()) continue;
        t.SetMarked(false);
        t.Delete();
    }
    t.ClearMarks();
}

void DeleteRecords(GridKeyContext& c, bool all) {
    Table& t = *c.table;
    // A pending insert or edit is cancelled, not posted, before anything is deleted.
    if (!c.canModify || !t.IsOpen() || t.IsEmpty()) return;
    if (t.State() != TableState::Browse) t.Cancel();
    if (all) {
        // Every record at once is never a slip of one key: always asked.
        if (!AskOkCancel("Удалить все записи?", QuestionKind::Destructive)) return;
        ControlsOff off(t);
        // The walk marks every record so DeleteMarked can reach each one by bookmark. beforeDelete
        // still runs per record unless detached.
        for (t.First(); !t.Eof(); t.Next()) t.SetMarked(true);
        DeleteMarked(c, t.Marks());
        return;
    }
    const std::vector<Bookmark> marks = t.Marks();
    // With no marks only the current record goes. Its beforeDelete runs even when
    // detachBeforeDelete is set.
    if (marks.empty()) {
        if (c.asksBeforeDelete && !AskOkCancel("Удалить запись?", QuestionKind::Destructive)) return;
        if (c.beforeDelete && !c.beforeDelete()) return;
        t.Delete();
        return;
    }
    // Several marked records are asked for even where one goes at once.
    if (c.asksBeforeDelete || marks.size() > 1) {
        char text[64];
        std::snprintf(text, sizeof text, "Удалить %d записей?", static_cast<int>(marks.size()));
        if (!AskOkCancel(text, QuestionKind::Destructive)) return;
    }
    // Example: one mark and asksBeforeDelete off deletes without a question; three marks ask
    // "Удалить 3 записей?".
    DeleteMarked(c, marks);
}

void WriteClipboardIntoCell(GridKeyContext& c) {
    Table& t = *c.table;
    if (!c.clipboardText || c.currentField < 0 || t.IsEmpty()) return;
    const int f = CellKeyField(t, c.currentField);
    // A lookup column writes into its key field. Calculated or other non-Data fields take no
    // paste.
    if (f < 0 || t.Field(f).kind != FieldKind::Data) return;
    const std::string text = c.clipboardText();
    try {
        // Converted before the record is touched: a text the field cannot hold changes nothing.
        const Value v = t.Data().Coerce(f, CellInput(t.Field(f), text));
        if (c.validate) c.validate(f, v);
        // In insert or edit state the value goes into the record being edited.
        if (t.State() == TableState::Browse) t.Edit();
        t.Set(f, v);
    } catch (const std::exception& e) {
        // A throw from conversion, validate, Edit or Set ends with the table back in browse state
        // and the message shown.
        if (t.State() != TableState::Browse) t.Cancel();
        ShowError(e.what());
    }
}

}  // namespace

// Example: with pageRows 10, PriorPage is MoveBy(-10). Edit needs browse state and a record. Post
// and Refresh both post only while editing.
void RunNavigator(Table& t, NavButton button, int pageRows) {
    if (!t.IsOpen()) return;
    const bool editing = t.State() != TableState::Browse;
    switch (button) {
    case NavButton::First: t.First(); break;
    case NavButton::PriorPage: t.MoveBy(-pageRows); break;
    case NavButton::Prior: t.Prior(); break;
    case NavButton::Next: t.Next(); break;
    case NavButton::NextPage: t.MoveBy(pageRows); break;
    case NavButton::Last: t.Last(); break;
    case NavButton::Insert: t.Insert(); break;
    case NavButton::Edit:
        if (!editing && !t.IsEmpty()) t.Edit();
        break;
    case NavButton::Post:
    case NavButton::Refresh:
        if (editing) t.Post();
        break;
    case NavButton::Cancel:
        if (editing) t.Cancel();
        break;
    }
}

// Example: "1 234,5" becomes "1234.5", and "1", a non-breaking space and "000" becomes "1000".
// Other characters pass through, so the field's Coerce refuses letters.
Value CellInput(const FieldDef& field, const std::string& text) {
    if (!IsNumeric(field.type)) return Value(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        // A non-breaking space groups thousands too.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        out += text[i] == ',' ? '.' : text[i];
    }
    return Value(out);
}

// Gives -1 for an index outside the table. For a lookup it gives whatever FieldIndex returns for
// keyField, and callers test that for below zero.
int CellKeyField(const Table& table, int field) {
    if (field < 0 || field >= table.FieldCount()) return -1;
    const FieldDef& f = table.Field(field);
    return f.kind == FieldKind::Lookup ? table.FieldIndex(f.keyField) : field;
}

// A missing table consumes no key. Ctrl+Shift+Insert and Insert inside the cell editor are not
// consumed. Copying needs no canModify and works on an empty table in insert state. Paste, Ctrl+V
// and Ctrl+B need canModify. Ctrl+Shift on C, V or B is passed on.
bool GridKeyCommands(GridKeyContext& c, const GridKeyStroke& k) {
    if (!c.table) return false;
    Table& t = *c.table;
    switch (k.key) {
    case GridKey::Insert:
        if (k.inEditor || (k.ctrl && k.shift)) return false;
        if (k.ctrl) {
            if (c.setClipboardText && c.currentField >= 0 && t.IsOpen() && (!t.IsEmpty() || t.State() == TableState::Insert)) {
                const int f = CellKeyField(t, c.currentField);
                if (f >= 0) c.setClipboardText(t.Get(f).AsText());
            }
        } else if (k.shift) {
            if (c.canModify && t.IsOpen()) WriteClipboardIntoCell(c);
        } else if (c.canModify && t.IsOpen()) {
            t.Insert();
        }
        return true;
    case GridKey::Delete:
        if (!k.ctrl) return false;
        DeleteRecords(c, k.shift);
        return true;
    case GridKey::C:
        if (!k.ctrl || k.shift) return false;
        if (c.copyRecord) c.copyRecord();
        return true;
    case GridKey::V:
        if (!k.ctrl || k.shift) return false;
        if (c.canModify && c.pasteRecord) c.pasteRecord();
        return true;
    case GridKey::B:
        if (!k.ctrl || k.shift) return false;
        if (c.canModify && c.third) c.third();
        return true;
    case GridKey::Other: break;
    }
    return false;
}

}  // namespace ftf
