#pragma once
// One Qt model for every grid over the table store (the register, the price groups, the
// catalogue browser). Row i of the model is position i of the dataset's view: the model reads it
// without moving the dataset's cursor, so a repaint never scrolls the table under a controller.
// The dataset stays the truth: its change notices drive the model, the cursor is the current
// row (the view follows it through bookmarks), the marks are the `Selected` check boxes, and the
// order is the dataset's index, so that find, locate and marks see what the grid shows.
//
// While a record is inserted it shows as one extra row at the end, read from the edit buffer.
// An edit typed into a cell goes into the edit buffer; it is posted when the cursor moves on (as
// the dataset posts) or by the navigator, and dropped by Cancel.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

namespace ftf {
class Table;
class Value;
}  // namespace ftf

namespace ftf::ui {

struct GridColumn {
    std::string field;  ///< the dataset's field ("Selected" for the mark column)
    std::string title;  ///< the column title
    bool readOnly = false;
};

class TableGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    /// `table` is not owned and must outlive the model; it may be closed (no rows then).
    TableGridModel(Table& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
    ~TableGridModel() override;

    Table& DataSet() const { return table_; }
    const GridColumn& Column(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
    /// The dataset's field of a column; -1 when the dataset has no such field.
    int FieldOf(int column) const;
    /// The column showing `field` (no case); -1 when none.
    int ColumnOf(const std::string& field) const;

    /// No cell can be edited (the mark column still ticks).
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    /// Checks a value typed into a field before it reaches the edit buffer; throws FtfError with
    /// the message to show when it is refused.
    void SetValidator(std::function<void(int field, const Value& value)> validator) { validator_ = std::move(validator); }

    /// The model row of the cursor: the insert row while inserting; -1 when there is none.
    int CurrentRow() const;
    /// Makes the record at model row `row` current (posting a pending edit of another record).
    /// False when the row shows no record.
    bool SetCurrentRow(int row);
    /// Orders the dataset by the column's field (its index, never a proxy order).
    void SortByColumn(int column);

    /// Turns the mark of the record at `row` over.
    void ToggleMark(int row);
    /// Marks every record from row `from` to row `to` (either order).
    void MarkRange(int from, int to);

    /// The text a cell shows (also for copying a cell).
    std::string CellText(int row, int column) const;
    /// The texts a cell of a lookup column can take (its source's shown values); empty for
    /// other columns.
    std::vector<std::string> Choices(int column) const;
    /// Writes a text into a cell as an edit: the record becomes current and is put into edit
    /// state. A lookup column writes the key of the source row showing that text. A text the
    /// field cannot take is refused with a message and the edit is cancelled; false then.
    bool WriteCell(int row, int column, const std::string& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    /// The dataset's cursor moved to model row `row` (-1: none).
    void CurrentRowChanged(int row);

private:
    void OnTableEvent(int event);
    int CountRows() const;
    bool InsertRow(int row) const;
    Value CellValue(int row, int field) const;
    bool IsMarkColumn(int column) const;

    Table& table_;
    std::vector<GridColumn> columns_;
    std::vector<int> fields_;
    int subscription_ = 0;
    int rows_ = 0;
    bool readOnly_ = false;
    std::function<void(int, const Value&)> validator_;
};

}  // namespace ftf::ui
