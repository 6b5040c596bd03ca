#pragma once
// Small pieces the order window and its dialogs share: text between UTF-8 and Qt, dates between
// the OLE day count and QDate, the OK/Cancel row with OK as the default button, the tab order
// in reading order, the page keys, the rate list, the notes page, and Enter in a grid that edits
// a cell instead of pressing OK.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Dates.h"

class QAbstractItemView;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace ftf {
class CurrencyRateRows;
}

namespace ftf::ui {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }

QDate OleToQDate(OleDate date);
OleDate QDateToOle(const QDate& date);

/// "OK" (the default button, accepting) and "Отмена" (rejecting) at the right of a row.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

/// Sets the tab order along the widgets (null entries are skipped).
void SetTabChain(const std::vector<QWidget*>& widgets);

/// Ctrl+Tab (and Ctrl+PgDown) turns `pages` forward, Ctrl+Shift+Tab (and Ctrl+PgUp) back, from
/// any field of `dialog`, and puts the focus on the new page's entry of `firstFields` (one per
/// page; null leaves the focus to the page). A drop-down list or a document area above the dialog
/// would take the key otherwise.
void BindPageKeys(QWidget* dialog, QTabWidget* pages, std::vector<QWidget*> firstFields);

/// The rate list ("Курсы валют": name, editable rate) and the currency choice of a document's
/// requisites. No currency is chosen while the document's currency has no row.
void FillRateGrid(QTableWidget* grid, QComboBox* currency, const CurrencyRateRows& rows);
/// The rate typed into the cell of `row`: taken or refused; the cell shows the kept text either
/// way, and a refusal is shown once the cell's editor has closed (a box opened while it commits
/// would take its focus and make it commit again).
void TakeRateCell(QWidget* owner, QTableWidget* grid, CurrencyRateRows& rows, int row);

/// The notes page of a document's requisites: a memo that Tab leaves, with "О&чистить" under it.
struct NotesPage {
    QWidget* page = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* clear = nullptr;
};
/// Builds the page (named `objectName`) showing `notes`. `edited` gets the memo's lines after each
/// edit (an empty memo gives none) and returns the lines to show instead when it refuses them
/// (nullopt keeps the edit); `cleared` runs when the button empties the memo.
NotesPage BuildNotesPage(const QString& objectName, const std::vector<std::string>& notes,
                         std::function<std::optional<std::vector<std::string>>(std::vector<std::string>)> edited,
                         std::function<void()> cleared);

/// Enter pressed in a dialog whose focus is in `grid` or in its cell editor: on the grid the
/// current row's cell of `column` opens for editing, inside an editor the editor's delegate has
/// taken the key to end the edit. True when the key was taken (the dialog must not press OK).
bool EnterEditsGrid(QKeyEvent* event, QAbstractItemView* grid, int column);

}  // namespace ftf::ui
