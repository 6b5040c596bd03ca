/*
 * Shows the controller's order rows as an eight-column table for the order window's position list,
 * reading every cell straight from OrderController::Rows() on each call. The model itself stores
 * only the row count rows_. After the controller changes its rows, the owner calls Refresh, which
 * resets the model when the count has changed and otherwise repaints every cell. Check toggles and
 * drag moves are not applied here: setData hands the complete new check list to onChecks,
 * dropMimeData hands the source and target rows to onMove, and the window applies them through the
 * controller.
 */
#include "ui/OrderListModel.h"

#include <QMimeData>

#include "app/OrderController.h"

namespace ftf::ui {

namespace {

// A private MIME type, so only rows dragged from this model are accepted as drops.
const char* const kRowMime = "application/x-fentorn-order-row";

// Indexed by the column enum, from Check to Total; headerData returns nothing outside 0 to
// ColumnCount - 1.
const char* const kCaptions[OrderListModel::ColumnCount] = {"[..]",         "Позиция", "Ширина", "Высота", "Кол-во",
                                                            "Наименование", "Цена",    "Стоимость"};

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

OrderListModel::OrderListModel(const OrderController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller), rows_(static_cast<int>(controller.Rows().size())) {}

void OrderListModel::Reset() {
    beginResetModel();
    rows_ = static_cast<int>(controller_.Rows().size());
    endResetModel();
}

void OrderListModel::Refresh() {
    if (static_cast<int>(controller_.Rows().size()) != rows_) {
        Reset();
        return;
    }
    // With an unchanged count, all cells are marked as changed; an empty list emits nothing.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
}

// Returns a copy of every row's check with the given row flipped; an out-of-range row, such as -1
// from setData, returns the checks unchanged.
std::vector<bool> OrderListModel::ChecksWithToggled(int row) const {
    std::vector<bool> checks;
    for (const OrderRow& r : controller_.Rows()) checks.push_back(r.checked);
    if (row >= 0 && row < static_cast<int>(checks.size())) checks[static_cast<std::size_t>(row)] = !checks[static_cast<std::size_t>(row)];
    return checks;
}

int OrderListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int OrderListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant OrderListModel::data(const QModelIndex& index, int role) const {
    const auto& rows = controller_.Rows();
    // Checks against the controller's current size, since rows_ can lag behind it until Refresh.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return {};
    const OrderRow& r = rows[static_cast<std::size_t>(index.row())];
    // Only the Check column answers the check state role, so only it shows a box.
    if (role == Qt::CheckStateRole && index.column() == Check) return r.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Width:
        case Height:
        case Quantity:
        case Price:
        case Total: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case PosNo: return Q(r.posNo);
    case Width: return Q(r.width);
    case Height: return Q(r.height);
    case Quantity: return Q(r.quantity);
    case Name: return Q(r.name);
    case Price: return Q(r.price);
    case Total: return Q(r.total);
    default: return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
    return QString::fromUtf8(kCaptions[section]);
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex& index) const {
    // The root gets ItemIsDropEnabled, but canDropMimeData refuses any drop whose parent is
    // invalid, so a drop is taken only when it lands on a row.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == Check) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool OrderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Without an onChecks handler, every check change is refused.
    if (!index.isValid() || index.column() != Check || role != Qt::CheckStateRole || !onChecks) return false;
    const bool on = value.toInt() == Qt::Checked;
    std::vector<bool> checks = ChecksWithToggled(-1);
    // Returns false when the row is out of range or the check already has the new value, so
    // onChecks is called only for a real change.
    if (index.row() >= static_cast<int>(checks.size()) || checks[static_cast<std::size_t>(index.row())] == on) return false;
    checks[static_cast<std::size_t>(index.row())] = on;
    onChecks(checks);
    return true;
}

Qt::DropActions OrderListModel::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions OrderListModel::supportedDragActions() const { return Qt::MoveAction; }

QStringList OrderListModel::mimeTypes() const { return {QString::fromLatin1(kRowMime)}; }

QMimeData* OrderListModel::mimeData(const QModelIndexList& indexes) const {
    // A drag moves the row the drag started on; the window moves one position at a time.
    if (indexes.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    // The source row travels as decimal text, for example "4".
    mime->setData(QString::fromLatin1(kRowMime), QByteArray::number(indexes.front().row()));
    return mime;
}

bool OrderListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                     const QModelIndex& parent) const {
    return data && action == Qt::MoveAction && data->hasFormat(QString::fromLatin1(kRowMime)) && parent.isValid();
}

bool OrderListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent) || !onMove) return false;
    bool ok = false;
    // The source row is read back from the text, and the target is the row dropped on. Dragging
    // row 4 onto row 1 calls onMove(4, 1).
    const int from = data->data(QString::fromLatin1(kRowMime)).toInt(&ok);
    if (!ok) return false;
    onMove(from, parent.row());
    // The window has moved the position and shown the rows afresh; the view is told that nothing
    // is left for it to remove.
    return false;
}

}  // namespace ftf::ui
