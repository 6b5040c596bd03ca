#pragma once
// The small pickers of the fittings set dialog without their widgets: the complect picker and the
// article picker (a category tree over a catalogue table), the plain list chooser and the item
// editor ("Изменить").
//
// A list picker browses a dataset of its own over the rows of the shared one, so whatever filter
// or order the user sets there never reaches the shared dataset; the key of the record current
// when the user confirms is the result.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SetFurnModel.h"
#include "catalogue/Table.h"

namespace ftf {

/// A column of a picker's grid.
struct TPickerColumn {
    std::string Field;
    std::string Label;  ///< the field's display label (its name)
    int Width = 0;      ///< characters
};

/// A node of a picker's tree; Code < 0 for a node without a code (no filter).
struct TPickerNode {
    std::string Caption;
    int Code = -1;
    int Parent = -1;  ///< index of the parent node; −1 at the top
};

class ListPickerModel {
public:
    /// Over the rows of `shared` (its permanent filter and order too), showing `columns`.
    ListPickerModel(Table& shared, std::string keyField, const std::vector<std::string>& columns,
                    std::string caption = {});
    virtual ~ListPickerModel() = default;

    Table& View() { return view_; }
    const std::string& Caption() const { return caption_; }
    const std::vector<TPickerColumn>& Columns() const { return columns_; }
    /// Grid texts of the view's rows in view order (the current record is not moved).
    std::vector<std::vector<std::string>> Rows();
    /// Makes a row of the view current.
    void SetCurrentRow(int row);
    int CurrentRow() const;

    /// F3: the grid between whole-row and cell selection.
    bool RowSelect = true;
    void ToggleRowSelect() { RowSelect = !RowSelect; }

    /// OK (also Enter or a double click in the grid): the key of the current record; nullopt on
    /// an empty view.
    std::optional<std::string> Accept();
    const std::optional<std::string>& Result() const { return result_; }

protected:
    Table view_;
    std::string key_;
    std::string caption_;
    std::vector<TPickerColumn> columns_;
    std::optional<std::string> result_;
};

/// The complect picker (over FrnComp, key "ID", column "Name").
class ComplectPickerModel : public ListPickerModel {
public:
    explicit ComplectPickerModel(Table& frnComp);
    static const std::vector<TPickerNode>& Nodes();
    /// The root removes the filter; any other node filters "Group=%s" on its code.
    void SelectNode(int node);
};

/// The article picker (over Catalog, key "ID", columns "ID" and "Name", searching "ID").
class ArticlePickerModel : public ListPickerModel {
public:
    explicit ArticlePickerModel(Table& catalog, const std::vector<std::string>& columns = {"ID", "Name"});
    static const std::vector<TPickerNode>& Nodes();
    /// A node with children filters "Group >= %d and Group < %d", one without "Group=%s", a node
    /// without a code removes the filter.
    void SelectNode(int node);
    /// After "Текущий фильтр:": the node's caption, or "Отключен".
    const std::string& FilterName() const { return filterName_; }

    /// "Искать по": display label, a tab, the field name in upper case, per shown column.
    std::vector<std::string> SearchEntries() const;
    int SearchColumn() const { return searchColumn_; }
    void SetSearchColumn(int column);
    /// "Найти": the first record whose search field starts with the text, ignoring case.
    bool Find(const std::string& text);
    /// A column title clicked: order by that field, which becomes the search field. False (the
    /// message shown with the store's reason) when the table cannot be ordered by it.
    bool SortByColumn(int column);
    /// The column whose title carries the sort marker; −1 when none.
    int SortColumn() const { return sortColumn_; }

private:
    std::string filterName_ = "Отключен";
    int searchColumn_ = 0;
    int sortColumn_ = -1;
};

/// The plain list chooser: a caption, a text above the grid and an optional filter of its own.
class LookupChooserModel : public ListPickerModel {
public:
    LookupChooserModel(Table& shared, std::string keyField, const std::vector<std::string>& columns,
                       std::string caption, std::string text, const std::string& filter = {});
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

/// The item editor "Изменить": five fields typed as text.
class ItemEditorModel {
public:
    explicit ItemEditorModel(const TFurnItemValues& values = {});
    std::string Article, Count, Length, Comment, SideNo;
    /// OK: the typed values; false (the message shown) when a number does not read.
    bool Accept(TFurnItemValues& out) const;
};

}  // namespace ftf
