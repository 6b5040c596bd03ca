/*
 * Stateless helpers that the dialogs call directly. They convert dates between the OLE day count
 * and QDate, build the OK/Cancel row, chain the tab order, and route Enter and the page keys. They
 * also fill the currency rate grid and read back its edited cells, and build a notes page whose
 * memo passes each edit to a callback that can replace it. Rate cells and memo text are rewritten
 * with signals blocked so the rewrite does not loop back into the handlers, and warnings are
 * deferred to the event loop.
 */
#include "ui/DialogKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/CurrencyRateRows.h"
#include "common/Prompter.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

namespace {
// Day 0 of the OLE count.
const QDate kOleEpoch(1899, 12, 30);
}  // namespace

QDate OleToQDate(OleDate date) { return kOleEpoch.addDays(static_cast<qint64>(std::floor(date))); }

// Returns whole days only, so converting a QDate to OLE and back gives the same date.
OleDate QDateToOle(const QDate& date) { return static_cast<OleDate>(kOleEpoch.daysTo(date)); }

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OkBut"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBut"));
    // Cancel never becomes the default button, even when it has the focus, so Enter stays on OK.
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// A null entry is skipped without breaking the chain: {a, nullptr, b} links a directly to b.
void SetTabChain(const std::vector<QWidget*>& widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Returns false, leaving the key to the dialog, for any key other than Return or Enter, for a null
// grid, or when the focus is outside the grid. siblingAtColumn keeps the current row but opens the
// given column, so Enter on a name cell can still edit that row's rate.
bool EnterEditsGrid(QKeyEvent* event, QAbstractItemView* grid, int column) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!grid || !focus || (focus != grid && !grid->isAncestorOf(focus))) return false;
    if (focus == grid && grid->currentIndex().isValid())
        grid->edit(grid->currentIndex().siblingAtColumn(column));
    event->accept();
    return true;
}


void BindPageKeys(QWidget* dialog, QTabWidget* pages, std::vector<QWidget*> firstFields) {
    // Adding n before the modulo wraps backwards too: with 3 pages on page 0, a step of -1 gives
    // (0 - 1 + 3) % 3 = 2. The field gets the focus only if it sits inside the page now shown.
    auto turn = [pages, firstFields = std::move(firstFields)](int step) {
        const int n = pages->count();
        if (n == 0) return;
        pages->setCurrentIndex((pages->currentIndex() + step + n) % n);
        const auto at = static_cast<std::size_t>(pages->currentIndex());
        if (at < firstFields.size() && firstFields[at] && pages->currentWidget()->isAncestorOf(firstFields[at]))
            firstFields[at]->setFocus();
    };
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        QObject::connect(new QShortcut(key, dialog), &QShortcut::activated, dialog, GuardedSlot([turn] { turn(1); }));
    // Ctrl+Shift+Tab may arrive either as Backtab or as Tab with Shift held, so both are bound.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        QObject::connect(new QShortcut(key, dialog), &QShortcut::activated, dialog, GuardedSlot([turn] { turn(-1); }));
}

// The combo box is cleared first so that a second fill does not add the names twice. Names are
// read-only and only rates can be edited. If CurrencyIndex() is -1, setCurrentIndex leaves no
// currency chosen.
void FillRateGrid(QTableWidget* grid, QComboBox* currency, const CurrencyRateRows& rows) {
    grid->setRowCount(rows.Count());
    currency->clear();
    for (int i = 0; i < rows.Count(); ++i) {
        auto* name = new QTableWidgetItem(Q(rows.Name(i)));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* rate = new QTableWidgetItem(Q(rows.RateText(i)));
        rate->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(i, 0, name);
        grid->setItem(i, 1, rate);
        currency->addItem(Q(rows.Name(i)));
    }
    currency->setCurrentIndex(rows.CurrencyIndex());
    if (rows.Count() > 0) grid->setCurrentCell(0, 1);
}

// Does nothing when the row has no rate item. Either way the cell ends up showing the text the
// rows object kept after its check.
void TakeRateCell(QWidget* owner, QTableWidget* grid, CurrencyRateRows& rows, int row) {
    QTableWidgetItem* item = grid->item(row, 1);
    if (!item) return;
    const bool taken = rows.SetRateText(row, S(item->text()));
    {
        // Blocking the grid's signals keeps this rewrite hidden from any handler connected to item
        // changes.
        const QSignalBlocker quiet(grid);
        item->setText(Q(rows.RateText(row)));
    }
    // Posted with a zero delay so the warning opens only after the cell editor has closed.
    if (!taken) QTimer::singleShot(0, owner, GuardedSlot([] { ShowWarning(kRateRefused); }));
}

NotesPage BuildNotesPage(const QString& objectName, const std::vector<std::string>& notes,
                         std::function<std::optional<std::vector<std::string>>(std::vector<std::string>)> edited,
                         std::function<void()> cleared) {
    NotesPage n;
    n.page = new QWidget;
    n.page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(n.page);
    n.memo = new QPlainTextEdit(n.page);
    n.memo->setObjectName(QStringLiteral("Memo"));
    n.memo->setTabChangesFocus(true);
    QPlainTextEdit* memo = n.memo;
    // show blocks the memo's signals, so loading lines never calls `edited`.
    auto show = [memo](const std::vector<std::string>& lines) {
        QStringList texts;
        for (const std::string& l : lines) texts << Q(l);
        const QSignalBlocker quiet(memo);
        memo->setPlainText(texts.join(QLatin1Char('\n')));
    };
    show(notes);
    QObject::connect(memo, &QPlainTextEdit::textChanged, n.page, GuardedSlot([memo, show, edited = std::move(edited)] {
                         std::vector<std::string> lines;
                         for (const QString& l : memo->toPlainText().split(QLatin1Char('\n'))) lines.push_back(S(l));
                         // Splitting an empty text gives one empty string, so an empty memo is
                         // passed on as no lines.
                         if (lines.size() == 1 && lines.front().empty()) lines.clear();
                         // A refusal returns the lines to show in place of the edit. The memo is
                         // rewritten with them and the cursor is moved to the end, because
                         // setPlainText would otherwise leave it at the start.
                         if (const auto kept = edited(std::move(lines))) {
                             show(*kept);
                             memo->moveCursor(QTextCursor::End);
                         }
                     }));
    n.clear = new QPushButton(QStringLiteral("О&чистить"), n.page);
    n.clear->setObjectName(QStringLiteral("ClearBut"));
    n.clear->setAutoDefault(false);
    // `cleared` runs first. The memo is then emptied with its signals blocked, so `edited` is not
    // called as well.
    QObject::connect(n.clear, &QPushButton::clicked, n.page, GuardedSlot([memo, cleared = std::move(cleared)] {
                         cleared();
                         const QSignalBlocker quiet(memo);
                         memo->clear();
                     }));
    layout->addWidget(n.memo);
    layout->addWidget(n.clear, 0, Qt::AlignLeft);
    return n;
}

}  // namespace ftf::ui
