#pragma once
// The order window's position list as a Qt model: row i shows position i through the rows of the
// order window's controller. The model never changes the order itself: a tick, a dropped row
// and the header clicks are handed to the window, which runs the controller's command and then
// tells the model to show the controller's rows again.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace ftf {
class OrderController;
}

namespace ftf::ui {

class OrderListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Columns "[..]", "Позиция", "Ширина", "Высота", "Кол-во", "Наименование", "Цена", "Стоимость".
    enum Column { Check, PosNo, Width, Height, Quantity, Name, Price, Total, ColumnCount };

    /// `controller` is not owned and must outlive the model.
    explicit OrderListModel(const OrderController& controller, QObject* parent = nullptr);

    /// The user ticked or unticked a row: the rows' check boxes as they are to be now.
    std::function<void(const std::vector<bool>& rowChecks)> onChecks;
    /// A row dropped onto another: from, to (the index it is to have after its removal).
    std::function<void(int from, int to)> onMove;

    /// The controller's rows changed in number or order: the view shows them afresh.
    void Reset();
    /// Only texts changed (prices after activation, ticks): the rows are redrawn in place.
    void Refresh();
    /// The rows' check boxes with row `row` turned over (the space bar, a click in the check column).
    std::vector<bool> ChecksWithToggled(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    const OrderController& controller_;
    int rows_ = 0;
};

}  // namespace ftf::ui
