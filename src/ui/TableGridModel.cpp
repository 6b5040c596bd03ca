/*
 * Adapts a Table to QAbstractTableModel. The constructor resolves each column's field once and
 * subscribes to the table's events. OnTableEvent turns each event into a model reset when the row
 * count changed, or else a dataChanged over every cell, and then into CurrentRowChanged. Cells are
 * read by view position through RowAt and RowValue, and from the edit buffer for the insert row.
 * Writes go through WriteCell, which converts and validates the text before the table enters edit
 * state. rows_ is the count the view was told and changes only inside a reset.
 */
#include "ui/TableGridModel.h"

#include <algorithm>

#include "app/GridKeys.h"
#include "catalogue/Table.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"

namespace ftf::ui {

namespace {

// The size is passed explicitly, so embedded zero bytes are kept and no terminator is needed.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

bool IsNumeric(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::AutoInc ||
           t == FieldType::Number || t == FieldType::Bcd || t == FieldType::Money;
}

}  // namespace

TableGridModel::TableGridModel(Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
    // fields_ runs parallel to columns_; every caller of FieldOf treats a negative field as no
    // field.
    for (const GridColumn& c : columns_) fields_.push_back(table_.FieldIndex(c.field));
    rows_ = CountRows();
    // The subscription is released in the destructor, so the captured this is never called after
    // the model is gone.
    subscription_ = table_.Subscribe([this](TableEvent e) { OnTableEvent(static_cast<int>(e)); });
}

TableGridModel::~TableGridModel() { table_.Unsubscribe(subscription_); }

int TableGridModel::FieldOf(int column) const {
    return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[static_cast<std::size_t>(column)] : -1;
}

int TableGridModel::ColumnOf(const std::string& field) const {
    const int f = table_.FieldIndex(field);
    if (f < 0) return -1;
    const auto it = std::find(fields_.begin(), fields_.end(), f);
    return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

bool TableGridModel::IsMarkColumn(int column) const {
    const int f = FieldOf(column);
    // The mark column is recognised by its field, a calculated logical field named Selected,
    // whatever the column's title.
    return f >= 0 && table_.Field(f).kind == FieldKind::Calculated && table_.Field(f).type == FieldType::Logical &&
           table_.Field(f).name == "Selected";
}

void TableGridModel::SetReadOnly(bool on) {
    if (readOnly_ == on) return;
    readOnly_ = on;
    // Flags depend on readOnly_, so every cell is reported changed and the view asks again; with
    // no rows there is nothing to report.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int TableGridModel::CountRows() const {
    if (!table_.IsOpen()) return 0;
    // While inserting, the record in the edit buffer adds one row after the stored ones: 10
    // records while inserting show 11 rows, the last at index 10.
    return table_.RecordCount() + (table_.State() == TableState::Insert ? 1 : 0);
}

bool TableGridModel::InsertRow(int row) const {
    // Compares with the cached rows_, not a fresh count, so it agrees with what the view was last
    // told.
    return table_.IsOpen() && table_.State() == TableState::Insert && row == rows_ - 1;
}

void TableGridModel::OnTableEvent(int event) {
    const auto e = static_cast<TableEvent>(event);
    const int rows = CountRows();
    // A change of size is never told row by row here; e.g. starting an insert moves the count from
    // 10 to 11 and resets the model.
    if (e == TableEvent::Reset || rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (e != TableEvent::Scrolled && rows_ > 0) {
        // Values, marks or the order changed: the view asks again for what it shows.
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    }
    // Sent after every event, Scrolled included, so the view can follow the cursor.
    emit CurrentRowChanged(CurrentRow());
}

int TableGridModel::CurrentRow() const {
    if (!table_.IsOpen()) return -1;
    if (table_.State() == TableState::Insert) return rows_ - 1;
    // Otherwise the row is the position of the cursor's record in the view order.
    return table_.PositionOfRow(table_.CurrentRow());
}

bool TableGridModel::SetCurrentRow(int row) {
    // The row already current succeeds without touching the dataset; -1 with no cursor gives
    // false.
    if (row == CurrentRow()) return row >= 0;
    const RowId r = table_.RowAt(row);
    if (r == kNoRow) return false;
    // Moving by bookmark lets the dataset post a pending edit first; its answer is the result.
    return table_.GotoBookmark(Bookmark{r});
}

void TableGridModel::SortByColumn(int column) {
    const int f = FieldOf(column);
    if (f < 0) return;
    table_.SortByField(table_.Field(f).name);
}

void TableGridModel::sort(int column, Qt::SortOrder) { SortByColumn(column); }

void TableGridModel::ToggleMark(int row) {
    const RowId r = table_.RowAt(row);
    if (r != kNoRow) table_.SetMarked(Bookmark{r}, !table_.IsMarked(Bookmark{r}));
}

void TableGridModel::MarkRange(int from, int to) {
    // Swapping lets a Shift+click above the current row work too; a negative start is clamped to 0
    // and rows that show no record are skipped.
    if (from > to) std::swap(from, to);
    // Controls are disabled around the loop so the marks are set without a notice for each row.
    table_.DisableControls();
    for (int row = std::max(from, 0); row <= to; ++row) {
        const RowId r = table_.RowAt(row);
        if (r != kNoRow) table_.SetMarked(Bookmark{r}, true);
    }
    table_.EnableControls();
}

Value TableGridModel::CellValue(int row, int field) const {
    if (field < 0 || row < 0 || row >= rows_) return Value();
    // The insert row has no stored record yet, so its values come from the edit buffer.
    if (InsertRow(row)) return table_.Get(field);
    return table_.RowValue(table_.RowAt(row), field);
}

std::string TableGridModel::CellText(int row, int column) const {
    const int f = FieldOf(column);
    if (f < 0) return {};
    const Value v = CellValue(row, f);
    if (v.IsBlank()) return {};
    const FieldDef& def = table_.Field(f);
    switch (def.type) {
    // Money always shows two decimals, e.g. 12.5 is formatted with 2 places.
    case FieldType::Money: return FormatNumber(v.AsReal(), 2);
    case FieldType::Number:
    case FieldType::Bcd: {
        std::string s = v.AsText();
        const std::size_t dot = s.find('.');
        // Only the first dot is replaced with the current decimal separator, so with a comma 3.75
        // shows as 3,75.
        if (dot != std::string::npos) s.replace(dot, 1, CurrentFormats().decimalSeparator);
        return s;
    }
    default: return v.AsText();
    }
}

int TableGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int f = FieldOf(index.column());
    if (f < 0) return {};
    const FieldDef& def = table_.Field(f);
    try {
        if (def.type == FieldType::Logical) {
            // Logical cells show only a check box and give no display text.
            if (role == Qt::CheckStateRole) return CellValue(index.row(), f).AsBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(CellText(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole && IsNumeric(def.type))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    } catch (const std::exception&) {
        // A row that vanished between the count and the paint shows blank until the reset.
    }
    return {};
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(columns_.size()))
        return Q(columns_[static_cast<std::size_t>(section)].title);
    // Row headers are blank except for the insert row, which shows an asterisk.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return InsertRow(section) ? QStringLiteral("*") : QString();
    return {};
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int f = FieldOf(index.column());
    if (f < 0) return fl;
    // The mark column ticks even when read-only, but not on the insert row, which has no record to
    // mark.
    if (IsMarkColumn(index.column())) return InsertRow(index.row()) ? fl : fl | Qt::ItemIsUserCheckable;
    const FieldDef& def = table_.Field(f);
    if (readOnly_ || Column(index.column()).readOnly) return fl;
    // A lookup cell is editable only when CellKeyField finds the key field behind it, since the
    // key is what gets written.
    if (def.kind == FieldKind::Lookup) return CellKeyField(table_, f) >= 0 ? fl | Qt::ItemIsEditable : fl;
    if (def.kind != FieldKind::Data) return fl;
    return def.type == FieldType::Logical ? fl | Qt::ItemIsUserCheckable : fl | Qt::ItemIsEditable;
}

std::vector<std::string> TableGridModel::Choices(int column) const {
    std::vector<std::string> out;
    const int f = FieldOf(column);
    if (f < 0 || table_.Field(f).kind != FieldKind::Lookup) return out;
    // The shown texts keep the order LookupChoices gives; the keys are dropped here and found
    // again by text in WriteCell.
    for (const auto& [key, shown] : table_.Data().LookupChoices(f)) out.push_back(shown.AsText());
    return out;
}

bool TableGridModel::WriteCell(int row, int column, const std::string& text) {
    int f = FieldOf(column);
    if (f < 0 || readOnly_ || Column(column).readOnly) return false;
    const bool lookup = table_.Field(f).kind == FieldKind::Lookup;
    if (lookup) f = CellKeyField(table_, f);
    if (f < 0 || table_.Field(f).kind != FieldKind::Data) return false;
    // A stored row is made current first so the edit lands in that record; the insert row is
    // already in the buffer.
    if (!InsertRow(row) && !SetCurrentRow(row)) return false;
    try {
        const FieldDef& def = table_.Field(f);
        Value v = CellInput(def, text);
        if (lookup) {
            // The key of the source row that shows the chosen text; blank for an empty choice.
            const auto choices = table_.Data().LookupChoices(FieldOf(column));
            const auto it = std::find_if(choices.begin(), choices.end(),
                                         [&](const auto& c) { return c.second.AsText() == text; });
            // An unmatched text is an error unless it is empty, which clears the lookup; when two
            // source rows show the same text, the first is taken.
            if (it == choices.end() && !text.empty())
                throw FtfError("Значение «" + text + "» не найдено в справочнике");
            v = it == choices.end() ? Value() : it->first;
        }
        // The field's own conversion tells a text it cannot hold before anything is written.
        v = table_.Data().Coerce(f, v);
        // The validator refuses by throwing; it runs before the table leaves Browse.
        if (validator_) validator_(f, v);
        // Only Browse is switched to Edit; a record already in Edit or Insert keeps its state and
        // buffer.
        if (table_.State() == TableState::Browse) table_.Edit();
        table_.Set(f, v);
    } catch (const std::exception& e) {
        ShowError(e.what());
        // A failure cancels the whole pending edit or insert, not just this cell, after the
        // message is shown.
        if (table_.State() != TableState::Browse) table_.Cancel();
        return false;
    }
    return true;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const int f = FieldOf(index.column());
    if (f < 0) return false;
    if (role == Qt::CheckStateRole) {
        // Only a fully checked state counts as on; the mark column sets the mark directly, without
        // read-only checks or the edit buffer.
        const bool on = value.toInt() == Qt::Checked;
        if (IsMarkColumn(index.column())) {
            const RowId r = table_.RowAt(index.row());
            if (r == kNoRow) return false;
            table_.SetMarked(Bookmark{r}, on);
            return true;
        }
        if (!(flags(index) & Qt::ItemIsUserCheckable)) return false;
        // Other logical cells go through WriteCell as the text 1 or 0, so conversion and
        // validation apply as for typed text.
        return WriteCell(index.row(), index.column(), on ? "1" : "0");
    }
    if (role != Qt::EditRole) return false;
    const QByteArray utf8 = value.toString().toUtf8();
    const bool ok = WriteCell(index.row(), index.column(), std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // A successful edit reports its own cell at once.
    if (ok) emit dataChanged(index, index);
    return ok;
}

}  // namespace ftf::ui
