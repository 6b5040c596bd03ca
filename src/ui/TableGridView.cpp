/*
 * Joins a QTableView to a TableGridModel and the dataset's cursor. FollowCursor and
 * OnCurrentChanged keep the view's current index and the cursor on each other, and following_
 * stops either one from setting off the other. ChoiceDelegate turns lookup cells into combo boxes.
 * The key and mouse handlers run onKey, onOpen and the marking commands before QTableView's
 * defaults, each call through Guarded. SetGridModel needs a model set first, since the connections
 * use its selection model.
 */
#include "ui/TableGridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/GuardedSlot.h"
#include "ui/TableGridModel.h"

namespace ftf::ui {

namespace {

// A lookup column is chosen from its source's values; other cells keep the usual line editor.
class ChoiceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const std::vector<std::string> choices = Choices(index);
        // Cells with no choices, every non-lookup column among them, keep the default editor.
        if (choices.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        // The first, empty item lets a lookup be cleared; WriteCell turns an empty text into a
        // blank key.
        box->addItem(QString());
        for (const std::string& c : choices) box->addItem(QString::fromUtf8(c.data(), static_cast<int>(c.size())));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::DisplayRole).toString())));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    static std::vector<std::string> Choices(const QModelIndex& index) {
        const auto* m = qobject_cast<const TableGridModel*>(index.model());
        return m ? m->Choices(index.column()) : std::vector<std::string>{};
    }
};

}  // namespace

TableGridView::TableGridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new ChoiceDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows are one line of text plus 6 pixels high and cannot be resized by dragging.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row header is narrow: it only shows the insert row's asterisk.
    verticalHeader()->setFixedWidth(16);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

void TableGridView::SetGridModel(TableGridModel* model) {
    model_ = model;
    setModel(model);
    connect(model, &TableGridModel::CurrentRowChanged, this, GuardedSlot([this](int row) { FollowCursor(row); }));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            GuardedSlot([this](const QModelIndex& c, const QModelIndex& p) { OnCurrentChanged(c, p); }));
    // A reset drops the view's current index: it goes back to the cursor.
    connect(model, &QAbstractItemModel::modelReset, this, GuardedSlot([this] { FollowCursor(model_->CurrentRow()); }));
    // The first sync runs here, since no notice arrives until the dataset changes.
    FollowCursor(model->CurrentRow());
}

void TableGridView::FollowCursor(int row) {
    // following_ stops re-entry: setCurrentIndex below fires currentChanged, which must not move
    // the dataset back.
    if (!model_ || following_) return;
    following_ = true;
    const QModelIndex now = currentIndex();
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
    } else if (!now.isValid() || now.row() != row) {
        // The current column is kept; with no current cell, column 1 is chosen when there are two
        // or more columns, else column 0.
        const QModelIndex target = model_->index(row, now.isValid() ? now.column() : 1 < model_->columnCount() ? 1 : 0);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    following_ = false;
}

void TableGridView::OnCurrentChanged(const QModelIndex& current, const QModelIndex&) {
    if (!model_ || following_ || !current.isValid()) return;
    following_ = true;
    // Guarded returns false when the call threw; the cursor is checked again below either way.
    const bool moved = Guarded([&] { model_->SetCurrentRow(current.row()); });
    following_ = false;
    // The dataset may refuse (a pending edit that cannot be posted): the view goes back to it.
    if (!moved || model_->CurrentRow() != current.row()) FollowCursor(model_->CurrentRow());
}

void TableGridView::FinishEditing(bool keep) {
    QWidget* editor = indexWidget(currentIndex());
    // Nothing happens unless an editor is open on the current cell.
    if (!editor || state() != EditingState) return;
    // commitData sends the editor's text through setModelData; closing without it drops the text.
    if (keep) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableGridView::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // A handler that throws counts as handled, so the key is not passed on to the table as well.
    if (onKey && !Guarded([&] { handled = onKey(event); })) handled = true;
    if (handled) {
        event->accept();
        return;
    }
    // Enter opens the record only outside editing; inside an editor it is left to QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState && onOpen) {
        Guarded([&] { onOpen(); });
        event->accept();
        return;
    }
    // A cell copy would put one value where users expect a record: never done here.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (model_ && at.isValid() && event->button() == Qt::LeftButton &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        Guarded([&] {
            // Shift marks from the cursor row to the clicked row, or only the clicked row when
            // there is no cursor; Ctrl alone turns one mark over. Neither moves the current row.
            if (event->modifiers() & Qt::ShiftModifier)
                model_->MarkRange(model_->CurrentRow() < 0 ? at.row() : model_->CurrentRow(), at.row());
            else
                model_->ToggleMark(at.row());
        });
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TableGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // A grid that opens its records does so on a double click; its cells are edited by typing or F2.
    if (onOpen && at.isValid()) {
        Guarded([&] { onOpen(); });
        event->accept();
        return;
    }
    // Without onOpen, a double click goes to QTableView, which starts editing through the
    // DoubleClicked trigger.
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace ftf::ui
