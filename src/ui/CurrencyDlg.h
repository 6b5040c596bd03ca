#pragma once
// "Курсы валют на dd.mm.yyyy": the catalogue's currencies with their rates, edited in place in a
// grid over CurrencyRatesModel. Enter inside the grid opens or closes the cell editor (it is not
// OK there); Escape in the editor closes only the editor; OK writes, Cancel writes nothing.

#include <QDialog>
#include <string>

class QTableView;
class QPushButton;

namespace ftf {
class CurrencyRatesModel;
}

namespace ftf::ui {

class TCurrencyDlg final : public QDialog {
    Q_OBJECT
public:
    /// `model` is not owned and must outlive the dialog.
    TCurrencyDlg(CurrencyRatesModel& model, const QString& caption, QWidget* parent = nullptr);

    QTableView* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CurrencyRatesModel& model_;
    std::string refusal_;  // a refused cell's message, shown once its editor has closed
    QTableView* grid_;
    QPushButton* ok_;
};

/// Runs the dialog over the run's catalogue; true when it was closed with OK (the rates are
/// written and, with AutoLoadCurrency on, today is recorded).
bool RunCurrencyDialog(QWidget* parent, const QString& caption);

}  // namespace ftf::ui
