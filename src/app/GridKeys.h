#pragma once
// The keyboard commands of the catalogue grids (the price groups, the catalogue browser): cell
// text to and from the clipboard, a new record, record copy and paste, deleting the current, the
// marked or all records. Widget-free: the grid passes the key, the dataset and callbacks for what
// only it can do (the system clipboard, the record clipboard of its dialog).

#include <functional>
#include <string>

#include "catalogue/Value.h"

namespace ftf {

class Table;
struct FieldDef;

enum class GridKey { Insert, Delete, C, V, B, Other };

struct GridKeyStroke {
    GridKey key = GridKey::Other;
    bool ctrl = false;
    bool shift = false;
    bool inEditor = false;  ///< the cell editor is open: the Insert commands are left to it
};

struct GridKeyContext {
    Table* table = nullptr;
    int currentField = -1;           ///< the field of the grid's current column
    bool canModify = true;           ///< the dataset may be changed through this grid
    bool asksBeforeDelete = false;   ///< the grid asks "Удалить запись?" before a single delete
    bool detachBeforeDelete = false; ///< a multiple delete runs without the before-delete handler
    /// The dataset's before-delete handler: false keeps the record. May be empty.
    std::function<bool()> beforeDelete;
    std::function<void()> copyRecord;   ///< Ctrl+C
    std::function<void()> pasteRecord;  ///< Ctrl+V
    std::function<void()> third;        ///< Ctrl+B
    std::function<std::string()> clipboardText;
    std::function<void(const std::string&)> setClipboardText;
    /// Checks a value pasted into a field; throws FtfError with the message when it is refused.
    std::function<void(int field, const Value& value)> validate;
};

/// Runs the command of a key; true when the key is one of the grid's commands (it is then
/// consumed, also when the command did nothing in the dataset's state).
bool GridKeyCommands(GridKeyContext& context, const GridKeyStroke& key);

/// The buttons of a record navigator.
enum class NavButton { First, PriorPage, Prior, Next, NextPage, Last, Insert, Edit, Post, Cancel, Refresh };

/// Runs a navigator button on the dataset; `pageRows` records make a page. Refresh posts a
/// pending edit (reading the rows afresh is the owner's part). Buttons that do not apply in the
/// dataset's state do nothing.
void RunNavigator(Table& table, NavButton button, int pageRows = 10);

/// A text typed or pasted into a cell as the value for the field: a number loses its thousands
/// blanks and reads "," as "."; anything else stays text. The field's own conversion refuses a
/// text it cannot hold.
Value CellInput(const FieldDef& field, const std::string& text);

/// The field a cell of `field` edits: the key field of a lookup column, else the field itself.
int CellKeyField(const Table& table, int field);

}  // namespace ftf
