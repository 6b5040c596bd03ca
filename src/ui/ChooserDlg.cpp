/*
 * Shows a ChoiceRequest's rows in a read-only grid under an optional bold text, with the cursor on
 * the requested row, and reports the picked row through Row(). OK, Enter (OK is the default
 * button) and a double click all accept, and Cancel rejects. The caller reads Row() after exec();
 * Row() falls back to the starting row while no cell is current, so it never returns -1.
 */
#include "ui/ChooserDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/DialogKit.h"

namespace ftf::ui {

TChooserDlg::TChooserDlg(const ChoiceRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Q(request.caption));
    text_ = new QLabel(Q(request.text), this);
    text_->setObjectName(QStringLiteral("Explanation"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QFont bold = text_->font();
    bold.setBold(true);
    text_->setFont(bold);
    // An empty text hides the label, so the grid moves up to the top of the dialog.
    text_->setVisible(!request.text.empty());

    const int rows = static_cast<int>(request.rows.size());
    const int columns = static_cast<int>(request.columns.size());
    grid_ = new QTableWidget(rows, columns, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    QStringList headers;
    for (const auto& c : request.columns) headers << Q(c);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < rows; ++r) {
        const auto& cells = request.rows[static_cast<std::size_t>(r)];
        // Extra cells in a row beyond the column count are dropped, and a short row leaves its
        // last cells without items.
        for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)])));
    }
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->resizeColumnsToContents();
    // An out-of-range initial row falls back to 0: with 3 rows, an initialRow of 5 or -1 both
    // start on row 0. With no rows, initial_ is still 0.
    initial_ = request.initialRow >= 0 && request.initialRow < rows ? request.initialRow : 0;
    if (rows > 0) grid_->setCurrentCell(initial_, 0);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The press that starts a double click has already made the clicked cell current, so Row()
    // reports that cell's row.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // Only the selection behaviour is switched. The cleared selection is rebuilt from the current
    // index, so the highlight matches the new mode while the cursor stays where it was.
    connect(f3, &QShortcut::activated, this, [this] {
        const bool rowsNow = grid_->selectionBehavior() == QAbstractItemView::SelectRows;
        grid_->setSelectionBehavior(rowsNow ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        const QModelIndex current = grid_->currentIndex();
        grid_->clearSelection();
        if (current.isValid()) grid_->setCurrentIndex(current);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    grid_->setFocus();
    resize(560, 360);
}

// currentRow() is -1 when no cell is current, for example in an empty grid, and the initial row is
// returned then.
int TChooserDlg::Row() const {
    const int row = grid_->currentRow();
    return row >= 0 ? row : initial_;
}

}  // namespace ftf::ui
