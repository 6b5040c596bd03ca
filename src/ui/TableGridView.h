#pragma once
// The table view of every grid over the table store: it keeps its current row on the dataset's
// cursor (both ways), marks records with Ctrl+click (Shift+click extends the marking from the
// current record), opens the current record on Enter or a double click, and hands its keys to
// the grid's commands first. QTableView's own Ctrl+C (copy one cell) never runs: a grid copies
// records through its key handler, or nothing.

#include <QTableView>
#include <functional>

namespace ftf::ui {

class TableGridModel;

class TableGridView final : public QTableView {
    Q_OBJECT
public:
    explicit TableGridView(QWidget* parent = nullptr);

    /// Shows `model` (not owned) and follows its cursor.
    void SetGridModel(TableGridModel* model);
    TableGridModel* GridModel() const { return model_; }

    /// Ends an open cell editor: its text goes into the record with `keep`, else it is dropped.
    void FinishEditing(bool keep);

    /// Keys go here first; true when handled.
    std::function<bool(QKeyEvent*)> onKey;
    /// Enter or a double click on a record.
    std::function<void()> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FollowCursor(int row);
    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    TableGridModel* model_ = nullptr;
    bool following_ = false;
};

}  // namespace ftf::ui
