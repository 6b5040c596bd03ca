/*
 * Implements the picker models. ListPickerModel opens a Table of its own over the shared table's
 * data and copies its fixed filter and active index, so filtering, sorting and moving between rows
 * stay inside that view. The complect and article pickers add a fixed category tree, built once
 * from static lists. Selecting a node becomes a filter expression on the Group field. Accept reads
 * the key field of the view's current record. ItemEditorModel turns TFurnItemValues into five
 * texts and checks the numbers on OK.
 */
#include "app/Pickers.h"

#include <cstdio>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"

namespace ftf {

namespace {

std::vector<TPickerNode> ComplectNodes() {
    // The root has code −1, so selecting it clears the filter. Every other node hangs under index
    // 0 and filters on its own group code.
    std::vector<TPickerNode> n{{"Все комплекты", -1, -1}};
    const std::pair<const char*, int> children[] = {
        {"Комплект оконный", 10},   {"Комплект дверной", 11},     {"Комплект универсальный", 12},
        {"Петля оконная", 20},      {"Петля дверная", 21},        {"Петля универсальная", 22},
        {"Ручка оконная", 30},      {"Ручка дверная", 31},        {"Ручка универсальная", 32},
        {"Замок оконный", 40},      {"Замок дверной", 41},        {"Замок универсальный", 42},
        {"Цилиндр", 43},            {"Доводчик", 50},             {"Фрамужный механизм", 60},
        {"Прочее", 70}};
    // Children are appended in array order, so node i+1 carries children[i].
    for (const auto& [caption, code] : children) n.push_back({caption, code, 0});
    return n;
}

std::vector<TPickerNode> ArticleNodes() {
    // Node 0 is a root with code 200, and its 26 children take indices 1 to 26. "Прочие материалы"
    // follows as a second top-level node at index 27.
    std::vector<TPickerNode> n{{"Фурнитура", 200, -1}};
    const char* children[] = {"Замок со средним ПР",
                              "Замок с фиксированным ПР",
                              "Пов. замок со средним ПР",
                              "Пов. замок с фиксированным ПР",
                              "Механизм штульповый",
                              "Удлинитель / Промежуточная передача",
                              "Концевой запор",
                              "Шпингалет",
                              "Угловой переключатель",
                              "Ножницы",
                              "Средний запор",
                              "Средний прижим",
                              "Петля оконная",
                              "Декоративная накладка",
                              "Ответная планка",
                              "Подкладка",
                              "Защелка балконная",
                              "Блокиратор",
                              "Подъемник створки",
                              "Прочий аксессуар",
                              "Ручки оконная",
                              "Замок дверной",
                              "Петля дверная",
                              "Ручка дверная",
                              "Доводчик дверной",
                              "Аксессуар дверной"};
    // The tree lists the extension before the end lock, under their own codes.
    const int codes[] = {201, 202, 203, 204, 205, 207, 206, 208, 209, 210, 211, 212, 213,
                         214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226};
    // Captions and codes are paired by position, so each caption must stay at the same index as
    // its code.
    for (std::size_t i = 0; i < std::size(codes); ++i) n.push_back({children[i], codes[i], 0});
    n.push_back({"Прочие материалы", 1000, -1});
    return n;
}

// Looks for any node whose Parent is `node`. In the article tree only node 0 has children, so only
// it gets the range filter.
bool HasChildren(const std::vector<TPickerNode>& nodes, int node) {
    for (const TPickerNode& n : nodes)
        if (n.Parent == node) return true;
    return false;
}

}  // namespace

// --- ListPickerModel ------------------------------------------------------------------------

ListPickerModel::ListPickerModel(Table& shared, std::string keyField, const std::vector<std::string>& columns,
                                 std::string caption)
    : view_(shared.DataPtr(), shared.Name()), key_(std::move(keyField)), caption_(std::move(caption)) {
    // The shared table's permanent filter and active index are copied, so the view shows the same
    // rows in the same order.
    if (!shared.FixedFilter().empty()) view_.SetFixedFilter(shared.FixedFilter());
    view_.SetActiveIndex(shared.ActiveIndex());
    view_.Open();
    for (const std::string& f : columns) {
        const FieldDef* def = view_.FindField(f);
        // The label starts as the field name. The width is the field's defined size, or 0 when the
        // view has no such field.
        columns_.push_back({f, f, def ? def->size : 0});
    }
}

std::vector<std::vector<std::string>> ListPickerModel::Rows() {
    std::vector<std::vector<std::string>> out;
    // The current record is bookmarked and restored after the walk, so listing the rows does not
    // move the selection.
    const Bookmark keep = view_.GetBookmark();
    for (view_.First(); !view_.Eof(); view_.Next()) {
        std::vector<std::string> row;
        for (const TPickerColumn& c : columns_) row.push_back(view_.AsText(c.Field));
        out.push_back(std::move(row));
    }
    if (keep.Valid()) view_.GotoBookmark(keep);
    return out;
}

void ListPickerModel::SetCurrentRow(int row) {
    // Rows count from 0: row n is n steps after the first record.
    view_.First();
    view_.MoveBy(row);
}

// RecNo starts at 1, so the first record is row 0; an empty view gives −1.
int ListPickerModel::CurrentRow() const { return view_.IsEmpty() ? -1 : view_.RecNo() - 1; }

std::optional<std::string> ListPickerModel::Accept() {
    // The previous result is cleared first, so an empty view leaves Result() empty rather than
    // stale.
    result_.reset();
    if (!view_.IsEmpty()) result_ = view_.AsText(key_);
    return result_;
}

// --- ComplectPickerModel --------------------------------------------------------------------

ComplectPickerModel::ComplectPickerModel(Table& frnComp) : ListPickerModel(frnComp, "ID", {"Name"}) {}

const std::vector<TPickerNode>& ComplectPickerModel::Nodes() {
    static const std::vector<TPickerNode> nodes = ComplectNodes();
    return nodes;
}

void ComplectPickerModel::SelectNode(int node) {
    // An index outside the tree leaves the filter unchanged.
    if (node < 0 || node >= static_cast<int>(Nodes().size())) return;
    const int code = Nodes()[static_cast<std::size_t>(node)].Code;
    // Only the root has a negative code. Any other node filters on its code; e.g. node 4 filters
    // Group=20.
    if (code < 0) view_.ClearFilter();
    else view_.ApplyFilter("Group=" + std::to_string(code));
}

// --- ArticlePickerModel ---------------------------------------------------------------------

ArticlePickerModel::ArticlePickerModel(Table& catalog, const std::vector<std::string>& columns)
    : ListPickerModel(catalog, "ID", columns) {}

const std::vector<TPickerNode>& ArticlePickerModel::Nodes() {
    static const std::vector<TPickerNode> nodes = ArticleNodes();
    return nodes;
}

void ArticlePickerModel::SelectNode(int node) {
    if (node < 0 || node >= static_cast<int>(Nodes().size())) return;
    const TPickerNode& n = Nodes()[static_cast<std::size_t>(node)];
    if (n.Code < 0) {
        view_.ClearFilter();
        // Clearing the filter also resets the filter name that is shown.
        filterName_ = "Отключен";
        return;
    }
    char buf[64];
    // A node with children covers its code's hundred: node 0 gives "Group >= 200 and Group < 300".
    // A leaf such as node 6 (code 207) gives "Group=207", and node 27 gives "Group=1000".
    if (HasChildren(Nodes(), node)) std::snprintf(buf, sizeof buf, "Group >= %d and Group < %d", n.Code, n.Code + 100);
    else std::snprintf(buf, sizeof buf, "Group=%d", n.Code);
    view_.ApplyFilter(buf);
    filterName_ = n.Caption;
}

std::vector<std::string> ArticlePickerModel::SearchEntries() const {
    std::vector<std::string> out;
    // One entry per shown column, in column order, so entry i matches the SetSearchColumn(i)
    // column.
    for (const TPickerColumn& c : columns_) out.push_back(c.Label + "\t" + UpperCase(c.Field));
    return out;
}

void ArticlePickerModel::SetSearchColumn(int column) {
    // An out-of-range column is ignored, and the previous search column stays.
    if (column >= 0 && column < static_cast<int>(columns_.size())) searchColumn_ = column;
}

bool ArticlePickerModel::Find(const std::string& text) {
    // An empty text finds nothing and leaves the current record where it is.
    if (text.empty()) return false;
    const std::string& field = columns_[static_cast<std::size_t>(searchColumn_)].Field;
    // The search runs on the field of the current search column in the picker's own view.
    return view_.Locate(field, Value(text), LocateOptions{true, true});
}

bool ArticlePickerModel::SortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    try {
        view_.SortByField(columns_[static_cast<std::size_t>(column)].Field);
    } catch (const FtfError& e) {
        // The store's message already begins with the dialog's words and carries the reason.
        ShowError(e.what());
        // When the sort fails, the sort and search columns stay as they were.
        return false;
    }
    sortColumn_ = column;
    // A successful sort also makes that column the search column, so Find searches the field the
    // grid is ordered by.
    searchColumn_ = column;
    return true;
}

// --- LookupChooserModel ---------------------------------------------------------------------

LookupChooserModel::LookupChooserModel(Table& shared, std::string keyField, const std::vector<std::string>& columns,
                                       std::string caption, std::string text, const std::string& filter)
    : ListPickerModel(shared, std::move(keyField), columns, std::move(caption)), text_(std::move(text)) {
    // The filter is applied only to the chooser's own view, so the shared table keeps its filter.
    if (!filter.empty()) view_.ApplyFilter(filter);
}

// --- ItemEditorModel ------------------------------------------------------------------------

ItemEditorModel::ItemEditorModel(const TFurnItemValues& v)
    : Article(v.ArticleId),
      Count(std::to_string(v.Count)),
      Length(FormatFixed(static_cast<long double>(v.Length), v.Length == static_cast<float>(static_cast<long>(v.Length)) ? 0 : 1)),
      Comment(v.Comment),
      SideNo(std::to_string(v.SideNo)) {}

bool ItemEditorModel::Accept(TFurnItemValues& out) const {
    // A text counts as whole only when its parsed value equals its truncation to int32; e.g. "3"
    // gives 3, while "3.5" is refused because it truncates to 3.
    auto whole = [](const std::string& text, std::int32_t& value) {
        const auto v = ParseReal(text);
        if (!v || *v != static_cast<double>(static_cast<std::int32_t>(*v))) return false;
        value = static_cast<std::int32_t>(*v);
        return true;
    };
    // The values are built in a local copy, so `out` is written only after every number has been
    // read.
    TFurnItemValues v;
    v.ArticleId = Article;
    v.Comment = Comment;
    // A blank or all-space length is taken as 0. Any other length must parse as a real number.
    const auto length = Trim(Length).empty() ? std::optional<double>(0.0) : ParseReal(Length);
    if (!whole(Count, v.Count) || !whole(SideNo, v.SideNo) || !length) {
        ShowError("Неверное числовое значение!");
        return false;
    }
    v.Length = static_cast<float>(*length);
    out = v;
    return true;
}

}  // namespace ftf
